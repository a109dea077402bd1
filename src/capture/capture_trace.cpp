/*
 * Turns an analysed capture into what a screen draws: the voltage trace, the span of each decoded
 * frame, and the receiver's reading instants. Every time is shifted so the trigger is zero. The
 * trigger is the first decoded frame's start, else the first change to space, else the line's
 * first change. All three outputs therefore share one origin. Long sampled captures are reduced to
 * each slice's lowest and highest value.
 */
#include "capture_trace.h"

#include "capture_report.h"
#include "frame_bits.h"

#include <algorithm>
#include <cmath>

namespace quarnel::capture {

double triggerSeconds(const LineAnalysis& analysis) {
    if (!analysis.decoded.frames.empty())
        return analysis.decoded.frames.front().seconds;
    for (const LevelChange& change : analysis.line.changes)
        if (!change.mark)
            return change.seconds;
    // Reached when the line never leaves mark; at least one change must exist.
    return analysis.line.changes.front().seconds;
}

std::vector<TracePoint> captureTrace(const Capture& capture, const LineAnalysis& analysis,
                                     std::size_t buckets) {
    const CaptureChannel& channel = capture.channels[analysis.channel];
    const double trigger = triggerSeconds(analysis);
    // Logic values are multiplied by kLogicHighVolts, so 1 draws at 5 V.
    const double scale = channel.logic ? kLogicHighVolts : 1.0;
    auto volts = [&](std::size_t row) {
        const double v = channel.values[row];
        // Over range: drawn at the screen's edge rather than lost.
        return std::isfinite(v)
                   ? v * scale
                   : (v > 0 ? analysis.line.highVolts : analysis.line.lowVolts) * scale;
    };
    std::vector<TracePoint> trace;
    if (capture.holdsUntilNext) {
        // Changes: each value held until the next row, drawn as steps.
        for (std::size_t row = 0; row < capture.rows; ++row) {
            // The previous value is repeated at each new row's time to draw a vertical step. This
            // gives 2 × rows − 1 points, with no bucket reduction.
            if (row > 0)
                trace.push_back({capture.secondsAt(row) - trigger, volts(row - 1)});
            trace.push_back({capture.secondsAt(row) - trigger, volts(row)});
        }
        return trace;
    }
    // Up to twice `buckets` rows are drawn as they are, since reduction yields two points per
    // bucket anyway.
    if (capture.rows <= 2 * buckets) {
        trace.reserve(capture.rows);
        for (std::size_t row = 0; row < capture.rows; ++row)
            trace.push_back({capture.secondsAt(row) - trigger, volts(row)});
        return trace;
    }
    trace.reserve(2 * buckets);
    // Rounding up keeps the slices within `buckets`: 50001 rows over 20000 buckets gives 3 rows
    // each, in 16667 slices.
    const std::size_t perBucket = (capture.rows + buckets - 1) / buckets;
    for (std::size_t first = 0; first < capture.rows; first += perBucket) {
        const std::size_t end = std::min(capture.rows, first + perBucket);
        std::size_t low = first, high = first;
        for (std::size_t row = first; row < end; ++row) {
            if (volts(row) < volts(low))
                low = row;
            if (volts(row) > volts(high))
                high = row;
        }
        // Low and high are emitted in time order so the trace never runs backwards. A flat slice
        // emits its one row twice.
        for (std::size_t row : {std::min(low, high), std::max(low, high)})
            trace.push_back({capture.secondsAt(row) - trigger, volts(row)});
    }
    return trace;
}

std::vector<FrameSpan> frameSpans(const LineAnalysis& analysis) {
    const double trigger = triggerSeconds(analysis);
    const double frameSeconds =
        static_cast<double>(frame::frameHalfBits(analysis.chosen)) / 2 / analysis.bitsPerSecond;
    std::vector<FrameSpan> spans;
    for (const CapturedFrame& frame : analysis.decoded.frames) {
        const double start = frame.seconds - trigger;
        // A break spans from its start until the line returns to mark; other frames span one frame
        // length. `right` negates hasError, so breaks count as right.
        spans.push_back({start, start + (frame.lineBreak ? frame.breakSeconds : frameSeconds),
                         frame.lineBreak ? "break" : characterText(frame.received.value),
                         !frame.hasError()});
    }
    return spans;
}

std::vector<double> readingInstants(const LineAnalysis& analysis) {
    const double trigger = triggerSeconds(analysis);
    std::vector<double> instants;
    for (const CapturedFrame& frame : analysis.decoded.frames)
        for (const frame::ReceiverSample& sample : frame.received.samples)
            instants.push_back(analysis.decoded.secondsAtTick(sample.tick) - trigger);
    return instants;
}

} // namespace quarnel::capture
