#pragma once

#include <QString>

namespace quarnel::serial {

// What went wrong with a serial port, in French, naming the port; the port is closed by then.
struct PortError {
    QString message;
};

} // namespace quarnel::serial
