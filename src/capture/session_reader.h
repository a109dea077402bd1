#pragma once

#include "capture.h"

#include <istream>
#include <string>

namespace quarnel::capture {

// A sigrok session file (.sr): a zip of `version`, `metadata` (INI: samplerate, probes,
// unitsize, analog channels) then `logic-1-N` chunks (unitsize bytes a sample) and
// `analog-1-K-N` chunks (float32, little-endian), each kind in order. Throws CaptureError.
Capture readSession(std::string head, std::istream& rest);

} // namespace quarnel::capture
