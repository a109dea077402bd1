// What Qt is given for a frame format: a pseudo-terminal shows the speed and the stop bits but
// forces 8 data bits without parity, so the data bits and the parity are checked here, on the
// settings themselves.
#include "port_error.h"
#include "port_settings.h"

#include <gtest/gtest.h>

namespace quarnel::serial {
namespace {

frame::FrameFormat format(std::uint32_t rate, int dataBits, frame::Parity parity, int stopHalfBits,
                          frame::BitOrder order = frame::BitOrder::LsbFirst) {
    frame::FrameFormat f;
    f.bitRate = rate;
    f.dataBits = dataBits;
    f.parity = parity;
    f.stopHalfBits = stopHalfBits;
    f.order = order;
    return f;
}

TEST(PortSettings, EveryFormatAPortSends) {
    using P = frame::Parity;
    const struct {
        frame::FrameFormat format;
        PortSettings settings;
    } cases[] = {
        {format(19200, 8, P::Even, 2),
         {19200, QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::OneStop}},
        {format(9600, 7, P::Odd, 4),
         {9600, QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::TwoStop}},
        {format(115200, 6, P::None, 2),
         {115200, QSerialPort::Data6, QSerialPort::NoParity, QSerialPort::OneStop}},
        {format(300, 8, P::Mark, 4),
         {300, QSerialPort::Data8, QSerialPort::MarkParity, QSerialPort::TwoStop}},
        {format(10'000'000, 8, P::Space, 2),
         {10'000'000, QSerialPort::Data8, QSerialPort::SpaceParity, QSerialPort::OneStop}},
        // 1,5 stop bits exist with 5-bit words only; termios asks them as 2.
        {format(2400, 5, P::None, 3),
         {2400, QSerialPort::Data5, QSerialPort::NoParity, QSerialPort::TwoStop}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portSettings(c.format), c.settings) << frame::describe(c.format);
}

TEST(PortSettings, WhatAPortCannotSendIsRefusedInFrench) {
    const struct {
        frame::FrameFormat format;
        const char* message;
    } cases[] = {
        {format(19200, 9, frame::Parity::Even, 2),
         "un port série envoie de 5 à 8 bits de données : 9 bits ne passent pas par un port"},
        {format(19200, 6, frame::Parity::None, 3),
         "un port série n'envoie 1,5 bit de stop qu'avec 5 bits de données (ici 6) : choisissez "
         "1 ou 2 bits de stop"},
    };
    for (const auto& c : cases) {
        try {
            portSettings(c.format);
            ADD_FAILURE() << "accepted: " << frame::describe(c.format);
        } catch (const PortError& error) {
            EXPECT_EQ(error.message.toStdString(), c.message);
        }
    }
}

// Frames back to back, worked by hand: 8E1 is 11 bits, 7N2 10, 5N1.5 7,5.
TEST(PortSettings, LineTimeRoundedUp) {
    const struct {
        frame::FrameFormat format;
        std::size_t frames;
        std::int64_t milliseconds;
    } cases[] = {
        {format(9600, 8, frame::Parity::Even, 2), 7, 9},       // 77 bits: 8,02 ms
        {format(300, 7, frame::Parity::None, 4), 30, 1000},    // 300 bits: 1 s exactly
        {format(110, 5, frame::Parity::None, 3), 1, 69},       // 7,5 bits: 68,2 ms
        {format(10'000'000, 8, frame::Parity::None, 2), 1, 1}, // 1 µs, rounded up
        {format(1, 8, frame::Parity::Even, 4), 16u << 20, 201'326'592'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineMilliseconds(c.frames, c.format), c.milliseconds)
            << frame::describe(c.format);
}

// The bits of each value reversed within the word, worked by hand.
TEST(PortSettings, MostSignificantBitFirstGoesReversed) {
    const struct {
        int dataBits;
        std::uint16_t value, sent;
    } cases[] = {
        {8, 0x41, 0x82}, {8, 0x31, 0x8C}, {8, 0xFF, 0xFF}, {8, 0x00, 0x00}, {7, 0x41, 0x41},
        {7, 0x01, 0x40}, {5, 0x01, 0x10}, {5, 0x15, 0x15}, {6, 0x2A, 0x15},
    };
    for (const auto& c : cases) {
        const auto msb =
            format(9600, c.dataBits, frame::Parity::None, 2, frame::BitOrder::MsbFirst);
        EXPECT_EQ(uartValue(c.value, msb), c.sent) << c.dataBits << " bits, " << c.value;
        EXPECT_EQ(uartValue(c.sent, msb), c.value) << "back";
        const auto lsb = format(9600, c.dataBits, frame::Parity::None, 2);
        EXPECT_EQ(uartValue(c.value, lsb), c.value);
    }
}

} // namespace
} // namespace quarnel::serial
