#pragma once

#include "line_levels.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel::capture {

// The bit time found by fitting every edge of the capture to one grid of bits.
struct FoundRate {
    double bitsPerSecond = 0;
    double uncertainty = 0;         // bit/s, two standard deviations of the fit
    std::uint32_t standardRate = 0; // the nearest of the usual rates
    std::size_t edges = 0;          // edges the fit used
    // Every pulse lasted the same number of bits: the bit could be a fraction of it.
    bool pulsesAllAlike = false;

    double deviation() const { return bitsPerSecond / standardRate - 1; }
};

// The rates a serial port offers, from 50 to 4 Mbit/s.
std::uint32_t nearestStandardRate(double bitsPerSecond);

// The largest bit time of which every pulse inside the frames is a whole number, a pulse
// between two frames free to last any time, then refined by least squares over all the edges.
// None when the capture has too few edges to tell (fewer than three pulses inside frames).
std::optional<FoundRate> findRate(const LevelledLine& line);

} // namespace quarnel::capture
