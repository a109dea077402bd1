#pragma once

#include <string>
#include <vector>

namespace quarnel::frame {

// Numbers and time labels as the programs' drawings write them, for every surface that draws
// the line: handouts, the atelier's view and the page.

// 1, 2 or 5 times a power of ten: the smallest such step not below `least`.
double niceStep(double least);

// A number with a decimal comma and no "-0": "-5", "52,1".
std::string frenchDecimal(double value, int decimals);

// The decimals that a grid step needs to tell its lines apart.
int decimalsFor(double step);

// "520", or with its unit "520 µs", "1,5 ms": ms once the step is a whole millisecond.
std::string timeLabel(double microseconds, double stepMicroseconds, bool withUnit);

// The least room a time label takes on a line drawn with its unit on each label, and without.
inline constexpr double kTimeLabelRoomWithUnit = 70;
inline constexpr double kTimeLabelRoom = 46;

struct TimeLabel {
    double microseconds;
    std::string text;
};

// The labels of a time axis from `startUs` to `endUs` drawn at `unitsPerUs`: a 1-2-5 step
// leaving each label its room, every multiple of it in the span.
std::vector<TimeLabel> timeLabels(double startUs, double endUs, double unitsPerUs, bool withUnit);

} // namespace quarnel::frame
