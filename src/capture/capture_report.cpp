/*
 * Builds the French text report of an analysed serial line and the CSV of its decoded frames.
 * reportLines stacks the capture, levels, rate, format, text, notes, message and per-frame verdict
 * lines in that order. The Capture is read only for the first line and the notes; everything else
 * comes from the LineAnalysis. All times share one unit, chosen from the line's first change and
 * end. Every decimal goes through frenchFixed, which writes a comma without the C locale. The
 * line's changes and the fitting formats are read through front(), so neither may be empty.
 */
#include "capture_report.h"

#include "frame_bits.h"
#include "number_text.h"
#include "receiver.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace quarnel::capture {

namespace {

// One unit for every time of a report, chosen by the capture's span.
struct TimeUnit {
    double perSecond;
    const char* name;
    int decimals;
};

// Below a millisecond, times print in µs with one decimal; below a second, in ms with three;
// otherwise in s with six. So ms and s both resolve 1 µs. A span of 0.25 s picks ms, and 0.125 s
// prints as 125,000 ms.
TimeUnit unitFor(double span) {
    if (span < 1e-3)
        return {1e6, "µs", 1};
    if (span < 1)
        return {1e3, "ms", 3};
    return {1, "s", 6};
}

std::string timeText(double seconds, const TimeUnit& unit) {
    return frenchFixed(seconds * unit.perSecond, unit.decimals) + " " + unit.name;
}

TimeUnit unitOf(const LineAnalysis& analysis) {
    // The span is the larger magnitude of the first change and the end, not their difference. A
    // capture from -60 ms to 2,34 s therefore prints in seconds.
    return unitFor(std::max(std::abs(analysis.line.endSeconds),
                            std::abs(analysis.line.changes.front().seconds)));
}

std::string voltsText(double volts) {
    const std::string written = frenchFixed(volts, 2);
    // A plus sign goes only on a value that does not round to 0,00, so 0.004 V prints "0,00 V".
    // frenchFixed also drops the minus sign from -0.004, so that prints unsigned too.
    return (volts > 0 && written != "0,00" ? "+" : "") + written + " V";
}

const char* parityLetter(frame::Parity parity) {
    switch (parity) {
    case frame::Parity::None:
        return "N";
    case frame::Parity::Even:
        return "E";
    case frame::Parity::Odd:
        return "O";
    case frame::Parity::Mark:
        return "M";
    case frame::Parity::Space:
        return "S";
    }
    // Reached only for a value outside the five named cases.
    return "?";
}

std::string stopText(int halfBits) {
    // The stop length is counted in half bits: 2 is one bit and 3 is one and a half. Any other
    // count prints as two.
    return halfBits == 2 ? "1" : halfBits == 3 ? "1,5" : "2";
}

std::string countWord(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string characterText(std::uint16_t value) {
    switch (value) {
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    default:
        break;
    }
    // Printable ASCII is written as itself. Anything else gets two hex digits, or three when the
    // value exceeds 0xFF: 0x1A5 gives \x1A5.
    if (value >= 0x20 && value < 0x7F)
        return std::string(1, static_cast<char>(value));
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "\\x";
    if (value > 0xFF)
        text += digits[(value >> 8) & 0xF];
    text += digits[(value >> 4) & 0xF];
    text += digits[value & 0xF];
    return text;
}

std::string frenchFixed(double value, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The magnitude is rounded to a whole count of the last decimal before it is split, so
    // rounding carries into the whole part. For -1.2496 at 3 decimals, scaled is 1250, whole is 1
    // and the fraction is "250", giving "-1,250".
    const long long scaled = std::llround(std::abs(value) * scale);
    const long long whole = scaled / static_cast<long long>(scale);
    std::string fraction = std::to_string(scaled % static_cast<long long>(scale));
    // The fraction is zero-padded on the left: 0.05 at 2 decimals gives scaled 5 and fraction
    // "05".
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    // The sign is written only if something nonzero survives rounding, so -0.001 at 2 decimals
    // prints "0,00".
    std::string text = (value < 0 && scaled != 0 ? "-" : "") + std::to_string(whole);
    return decimals > 0 ? text + "," + fraction : text;
}

std::string shortFormatName(const frame::FrameFormat& format) {
    // Three half bits print as 1.5, four as 2, and any other count as 1. Unlike stopText, this
    // name uses a dot.
    return std::to_string(format.dataBits) + parityLetter(format.parity) +
           (format.stopHalfBits == 3   ? "1.5"
            : format.stopHalfBits == 4 ? "2"
                                       : "1");
}

std::string captureLine(const Capture& capture, const LineAnalysis& analysis) {
    const TimeUnit unit = unitOf(analysis);
    // Both ends use the unit of the analysed line, so they match every other time in the report.
    // The full channel list follows only when there is more than one channel.
    std::string line =
        "capture : " + capture.layout + ", " + countWord(capture.rows, "ligne", "lignes") + " de " +
        timeText(capture.secondsAt(0), unit) + " à " + timeText(capture.endSeconds(), unit) +
        ", voie " + capture.channels[analysis.channel].name;
    if (capture.channels.size() > 1) {
        line += " (sur ";
        for (std::size_t i = 0; i < capture.channels.size(); ++i)
            line += (i == 0 ? "" : ", ") + capture.channels[i].name;
        line += ")";
    }
    return line;
}

std::string levelsLine(const LineAnalysis& analysis) {
    const LevelledLine& line = analysis.line;
    // A logic channel has no volts, so only its idle bit is reported.
    if (line.logic)
        return std::string("niveaux : voie logique, repos à ") + (line.idleHigh ? "1" : "0") +
               (line.idleHigh ? " (ligne TTL)" : " (ligne inversée)");
    const char* kind = line.kind == frame::LevelKind::Rs232 ? "RS-232 (repos négatif)"
                       : line.kind == frame::LevelKind::Ttl ? "TTL (repos haut)"
                                                            : "TTL inversé (repos bas)";
    // A level beyond the instrument's range is at least as far as the range's edge.
    const auto level = [&](bool high) {
        const bool over = high ? line.highOverRange : line.lowOverRange;
        return (over ? (high ? "au-dessus de " : "au-dessous de ") : "") +
               voltsText(high ? line.highVolts : line.lowVolts);
    };
    // level(line.idleHigh) writes the idle side first, labelled 1. On an idle-low line that is the
    // low level.
    std::string text = "niveaux : " + level(line.idleHigh) + " au repos (1) et " +
                       level(!line.idleHigh) + " (0) : " + kind + " ; seuils " +
                       voltsText(line.fallingThreshold) + " et " + voltsText(line.risingThreshold);
    if (line.lowOverRange || line.highOverRange)
        text += " ; la ligne sort de la gamme de l'instrument";
    return text;
}

std::string rateLine(const LineAnalysis& analysis) {
    std::string line = "débit : ";
    // With a given rate, the rate measured from the capture is optional and only shown beside it.
    if (analysis.rateGiven) {
        line += std::to_string(static_cast<long long>(std::llround(analysis.bitsPerSecond))) +
                " bit/s (donné)";
        if (analysis.rate)
            line +=
                ", " +
                std::to_string(static_cast<long long>(std::llround(analysis.rate->bitsPerSecond))) +
                " bit/s d'après la capture";
        return line;
    }
    // Without a given rate, analysis.rate is dereferenced, so it must hold a value.
    const FoundRate& rate = *analysis.rate;
    // The uncertainty is rounded up and never shown below 1 bit/s: 0.3 prints as 1 and 4.2 as 5.
    const double uncertainty = std::max(1.0, std::ceil(rate.uncertainty));
    const double deviation = rate.deviation() * 100;
    // The sign is chosen from the rounded text, so a deviation of -0.001 % prints "+ 0,00 %", not
    // "- 0,00 %".
    line += std::to_string(std::llround(rate.bitsPerSecond)) + " bit/s ± " +
            std::to_string(static_cast<long long>(uncertainty)) + ", soit " +
            std::to_string(rate.standardRate) +
            (deviation < 0 && frenchFixed(deviation, 2) != "0,00" ? " - " : " + ") +
            frenchFixed(std::abs(deviation), 2) + " %";
    if (rate.pulsesAllAlike)
        line += " ; toutes les impulsions durent le même nombre de bits : le bit pourrait en "
                "être une fraction";
    return line;
}

std::vector<std::string> formatLines(const LineAnalysis& analysis) {
    const auto& fitting = analysis.format.fitting;
    const FormatReading& best = fitting.front();
    std::string line = "format : ";
    // A single fitting format gets its short name, the part of frame::describe after the first ",
    // ", and its bit order.
    if (fitting.size() == 1) {
        line += shortFormatName(analysis.chosen) + " (" +
                frame::describe(analysis.chosen)
                    .substr(frame::describe(analysis.chosen).find(", ") + 2) +
                (analysis.chosen.order == frame::BitOrder::LsbFirst ? ", poids faible d'abord"
                                                                    : ", poids fort d'abord") +
                ")";
    } else {
        for (std::size_t i = 0; i < fitting.size(); ++i) {
            frame::FrameFormat format = fitting[i].format;
            // Every candidate is named with the chosen stop length.
            format.stopHalfBits = analysis.chosen.stopHalfBits;
            // Names are joined as "A", "A ou B" or "A, B ou C".
            line += (i == 0                    ? ""
                     : i + 1 == fitting.size() ? " ou "
                                               : ", ") +
                    shortFormatName(format);
        }
        line += " : ";
    }
    // The best reading's frame and error counts are written for every candidate. Its error count
    // picks between "sans erreur" and "autant de trames fausses".
    if (fitting.size() > 1)
        line += best.errors == 0 ? (best.frames == 1 ? "la trame se lit sans erreur"
                                                     : "les " + std::to_string(best.frames) +
                                                           " trames se lisent sans erreur") +
                                       (fitting.size() == 2 ? " dans les deux" : " dans chacun")
                                 : "autant de trames fausses dans chacun";
    std::vector<std::string> lines{line};
    if (best.errors > 0) {
        std::string errors = "trames fausses : " + std::to_string(best.errors) + " sur " +
                             std::to_string(best.frames);
        // When the analysis holds a format with fewer faulty frames, its count is set against how
        // many of its bytes fall outside text (frames minus printable ones).
        if (const auto& other = analysis.format.fewerErrors)
            errors += " ; " + shortFormatName(other->format) + " en lit " +
                      std::to_string(other->errors) + " fausse(s), mais " +
                      std::to_string(other->frames - other->printable) + " octet(s) sur " +
                      std::to_string(other->frames) + " hors du texte";
        else
            errors += ", et aucun format n'en lit moins";
        lines.push_back(errors);
    }
    const auto& stops = analysis.format.stopHalfBits;
    // The first stop length is stated as the minimum. The others are offered as alternatives,
    // joined with "ou".
    if (stops.size() > 1) {
        std::string more;
        for (std::size_t i = 1; i < stops.size(); ++i)
            more += (i == 1 ? "" : " ou ") + stopText(stops[i]);
        lines.push_back("bits de stop : " + stopText(stops.front()) + " au moins ; " + more +
                        " aussi, les trames étant toujours assez espacées");
    }
    if (analysis.decoded.cutAtEnd)
        lines.push_back("la capture s'arrête au milieu d'une trame, laissée de côté");
    return lines;
}

std::string textLine(const LineAnalysis& analysis) {
    std::string text;
    for (const CapturedFrame& frame : analysis.decoded.frames)
        if (!frame.lineBreak)
            text += characterText(frame.received.value);
    return "texte : « " + text + " »";
}

std::vector<std::string> messageLines(const LineAnalysis& analysis) {
    std::vector<std::string> lines;
    const TimeUnit unit = unitOf(analysis);
    // A frame lasts its half bits, halved, over the rate: 20 half bits at 10000 bit/s last 1 ms.
    const double frameSeconds =
        static_cast<double>(frame::frameHalfBits(analysis.chosen)) / 2 / analysis.bitsPerSecond;
    std::string text;
    double start = 0;
    // lastEnd starts far in the past, so the first frame's gap test triggers a flush of empty
    // text, which writes nothing.
    double lastEnd = -1e300;
    auto flush = [&] {
        // Only messages are pushed into lines, so its size plus one numbers the next message.
        if (!text.empty())
            lines.push_back("message " + std::to_string(lines.size() + 1) + " (" +
                            timeText(start, unit) + ") : « " + text + " »");
        text.clear();
    };
    for (const CapturedFrame& frame : analysis.decoded.frames) {
        // A break ends the current message and belongs to none. The next byte's gap is measured
        // from the break's end.
        if (frame.lineBreak) {
            flush();
            lastEnd = frame.seconds + frame.breakSeconds;
            continue;
        }
        // A new message starts when the idle gap since the last frame's end exceeds one frame.
        // With 1 ms frames and the last frame starting at 0, a frame at 2,5 ms starts a new
        // message, while one at 1,8 ms continues the old one.
        if (frame.seconds - lastEnd > frameSeconds)
            flush();
        if (text.empty())
            start = frame.seconds;
        text += characterText(frame.received.value);
        lastEnd = frame.seconds + frameSeconds;
    }
    flush();
    return lines;
}

std::vector<std::string> verdictLines(const LineAnalysis& analysis) {
    std::vector<std::string> lines;
    const TimeUnit unit = unitOf(analysis);
    std::size_t number = 0;
    for (const CapturedFrame& frame : analysis.decoded.frames) {
        std::string line = frame::verdictLine(++number, frame.received, analysis.chosen,
                                              frame::TextEncoding::Ascii);
        // The time goes before the verdict's first " : ", so that text must contain one: "trame 1
        // : …" becomes "trame 1 (0,250 ms) : …".
        line.insert(line.find(" : "), " (" + timeText(frame.seconds, unit) + ")");
        if (frame.stopCutShort)
            line += ", bits de stop écourtés";
        if (frame.lineBreak)
            line += " ; break : ligne à l'espace " +
                    frenchFixed(frame.breakSeconds * analysis.bitsPerSecond, 1) + " bits";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> reportLines(const Capture& capture, const LineAnalysis& analysis) {
    std::vector<std::string> lines{captureLine(capture, analysis), levelsLine(analysis),
                                   rateLine(analysis)};
    for (std::string& line : formatLines(analysis))
        lines.push_back(std::move(line));
    lines.push_back(textLine(analysis));
    for (const std::string& note : capture.notes)
        lines.push_back("note : " + note);
    for (std::string& line : messageLines(analysis))
        lines.push_back(std::move(line));
    for (std::string& line : verdictLines(analysis))
        lines.push_back(std::move(line));
    return lines;
}

void writeFramesCsv(std::ostream& out, const LineAnalysis& analysis, bool french) {
    const char separator = french ? ';' : ',';
    auto field = [&](const std::string& text, bool last = false) {
        // The French file quotes every field; the English one quotes only fields holding a comma,
        // semicolon or quote. Inner quotes are doubled, and the search steps past each inserted
        // pair.
        const bool quote = french || text.find_first_of(",;\"") != std::string::npos;
        std::string written = text;
        for (std::size_t at = 0; (at = written.find('"', at)) != std::string::npos; at += 2)
            written.insert(at, "\"");
        out << (quote ? "\"" + written + "\"" : written) << (last ? '\n' : separator);
    };
    field(french ? "temps (s)" : "time_s");
    field(french ? "octet" : "byte");
    field(french ? "caractère" : "character");
    field(french ? "erreurs" : "errors", true);
    for (const CapturedFrame& frame : analysis.decoded.frames) {
        // Nine decimals give nanoseconds. frenchFixed always writes a comma, which becomes a dot
        // in the English file.
        std::string time = frenchFixed(frame.seconds, 9);
        if (!french)
            time[time.find(',')] = '.';
        field(time);
        field(frame::frameCode(frame.received.value, analysis.chosen.dataBits));
        const std::uint16_t v = frame.received.value;
        // Printable ASCII is written raw, so a "," character gets quoted in the English file.
        // Other values are escaped as in the text line.
        field(v >= 0x20 && v < 0x7F ? std::string(1, static_cast<char>(v)) : characterText(v));
        std::string errors;
        // A break is reported alone. Otherwise parity and stop faults are joined with " et ", and
        // a stop cut short by the line falling is written as absent.
        if (frame.lineBreak)
            errors = "break";
        else {
            if (frame.received.parityHolds == false)
                errors = "parité fausse";
            if (!frame.received.stopFound || frame.stopCutShort)
                errors += std::string(errors.empty() ? "" : " et ") + "bit de stop absent";
        }
        field(errors, true);
    }
}

} // namespace quarnel::capture
