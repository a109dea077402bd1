#pragma once

#include "trame_options.h"

#include <cstdint>
#include <vector>

namespace quarnel::trame {

// The command's serial port tasks; each makes the application it needs and returns the
// command's status: 0, also when stopped by Ctrl+C or SIGTERM, 1 with a French message on
// standard error for a port in fault.

// The values sent once, or every request.repeatMs until stopped.
int sendToPort(const TrameRequest& request, const std::vector<std::uint16_t>& values, int& argc,
               char** argv);

// One verdict line per byte received, until request.listenMs has passed or until stopped.
int listenOnPort(const TrameRequest& request, int& argc, char** argv);

} // namespace quarnel::trame
