/*
 * Turns Qt's list of the system's serial ports into PortDescription values and words them for the
 * user: portLine describes one port, and presentPorts lists every location for the error messages.
 * Each call asks the system again, so a port plugged in since the last call shows.
 */
#include "port_list.h"

#include <QSerialPortInfo>
#include <QStringList>

namespace quarnel::serial {

std::vector<PortDescription> availablePorts() {
    std::vector<PortDescription> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName(), info.systemLocation(), info.manufacturer(),
                         info.serialNumber(), info.description()});
    return ports;
}

QString portLine(const PortDescription& port) {
    QStringList words{port.location};
    if (!port.manufacturer.isEmpty())
        words << port.manufacturer;
    if (!port.serialNumber.isEmpty())
        words << QStringLiteral("n° ") + port.serialNumber;
    // An adapter that gives the same text as its manufacturer and its description is named only
    // once.
    if (!port.description.isEmpty() && port.description != port.manufacturer)
        words << port.description;
    return words.join(QStringLiteral(" — "));
}

QString presentPorts() {
    QStringList locations;
    for (const PortDescription& port : availablePorts())
        locations << port.location;
    return locations.isEmpty()
               ? QStringLiteral("le système n'offre aucun port série")
               : QStringLiteral("ports présents : ") + locations.join(QStringLiteral(", "));
}

} // namespace quarnel::serial
