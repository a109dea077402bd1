#pragma once

#include "frame_format.h"

#include <QSerialPort>
#include <cstddef>
#include <cstdint>

namespace quarnel::serial {

// What Qt is asked to set on the port for a frame format.
struct PortSettings {
    qint32 baudRate;
    QSerialPort::DataBits dataBits;
    QSerialPort::Parity parity;
    QSerialPort::StopBits stopBits;

    bool operator==(const PortSettings&) const = default;
};

// The port's settings for the format. Throws PortError for what a UART cannot send: 9 data
// bits, 1,5 stop bits with more than 5 data bits.
PortSettings portSettings(const frame::FrameFormat& format);

// Milliseconds that `frames` frames take on the line back to back, rounded up.
std::int64_t lineMilliseconds(std::size_t frames, const frame::FrameFormat& format);

// A UART sends the least significant bit first: a value for a format that sends the most
// significant first goes with its bits reversed, so that the line carries the same levels.
// The same turns a received value back.
std::uint16_t uartValue(std::uint16_t value, const frame::FrameFormat& format);

} // namespace quarnel::serial
