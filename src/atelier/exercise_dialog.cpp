/*
 * Gathers an exercise sheet's settings into quarnel-trame's command-line options and has
 * trame::parseArguments check them and turn them into an ExerciseRequest. That request is then
 * written as a PDF. options() is the one place where the fields become text. sheetRequest() hands
 * that text, with a program name and an output option, to the parser. accept() shows the parser's
 * refusal in the red message label; otherwise it asks for a file and writes the sheet through
 * OutputFile, closing the dialog only when nothing has thrown.
 */
#include "exercise_dialog.h"

#include "exercise_sheet.h"
#include "output_file.h"
#include "save_dialog.h"
#include "trame_options.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>

namespace quarnel::atelier {

namespace {

// The kinds in the command's words, with what the dialog calls them; the first three are the
// command's default.
constexpr std::pair<const char*, const char*> kKinds[] = {
    {"caractere", "Lire un caractère"},
    {"dessin", "Dessiner une trame"},
    {"parite", "Vérifier la parité"},
    {"duree", "Combien de temps ?"},
    {"debit", "Quel débit ?"},
    {"format", "Quel format ?"},
    {"recepteur", "Que lit le récepteur ?"},
};
constexpr int kDefaultKinds = 3;

} // namespace

ExerciseDialog::ExerciseDialog(const frame::FrameFormat& format, QWidget* parent)
    : QDialog(parent), count_(new QSpinBox(this)), rate_(new QSpinBox(this)),
      seed_(new QLineEdit(this)), formats_(new QLineEdit(this)), characters_(new QLineEdit(this)),
      message_(new QLabel(this)), levels_(format.levels) {
    setWindowTitle(QStringLiteral("Feuille d'exercices"));
    count_->setRange(1, 100);
    count_->setValue(6);
    seed_->setPlaceholderText(QStringLiteral("au hasard"));
    seed_->setToolTip(QStringLiteral("La même graine donne la même feuille"));
    // The window's format, in its short form, is the formats field's starting text; more formats
    // can be added after it with commas.
    formats_->setText(QString::fromStdString(frame::shortName(format)));
    // A lesson at 9600 bit/s gets sheets at 9600 bit/s.
    rate_->setRange(1, static_cast<int>(frame::kMaxBitRate));
    rate_->setValue(static_cast<int>(format.bitRate));
    rate_->setSuffix(QStringLiteral(" bit/s"));
    formats_->setToolTip(QStringLiteral("Formats séparés par des virgules, comme 8E1,7O2,8N1.5"));
    characters_->setPlaceholderText(QStringLiteral("les lettres a à w"));
    characters_->setToolTip(QStringLiteral(
        "Par exemple « AZaz09 », et \\r, \\n, \\x1B pour les caractères de contrôle"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Nombre d'exercices"), count_);
    form->addRow(QStringLiteral("&Formats"), formats_);
    form->addRow(QStringLiteral("&Débit"), rate_);
    form->addRow(QStringLiteral("&Caractères"), characters_);
    form->addRow(QStringLiteral("&Graine"), seed_);
    // Each field's accessible name is its form label without the '&' mnemonic, so "Nombre
    // d'exercices"; every field got a QLabel from addRow above, which the qobject_cast here relies
    // on.
    for (QWidget* field : {static_cast<QWidget*>(count_), static_cast<QWidget*>(formats_),
                           static_cast<QWidget*>(rate_), static_cast<QWidget*>(characters_),
                           static_cast<QWidget*>(seed_)})
        field->setAccessibleName(
            qobject_cast<QLabel*>(form->labelForField(field))->text().remove(QLatin1Char('&')));

    auto* kinds = new QGridLayout;
    int index = 0;
    // Two boxes to a row: for example, index 4 lands in row 2, column 0. Each box is kept with its
    // command word so that options() can list the checked ones.
    for (const auto& [word, name] : kKinds) {
        auto* box = new QCheckBox(QString::fromUtf8(name), this);
        box->setChecked(index < kDefaultKinds);
        kinds->addWidget(box, index / 2, index % 2);
        kinds_.emplace_back(QString::fromLatin1(word), box);
        ++index;
    }
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    message_->setAccessibleDescription(QStringLiteral("Message sur la feuille"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("&Enregistrer…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExerciseDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Sortes d'exercices, à tour de rôle :"), this));
    layout->addLayout(kinds);
    layout->addWidget(message_);
    layout->addWidget(buttons);
}

QStringList ExerciseDialog::options() const {
    QStringList kinds;
    for (const auto& [word, box] : kinds_)
        if (box->isChecked())
            kinds << word;
    // Checked kinds are joined with commas in kKinds order; with none checked, --sortes gets an
    // empty word, and the parser decides what to do with it.
    QStringList options{QStringLiteral("--exercice"), QString::number(count_->value()),
                        QStringLiteral("--formats"),  formats_->text().trimmed(),
                        QStringLiteral("--debit"),    QString::number(rate_->value()),
                        QStringLiteral("--sortes"),   kinds.join(QLatin1Char(',')),
                        QStringLiteral("--niveaux"),  trame::levelsWord(levels_.kind)};
    // --tension is written for RS-232 in every case, and for other levels only when their volts
    // differ from 5, so TTL 3,3 V passes 3.3 while TTL 5 V leaves the option out.
    if (levels_.kind == frame::LevelKind::Rs232 || levels_.volts != 5)
        options << QStringLiteral("--tension") << QString::number(levels_.volts);
    // An empty or all-space seed leaves --graine out entirely instead of passing it an empty
    // value.
    if (!seed_->text().trimmed().isEmpty())
        options << QStringLiteral("--graine") << seed_->text().trimmed();
    // The characters are passed as typed, without trimming, so spaces typed in the field reach the
    // command unchanged.
    if (!characters_->text().isEmpty())
        options << QStringLiteral("--caracteres") << characters_->text();
    return options;
}

std::variant<frame::ExerciseRequest, QString> ExerciseDialog::sheetRequest() const {
    // The command's own reading of the same options; the file's name plays no part in it.
    const trame::ParsedArguments parsed =
        trame::parseArguments(QStringList{QStringLiteral("quarnel-trame")} + options() +
                              QStringList{QStringLiteral("-o"), QStringLiteral("feuille.pdf")});
    // Any outcome other than Run gives back the parser's message instead of a request.
    if (parsed.outcome != trame::ParsedArguments::Outcome::Run)
        return parsed.message;
    return parsed.request.exercises;
}

void ExerciseDialog::accept() {
    // A value the command refuses is said before the file is asked for.
    const auto request = sheetRequest();
    if (const auto* refusal = std::get_if<QString>(&request)) {
        message_->setText(*refusal);
        return;
    }
    // The file is asked for only once the options pass; cancelling here, or choosing nothing,
    // leaves this dialog open with its fields as they were.
    QFileDialog files(this, QStringLiteral("Enregistrer la feuille d'exercices"));
    prepareSaveDialog(files);
    files.setNameFilter(QStringLiteral("Document PDF (*.pdf)"));
    files.setDefaultSuffix(QStringLiteral("pdf"));
    files.selectFile(QStringLiteral("exercices.pdf"));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    // commit() is reached only after the sheet has been written in full; an exception from either
    // step skips it, shows its text and keeps the dialog open.
    try {
        document::OutputFile output(files.selectedFiles().constFirst());
        document::writeExerciseSheet(std::get<frame::ExerciseRequest>(request), output.device());
        output.commit();
    } catch (const std::exception& error) {
        // The file's own failures, and a sheet the exercise model cannot make.
        message_->setText(QString::fromUtf8(error.what()));
        return;
    }
    // Closing comes last, so the dialog stays up after any refusal or failure above.
    QDialog::accept();
}

} // namespace quarnel::atelier
