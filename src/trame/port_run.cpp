#include "port_run.h"

#include "port_error.h"
#include "receiver.h"
#include "serial_link.h"
#include "stop_signals.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

namespace quarnel::trame {

namespace {

constexpr int kPortFault = 1;

int portFault(const serial::PortError& error) {
    std::fputs(("quarnel-trame : " + error.message.toStdString() + "\n").c_str(), stderr);
    return kPortFault;
}

// A byte as the receiver's verdict words it: the driver's error where it reported one.
frame::ReceivedFrame receivedFrame(const serial::ReceivedByte& byte,
                                   const frame::FrameFormat& format) {
    frame::ReceivedFrame frame;
    frame.value = byte.value;
    if (format.parity != frame::Parity::None)
        frame.parityHolds = byte.fault != serial::ReceivedByte::Fault::Parity;
    frame.stopFound = byte.fault != serial::ReceivedByte::Fault::Framing;
    return frame;
}

} // namespace

int sendToPort(const TrameRequest& request, const std::vector<std::uint16_t>& values, int& argc,
               char** argv) {
    QCoreApplication application(argc, argv);
    // A single send may be cut short by Ctrl+C as any command is; a repeat ends cleanly, even
    // when the signal comes during its first send.
    serial::SerialLink link;
    std::optional<StopSignals> stop;
    if (request.repeatMs) {
        stop.emplace();
        // What the driver still holds is dropped: closing would wait for it to leave.
        QObject::connect(&*stop, &StopSignals::stopAsked, &application, [&link] {
            link.abandon();
            QCoreApplication::exit(0);
        });
    }
    // The port may fail while the bytes leave or between two sends: the far end hung up, the
    // adapter pulled out, nothing taking the bytes.
    QObject::connect(&link, &serial::SerialLink::failed, &application,
                     [](const QString& message) { QCoreApplication::exit(portFault({message})); });
    try {
        link.open(request.port, request.format);
        link.send(values);
    } catch (const serial::PortError& error) {
        return portFault(error);
    }
    if (!request.repeatMs) {
        QObject::connect(&link, &serial::SerialLink::sent, &application,
                         [] { QCoreApplication::exit(0); });
        return application.exec();
    }
    QTimer repeat;
    QObject::connect(&repeat, &QTimer::timeout, &application, [&] {
        // Stopped, the loop not yet left; or the last text still waits for the driver, and
        // another would only pile up behind it.
        if (!link.isOpen() || link.isSending())
            return;
        try {
            link.send(values);
        } catch (const serial::PortError& error) {
            QCoreApplication::exit(portFault(error));
        }
    });
    repeat.start(*request.repeatMs);
    return application.exec();
}

int listenOnPort(const TrameRequest& request, int& argc, char** argv) {
    QCoreApplication application(argc, argv);
    serial::SerialLink link;
    std::size_t number = 0;
    QObject::connect(&link, &serial::SerialLink::received, &application,
                     [&](const std::vector<serial::ReceivedByte>& bytes) {
                         std::string lines;
                         for (const serial::ReceivedByte& byte : bytes)
                             lines +=
                                 frame::verdictLine(++number, receivedFrame(byte, request.format),
                                                    request.format, request.encoding) +
                                 '\n';
                         std::fwrite(lines.data(), 1, lines.size(), stdout);
                         std::fflush(stdout);
                     });
    QObject::connect(&link, &serial::SerialLink::failed, &application,
                     [](const QString& message) { QCoreApplication::exit(portFault({message})); });
    try {
        link.open(request.port, request.format);
    } catch (const serial::PortError& error) {
        return portFault(error);
    }
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopAsked, &application,
                     [] { QCoreApplication::exit(0); });
    if (request.listenMs)
        QTimer::singleShot(*request.listenMs, &application, [] { QCoreApplication::exit(0); });
    return application.exec();
}

} // namespace quarnel::trame
