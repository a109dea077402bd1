#pragma once

#include "frame_format.h"
#include "line_levels.h"
#include "receiver.h"

#include <vector>

namespace quarnel::capture {

// A frame the receiver model read on the captured line.
struct CapturedFrame {
    frame::ReceivedFrame received;
    double seconds = 0;        // its start edge as the receiver saw it
    bool lineBreak = false;    // every bit read at space: the line held at space (a break)
    double breakSeconds = 0;   // how long the line then stayed at space
    bool stopCutShort = false; // the line fell before its 1.5 or 2 stop bits were over

    bool hasError() const {
        return !lineBreak && (received.parityHolds == false || !received.stopFound || stopCutShort);
    }
};

struct DecodedLine {
    std::vector<CapturedFrame> frames;
    bool cutAtEnd = false; // the capture ends inside a frame, which is left out
    double secondsPerTick = 0;
    double originSeconds = 0; // the receiver's tick 0: the capture's first instant

    double secondsAtTick(std::uint64_t tick) const {
        return originSeconds + static_cast<double>(tick) * secondsPerTick;
    }
};

// The captured line read by the receiver model (src/frame/receiver) at `bitsPerSecond`, its
// clock starting with the capture: the same verdicts as for a line the model sends.
DecodedLine decodeLine(const LevelledLine& line, const frame::FrameFormat& format,
                       double bitsPerSecond);

} // namespace quarnel::capture
