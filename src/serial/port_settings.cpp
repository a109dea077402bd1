/*
 * Maps a frame format onto what a UART and Qt Serial Port can do. portSettings checks and converts
 * the format, lineMilliseconds gives the time its frames take on the line, and uartValue reorders
 * bits for formats sent most significant bit first. Refusals are thrown as PortError.
 */
#include "port_settings.h"

#include "frame_bits.h"
#include "port_error.h"

namespace quarnel::serial {

PortSettings portSettings(const frame::FrameFormat& format) {
    if (format.dataBits > 8)
        throw PortError{QStringLiteral("un port série envoie de 5 à 8 bits de données : %1 bits ne "
                                       "passent pas par un port")
                            .arg(format.dataBits)};
    if (format.stopHalfBits == 3 && format.dataBits != 5)
        throw PortError{
            QStringLiteral("un port série n'envoie 1,5 bit de stop qu'avec 5 bits de données "
                           "(ici %1) : choisissez 1 ou 2 bits de stop")
                .arg(format.dataBits)};
    // Indexed by the format's parity enumerator, so that enumeration's order must stay None, Even,
    // Odd, Mark, Space, as here.
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                   QSerialPort::OddParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    // Stop bits are counted in halves: 4 gives two, 3 is settled below, and any other count gives
    // one.
    QSerialPort::StopBits stopBits =
        format.stopHalfBits == 4 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    if (format.stopHalfBits == 3) {
#ifdef Q_OS_WIN
        stopBits = QSerialPort::OneAndHalfStop;
#else
        // Termios has no 1,5: a UART sends "2 stop bits" with 5-bit words as 1,5.
        stopBits = QSerialPort::TwoStop;
#endif
    }
    return {static_cast<qint32>(format.bitRate),
            static_cast<QSerialPort::DataBits>(format.dataBits),
            parities[static_cast<int>(format.parity)], stopBits};
}

std::int64_t lineMilliseconds(std::size_t frames, const frame::FrameFormat& format) {
    const std::uint64_t halfBits = frame::frameHalfBits(format) * frames;
    const std::uint64_t perMillisecond = 2 * std::uint64_t{format.bitRate};
    // Half-bits times 1000, divided by the half-bits per millisecond and rounded up: 3 frames of
    // 20 half-bits at 9600 bit/s give 60 000 / 19 200 = 3.125, so 4 ms.
    return static_cast<std::int64_t>((halfBits * 1000 + perMillisecond - 1) / perMillisecond);
}

std::uint16_t uartValue(std::uint16_t value, const frame::FrameFormat& format) {
    if (format.order == frame::BitOrder::LsbFirst)
        return value;
    // Bit k moves to position dataBits − 1 − k: with 5 data bits, 0b00011 becomes 0b11000.
    std::uint16_t reversed = 0;
    for (int bit = 0; bit < format.dataBits; ++bit)
        if (value & (1u << bit))
            reversed = static_cast<std::uint16_t>(reversed | (1u << (format.dataBits - 1 - bit)));
    return reversed;
}

} // namespace quarnel::serial
