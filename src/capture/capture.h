#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnel::capture {

// A file that cannot be read as a capture; the message is French, in UTF-8, and says what was
// expected where the file went wrong.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One channel's values, one per row of the capture: volts for an analog channel (±infinity
// where the instrument went over its range), 0 or 1 for a logic one.
struct CaptureChannel {
    std::string name; // "CH1", "Channel A", "D3", "TxD"
    bool logic = false;
    std::vector<float> values;
};

// What a reader made of a file: its rows' times and each channel's values. Rows either lie on
// a grid (time = start + index × step: a scope's samples) or carry their own times (a logic
// analyser's changes, a spreadsheet's rows); on a grid no time is stored.
struct Capture {
    std::string layout; // "Rigol DS1000Z", "PicoScope (français)", "VCD"
    std::vector<CaptureChannel> channels;
    std::size_t rows = 0;
    double start = 0;          // seconds, negative before the trigger
    double step = 0;           // seconds between two rows on a grid
    std::vector<double> times; // each row's time when the rows are not on a grid
    // A value holds until the next row (logic analysers write changes only, and the line keeps
    // its last level after the last one); otherwise each row is a sample at its instant.
    bool holdsUntilNext = false;
    std::vector<std::string> notes; // what the reader left aside, said to the user

    bool onGrid() const { return times.empty(); }
    double secondsAt(std::size_t row) const {
        return onGrid() ? start + static_cast<double>(row) * step : times[row];
    }
    double endSeconds() const { return rows == 0 ? start : secondsAt(rows - 1); }
};

// A value as a channel keeps it: beyond a float's range, infinity (over range), never a cast
// that the language leaves undefined.
inline float storedValue(double value) {
    constexpr double kLargest = 3.4028234663852886e38;
    if (value > kLargest)
        return INFINITY;
    if (value < -kLargest)
        return -INFINITY;
    return static_cast<float>(value);
}

// Stored values in all (rows × channels) beyond which a file is refused rather than read:
// 128 MiB of samples, more than any bench scope saves of one channel.
inline constexpr std::size_t kMaxStoredValues = std::size_t{32} << 20;
// A line longer than this is no row of a capture.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;

} // namespace quarnel::capture
