#pragma once

#include "text_values.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace quarnel::atelier {

// More would only make a list of thousands of frames that nobody reads on a screen.
inline constexpr qsizetype kMaxTextCharacters = 10'000;

// The text to send and how it becomes values: "Texte", "Hexadécimal" and "Encodage", with the
// message that says why the frames could not be drawn.
class TextPanel : public QWidget {
    Q_OBJECT
public:
    explicit TextPanel(QWidget* parent = nullptr);

    QString text() const;
    bool hex() const;
    frame::TextEncoding encoding() const;
    // Puts a text and its reading in the controls, without a change signal.
    void showInput(const QString& text, bool hex, frame::TextEncoding encoding);

    // The frame model's refusal of the text, in its own words; empty when the frames are drawn.
    void setInputError(const QString& message);
    QString message() const;

    QPlainTextEdit* field() const { return field_; }

signals:
    void changed();

private:
    void textEdited();
    void showCut(qsizetype refused);
    void showMessage();

    QPlainTextEdit* field_;
    QCheckBox* hex_;
    QComboBox* encoding_;
    QComboBox* lineEnd_; // what a line break of the field sends: LF, CR LF or CR
    QLabel* message_;
    QString inputError_;
    QString cutNotice_; // the text was cut to kMaxTextCharacters
};

} // namespace quarnel::atelier
