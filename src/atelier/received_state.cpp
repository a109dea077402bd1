/*
 * Turns bytes read from a serial port into a state. Every fault is cleared, and each byte's
 * framing error becomes a false stop. Its parity error, when the format has parity, becomes a
 * flipped parity bit. The values then become hexadecimal text.
 */
#include "received_state.h"

#include "command_text.h"
#include "line_faults.h"

namespace quarnel::atelier {

AtelierState receivedState(AtelierState state, std::span<const serial::ReceivedByte> bytes) {
    frame::LineTiming& timing = state.request.timing;
    clearFaults(timing); // the bytes carry the errors the driver saw, and only those
    std::vector<std::uint16_t> values;
    for (const serial::ReceivedByte& byte : bytes) {
        if (byte.fault == serial::ReceivedByte::Fault::Framing)
            timing.faultsByFrame[values.size()].falseStop = true;
        else if (byte.fault == serial::ReceivedByte::Fault::Parity &&
                 state.request.format.parity != frame::Parity::None)
            timing.faultsByFrame[values.size()].flippedParity = true;
        values.push_back(byte.value);
    }
    state.text = hexText(values);
    state.request.hex = true;
    return state;
}

} // namespace quarnel::atelier
