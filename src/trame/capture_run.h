#pragma once

#include "trame_options.h"

namespace quarnel::trame {

// --capture: reads the file, finds the line in it and writes what was found (standard output),
// the frames read (CSV) or the trace measured on the scope's screen (SVG, PDF, PNG). Returns
// the exit status: 2 for a capture that cannot be read, with the French reason on standard
// error.
int readCaptureFile(const TrameRequest& request, int argc, char** argv);

} // namespace quarnel::trame
