#include "text_panel.h"

#include "invalid_mark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace quarnel::atelier {

namespace {

// The encodings in the order of the list.
constexpr frame::TextEncoding kEncodings[] = {frame::TextEncoding::Utf8,
                                               frame::TextEncoding::Latin1,
                                               frame::TextEncoding::Ascii};

// Never half a character: a surrogate pair stays whole or goes whole.
qsizetype wholeCharacters(const QString& text, qsizetype most) {
    if (most <= 0)
        return 0;
    if (text.size() <= most)
        return text.size();
    return text[most - 1].isHighSurrogate() ? most - 1 : most;
}

// What a line break of the field sends, in the order a teacher meets them.
constexpr std::pair<const char*, const char*> kLineEnds[] = {
    {"LF (\\n)", "\n"}, {"CR LF (\\r\\n)", "\r\n"}, {"CR (\\r)", "\r"}};

} // namespace

// A paste or a drop is cut before it goes in, so that the text never holds more than
// kMaxTextCharacters and Ctrl+Z takes the paste back in one step.
class TextField : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

signals:
    void refused(qsizetype characters);

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText())
            return;
        const QString text = source->text();
        const QTextCursor cursor = textCursor();
        const qsizetype kept = document()->characterCount() - 1 -
                               (cursor.selectionEnd() - cursor.selectionStart());
        const qsizetype room = wholeCharacters(text, kMaxTextCharacters - kept);
        if (room >= text.size())
            return QPlainTextEdit::insertFromMimeData(source);
        QMimeData cut;
        cut.setText(text.left(room));
        QPlainTextEdit::insertFromMimeData(&cut);
        emit refused(text.size() - room);
    }
};

TextPanel::TextPanel(QWidget* parent)
    : QWidget(parent), field_(new TextField(this)), hex_(new QCheckBox(this)),
      encoding_(new QComboBox(this)), lineEnd_(new QComboBox(this)), message_(new QLabel(this)) {
    auto* label = new QLabel(QStringLiteral("&Texte"), this);
    label->setBuddy(field_);
    field_->setAccessibleName(QStringLiteral("Texte"));
    field_->setAccessibleDescription(
        QStringLiteral("Le texte envoyé sur la ligne, une trame par octet"));
    // Tab moves on, as in the other controls; Entrée puts a line break into the text.
    field_->setTabChangesFocus(true);
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const int lines = 3;
    field_->setFixedHeight(field_->fontMetrics().lineSpacing() * lines +
                           2 * (field_->frameWidth() + int(field_->document()->documentMargin())));

    hex_->setText(QStringLiteral("&Hexadécimal"));
    hex_->setAccessibleName(QStringLiteral("Hexadécimal"));
    hex_->setToolTip(QStringLiteral("Le texte est une suite de valeurs hexadécimales, "
                                    "comme « 41 0D 0A »"));

    auto* encodingLabel = new QLabel(QStringLiteral("&Encodage"), this);
    encodingLabel->setBuddy(encoding_);
    encoding_->addItems({QStringLiteral("UTF-8"), QStringLiteral("Latin-1"), QStringLiteral("ASCII")});
    encoding_->setAccessibleName(QStringLiteral("Encodage"));

    // Modems and GPS sentences end their lines with CR LF, which a text field cannot hold.
    auto* lineEndLabel = new QLabel(QStringLiteral("Fin de li&gne"), this);
    lineEndLabel->setBuddy(lineEnd_);
    for (const auto& [name, ending] : kLineEnds)
        lineEnd_->addItem(QString::fromUtf8(name), QString::fromLatin1(ending));
    lineEnd_->setAccessibleName(QStringLiteral("Fin de ligne"));
    lineEnd_->setToolTip(QStringLiteral("Ce qu'envoie un retour à la ligne du texte"));

    message_->setWordWrap(true);
    message_->setAccessibleDescription(QStringLiteral("Message sur le texte"));
    message_->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    message_->setMinimumHeight(message_->fontMetrics().lineSpacing());

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(field_, 0, 1, 1, 4);
    layout->addWidget(hex_, 1, 1);
    layout->addWidget(encodingLabel, 1, 2, Qt::AlignRight);
    layout->addWidget(encoding_, 1, 3);
    layout->setColumnStretch(4, 1);
    layout->addWidget(lineEndLabel, 2, 2, Qt::AlignRight);
    layout->addWidget(lineEnd_, 2, 3);
    layout->addWidget(message_, 3, 0, 1, 5);

    field_->setPlainText(QStringLiteral("Bonjour"));
    connect(field_, &QPlainTextEdit::textChanged, this, &TextPanel::textEdited);
    connect(static_cast<TextField*>(field_), &TextField::refused, this, [this](qsizetype count) {
        showCut(count);
    });
    connect(hex_, &QCheckBox::toggled, this, &TextPanel::changed);
    connect(encoding_, &QComboBox::currentIndexChanged, this, &TextPanel::changed);
    connect(lineEnd_, &QComboBox::currentIndexChanged, this, &TextPanel::changed);
}

