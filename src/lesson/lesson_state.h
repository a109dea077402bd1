#pragma once

#include "frame_request.h"
#include "scope_settings.h"

#include <cstdint>
#include <string>

namespace quarnel::lesson {

// What a line break of the text sends, in the order a teacher meets them.
enum class LineEnd { Lf, CrLf, Cr };

// Which of the two screens shows the line.
enum class Screen { Frames, Scope };

// A lesson as the page holds it and its address carries it: the atelier's controls (text,
// format, receiver, errors) and what the class looks at.
struct LessonState {
    std::string text = "Bonjour"; // UTF-8, its line breaks as "\n" whatever they send
    LineEnd lineEnd = LineEnd::Lf;
    frame::FrameRequest request;  // format, encoding, hexadecimal, flips and break
    int mismatchHundredths = 0;   // the receiver's rate off the sender's, in 0,01 %
    std::uint32_t receiverRate = 0; // a receiver rate of its own in bit/s; 0: the mismatch's
    std::uint32_t breakLength = 12; // bit times of the break, kept while it is off
    Screen screen = Screen::Frames;
    frame::ScopeSettings scope;
    double halfBitsShown = 0; // the span across the view; 0: the zoom a lesson opens with
    double firstHalfBit = 0;  // the half bit at the view's left edge
    bool presentation = false;
};

// The text as the line sends it: each line break as the chosen ending.
std::string sentText(const LessonState& state);

// The largest mismatch the receiver's controls take, in hundredths of a percent (±10 %).
inline constexpr int kMaxMismatchHundredths = 1000;

} // namespace quarnel::lesson
