#pragma once

#include "error_marks.h"
#include "frame_format.h"
#include "port_settings.h"

#include <QObject>
#include <QSerialPort>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quarnel::serial {

// One serial port open in a frame format: the values of a text sent, the bytes that arrive read
// back with the driver's errors. Every fault closes the port and is worded in French; no wait
// is without a bound.
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // Refuses what the port cannot do before it is opened. Throws PortError.
    void open(const QString& portName, const frame::FrameFormat& format);
    // Closes the port once the bytes sent have left, which the driver waits for (30 s at most).
    void close();
    // Closes the port at once, the bytes not yet on the line dropped: a stop asked, a fault.
    void abandon();
    bool isOpen() const { return port_.isOpen(); }
    // What Qt was asked to set on the open port.
    const PortSettings& settings() const { return settings_; }

    // Sends the frame values and returns once the driver has taken them all, or throws
    // PortError (the port gone, or nothing taken within the time the bytes take at the rate
    // and a margin), closing the port.
    void send(std::span<const std::uint16_t> values);

signals:
    // Bytes arrived, their values in the format's bit order.
    void received(const std::vector<quarnel::serial::ReceivedByte>& bytes);
    // The port failed while open (an adapter pulled out); it is closed.
    void failed(const QString& message);

private:
    void readArrived();
    void portErrorOccurred(QSerialPort::SerialPortError error);
    [[noreturn]] void fail(const QString& message);
    QString faultMessage(QSerialPort::SerialPortError error) const;

    QSerialPort port_;
    QString name_;     // as the user gave it
    QString location_; // the device's path
    frame::FrameFormat format_;
    PortSettings settings_{};
    std::optional<ErrorMarks> marks_;
    bool reportsOwnFaults_ = false; // while opening and sending, which word their own
};

} // namespace quarnel::serial
