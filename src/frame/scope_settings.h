#pragma once

#include <cmath>
#include <vector>

namespace quarnel::frame {

// How an oscilloscope is set to show the line. A step of 0 is chosen by the drawing: the time
// base that shows the whole frame, the vertical scale that shows both levels.
struct ScopeSettings {
    double secondsPerDiv = 0;
    double voltsPerDiv = 0;
    double triggerDiv = 1; // the trigger's place, in divisions from the screen's left edge
    double shiftDivs = 0;  // how far along the line the screen has been moved, in divisions

    bool operator==(const ScopeSettings&) const = default;
};

// The screen's graticule, in divisions.
inline constexpr int kScopeColumns = 10;
inline constexpr int kScopeRows = 8;
inline constexpr double kLeastSecondsPerDiv = 10e-9;
inline constexpr double kMostSecondsPerDiv = 10;
inline constexpr double kLeastVoltsPerDiv = 0.01;
inline constexpr double kMostVoltsPerDiv = 50;
// Far enough for any line the command draws at the finest time base: 16 Mio of text at 1 bit/s,
// each frame followed by a pause of 1000 bits, last 1,7 × 10¹⁰ s, 1,7 × 10¹⁸ divisions of 10 ns.
inline constexpr double kMostShiftDivs = 1e19;

// 1, 2 and 5 times each power of ten from `least` to `most`, as a scope's knob clicks.
inline std::vector<double> oneTwoFiveSteps(double least, double most) {
    std::vector<double> steps;
    for (double power = std::pow(10.0, std::floor(std::log10(least))); power <= most * 1.001;
         power *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * power >= least * 0.999 && factor * power <= most * 1.001)
                steps.push_back(factor * power);
    return steps;
}

// The step of the list that `value` is, within rounding; 0 when it is none of them.
inline double matchingStep(double value, const std::vector<double>& steps) {
    for (double step : steps)
        if (std::abs(value - step) <= step * 1e-6)
            return step;
    return 0;
}

} // namespace quarnel::frame
