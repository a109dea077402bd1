/*
 * Edits the errors a LineTiming sends on purpose, cell by cell. toggleCellFault reads a frame's
 * current faults, flips one and stores them per frame. dropLostFaults trims stored faults after
 * the text or format changes, and clearFaults resets every kind of error.
 */
#include "line_faults.h"

namespace quarnel::frame {

bool toggleCellFault(LineTiming& timing, const PlacedBit& cell) {
    if (cell.frame == kNoFrame)
        return false;
    const FrameBit& bit = cell.bit;
    // faultsOf may return the shared faults, so the first click on a frame copies them into its
    // own entry.
    FrameFaults faults = timing.faultsOf(cell.frame);
    switch (bit.role) {
    case BitRole::Data:
        // XOR with the weight toggles that one bit: dataIndex 3 flips bit 0x8.
        faults.flippedData = static_cast<std::uint16_t>(faults.flippedData ^ (1u << bit.dataIndex));
        break;
    case BitRole::Parity:
        faults.flippedParity = !faults.flippedParity;
        break;
    case BitRole::Stop:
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

void dropLostFaults(LineTiming& timing, std::size_t frames,
                    const FrameFormat& format) {
    // For 7 data bits the mask is 0x7F, so a flip on b7 or b8 is cleared.
    const auto dataMask = static_cast<std::uint16_t>((1u << format.dataBits) - 1u);
    for (auto entry = timing.faultsByFrame.begin(); entry != timing.faultsByFrame.end();) {
        FrameFaults& faults = entry->second;
        faults.flippedData &= dataMask;
        if (format.parity == Parity::None)
            faults.flippedParity = false;
        if (entry->first >= frames || !faults.any())
            entry = timing.faultsByFrame.erase(entry);
        else
            ++entry;
    }
}

void clearFaults(LineTiming& timing) {
    timing.faults = {};
    timing.faultyFrame = kNoFrame;
    timing.faultsByFrame.clear();
    timing.breakBits = 0;
}

} // namespace quarnel::frame
