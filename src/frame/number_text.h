#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

namespace quarnel::frame {

// Numbers written with std::to_chars: never through the C locale, which Qt sets from the
// environment and which would put a decimal comma into machine-read files. Where the library
// has no floating-point to_chars (the page's, built with emscripten's libc++), the same text is
// made with snprintf, whose locale there is always "C".
namespace detail {

inline char* copied(char* first, char* last, const char* text) {
    const std::size_t length = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(last - first));
    std::memcpy(first, text, length);
    return first + length;
}

// The fewest significant digits that read back as the value, then written plainly or with an
// exponent, whichever is shorter (plainly on a tie), as to_chars does.
inline char* printfShortest(char* first, char* last, double value) {
    char scientific[40];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (std::strtod(scientific, nullptr) == value)
            break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    // Split "-d.ddde+XX" into its sign, its digits and its exponent.
    const bool negative = scientific[0] == '-';
    std::string significand;
    const char* c = scientific + (negative ? 1 : 0);
    for (; *c != 'e'; ++c)
        if (*c != '.')
            significand += *c;
    const int exponent = std::atoi(c + 1);
    // The exponent as to_chars writes it: a sign and at least two digits.
    std::string withExponent = negative ? "-" : "";
    withExponent += significand.substr(0, 1);
    if (significand.size() > 1)
        withExponent += "." + significand.substr(1);
    withExponent += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        withExponent += '0';
    withExponent += std::to_string(magnitude);
    std::string plain = negative ? "-" : "";
    const int point = exponent + 1; // digits before the decimal point
    if (point <= 0) {
        plain += "0." + std::string(static_cast<std::size_t>(-point), '0') + significand;
    } else if (static_cast<std::size_t>(point) >= significand.size()) {
        // A whole number: its exact digits, as to_chars writes them, not the shortest digits
        // padded with zeros (1048279539379505070080, not 1048279539379505100000).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        plain = whole;
    } else {
        plain += significand.substr(0, static_cast<std::size_t>(point)) + "." +
                 significand.substr(static_cast<std::size_t>(point));
    }
    return copied(first, last, (plain.size() <= withExponent.size() ? plain : withExponent).c_str());
}

inline char* printfFixed(char* first, char* last, double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return copied(first, last, text);
}

#ifdef __cpp_lib_to_chars
inline char* shortestChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value).ptr;
}
inline char* fixedChars(char* first, char* last, double value, int decimals) {
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals).ptr;
}
#else
inline char* shortestChars(char* first, char* last, double value) {
    return printfShortest(first, last, value);
}
inline char* fixedChars(char* first, char* last, double value, int decimals) {
    return printfFixed(first, last, value, decimals);
}
#endif

} // namespace detail

inline std::string shortestNumber(double value) {
    char text[32];
    return std::string(text, detail::shortestChars(text, text + sizeof text, value));
}

// A measured value with a fixed number of decimals: "-4.987" for volts to the millivolt.
inline std::string fixedNumber(double value, int decimals) {
    char text[48];
    std::string written(text, detail::fixedChars(text, text + sizeof text, value, decimals));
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
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = dataBits > 8 ? "0x000" : "0x00";
    for (std::size_t i = text.size(); i-- > 2; value >>= 4)
        text[i] = digits[value & 0xF];
    return text;
}

} // namespace quarnel::frame
