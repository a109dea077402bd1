#pragma once

#include "bit_rate.h"
#include "capture.h"
#include "captured_frames.h"
#include "format_search.h"
#include "line_levels.h"

#include <optional>
#include <string_view>

namespace quarnel::capture {

// What the user fixed instead of letting the capture say it.
struct CaptureSettings {
    std::optional<double> bitsPerSecond;
    FormatConstraints format;
    std::optional<frame::LevelKind> levels; // which level is idle
};

// One channel read as a serial line: its levels, its rate, its format and its frames.
struct LineAnalysis {
    std::size_t channel = 0;
    LevelledLine line;
    std::optional<FoundRate> rate; // none when the rate was given and too few edges to fit
    double bitsPerSecond = 0;      // the rate the frames are read at: found or given
    bool rateGiven = false;
    FoundFormat format;
    frame::FrameFormat chosen; // the best reading's format, with its levels
    DecodedLine decoded;
};

// The channel a user named: its number from 1, or its name ("CH2", "D0", "Channel B").
// Throws CaptureError listing the channels.
std::size_t channelNamed(const Capture& capture, std::string_view given);

// Reads one channel as a serial line. Throws CaptureError saying why it is none.
LineAnalysis analyseChannel(const Capture& capture, std::size_t channel,
                            const CaptureSettings& settings);

// The channel given, or else the first that carries a serial line. Throws CaptureError.
LineAnalysis analyseCapture(const Capture& capture, std::optional<std::size_t> channel,
                            const CaptureSettings& settings);

} // namespace quarnel::capture
