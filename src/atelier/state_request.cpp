/*
 * Builds the frame request from the state, adding the receiver and sample rates it does not hold.
 */
#include "state_request.h"

namespace quarnel::atelier {

frame::FrameRequest frameRequest(const AtelierState& state) {
    frame::FrameRequest request = state.request;
    // A receiver is set when any sign of one exists; with none, the request's receiver stays
    // empty.
    if (state.receiverRate != 0 || state.mismatchHundredths != 0 || request.receiver)
        request.receiver = receiverRate(state);
    request.sampleRate = frame::defaultSampleRate(request.format);
    return request;
}

frame::ReceiverRate receiverRate(const AtelierState& state) {
    return frame::chosenReceiverRate(state.request.format.bitRate, state.mismatchHundredths,
                                     state.receiverRate);
}

} // namespace quarnel::atelier
