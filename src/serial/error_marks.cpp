#include "error_marks.h"

namespace quarnel::serial {

namespace {
constexpr std::uint8_t kEscape = 0xFF;
} // namespace

std::vector<ReceivedByte> ErrorMarks::read(std::span<const std::uint8_t> bytes) {
    std::vector<ReceivedByte> received;
    for (const std::uint8_t byte : bytes) {
        switch (state_) {
        case State::Plain:
            if (byte == kEscape)
                state_ = State::AfterEscape;
            else
                received.push_back({byte});
            break;
        case State::AfterEscape:
            if (byte == 0) {
                state_ = State::Marked;
            } else {
                // 0xFF 0xFF is a 0xFF; anything else after 0xFF is no mark the driver makes:
                // both bytes pass as they came.
                received.push_back({kEscape});
                if (byte != kEscape)
                    received.push_back({byte});
                state_ = State::Plain;
            }
            break;
        case State::Marked:
            received.push_back({byte, byte != 0 && parityInFormat_ ? ReceivedByte::Fault::Parity
                                                                   : ReceivedByte::Fault::Framing});
            state_ = State::Plain;
            break;
        }
    }
    return received;
}

} // namespace quarnel::serial
