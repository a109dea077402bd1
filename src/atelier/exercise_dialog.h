#pragma once

#include "frame_format.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quarnel::atelier {

// "Feuille d'exercices…": how many exercises, of which kinds, in which formats, on which
// characters, from which seed; then the PDF, the very sheet quarnel-trame writes with the same
// options. The answers' values are read by the command's own option parsing, so that a value
// it refuses is refused here in the same words.
class ExerciseDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on the window's format and levels.
    ExerciseDialog(const frame::FrameFormat& format, QWidget* parent = nullptr);

    // The command's options for the sheet, without -o.
    QStringList options() const;
    // Writes the sheet into `path`; a French message when it cannot, nothing on success.
    QString writeSheet(const QString& path) const;

    void accept() override;

private:
    QSpinBox* count_;
    QLineEdit* seed_;
    QLineEdit* formats_;
    std::vector<std::pair<QString, QCheckBox*>> kinds_;
    QLineEdit* characters_;
    QLabel* message_;
    frame::LineLevels levels_;
};

// The format as the command's lists name it: "8E1", "7O2", "8N1.5".
QString formatName(const frame::FrameFormat& format);

} // namespace quarnel::atelier
