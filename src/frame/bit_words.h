#pragma once

#include "frame_bits.h"
#include "frame_format.h"
#include "line_timeline.h"

#include <optional>
#include <string>

namespace quarnel::frame {

// What a bit cell is called out loud and what it is for, in the words every surface uses.

// "b3", "parité", "start", "stop", "repos", "break": the cell's name as a sentence reads it.
std::string spokenBitName(const FrameBit& bit);

// "trame 2, b3 : 1", "repos : 1", with ", inversé" for a bit sent flipped on purpose: the name
// a screen reader gives a cell.
std::string cellSpokenName(const PlacedBit& placed);

// The caption's words while no bit is chosen yet.
inline constexpr const char* kStepHint = "← → : un bit après l'autre";

// The caption of the bit being shown: its role and its value, "Start : 0", "b3 : donnée, poids 8
// → 1", "P : parité paire → 1", "Stop → 1", "Repos → 1". A bit sent flipped says so, and where
// the receiver read it as the other level (`read`), that too.
std::string bitCaption(const FrameBit& bit, const FrameFormat& format,
                       std::optional<bool> read = std::nullopt);

} // namespace quarnel::frame
