#pragma once

#include "capture.h"
#include "line_analysis.h"

#include <string>
#include <vector>

namespace quarnel::capture {

struct TracePoint {
    double seconds; // after the trigger: the first frame's start edge
    double volts;
};

// A logic channel is drawn as a TTL line would carry it.
inline constexpr double kLogicHighVolts = 5.0;

// The channel's trace for a screen, time counted from the first frame's start edge, as a
// scope triggers: every sample while there are few, else the lowest and highest value of
// each of `buckets` slices of the capture, so that no pulse vanishes from the drawing.
std::vector<TracePoint> captureTrace(const Capture& capture, const LineAnalysis& analysis,
                                     std::size_t buckets = 20000);

// A frame read on the line, in seconds after the trigger, as a screen lays it over the trace.
struct FrameSpan {
    double startSeconds;
    double endSeconds;
    std::string label; // its character, or "break"
    bool right;        // read without a parity or stop error
};
std::vector<FrameSpan> frameSpans(const LineAnalysis& analysis);

// The instants the receiver read the line at, in seconds after the trigger.
std::vector<double> readingInstants(const LineAnalysis& analysis);

// The trigger's instant in the capture's own time.
double triggerSeconds(const LineAnalysis& analysis);

} // namespace quarnel::capture
