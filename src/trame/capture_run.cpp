/*
 * Runs the capture side of the command. readCaptureFile opens and parses a capture and analyses
 * one channel. It then either prints the analysis as text or writes one file: a drawing of the
 * scope's screen or a CSV of the frames. A reading failure returns 2, a writing failure 1, and
 * success 0; every message goes to standard error.
 */
#include "capture_run.h"

#include "capture_reader.h"
#include "capture_report.h"
#include "capture_trace.h"
#include "handout_files.h"
#include "output_file.h"
#include "standard_streams.h"

#include <QFile>
#include <QGuiApplication>
#include <fstream>
#include <memory>
#include <sstream>

namespace quarnel::trame {

namespace {

constexpr int kUnreadable = 2;
constexpr int kNotWritten = 1;

void printError(const std::string& message) {
    system::writeAll(2, "quarnel-trame : " + message + "\n");
}

// The measured trace on the scope's screen, drawn as the handouts draw the model's line.
void writeScope(const TrameRequest& request, const capture::Capture& file,
                const capture::LineAnalysis& analysis, QIODevice& device) {
    document::HandoutContent content;
    // The scale is the larger magnitude of the two levels, multiplied by kLogicHighVolts for a
    // logic line: a mark of −12 V and a space of +12 V give 12 V.
    content.format = analysis.chosen;
    // The screen centres 0 V for RS-232 and sets it low otherwise; its scale shows both levels.
    content.format.levels.volts =
        std::max(std::abs(analysis.line.markVolts()), std::abs(analysis.line.spaceVolts())) *
        (analysis.line.logic ? capture::kLogicHighVolts : 1.0);
    content.scope = request.scope;
    // A handout to measure on: the trace alone, nothing read on it.
    for (const capture::TracePoint& point : capture::captureTrace(file, analysis))
        content.captured.trace.push_back({point.seconds, point.volts});
    if (request.kind == frame::OutputKind::Svg)
        document::writeSvg(content, device);
    else if (request.kind == frame::OutputKind::Pdf)
        document::writePdf(content, device);
    else
        document::writePng(content, device);
}

} // namespace

int readCaptureFile(const TrameRequest& request, int argc, char** argv) {
    const std::string path = QFile::encodeName(request.capturePath).toStdString();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        printError("la capture " + request.capturePath.toStdString() + " n'a pas pu être ouverte");
        return kUnreadable;
    }
    capture::Capture file;
    capture::LineAnalysis analysis;
    try {
        file = capture::readCapture(in);
        // An empty channel name passes no channel to the analysis.
        std::optional<std::size_t> channel;
        if (!request.channel.isEmpty())
            channel = capture::channelNamed(file, request.channel.toStdString());
        analysis = capture::analyseCapture(file, channel, request.captureSettings);
    } catch (const capture::CaptureError& error) {
        printError(request.capturePath.toStdString() + " : " + error.what());
        return kUnreadable;
    }
    // The report goes to standard output alone; no file is written and no Qt application is made.
    if (request.captureReport) {
        std::string text;
        for (const std::string& line : capture::reportLines(file, analysis))
            text += line + '\n';
        if (const auto failure = system::writeStandardOutput(text)) {
            printError(*failure);
            return kNotWritten;
        }
        return 0;
    }
    // Only the scope drawing needs Qt's GUI application. It is made before the output file, so it
    // outlives that file. When no platform is set, the offscreen platform lets it run with no
    // display.
    std::unique_ptr<QGuiApplication> application;
    if (request.scope) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    try {
        document::OutputFile output(request.outputPath);
        if (request.scope) {
            writeScope(request, file, analysis, output.device());
        } else {
            std::ostringstream csv;
            capture::writeFramesCsv(csv, analysis, request.kind == frame::OutputKind::CsvFrench);
            const std::string text = csv.str();
            // A short write is turned into the same OutputError as the file's own failures.
            if (output.device().write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()))
                throw document::OutputError(document::writeFailure(output.device()));
        }
        // The output is committed only once everything has been written; a throw before this point
        // leaves it uncommitted.
        output.commit();
    } catch (const document::OutputError& error) {
        printError(error.what());
        return kNotWritten;
    }
    return 0;
}

} // namespace quarnel::trame
