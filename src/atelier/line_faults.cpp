/*
 * Edits the faults a line carries, frame by frame. A click toggles one cell's fault, a change of
 * format prunes the faults that no longer fit, and clearFaults wipes every kind. The per-frame map
 * keeps only frames that still have a fault.
 */
#include "line_faults.h"

namespace quarnel::atelier {

// Returns false for a cell outside any frame or of a role with no fault; otherwise the frame's
// faults are toggled on a copy and written back.
bool toggleCellFault(frame::LineTiming& timing, const frame::PlacedBit& cell) {
    if (cell.frame == frame::kNoFrame)
        return false;
    const frame::FrameBit& bit = cell.bit;
    frame::FrameFaults faults = timing.faultsOf(cell.frame);
    switch (bit.role) {
    case frame::BitRole::Data:
        // Data bit 3 flips the mask 0x8, and a second click clears it.
        faults.flippedData = static_cast<std::uint16_t>(faults.flippedData ^ (1u << bit.dataIndex));
        break;
    case frame::BitRole::Parity:
        faults.flippedParity = !faults.flippedParity;
        break;
    case frame::BitRole::Stop:
        faults.falseStop = !faults.falseStop;
        break;
    default:
        return false;
    }
    if (faults.any())
        timing.faultsByFrame[cell.frame] = faults;
    else
        timing.faultsByFrame.erase(cell.frame);
    return true;
}

void dropLostFaults(frame::LineTiming& timing, std::size_t frames,
                    const frame::FrameFormat& format) {
    // With 7 data bits the mask is 0x7F, which drops flips of bits the frame no longer has.
    const auto dataMask = static_cast<std::uint16_t>((1u << format.dataBits) - 1u);
    for (auto entry = timing.faultsByFrame.begin(); entry != timing.faultsByFrame.end();) {
        frame::FrameFaults& faults = entry->second;
        faults.flippedData &= dataMask;
        if (format.parity == frame::Parity::None)
            faults.flippedParity = false;
        if (entry->first >= frames || !faults.any())
            entry = timing.faultsByFrame.erase(entry);
        else
            ++entry;
    }
}

void clearFaults(frame::LineTiming& timing) {
    timing.faults = {};
    timing.faultyFrame = frame::kNoFrame;
    timing.faultsByFrame.clear();
    timing.breakBits = 0;
}

} // namespace quarnel::atelier
