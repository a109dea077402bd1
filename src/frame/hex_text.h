#pragma once

#include <string>

namespace quarnel::frame {

// Upper-case hexadecimal digits, no prefix, at least `minDigits` of them: "0D", "1FF", "00E9".
// Every code the programs show (frames, verdicts, messages, the seed window's code field) is
// written by this one function.
inline std::string hexDigits(unsigned long value, int minDigits = 1) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (static_cast<int>(text.size()) < minDigits)
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
    return text;
}

// The value of one hexadecimal digit, either case; -1 for any other character. Every
// hexadecimal text the programs read (escapes in an address, a sheet's characters) goes
// through it.
inline int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace quarnel::frame
