#pragma once

#include "atelier_state.h"
#include "frame_request.h"

namespace quarnel::atelier {

// The request the atelier's frames are drawn and written with, as quarnel-trame builds it from
// the same options: a receiver at the mismatch's rate when a mismatch is set (or a receiver was
// asked for, as --ecart 0 asks), the CSV sampled at the command's default rate.
frame::FrameRequest frameRequest(const AtelierState& state);

// The receiver's rate the state says: its own, or the sender's off by the mismatch.
frame::ReceiverRate receiverRate(const AtelierState& state);

} // namespace quarnel::atelier