QString TextPanel::text() const {
    QString text = field_->toPlainText();
    return text.replace(QLatin1Char('\n'), lineEnd_->currentData().toString());
}

bool TextPanel::hex() const {
    return hex_->isChecked();
}

frame::TextEncoding TextPanel::encoding() const {
    return kEncodings[std::max(0, encoding_->currentIndex())];
}

void TextPanel::showInput(const QString& text, bool hex, frame::TextEncoding encoding) {
    {
        const QSignalBlocker blockField(field_);
        const QSignalBlocker blockHex(hex_);
        const QSignalBlocker blockEncoding(encoding_);
        const QSignalBlocker blockLineEnd(lineEnd_);
        // The text's own line ending is chosen, and its lines shown as the field's.
        int ending = 0;
        for (int i = lineEnd_->count() - 1; i > 0; --i)
            if (text.contains(lineEnd_->itemData(i).toString()))
                ending = i;
        lineEnd_->setCurrentIndex(ending);
        QString lines = text;
        field_->setPlainText(lines.replace(lineEnd_->itemData(ending).toString(),
                                           QStringLiteral("\n")));
        hex_->setChecked(hex);
        encoding_->setCurrentIndex(int(std::find(std::begin(kEncodings), std::end(kEncodings),
                                                 encoding) -
                                       std::begin(kEncodings)));
    }
    cutNotice_.clear();
    textEdited(); // a text too long is cut as if it had been pasted
}

void TextPanel::textEdited() {
    const QString text = field_->toPlainText();
    if (text.size() > kMaxTextCharacters) {
        // Typed at the limit, or given by setState: the end goes.
        const qsizetype keep = wholeCharacters(text, kMaxTextCharacters);
        {
            const QSignalBlocker block(field_);
            QTextCursor cursor(field_->document());
            cursor.setPosition(int(keep));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        showCut(text.size() - keep);
    } else if (!cutNotice_.isEmpty() && text.size() < kMaxTextCharacters) {
        cutNotice_.clear();
    }
    showMessage();
    emit changed();
}

void TextPanel::showCut(qsizetype refused) {
    cutNotice_ = QStringLiteral("texte limité à 10 000 caractères : les %1 suivants sont refusés, "
                                "les 10 000 premiers gardés")
                     .arg(refused);
    showMessage();
}

void TextPanel::setInputError(const QString& message) {
    inputError_ = message;
    setInvalidMark(field_, !message.isEmpty());
    showMessage();
}

QString TextPanel::message() const {
    return message_->text();
}

void TextPanel::showMessage() {
    // The model's refusal matters more: it says why the frames shown are not the text's.
    message_->setText(!inputError_.isEmpty() ? inputError_ : cutNotice_);
}

} // namespace quarnel::atelier

#include "text_panel.moc"
