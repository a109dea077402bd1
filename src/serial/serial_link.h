#pragma once

#include "error_marks.h"
#include "frame_format.h"
#include "port_settings.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>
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
    // Closes the port. Bytes the driver has taken still leave (it waits for them, 30 s at
    // most); those send() holds that it has not taken yet are dropped.
    void close();
    // Closes the port at once, the bytes not yet on the line dropped: a stop asked, a fault.
    void abandon();
    bool isOpen() const { return port_.isOpen(); }
    // What Qt was asked to set on the open port.
    const PortSettings& settings() const { return settings_; }

    // Hands the frame values to the port and returns at once, so that a window goes on while
    // a long text leaves at a low rate; sent() follows once the driver has taken them all.
    // Throws PortError when the port is not open or refuses them. Bytes nothing takes within
    // their time on the line and a margin fail the port, as a port gone does: failed().
    void send(std::span<const std::uint16_t> values);
    // Bytes handed to send() that the driver has not taken yet.
    bool isSending() const { return port_.isOpen() && port_.bytesToWrite() > 0; }

signals:
    // The driver has taken every byte handed to send().
    void sent();
    // Bytes arrived, their values in the format's bit order.
    void received(const std::vector<quarnel::serial::ReceivedByte>& bytes);
    // The port failed while open (an adapter pulled out, bytes nobody takes); it is closed.
    void failed(const QString& message);

private:
    void readArrived();
    void bytesTaken();
    void sendOverdue();
    void portErrorOccurred(QSerialPort::SerialPortError error);
    [[noreturn]] void fail(const QString& message);
    QString faultMessage(QSerialPort::SerialPortError error) const;

    QSerialPort port_;
    QTimer sendBound_;   // runs while bytes wait for the driver
    qint64 boundMs_ = 0; // the bound it was last given, for the message
    QString name_;       // as the user gave it
    QString location_;   // the device's path
    frame::FrameFormat format_;
    PortSettings settings_{};
    std::optional<ErrorMarks> marks_;
    bool reportsOwnFaults_ = false; // while opening and sending, which word their own
};

} // namespace quarnel::serial
