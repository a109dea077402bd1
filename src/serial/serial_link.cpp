#include "serial_link.h"

#include "french_number.h"
#include "port_error.h"
#include "port_list.h"
#include "port_path.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>
#include <climits>

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace quarnel::serial {

namespace {

// Beyond the bytes' own time on the line: a USB adapter's latency, a loaded machine.
constexpr qint64 kSendMarginMs = 2000;

QString seconds(qint64 milliseconds) {
    return QString::fromStdString(frame::frenchNumber(double(milliseconds) / 1000, 1)) +
           QStringLiteral(" s");
}

// Qt Serial Port no longer reports parity and framing errors: the driver marks them in the bytes
// it gives (0xFF 0x00 before the byte) once asked to check parity and mark, which Qt's raw mode
// turned off.
void askDriverToMarkErrors(QSerialPort& port) {
#ifdef Q_OS_UNIX
    termios settings{};
    if (tcgetattr(port.handle(), &settings) != 0)
        return;
    settings.c_iflag |= INPCK | PARMRK;
    settings.c_iflag &= ~(IGNPAR | ISTRIP);
    tcsetattr(port.handle(), TCSANOW, &settings);
#else
    Q_UNUSED(port);
#endif
}

// Qt takes a bare name for one in /dev; a path the user gives, relative too, is a path.
QString deviceLocation(const QString& portName) {
    const QFileInfo file(portName);
    const bool path = portName.contains(QLatin1Char('/')) ||
                      (!QFileInfo::exists(QStringLiteral("/dev/") + portName) && file.exists());
    return path ? file.absoluteFilePath() : QStringLiteral("/dev/") + portName;
}

bool isPseudoTerminal(const QString& location) {
    return QFileInfo(location).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
}

} // namespace

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
    sendBound_.setSingleShot(true);
    connect(&sendBound_, &QTimer::timeout, this, &SerialLink::sendOverdue);
    connect(&port_, &QSerialPort::bytesWritten, this, &SerialLink::bytesTaken);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::readArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::portErrorOccurred);
}

SerialLink::~SerialLink() = default;

void SerialLink::open(const QString& portName, const frame::FrameFormat& format) {
    close();
    settings_ = portSettings(format);
    name_ = portName;
    format_ = format;
    location_ = deviceLocation(portName);
    port_.setPortName(location_);
    if (const std::optional<QString> refusal = portPathRefusal(name_, location_))
        throw PortError{*refusal};
    const QScopedValueRollback quiet(reportsOwnFaults_, true);
    if (!port_.open(QIODevice::ReadWrite))
        throw PortError{faultMessage(port_.error())};
    if (!port_.setBaudRate(settings_.baudRate))
        fail(QStringLiteral("le pilote du port %1 refuse le débit de %2 bit/s")
                 .arg(name_)
                 .arg(settings_.baudRate));
    // Each is asked even when one before was refused, which a pseudo-terminal does.
    bool kept = port_.setFlowControl(QSerialPort::NoFlowControl);
    kept = port_.setDataBits(settings_.dataBits) && kept;
    kept = port_.setParity(settings_.parity) && kept;
    kept = port_.setStopBits(settings_.stopBits) && kept;
    // A pseudo-terminal has no line: it keeps 8 bits without parity whatever it is asked, and
    // passes the bytes all the same.
    if (!kept && !isPseudoTerminal(location_))
        fail(QStringLiteral("le pilote du port %1 refuse le format %2")
                 .arg(name_, QString::fromStdString(frame::describe(format))));
    port_.clearError();
    askDriverToMarkErrors(port_);
    port_.clear(QSerialPort::Input); // what arrived before the port was set is in another format
    marks_.emplace(format.parity != frame::Parity::None);
}

void SerialLink::close() {
    sendBound_.stop();
    if (port_.isOpen())
        port_.close();
    marks_.reset();
}

void SerialLink::send(std::span<const std::uint16_t> values) {
    if (!port_.isOpen())
        throw PortError{QStringLiteral("le port série n'est pas ouvert")};
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(values.size()));
    for (const std::uint16_t value : values)
        bytes.append(static_cast<char>(uartValue(value, format_)));
    {
        const QScopedValueRollback quiet(reportsOwnFaults_, true);
        if (port_.write(bytes) != bytes.size())
            fail(faultMessage(port_.error()));
    }
    // The bound covers every byte still waiting, an earlier send's too.
    const auto waiting = static_cast<std::size_t>(port_.bytesToWrite());
    boundMs_ = lineMilliseconds(waiting, format_) + kSendMarginMs;
    sendBound_.start(static_cast<int>(std::min<qint64>(boundMs_, INT_MAX)));
}

void SerialLink::bytesTaken() {
    if (port_.bytesToWrite() > 0)
        return;
    sendBound_.stop();
    emit sent();
}

void SerialLink::sendOverdue() {
    if (!isSending())
        return;
    const QString message =
        QStringLiteral("le port %1 n'a pas envoyé les %2 octets en %3 : rien ne les prend à "
                       "l'autre bout ?")
            .arg(name_)
            .arg(port_.bytesToWrite())
            .arg(seconds(boundMs_));
    abandon();
    emit failed(message);
}

void SerialLink::readArrived() {
    if (!marks_)
        return;
    const QByteArray bytes = port_.readAll();
    std::vector<ReceivedByte> found = marks_->read(std::span(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    const unsigned mask = (1u << format_.dataBits) - 1;
    for (ReceivedByte& byte : found)
        byte.value = static_cast<std::uint8_t>(uartValue(byte.value & mask, format_));
    if (!found.empty())
        emit received(found);
}

void SerialLink::portErrorOccurred(QSerialPort::SerialPortError error) {
    // Opening and sending say what went wrong themselves; this is the port failing while it
    // listens.
    if (reportsOwnFaults_ || !port_.isOpen() || error == QSerialPort::NoError ||
        error == QSerialPort::TimeoutError)
        return;
    const QString message = faultMessage(error);
    abandon();
    emit failed(message);
}

void SerialLink::abandon() {
    // Dropping the bytes of a port that is gone fails too: that is no new fault.
    const QScopedValueRollback quiet(reportsOwnFaults_, true);
    if (port_.isOpen())
        port_.clear(QSerialPort::Output);
    close();
}

void SerialLink::fail(const QString& message) {
    abandon();
    throw PortError{message};
}

QString SerialLink::faultMessage(QSerialPort::SerialPortError error) const {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("le port %1 n'existe pas ; %2").arg(name_, presentPorts());
    case QSerialPort::PermissionError: {
        const QFileInfo file(location_);
        if (!file.isReadable() || !file.isWritable())
            return QStringLiteral(
                       "le port %1 n'est pas accessible à votre compte : ajoutez votre compte au "
                       "groupe dialout (sudo adduser $USER dialout), puis ouvrez une nouvelle "
                       "session")
                .arg(name_);
        return QStringLiteral("le port %1 est déjà ouvert par un autre programme : fermez-le "
                              "d'abord")
            .arg(name_);
    }
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        return QStringLiteral("le port %1 a disparu ou ne répond plus (adaptateur débranché ?)")
            .arg(name_);
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("%1 n'est pas un port série : son pilote ne règle ni débit ni "
                              "format ; %2")
            .arg(name_, presentPorts());
    default:
        // Qt's own text is English and names no cause a student could act on.
        return QStringLiteral("le port %1 n'a pas pu servir : son pilote a refusé ce qui lui "
                              "était demandé")
            .arg(name_);
    }
}

} // namespace quarnel::serial
