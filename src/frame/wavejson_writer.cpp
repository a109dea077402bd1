#include "hex_text.h"
#include "line_writers.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace quarnel::frame {

namespace {

// 128 bits: a long line's half bits times 10^9 overflow 64.
__extension__ typedef unsigned __int128 Wide;

void writeJsonString(std::ostream& out, std::string_view text) {
    out << '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out << '\\' << c;
        else if (byte < 0x20)
            out << "\\u" << hexDigits(byte, 4);
        else
            out << c;
    }
    out << '"';
}

char cellWave(BitRole role) {
    switch (role) {
    case BitRole::Idle:
        return '=';
    case BitRole::Start:
    case BitRole::Stop:
        return '3';
    case BitRole::Data:
        return '2';
    case BitRole::Parity:
        return '4';
    }
    return '=';
}

// The frame lane's cells: light blue, apart from the bits lane's white, yellow and orange.
constexpr char kFrameWave = '5';
// The line between frames in the frame lane: WaveDrom's quiet middle line.
constexpr char kNoFrameWave = 'z';

void writeHeld(std::ostream& out, std::uint64_t count) {
    static constexpr std::string_view dots =
        "................................................................";
    for (; count > dots.size(); count -= dots.size())
        out << dots;
    out << dots.substr(0, count);
}

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// WaveDrom draws tick labels centred on the period boundaries in its skin's text font, 11pt
// Helvetica (14.67 px); a period, one wave character, is 40 px at hscale 1, and the picture
// ends half a period after the last boundary.
constexpr double kEmPx = 11.0 * 96 / 72;
constexpr double kPeriodPx = 40;
constexpr double kRightMarginPx = 20;

// How the time labels above the lanes are written for one line.
struct TickScale {
    std::string_view unit;
    std::uint64_t unitsPerSecond;
    int decimals;
    std::uint64_t every;      // wave characters from one label to the next
    std::uint64_t labelsUpTo; // the last boundary a label fits at without being cut off
};

// The time at a half-bit boundary in the scale's unit times 10^decimals, rounded once from
// the exact fraction so that no error piles up along the line.
std::uint64_t scaledTime(std::uint64_t halfBits, std::uint32_t bitRate, const TickScale& scale) {
    const Wide numerator =
        static_cast<Wide>(halfBits) * scale.unitsPerSecond * powerOfTen(scale.decimals);
    const Wide denominator = 2 * static_cast<Wide>(bitRate);
    return static_cast<std::uint64_t>((numerator + denominator / 2) / denominator);
}

// "104.167", "6.67", "20": to_chars digits (never the C locale's comma), no trailing zero.
std::string tickLabel(std::uint64_t halfBits, std::uint32_t bitRate, const TickScale& scale) {
    const std::uint64_t power = powerOfTen(scale.decimals);
    const std::uint64_t scaled = scaledTime(halfBits, bitRate, scale);
    std::string text = integerText(scaled / power);
    std::uint64_t fraction = scaled % power;
    int digits = scale.decimals;
    for (; digits > 0 && fraction % 10 == 0; --digits)
        fraction /= 10;
    if (digits > 0) {
        const std::string fractionDigits = integerText(fraction);
        text += '.';
        text.append(static_cast<std::size_t>(digits) - fractionDigits.size(), '0');
        text += fractionDigits;
    }
    return text;
}

TickScale tickScale(std::uint32_t bitRate, std::uint64_t halfBitsPerChar,
                    std::uint64_t lineHalfBits) {
    TickScale scale{};
    // Microseconds while a bit lasts less than 1 ms; slower, milliseconds keep labels short
    // (a bit is 3333 µs at 300 bit/s, 3.33 ms).
    const bool milliseconds = bitRate <= 1000;
    scale.unit = milliseconds ? "ms" : "µs";
    scale.unitsPerSecond = milliseconds ? 1'000 : 1'000'000;
    // The fewest decimals that put every label within 1 % of a bit of its exact time: half a
    // last digit, 10^-d / 2, at most a bit (unitsPerSecond / rate) over 100.
    while (50 * Wide{bitRate} > Wide{scale.unitsPerSecond} * powerOfTen(scale.decimals))
        ++scale.decimals;

    // Helvetica's digits all advance 0.556 em and its point 0.278 em; the widest label is the
    // last one, time only growing.
    const std::size_t digits =
        integerText(scaledTime(lineHalfBits, bitRate, scale) / powerOfTen(scale.decimals)).size() +
        static_cast<std::size_t>(scale.decimals);
    const double widest =
        kEmPx * (0.556 * static_cast<double>(digits) + (scale.decimals > 0 ? 0.278 : 0.0));
    // One em between neighbours: still a space where Helvetica falls back on a font up to
    // 15 % wider, such as DejaVu Sans.
    const double needed = widest + kEmPx;
    // A label every 1, 2 or 5 times a power of ten bits, the fewest that leave that room.
    const std::uint64_t charsPerBit = 2 / halfBitsPerChar;
    const double bitPx = kPeriodPx * static_cast<double>(charsPerBit);
    scale.every = 0;
    for (std::uint64_t decade = 1; scale.every == 0; decade *= 10)
        for (std::uint64_t bits : {decade, 2 * decade, 5 * decade})
            if (scale.every == 0 && static_cast<double>(bits) * bitPx >= needed)
                scale.every = bits * charsPerBit;
    // The picture ends kRightMarginPx after the last boundary: the boundaries whose label
    // would stick out there go without, rather than show a cut label.
    const std::uint64_t chars = lineHalfBits / halfBitsPerChar;
    const double overhang = widest / 2 - kRightMarginPx;
    const auto cut = static_cast<std::uint64_t>(std::ceil(std::max(overhang, 0.0) / kPeriodPx));
    scale.labelsUpTo = chars - std::min(cut, chars);
    return scale;
}

} // namespace

