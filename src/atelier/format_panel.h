#pragma once

#include "frame_format.h"

#include <QWidget>
#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace quarnel::atelier {

// How each character is sent: "Débit", "Données", "Parité", "Stop", "Ordre", "Niveaux" and
// the RS-232 "Tension". A rate that is not a whole number from 1 to 10 000 000 is refused
// with a message beside it, and the last good rate stays in force.
class FormatPanel : public QWidget {
    Q_OBJECT
public:
    explicit FormatPanel(QWidget* parent = nullptr);

    // The format the controls say, with the last good rate.
    frame::FrameFormat format() const;
    // Puts a format in the controls, without a change signal.
    void showFormat(const frame::FrameFormat& format);

    QString rateMessage() const;

signals:
    void changed();

private:
    void rateEdited(const QString& text);
    void rateFinished();
    void levelsChosen();

    QComboBox* rate_;
    QLabel* rateMessage_;
    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stop_;
    QComboBox* order_;
    QComboBox* levels_;
    QDoubleSpinBox* volts_;
    std::uint32_t goodRate_ = 19200;
    double invertedTtlVolts_ = 5.0; // inverted TTL at 3,3 V comes only from a saved state
};

} // namespace quarnel::atelier
