#pragma once

#include "hex_text.h"

#include <charconv>
#include <string>
#include <system_error>

namespace quarnel::frame {

// Numbers written with std::to_chars: never through the C locale, which Qt sets from the
// environment and which would put a decimal comma into machine-read files.
inline std::string shortestNumber(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A measured value with a fixed number of decimals: "-4.987" for volts to the millivolt.
inline std::string fixedNumber(double value, int decimals) {
    char text[48];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    std::string written(text, end);
    // A value that rounds to zero is written "0.000", whichever side of it it was.
    if (written.starts_with('-') && written.find_first_not_of("-0.") == std::string::npos)
        written.erase(0, 1);
    return written;
}

template <typename Integer> std::string integerText(Integer value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// "0x62", or "0x1FF" when a value has more than 8 bits: how handouts and verdicts write a code.
inline std::string frameCode(unsigned value, int dataBits) {
    return "0x" + hexDigits(value, dataBits > 8 ? 3 : 2);
}

} // namespace quarnel::frame
