#pragma once

#include "frame_request.h"

#include <QString>
#include <cstdint>

namespace quarnel::atelier {

// Everything the atelier shows is worked out from this: the text, its frames' format and
// timing (the errors flipped by hand and the break included), and the receiver's mismatch.
struct AtelierState {
    QString text = QStringLiteral("Bonjour");
    frame::FrameRequest request;
    int mismatchHundredths = 0; // the receiver's rate off the sender's, in 0,01 %
    // A receiver rate of its own in bit/s, as a lab's adapter has; 0: the mismatch gives it.
    std::uint32_t receiverRate = 0;

    bool operator==(const AtelierState&) const = default;
};

} // namespace quarnel::atelier
