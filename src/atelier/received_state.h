#pragma once

#include "atelier_state.h"
#include "error_marks.h"

#include <cstddef>
#include <span>

namespace quarnel::atelier {

// How many received bytes the window keeps: the latest, a screenful of frames.
inline constexpr std::size_t kShownReceivedBytes = 64;

// The state that shows bytes a serial port received, in the window's format: their values
// become the text, in hexadecimal, and a byte the driver reported wrong is drawn with that error
// (its parity bit flipped, its stop bit at space), so that the line and the receiver's verdicts
// show it. The errors set by hand and the break go: the line is the one that arrived.
AtelierState receivedState(AtelierState state, std::span<const serial::ReceivedByte> bytes);

} // namespace quarnel::atelier
