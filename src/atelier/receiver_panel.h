#pragma once

#include "frame_format.h"

#include <QWidget>
#include <cstdint>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace quarnel::atelier {

class ToleranceSlider;

// How far the receiver's rate is off the sender's: "Écart du récepteur" from -50,00 % to
// +50,00 % as the command takes it, typed or slid, or "Débit du récepteur", a rate of its own
// (a lab's 9615 bit/s against 9600); and the mismatch the format bears, in quarnel-trame's
// words.
class ReceiverPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReceiverPanel(QWidget* parent = nullptr);

    int mismatchHundredths() const;
    // The rate typed in "Débit du récepteur"; 0 when the mismatch gives the rate.
    std::uint32_t ownRate() const { return ownRate_; }
    // Puts a receiver in the controls, without a change signal: its own rate, or none and the
    // mismatch, against the sender's rate.
    void showReceiver(int hundredths, std::uint32_t ownRate, std::uint32_t senderRate);
    void showTolerance(const frame::FrameFormat& format);

signals:
    // The mismatch moved, or a rate of its own was typed: read both again.
    void mismatchChanged(int hundredths);

private:
    void typed(double percent);
    void slid(int tenths);
    void rateTyped(int rate);
    void showRate();
    void showOnSlider(int hundredths);

    QDoubleSpinBox* mismatch_;
    ToleranceSlider* slider_;
    QLabel* tolerance_;
    QSpinBox* rate_;
    std::uint32_t ownRate_ = 0;
    std::uint32_t senderRate_ = 19200;
};

} // namespace quarnel::atelier
