#include "port_run.h"

#include "port_error.h"
#include "receiver.h"
#include "serial_link.h"
#include "standard_output_queue.h"
#include "standard_streams.h"
#include "stop_signals.h"

#include <QCoreApplication>
#include <QTimer>
#include <optional>
#include <string>

namespace quarnel::trame {

namespace {

constexpr int kPortFault = 1;
// How long the lines received may wait for a reader once the listening has ended.
constexpr int kReaderMarginMs = 2000;

int portFault(const serial::PortError& error) {
    system::writeAll(2, "quarnel-trame : " + error.message.toStdString() + "\n");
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
    serial::SerialLink link;
    // Whatever ends the run, the port is closed, which gives it back the settings it had. A
    // repeat ends so; a single send stopped before its end says what was not done.
    system::StopSignals stop;
    QObject::connect(&stop, &system::StopSignals::stopAsked, &application, [&] {
        const bool cutShort = !request.repeatMs && link.isSending();
        // What the driver still holds is dropped: closing would wait for it to leave.
        link.abandon();
        if (!cutShort)
            return QCoreApplication::exit(0);
        QCoreApplication::exit(portFault(
            {QStringLiteral("l'envoi sur le port %1 a été arrêté avant la fin : une partie du "
                            "texte n'est pas partie")
                 .arg(request.port)}));
    });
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
    StandardOutputQueue output;
    std::size_t number = 0;
    QObject::connect(&link, &serial::SerialLink::received, &application,
                     [&](const std::vector<serial::ReceivedByte>& bytes) {
                         std::string lines;
                         for (const serial::ReceivedByte& byte : bytes)
                             lines +=
                                 frame::verdictLine(++number, receivedFrame(byte, request.format),
                                                    request.format, request.encoding) +
                                 '\n';
                         output.append(lines);
                     });
    QObject::connect(&link, &serial::SerialLink::failed, &application,
                     [](const QString& message) { QCoreApplication::exit(portFault({message})); });
    QObject::connect(&output, &StandardOutputQueue::failed, &application,
                     [&link](const QString& message) {
                         link.abandon();
                         QCoreApplication::exit(portFault({message}));
                     });
    try {
        link.open(request.port, request.format);
    } catch (const serial::PortError& error) {
        return portFault(error);
    }
    // The end, asked or timed: the port closed, then the lines still waiting for a reader given
    // a bounded time to leave. A second stop does not wait.
    bool ending = false;
    QTimer reader;
    reader.setSingleShot(true);
    const auto unread = [&output] {
        const qsizetype lines = output.waitingLines();
        QCoreApplication::exit(portFault(
            {lines == 1 ? QStringLiteral("une ligne reçue n'a pas pu être écrite : rien ne lit la "
                                         "sortie standard")
                        : QStringLiteral("%1 lignes reçues n'ont pas pu être écrites : rien ne "
                                         "lit la sortie standard")
                              .arg(lines)}));
    };
    QObject::connect(&reader, &QTimer::timeout, &application, unread);
    const auto end = [&] {
        if (ending)
            return unread();
        ending = true;
        link.close();
        if (output.waitingLines() == 0)
            return QCoreApplication::exit(0);
        QObject::connect(&output, &StandardOutputQueue::drained, &application,
                         [] { QCoreApplication::exit(0); });
        reader.start(kReaderMarginMs);
    };
    system::StopSignals stop;
    QObject::connect(&stop, &system::StopSignals::stopAsked, &application, end);
    if (request.listenMs)
        QTimer::singleShot(*request.listenMs, &application, end);
    return application.exec();
}

} // namespace quarnel::trame
