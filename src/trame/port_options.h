#pragma once

#include "option_values.h"

#include <QCommandLineParser>
#include <span>

namespace quarnel::trame {

struct TrameRequest;

// --port, --repeter, --ecouter and --duree, in the order the help lists them.
std::span<const OptionSpec> portOptions();

// The serial port's task on top of a request read from the other options: a text sent to the
// port (repeated), or what arrives listened to. Throws BadValue for an option that has no
// meaning on a port, or one of these without --port.
void readPortOptions(const QCommandLineParser& parser, TrameRequest& request);

} // namespace quarnel::trame
