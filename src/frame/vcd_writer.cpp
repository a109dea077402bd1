#include "line_writers.h"
#include "number_text.h"

#include <algorithm>
#include <limits>

namespace quarnel::frame {

namespace {

__extension__ typedef unsigned __int128 Wide;

// U+00C0 to U+00FF by their plain letter; '?' where there is none.
constexpr std::string_view kLatinLetters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?s"
                                           "aaaaaaaceeeeiiiidnooooo?ouuuuy?y";

void writeLevel(std::ostream& out, bool mark, const LineLevels& levels) {
    out << (mark ? "1!\n" : "0!\n") << 'r'
        << shortestNumber(mark ? levels.markVolts() : levels.spaceVolts()) << " \"\n";
}

// The physical line sampled kVcdPhysicalSamplesPerBit times a bit: the voltage at every sample,
// TxD where the input's reading changes.
void writePhysicalSamples(std::ostream& out, std::span<const std::uint16_t> values,
                          const FrameFormat& format, const LineTiming& timing,
                          const PhysicalLine& physical, std::uint64_t unitsPerSecond) {
    constexpr std::uint64_t perHalfBit = kVcdPhysicalSamplesPerBit / 2;
    const std::uint32_t halfSampleRate = static_cast<std::uint32_t>(perHalfBit) * format.bitRate;
    const double secondsPerSample =
        1.0 / (static_cast<double>(kVcdPhysicalSamplesPerBit) * format.bitRate);
    const auto stamp = [&](std::uint64_t sample) {
        // A sample is a half bit of a line perHalfBit times faster.
        out << '#' << integerText(timeUnitsAt(sample, halfSampleRate, unitsPerSecond)) << '\n';
    };
    bool written = false;
    bool lastMark = true;
    forEachPhysicalSample(
        values, format, timing, physical,
        [&](std::uint64_t halfBits) { return perHalfBit * halfBits; },
        [&](std::uint64_t sample) { return static_cast<double>(sample) * secondsPerSample; },
        [&](std::uint64_t sample, double volts, bool mark) {
            stamp(sample);
            if (!written)
                out << "$dumpvars\n";
            if (!written || mark != lastMark)
                out << (mark ? "1!\n" : "0!\n");
            out << 'r' << fixedNumber(volts, kPhysicalVoltsDecimals) << " \"\n";
            if (!written)
                out << "$end\n";
            written = true;
            lastMark = mark;
        });
    stamp(perHalfBit * lineHalfBits(values.size(), format, timing));
}

} // namespace

std::string asciiFolded(std::string_view text) {
    std::string folded;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            // A line break or a tab inside a header comment would only confuse readers.
            folded += lead < 0x20 || lead == 0x7F ? ' ' : static_cast<char>(lead);
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = 0;
        if (length == 2 && i + 1 < text.size())
            code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        folded += code >= 0xC0 && code <= 0xFF ? kLatinLetters[code - 0xC0] : '?';
        i += 1;
        // Continuation bytes belong to the character just folded, whatever its length said.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return folded;
}

VcdTimescale vcdTimescale(std::uint32_t bitRate) {
    static constexpr VcdTimescale units[] = {
        {"1 ns", 1'000'000'000}, {"10 ns", 100'000'000}, {"100 ns", 10'000'000},
        {"1 us", 1'000'000},     {"10 us", 100'000},     {"100 us", 10'000},
        {"1 ms", 1'000},         {"10 ms", 100},
    };
    // Coarsest first: the first unit with 100 or more in a bit, or the finest there is.
    for (auto it = std::rbegin(units); it != std::rend(units); ++it)
        if (it->unitsPerSecond >= 100 * std::uint64_t{bitRate})
            return *it;
    return units[0];
}

void writeVcd(std::ostream& out, std::span<const std::uint16_t> values, const FrameFormat& format,
              const LineTiming& timing, std::string_view comment,
              const std::optional<PhysicalLine>& physical) {
    const VcdTimescale unit = vcdTimescale(format.bitRate);
    out << "$comment " << asciiFolded(comment) << " $end\n"
        << "$version quarnel-trame $end\n"
        << "$timescale " << unit.name << " $end\n"
        << "$scope module ligne $end\n"
        << "$var wire 1 ! TxD $end\n"
        << "$var real 64 \" V_ligne $end\n"
        << "$upscope $end\n"
        << "$enddefinitions $end\n";
    if (physical) {
        writePhysicalSamples(out, values, format, timing, *physical, unit.unitsPerSecond);
        return;
    }
    const auto stamp = [&](std::uint64_t halfBits) {
        out << '#' << integerText(timeUnitsAt(halfBits, format.bitRate, unit.unitsPerSecond))
            << '\n';
    };
    std::uint64_t lineEnd = 0;
    forEachLevelRun(values, format, timing, [&](std::uint64_t start, std::uint64_t end, bool mark) {
        stamp(start);
        if (start == 0)
            out << "$dumpvars\n";
        writeLevel(out, mark, format.levels);
        if (start == 0)
            out << "$end\n";
        lineEnd = end;
    });
    // Without this stamp a reader ends the file at the last edge and loses the last stop bit.
    stamp(lineEnd);
}

std::uint64_t vcdBytesAtMost(std::size_t frames, const FrameFormat& format,
                             const LineTiming& timing,
                             const std::optional<PhysicalLine>& physical) {
    constexpr std::uint64_t kHeaderAtMost = 512; // the comment is one format's description
    const std::uint64_t halfBits = lineHalfBits(frames, format, timing);
    const std::uint64_t lastStamp =
        timeUnitsAt(halfBits, format.bitRate, vcdTimescale(format.bitRate).unitsPerSecond);
    const std::uint64_t stampBytes = 2 + integerText(lastStamp).size(); // '#', digits, '\n'
    if (physical) {
        // Every sample: its stamp, perhaps TxD, the voltage; then the closing stamp.
        const Wide samples = static_cast<Wide>(halfBits) * (kVcdPhysicalSamplesPerBit / 2) + 1;
        const Wide bytes =
            kHeaderAtMost + samples * (stampBytes + 3 + 1 + kPhysicalVoltsBytesAtMost + 3);
        return bytes > std::numeric_limits<std::uint64_t>::max()
                   ? std::numeric_limits<std::uint64_t>::max()
                   : static_cast<std::uint64_t>(bytes);
    }
    const std::uint64_t voltsBytes = std::max(shortestNumber(format.levels.markVolts()).size(),
                                              shortestNumber(format.levels.spaceVolts()).size());
    const std::uint64_t runBytes =
        stampBytes + 3 + 1 + voltsBytes + 3; // "1!\n", 'r', volts, " \"\n"
    // No run of one level is shorter than a bit, and the line ends with one more stamp.
    return kHeaderAtMost + (halfBits / 2 + 1) * runBytes + stampBytes;
}

} // namespace quarnel::frame
