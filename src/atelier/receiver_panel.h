#pragma once

#include "frame_format.h"

#include <QWidget>

class QDoubleSpinBox;
class QLabel;

namespace quarnel::atelier {

class ToleranceSlider;

// How far the receiver's rate is off the sender's: "Écart du récepteur" from -10,00 % to
// +10,00 %, typed or slid, and the mismatch the format bears, in quarnel-trame's words.
class ReceiverPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReceiverPanel(QWidget* parent = nullptr);

    int mismatchHundredths() const;
    // Puts a mismatch in the controls, without a change signal.
    void showMismatch(int hundredths);
    void showTolerance(const frame::FrameFormat& format);

signals:
    void mismatchChanged(int hundredths);

private:
    void typed(double percent);
    void slid(int tenths);

    QDoubleSpinBox* mismatch_;
    ToleranceSlider* slider_;
    QLabel* tolerance_;
};

} // namespace quarnel::atelier
