#include "state_request.h"

namespace quarnel::atelier {

frame::FrameRequest frameRequest(const AtelierState& state) {
    frame::FrameRequest request = state.request;
    if (state.receiverRate != 0)
        request.receiver = frame::ReceiverRate{state.receiverRate, 1};
    else if (state.mismatchHundredths != 0 || request.receiver)
        request.receiver = frame::ReceiverRate::fromMismatch(request.format.bitRate,
                                                             state.mismatchHundredths);
    request.sampleRate = frame::defaultSampleRate(request.format);
    return request;
}

} // namespace quarnel::atelier
