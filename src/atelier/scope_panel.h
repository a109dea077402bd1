#pragma once

#include "handout.h"
#include "scope_settings.h"

#include <QWidget>
#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QScrollBar;

namespace quarnel::atelier {

class ScopeView;

// "Oscilloscope": the frames on a scope's screen, its settings (Temps/div, Volts/div in 1-2-5
// steps or chosen to fit, the trigger's place, the screen's place along the line) and what
// the two cursors read: t1, t2, Δt, 1/Δt and the voltage at each.
class ScopePanel : public QWidget {
    Q_OBJECT
public:
    explicit ScopePanel(QWidget* parent = nullptr);

    // The frames to show, drawn with the content's own scope settings.
    void setContent(const document::HandoutContent& content);

    frame::ScopeSettings settings() const;
    // The controls set to these settings, without a settingsChanged.
    void showSettings(const frame::ScopeSettings& settings);

    ScopeView* view() const { return view_; }

    // The screen's words drawn `drawing` times as large, the settings and the readings
    // `widgets` times the interface's size.
    void setTextScale(double drawing, double widgets);
    // Moves the active cursor one bit time of the line along (+1) or back (-1).
    void stepActiveCursor(int direction);

signals:
    void settingsChanged();

protected:
    // The wheel over the screen moves along the line as over the "Position" bar, as a scope's
    // position knob does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showReadings();
    void showPosition();

    QComboBox* timePerDiv_;
    QComboBox* voltsPerDiv_;
    QDoubleSpinBox* trigger_;
    QScrollBar* position_;
    // The screen's place along the line in divisions, as the command's --decalage takes it;
    // the bar shows it in steps of divsPerStep_, whole divisions while its integers suffice.
    double shiftDivs_ = 0;
    double lastDivs_ = 0; // where the line's end comes onto the screen
    double divsPerStep_ = 1;
    static constexpr double kMostBarSteps = 1e9;
    ScopeView* view_;
    QLabel* cursor1_;
    QLabel* cursor2_;
    QLabel* delta_;
    std::uint32_t bitRate_ = 0;
};

} // namespace quarnel::atelier
