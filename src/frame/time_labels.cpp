#include "time_labels.h"

#include "number_text.h"

#include <cmath>

namespace quarnel::frame {

double niceStep(double least) {
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= least * (1 - 1e-9))
            return factor * power;
    return 10 * power;
}

std::string frenchDecimal(double value, int decimals) {
    // A value half way between two roundings, 156,25 to one decimal, goes away from zero as a
    // reader rounds it (156,3), not to the even one: one step of the last binary digit outward
    // tips exact halves and nothing else.
    const double away = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
    std::string text = fixedNumber(away, decimals);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

int decimalsFor(double step) {
    return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

std::string timeLabel(double us, double step, bool withUnit) {
    if (!withUnit)
        return frenchDecimal(us, decimalsFor(step));
    if (step >= 1000)
        return frenchDecimal(us / 1000, decimalsFor(step / 1000)) + " ms";
    return frenchDecimal(us, decimalsFor(step)) + " µs";
}

std::vector<TimeLabel> timeLabels(double startUs, double endUs, double unitsPerUs, bool withUnit) {
    std::vector<TimeLabel> labels;
    if (!(unitsPerUs > 0) || !(endUs >= startUs))
        return labels;
    const double step = niceStep((withUnit ? kTimeLabelRoomWithUnit : kTimeLabelRoom) / unitsPerUs);
    for (double t = std::ceil(startUs / step - 1e-9) * step; t <= endUs + 1e-9 * step; t += step)
        labels.push_back({t, timeLabel(t, step, withUnit)});
    return labels;
}

} // namespace quarnel::frame
