#pragma once

#include "capture.h"
#include "line_source.h"

namespace quarnel::capture {

// A value change dump: its 1-bit wires and regs as logic channels, its reals as analog ones,
// one row at each instant where something changes and one at the last instant written, every
// value held until the next change. Throws CaptureError.
Capture readVcd(LineSource& lines);

} // namespace quarnel::capture
