#pragma once

#include "physical_line.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace quarnel::atelier {

// "Ligne physique": the line as a wire carries it, off until its box is ticked. Ticked, it
// shows the driver's edge as a rise time or a slew rate, the cable's τ, the noise and its
// seed. Unticked, the fields are hidden and keep their values for the next time.
class PhysicalPanel : public QWidget {
    Q_OBJECT
public:
    explicit PhysicalPanel(QWidget* parent = nullptr);

    // None while the box is unticked.
    std::optional<frame::PhysicalLine> physicalLine() const;
    // Puts a physical line in the controls, or unticks the box, without a change signal.
    void showPhysicalLine(const std::optional<frame::PhysicalLine>& line);

signals:
    void changed();

private:
    // A classroom's first look: a visible edge, a short cable, a little noise.
    static frame::PhysicalLine classroomLine();
    void showFields(bool on);
    void buildFields();
    void fillFields(const frame::PhysicalLine& line);
    void showEdgeUnit();
    void seedTyped(const QString& text);

    QCheckBox* enabled_;
    // Built the first time the box is ticked; until then `kept_` holds what they will show.
    QWidget* fields_ = nullptr;
    QComboBox* edgeGiven_ = nullptr;
    QDoubleSpinBox* edge_ = nullptr;
    QDoubleSpinBox* cable_ = nullptr;
    QDoubleSpinBox* noise_ = nullptr;
    QLineEdit* seedField_ = nullptr;
    std::uint64_t seed_ = 0; // the seed in force, which the field may hold half typed
    frame::PhysicalLine kept_ = classroomLine();
};

} // namespace quarnel::atelier
