#include "captured_frames.h"

#include "capture.h"

#include <algorithm>
#include <cmath>

namespace quarnel::capture {

DecodedLine decodeLine(const LevelledLine& line, const frame::FrameFormat& format,
                       double bitsPerSecond) {
    DecodedLine decoded;
    const double ticksPerSecond = static_cast<double>(frame::kTicksPerBit) * bitsPerSecond;
    decoded.secondsPerTick = 1 / ticksPerSecond;
    const double origin = line.changes.front().seconds;
    decoded.originSeconds = origin;
    // The receiver counts ticks in 64 bits: a capture longer than that at this rate is refused
    // rather than counted wrong.
    if (!((line.endSeconds - origin) * ticksPerSecond < 0x1p62))
        throw CaptureError("la capture est trop longue pour être lue à ce débit");
    auto tickAt = [&](double seconds) {
        return static_cast<std::uint64_t>(std::ceil((seconds - origin) * ticksPerSecond - 1e-9));
    };
    auto secondsAt = [&](std::uint64_t tick) {
        return origin + static_cast<double>(tick) / ticksPerSecond;
    };
    frame::TickReceiver receiver(format, [&](const frame::ReceivedFrame& received) {
        CapturedFrame captured;
        captured.received = received;
        captured.seconds = secondsAt(received.samples.front().tick - frame::kSampleTick);
        decoded.frames.push_back(std::move(captured));
    });
    // A capture that begins at space begins inside a frame: the receiver waits for the first
    // mark, as one plugged in then would.
    std::size_t first = 0;
    while (first < line.changes.size() && !line.changes[first].mark)
        ++first;
    for (std::size_t k = first; k < line.changes.size(); ++k) {
        const double end =
            k + 1 < line.changes.size() ? line.changes[k + 1].seconds : line.endSeconds;
        receiver.run(tickAt(line.changes[k].seconds),
                     tickAt(end) + (k + 1 < line.changes.size() ? 0 : 1), line.changes[k].mark);
    }
    if (line.holdsAfterEnd)
        receiver.finish();
    else
        decoded.cutAtEnd = receiver.receiving();

    // Breaks and stop bits past the first, which the receiver does not read.
    auto changeAfter = [&](double seconds) {
        return std::upper_bound(line.changes.begin(), line.changes.end(), seconds,
                                [](double s, const LevelChange& c) { return s < c.seconds; });
    };
    const double bit = 1 / bitsPerSecond;
    for (CapturedFrame& captured : decoded.frames) {
        const auto& samples = captured.received.samples;
        captured.lineBreak = std::none_of(samples.begin(), samples.end(),
                                          [](const frame::ReceiverSample& s) { return s.mark; });
        if (captured.lineBreak) {
            const auto rise = changeAfter(secondsAt(samples.back().tick));
            const double end = rise == line.changes.end() ? line.endSeconds : rise->seconds;
            captured.breakSeconds = end - captured.seconds;
        }
        if (format.stopHalfBits > 2 && captured.received.stopFound) {
            const double stopEnd =
                captured.seconds +
                bit * (static_cast<double>(samples.size() - 1) + format.stopHalfBits / 2.0);
            const auto fall = changeAfter(secondsAt(samples.back().tick));
            // Half a tick's grace: the receiver sees the start edge up to a tick late.
            captured.stopCutShort =
                fall != line.changes.end() && !fall->mark && fall->seconds < stopEnd - bit / 16;
        }
    }
    return decoded;
}

} // namespace quarnel::capture
