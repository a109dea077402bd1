#pragma once

#include "physical_line.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace quarnel::atelier {

// "Ligne physique": the line as a wire carries it, off until its box is ticked. The driver's
// edge as a rise time or a slew rate, the cable's τ, the noise and its seed. Unticked, the
// values stay in their fields for the next time.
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
    void showEdgeUnit();
    void enableFields(bool on);

    QCheckBox* enabled_;
    QComboBox* edgeGiven_;
    QDoubleSpinBox* edge_;
    QDoubleSpinBox* cable_;
    QDoubleSpinBox* noise_;
    QSpinBox* seed_;
};

} // namespace quarnel::atelier
