#include "french_number.h"

#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quarnel::frame {

namespace {

constexpr std::string_view kGroupSeparator = "\u202F";

// |value| rounded to `decimals` figures, halves away from zero: "1234.50". The fixed writing
// rounds a half to even; a value is a half exactly when it times 2^(decimals + 1) is an odd
// integer, and one step up it rounds away from zero, while a step is far below the last figure.
std::string roundedMagnitude(double value, int decimals) {
    double magnitude = std::abs(value);
    const double scaled = std::ldexp(magnitude, decimals + 1);
    const double step = std::nextafter(magnitude, INFINITY) - magnitude;
    if (scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0 &&
        step < 0.5 * std::pow(10.0, -decimals))
        magnitude = std::nextafter(magnitude, INFINITY);
    return fixedNumber(magnitude, decimals);
}

// "-1 234,5" from the magnitude's figures "1234.5".
std::string written(bool negative, std::string_view figures) {
    const std::size_t point = std::min(figures.find('.'), figures.size());
    const std::string_view integer = figures.substr(0, point);
    std::string text =
        negative && figures.find_first_not_of("0.") != std::string_view::npos ? "-" : "";
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            text += kGroupSeparator;
        text += integer[i];
    }
    if (point < figures.size())
        text.append(",").append(figures.substr(point + 1));
    return text;
}

} // namespace

std::string frenchNumber(double value, int decimals) {
    return written(value < 0, roundedMagnitude(value, decimals));
}

std::string frenchNumberUpTo(double value, int decimals) {
    std::string figures = roundedMagnitude(value, decimals);
    if (figures.find('.') != std::string::npos) {
        figures.erase(figures.find_last_not_of('0') + 1);
        if (figures.back() == '.')
            figures.pop_back();
    }
    return written(value < 0, figures);
}

std::string frenchNumber(double value) {
    std::string text = shortestNumber(value);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

} // namespace quarnel::frame
