#pragma once

#include <QString>
#include <vector>

namespace quarnel::serial {

// A port the system offers, as the adapter tells of itself; empty where it does not.
struct PortDescription {
    QString name;         // "ttyUSB0"
    QString location;     // "/dev/ttyUSB0", what the programs open
    QString manufacturer; // "FTDI"
    QString serialNumber;
    QString description; // "FT232R USB UART"
};

std::vector<PortDescription> availablePorts();

// "/dev/ttyUSB0 — FTDI — n° A9XK2L — FT232R USB UART": one port on one line, what it lacks left
// out.
QString portLine(const PortDescription& port);

// "/dev/ttyUSB0, /dev/ttyACM0", or a sentence saying there is none: for the messages.
QString presentPorts();

} // namespace quarnel::serial
