#pragma once

#include "captured_frames.h"
#include "frame_format.h"
#include "line_levels.h"

#include <optional>
#include <vector>

namespace quarnel::capture {

// What the user fixed; the search keeps to it and guesses the rest.
struct FormatConstraints {
    std::optional<int> dataBits;
    std::optional<frame::Parity> parity;
    std::optional<int> stopHalfBits;
    std::optional<frame::BitOrder> order;
};

// One way of reading the line and how it went.
struct FormatReading {
    frame::FrameFormat format;
    std::size_t frames = 0;    // frames read, breaks left out
    std::size_t errors = 0;    // frames with a parity or stop error
    std::size_t printable = 0; // frames whose byte is printable ASCII or a line break or tab
};

struct FoundFormat {
    // Every reading as good as the best, the best first: several mean the capture cannot tell
    // them apart.
    std::vector<FormatReading> fitting;
    // The stop bits (in half bits) the line leaves room for after every frame of the best
    // reading: 2 alone when frames follow each other at once, more when they are spaced.
    std::vector<int> stopHalfBits;
    // A reading with fewer errors than the best, left aside because its bytes are less often
    // text: the report says so.
    std::optional<FormatReading> fewerErrors;
};

// Reads the line every way the constraints leave open (5 to 9 data bits, each parity, either
// bit order) and keeps those with the fewest frames read wrong or outside printable text, then
// the fewest errors, then even, odd or no parity rather than a constant bit, then the least
// significant bit first.
FoundFormat findFormat(const LevelledLine& line, double bitsPerSecond,
                       const FormatConstraints& constraints);

} // namespace quarnel::capture
