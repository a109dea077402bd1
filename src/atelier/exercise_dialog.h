#pragma once

#include "frame_request.h"

#include <QDialog>
#include <QStringList>
#include <variant>
#include <vector>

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
    // Opens on the window's format, rate and levels.
    ExerciseDialog(const frame::FrameFormat& format, QWidget* parent = nullptr);

    void accept() override;

private:
    // The command's options for the sheet, without -o.
    QStringList options() const;
    // The sheet those options ask for, or the command's French refusal of them.
    std::variant<frame::ExerciseRequest, QString> sheetRequest() const;

    QSpinBox* count_;
    QSpinBox* rate_;
    QLineEdit* seed_;
    QLineEdit* formats_;
    std::vector<std::pair<QString, QCheckBox*>> kinds_;
    QLineEdit* characters_;
    QLabel* message_;
    frame::LineLevels levels_;
};

} // namespace quarnel::atelier
