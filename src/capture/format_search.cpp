#include "format_search.h"

#include <algorithm>
#include <tuple>

namespace quarnel::capture {

namespace {

bool printableValue(std::uint16_t value) {
    return (value >= 0x20 && value < 0x7F) || value == '\r' || value == '\n' || value == '\t';
}

FormatReading readAs(const LevelledLine& line, const frame::FrameFormat& format,
                     double bitsPerSecond) {
    FormatReading reading;
    reading.format = format;
    for (const CapturedFrame& frame : decodeLine(line, format, bitsPerSecond).frames) {
        if (frame.lineBreak)
            continue;
        ++reading.frames;
        reading.errors += frame.hasError() ? 1 : 0;
        reading.printable += printableValue(frame.received.value) ? 1 : 0;
    }
    return reading;
}

// Mark and space parity only say that a bit is constant: even, odd or none explains as much.
int parityRank(frame::Parity parity) {
    return parity == frame::Parity::Mark || parity == frame::Parity::Space ? 1 : 0;
}

// What makes one reading better than another, best smallest; the format's length does not
// count, so that 8N1 and 7E1 read alike stay side by side. A frame read wrong and a byte
// outside the text weigh alike: a line of text with one bit flipped on purpose reads as 8E1
// with one parity error rather than as 9N1 without error and two bytes of no text. Then the
// fewer errors, even, odd or no parity, the least significant bit first.
auto merit(const FormatReading& r) {
    // Compared as fractions of the frames read.
    const double frames = std::max<std::size_t>(r.frames, 1);
    const double doubtful = static_cast<double>(r.errors + (r.frames - r.printable));
    return std::make_tuple(r.frames == 0, doubtful / frames, static_cast<double>(r.errors) / frames,
                           parityRank(r.format.parity),
                           r.format.order == frame::BitOrder::MsbFirst);
}

} // namespace

FoundFormat findFormat(const LevelledLine& line, double bitsPerSecond,
                       const FormatConstraints& constraints) {
    static constexpr frame::Parity kParities[] = {frame::Parity::None, frame::Parity::Even,
                                                  frame::Parity::Odd, frame::Parity::Mark,
                                                  frame::Parity::Space};
    std::vector<FormatReading> readings;
    for (int dataBits = frame::kMaxDataBits; dataBits >= frame::kMinDataBits; --dataBits) {
        if (constraints.dataBits && *constraints.dataBits != dataBits)
            continue;
        for (frame::Parity parity : kParities) {
            if (constraints.parity && *constraints.parity != parity)
                continue;
            for (frame::BitOrder order : {frame::BitOrder::LsbFirst, frame::BitOrder::MsbFirst}) {
                if (constraints.order && *constraints.order != order)
                    continue;
                frame::FrameFormat format;
                format.dataBits = dataBits;
                format.parity = parity;
                format.order = order;
                format.stopHalfBits = constraints.stopHalfBits.value_or(2);
                readings.push_back(readAs(line, format, bitsPerSecond));
            }
        }
    }
    std::stable_sort(
        readings.begin(), readings.end(),
        [](const FormatReading& a, const FormatReading& b) { return merit(a) < merit(b); });
    FoundFormat found;
    for (const FormatReading& reading : readings) {
        if (merit(reading) == merit(readings.front()))
            found.fitting.push_back(reading);
        // A reading with fewer errors left aside for its bytes: said, never hidden.
        else if (reading.frames > 0 && reading.errors < readings.front().errors &&
                 (!found.fewerErrors || reading.errors < found.fewerErrors->errors))
            found.fewerErrors = reading;
    }
    // Among alike readings the shorter frame first: it needs the fewer assumptions.
    std::stable_sort(found.fitting.begin(), found.fitting.end(),
                     [](const FormatReading& a, const FormatReading& b) {
                         const auto bits = [](const frame::FrameFormat& f) {
                             return f.dataBits + (f.parity == frame::Parity::None ? 0 : 1);
                         };
                         return bits(a.format) < bits(b.format) ||
                                (bits(a.format) == bits(b.format) &&
                                 a.format.dataBits > b.format.dataBits);
                     });
    if (constraints.stopHalfBits) {
        found.stopHalfBits.push_back(*constraints.stopHalfBits);
        return found;
    }
    const FormatReading& best = found.fitting.front();
    for (int stop : {2, 3, 4}) {
        frame::FrameFormat format = best.format;
        format.stopHalfBits = stop;
        const FormatReading reading = stop == 2 ? best : readAs(line, format, bitsPerSecond);
        if (reading.errors == best.errors)
            found.stopHalfBits.push_back(stop);
    }
    return found;
}

} // namespace quarnel::capture
