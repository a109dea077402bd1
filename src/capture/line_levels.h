#pragma once

#include "capture.h"
#include "frame_format.h"

#include <optional>
#include <vector>

namespace quarnel::capture {

// The line holds `mark` from `seconds` until the next change.
struct LevelChange {
    double seconds;
    bool mark;
};

// A channel turned into logic levels the way a receiver's input does it: the two levels
// found from the samples, thresholds with hysteresis between them, and each change placed
// where the line crosses halfway.
struct LevelledLine {
    double lowVolts = 0;
    double highVolts = 1;
    double fallingThreshold = 0; // the line reads low below it, once it was high
    double risingThreshold = 1;  // and high above it, once it was low
    bool idleHigh = true;        // mark is the high level
    frame::LevelKind kind = frame::LevelKind::Ttl;
    bool logic = false; // a logic channel: 0 and 1, no thresholds needed
    // The instrument's range exceeded at that level: the level is beyond the value given.
    bool lowOverRange = false;
    bool highOverRange = false;
    std::vector<LevelChange> changes; // the first one at the capture's start
    double endSeconds = 0;
    double sampleSeconds = 0;   // the time between two samples, 0 when rows are changes
    bool holdsAfterEnd = false; // the last level holds after the end (logic changes)

    double markVolts() const { return idleHigh ? highVolts : lowVolts; }
    double spaceVolts() const { return idleHigh ? lowVolts : highVolts; }
};

// How the idle level is chosen: found from the line (the level it holds longest), or given.
enum class IdleLevel { Found, High, Low };

// The channel's two levels and changes; none when it does not swing between two levels that
// stand clear of its noise (a flat line, noise alone).
std::optional<LevelledLine> levelLine(const Capture& capture, std::size_t channel,
                                      IdleLevel idle = IdleLevel::Found);

} // namespace quarnel::capture
