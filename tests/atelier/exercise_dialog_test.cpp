// "Feuille d'exercices…" filled in as a teacher fills it: the PDF is the sheet quarnel-trame
// writes with the same options, and a value the command refuses is refused in its words.
#include "event_order.h"
#include "exercise_dialog.h"
#include "file_dialog_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using quarnel::atelier::ExerciseDialog;

namespace {

// Keys to the widget that has the focus, accented letters included.
void type(const QString& text) {
    // Each character goes as one key click to whatever widget has the focus at that moment. The
    // key code is taken from the upper-case character and the event's text is the character
    // itself, so "é" arrives with its own text.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                            Qt::Key(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
}

// Alt with the letter's upper case moves the focus to the control whose label has that mnemonic.
void reach(char mnemonic, QWidget* window) {
    QTest::keyClick(window, Qt::Key(QChar::fromLatin1(mnemonic).toUpper().unicode()),
                    Qt::AltModifier);
}

struct CommandRun {
    int exitCode;
    QString error;
};

// Starts the program directly, with no shell, and waits up to two minutes. Standard error is
// decoded as UTF-8 and trimmed, so that it can be compared with a label's text.
CommandRun runCommand(const QStringList& arguments) {
    QProcess command;
    command.start(QStringLiteral(QUARNEL_TRAME), arguments);
    command.waitForFinished(120000);
    return {command.exitCode(), QString::fromUtf8(command.readAllStandardError()).trimmed()};
}

// A PDF without its creation date, which differs from run to run.
QByteArray withoutDate(const QString& path) {
    QFile file(path);
    // An empty result when the file cannot be opened, which the caller's isEmpty check turns into
    // a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("/CreationDate");
    if (at >= 0)
        bytes.remove(at, bytes.indexOf('\n', at) - at);
    return bytes;
}

} // namespace

class ExerciseDialogTest : public QObject {
    Q_OBJECT

private slots:
    void theSheetIsTheCommands();
    void aValueTheCommandRefusesIsRefusedInItsWords();
};

void ExerciseDialogTest::theSheetIsTheCommands() {
    quarnel::frame::FrameFormat format;
    format.levels.volts = 12; // a ±12 V line, as exam subjects draw it
    ExerciseDialog dialog(format);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Alt+N, Alt+F, Alt+C and Alt+G reach the fields that the command receives as `--exercice`,
    // `--formats`, `--caracteres` and `--graine`. Ctrl+A first selects what the first two fields
    // already hold, so that typing replaces it.
    reach('n', &dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("5"));
    reach('f', &dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("8E1,7O2"));
    reach('c', &dialog);
    // In the C++ source this is a backslash followed by "r"; both characters are typed, and the
    // same text is passed to `--caracteres`.
    type(QStringLiteral("AZ09\\r"));
    reach('g', &dialog);
    type(QStringLiteral("42"));
    // Two kinds more: the rate off a scope, the receiver's reading.
    for (auto* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Quel débit ?") ||
            box->text() == QStringLiteral("Que lit le récepteur ?"))
            QTest::mouseClick(box, Qt::LeftButton);

    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("feuille.pdf"));
    // Armed before Return, because the file dialog only opens once Return accepts the sheet.
    answerFileDialog(sheet);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QString expected = dir.filePath(QStringLiteral("commande.pdf"));
    // The two boxes ticked above add "debit" and "recepteur" to the kinds, and the format's ±12 V
    // line becomes `--niveaux rs232 --tension 12`.
    const CommandRun command = runCommand(
        {"--exercice", "5", "--formats", "8E1,7O2", "--sortes",
         "caractere,dessin,parite,debit,recepteur", "--niveaux", "rs232", "--tension", "12",
         "--graine", "42", "--caracteres", "AZ09\\r", "-o", expected});
    QCOMPARE(command.exitCode, 0);
    const QByteArray written = withoutDate(sheet);
    QVERIFY(!written.isEmpty());
    QVERIFY(written == withoutDate(expected));
}

void ExerciseDialogTest::aValueTheCommandRefusesIsRefusedInItsWords() {
    // Each case gives what is typed into the formats and characters fields, and the same values as
    // command options.
    const struct {
        const char* formats;
        const char* characters;
        QStringList options;
    } cases[] = {
        {"8E1,8X1", "", {"--formats", "8E1,8X1"}},
        {"7E1", "aé", {"--formats", "7E1", "--caracteres", "aé"}},
        {"8E1", "ab\\x", {"--formats", "8E1", "--caracteres", "ab\\x"}},
    };
    for (const auto& c : cases) {
        // A new dialog with a default format for each case, so no text is left over from the case
        // before.
        ExerciseDialog dialog(quarnel::frame::FrameFormat{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        reach('f', &dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        type(QString::fromUtf8(c.formats));
        reach('c', &dialog);
        type(QString::fromUtf8(c.characters));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // No file is asked for: the dialog stays, with the command's message.
        QVERIFY(quarnel::test::deliveredSoFar());
        QVERIFY(dialog.isVisible());
        QVERIFY(!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        const CommandRun command =
            runCommand(QStringList{"--exercice", "6"} + c.options + QStringList{"-o", "x.pdf"});
        // Exit code 2 is the command's answer to a refused value.
        QCOMPARE(command.exitCode, 2);
        QString shown;
        for (auto* label : dialog.findChildren<QLabel*>())
            if (label->accessibleDescription() == QStringLiteral("Message sur la feuille"))
                shown = label->text();
        // The dialog's message must be the command's error with its "quarnel-trame : " prefix
        // removed.
        QCOMPARE(QStringLiteral("quarnel-trame : ") + shown, command.error);
    }
}

QTEST_MAIN(ExerciseDialogTest)
#include "exercise_dialog_test.moc"
