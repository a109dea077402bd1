/*
 * Turns a capture file into an OpenedCapture: the capture library reads and analyses it, its
 * trace, frame spans and reading instants are copied into the scope's line, its decoded values
 * become the hexadecimal text, and the state is the caller's with that text, the found format and
 * the nearest control voltage put in. The timing, physical settings, mismatch and receiver rate
 * are reset, so no deliberate error is sent. A file that cannot be opened throws before anything
 * is built.
 */
#include "capture_opening.h"

#include "capture_reader.h"
#include "capture_report.h"
#include "capture_trace.h"
#include "line_analysis.h"

#include <QFile>
#include <cmath>
#include <fstream>

namespace quarnel::atelier {

namespace {

// The atelier's controls take RS-232 from 3 to 25 V and TTL at 5 or 3,3 V: the nearest.
double controlVolts(const capture::LineAnalysis& analysis) {
    // The larger magnitude of the two levels, so a negative level counts by its size.
    const double swing =
        std::max(std::abs(analysis.line.markVolts()), std::abs(analysis.line.spaceVolts()));
    // A logic-level line is set to 5 V whatever its swing.
    if (analysis.line.logic)
        return 5.0;
    if (analysis.chosen.levels.kind == frame::LevelKind::Rs232)
        return std::clamp(std::round(swing), 3.0, 25.0);
    // For TTL, 3.6 V is 0.3 from 3.3 and 1.4 from 5, so 3.3; a tie goes to 5.
    return std::abs(swing - 3.3) < std::abs(swing - 5.0) ? 3.3 : 5.0;
}

} // namespace

OpenedCapture openCapture(const QString& path, const AtelierState& current) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in)
        throw capture::CaptureError("le fichier n'a pas pu être ouvert");
    const capture::Capture file = capture::readCapture(in);
    const capture::LineAnalysis analysis = capture::analyseCapture(file, std::nullopt, {});

    OpenedCapture opened;
    opened.path = path;
    for (const capture::TracePoint& point : capture::captureTrace(file, analysis))
        opened.line.trace.push_back({point.seconds, point.volts});
    for (const capture::FrameSpan& span : capture::frameSpans(analysis))
        opened.line.frames.push_back(
            {span.startSeconds, span.endSeconds, span.label, span.right});
    opened.line.readings = capture::readingInstants(analysis);
    QStringList bytes;
    // Line-break frames give no value. Each value takes two upper-case hex digits, or three past 8
    // data bits: with 9 bits, 10 reads 00A.
    for (const capture::CapturedFrame& frame : analysis.decoded.frames)
        if (!frame.lineBreak)
            bytes << QStringLiteral("%1")
                         .arg(frame.received.value, analysis.chosen.dataBits > 8 ? 3 : 2, 16,
                              QLatin1Char('0'))
                         .toUpper();
    opened.text = bytes.join(QLatin1Char(' '));
    opened.found << QString::fromStdString(capture::rateLine(analysis));
    for (const std::string& line : capture::formatLines(analysis))
        opened.found << QString::fromStdString(line);

    AtelierState& state = opened.state;
    state = current;
    state.text = opened.text;
    // The text is read as hexadecimal, the way the values were written above.
    state.request.hex = true;
    state.request.format = analysis.chosen;
    state.request.format.levels.volts = controlVolts(analysis);
    // The line as the capture shows it: no error sent on purpose, the receiver at the rate.
    state.request.timing = frame::LineTiming{};
    state.request.physical.reset();
    state.mismatchHundredths = 0;
    state.receiverRate = 0;
    return opened;
}

} // namespace quarnel::atelier
