#pragma once

#include "frame_options.h"
#include "frame_request.h"
#include "line_analysis.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel::trame {

using frame::ExerciseRequest;
using frame::isHandout;
using frame::kMaxHandoutFrames;
using frame::kMaxOutputBytes;
using frame::OutputKind;

inline constexpr int kMaxExercises = 100;

// What one run of the command is asked to do.
struct TrameRequest : frame::FrameRequest {
    enum class Task {
        Frames,    // a text's frames, as a file and/or as the receiver's verdicts
        Tolerance, // the receiver mismatch the format bears, printed
        Exercises, // an exercise sheet
        Listen,    // the bytes a serial port receives, as verdicts
        Capture,   // a capture of the line read: its levels, rate, format and frames
    };
    Task task = Task::Frames;
    QString text;       // "-" reads standard input
    QString outputPath; // "-" is standard output
    OutputKind kind = OutputKind::Vcd;
    bool verdicts = false; // the receiver's verdicts on standard output
    bool writeFile = true; // false for verdicts alone
    ExerciseRequest exercises;
    QString port;                // a serial port the frames go to instead of a file
    std::optional<int> repeatMs; // sent again every so many milliseconds until stopped
    std::optional<int> listenMs; // listening time; none: until stopped
    QString capturePath;         // the capture to read
    QString channel;             // the channel asked for; empty: the first with a serial line
    capture::CaptureSettings captureSettings; // what the options fix instead of the capture
    bool captureReport = true; // what was found, on standard output (no -o, no --format)
};

struct ParsedArguments {
    enum class Outcome { Run, Help, Version, UsageError };
    Outcome outcome = Outcome::Run;
    TrameRequest request;
    QString message; // the help text, or the French error naming what was wrong
};

// The command line, program name first. Needs no application object and no display.
ParsedArguments parseArguments(const QStringList& arguments);

} // namespace quarnel::trame
