#pragma once

#include <span>

namespace quarnel::frame {

// What the marks drawn on the line mean, in words for students. Each surface draws the mark in
// its own colours beside the words.
enum class LegendMark {
    ReceiverInstant, // a ring on the curve where the receiver reads the line
    ReadRight,       // the level read, under the cell, as it was sent
    ReadWrong,       // the level read otherwise than it was sent
    FlippedBit,      // a cell sent as the other level on purpose
    StartStopCell,
    ParityCell,
    PlayCursor,
    ToleranceBand, // the receiver's rates that read every frame right
    Thresholds,    // a physical line's input thresholds
};

struct LegendEntry {
    LegendMark mark;
    const char* words;
};

std::span<const LegendEntry> legendEntries();

} // namespace quarnel::frame
