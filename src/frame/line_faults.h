#pragma once

#include "frame_format.h"
#include "line_timeline.h"

#include <cstddef>

namespace quarnel::frame {

// Errors put into the line by hand, one bit at a time, as a click on a drawn cell asks.

// Flips the error of one cell: a data bit, the parity bit, or the frame's stop bits. Returns
// false for a cell that carries no such error (idle, break, start). A frame left without
// errors loses its entry, so that the line reads as having none.
bool toggleCellFault(LineTiming& timing, const PlacedBit& cell);

// "Effacer les erreurs": no error in any frame, and no break after the last.
void clearFaults(LineTiming& timing);

// Drops the errors no frame can carry any more: frames past the text's end, data bits past
// the format's, a parity flip once the format has no parity.
void dropLostFaults(LineTiming& timing, std::size_t frames,
                    const FrameFormat& format);

} // namespace quarnel::frame