void writeWaveJson(std::ostream& out, std::span<const std::uint16_t> values,
                   const FrameFormat& format, const LineTiming& timing, std::string_view title,
                   std::span<const std::string> frameLabels) {
    // A wave character is one bit time, or half of one when a cell lasts 1.5 bits.
    const std::uint64_t unit = format.stopHalfBits % 2 == 1 ? 1 : 2;
    // Each lane is one pass over the line, so that nothing is kept: a character where a cell
    // begins, '.' (the level held) for the rest of it.
    const auto writeWave = [&](auto&& cellStart) {
        forEachPlacedBit(values, format, timing, [&](const PlacedBit& placed) {
            out.put(cellStart(placed));
            writeHeld(out, placed.bit.halfBits / unit - 1);
        });
    };

    // The level only where it changes: WaveDrom draws a notch between two cells written with
    // the same level, which would read as a bit boundary on a line that does not move.
    out << "{\"signal\":[{\"name\":\"TxD\",\"wave\":\"";
    int level = -1;
    writeWave([&](const PlacedBit& placed) {
        const int mark = placed.bit.mark ? 1 : 0;
        const bool changes = mark != level;
        level = mark;
        return changes ? static_cast<char>('0' + mark) : '.';
    });

    // Data cells, each one named: neighbours are separate cells even of the same kind.
    out << "\"},\n{\"name\":\"bits\",\"wave\":\"";
    writeWave([](const PlacedBit& placed) { return cellWave(placed.bit.role); });
    out << "\",\"data\":[";
    const char* separator = "";
    forEachPlacedBit(values, format, timing, [&](const PlacedBit& placed) {
        out << separator;
        separator = ",";
        writeJsonString(out, bitName(placed.bit));
    });

    // One cell per frame from its start bit to its stop bits, named with its character; idle,
    // pauses and a break are one quiet stretch.
    out << "]},\n{\"name\":\"trames\",\"wave\":\"";
    bool started = false;
    std::size_t cellFrame = kNoFrame;
    writeWave([&](const PlacedBit& placed) {
        const bool sameCell = started && placed.frame == cellFrame;
        started = true;
        cellFrame = placed.frame;
        return sameCell ? '.' : placed.frame == kNoFrame ? kNoFrameWave : kFrameWave;
    });
    out << "\",\"data\":[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i ? "," : "");
        writeJsonString(out, i < frameLabels.size() ? std::string_view(frameLabels[i])
                                                    : frameCode(values[i], format.dataBits));
    }

    out << "]}],\n\"head\":{\"text\":";
    writeJsonString(out, title);
    // One label per period boundary, as a space-separated string: WaveDrom adds the start of
    // config.hbounds (0 by default) to head.tick before reading it, which turns a list into
    // one string of commas. A boundary without a label gets empty bold markup, which WaveDrom
    // draws as nothing. The last label is followed by a space too: the number WaveDrom appends
    // then becomes a label of its own, past the last boundary, instead of a digit of the last.
    const std::uint64_t halfBits = lineHalfBits(values.size(), format, timing);
    const TickScale scale = tickScale(format.bitRate, unit, halfBits);
    out << ",\"tick\":\"";
    for (std::uint64_t k = 0; k * unit <= halfBits; ++k) {
        const bool labelled = k % scale.every == 0 && k <= scale.labelsUpTo;
        out << (labelled ? tickLabel(k * unit, format.bitRate, scale) : "<b></b>") << ' ';
    }
    // hscale stays 1: a bit's 40 px hold its name, and the labels are spaced to fit rather
    // than every bit widened, which would double a long line's width for nothing.
    out << "\"},\n\"foot\":{\"text\":\"temps en " << scale.unit
        << "\"},\"config\":{\"hscale\":1}}\n";
}

std::uint64_t waveJsonBytesAtMost(std::size_t frames, const FrameFormat& format,
                                  const LineTiming& timing) {
    // Per wave character: one in each lane, a tick label and its quotes; per frame its label
    // and its cells' names.
    constexpr std::uint64_t kHeaderAtMost = 1024;
    constexpr std::uint64_t kBytesPerCharacter = 3 + 16;
    constexpr std::uint64_t kBytesPerFrame = 64 + 12 * 16;
    const std::uint64_t characters =
        lineHalfBits(frames, format, timing) / (format.stopHalfBits % 2 == 1 ? 1 : 2);
    return kHeaderAtMost + (characters + 1) * kBytesPerCharacter + frames * kBytesPerFrame;
}

} // namespace quarnel::frame
