/*
 * Parses the small text pieces capture files are made of: fields split at a separator outside
 * quotes, decimal numbers with an exponent, bounded whole numbers, hex bytes, and quantities with
 * a unit prefix. Every reader first trims spaces, tabs, carriage returns and double quotes, and
 * returns nullopt instead of throwing when the text does not parse. Comparisons fold case for
 * ASCII letters only.
 */
#include "text_fields.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quarnel::capture {

namespace {

// Lowers ASCII letters whatever the locale; every other byte passes through unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Exact powers of ten: a mantissa of up to 15 digits times or over one of them rounds once.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Dividing by an exact power instead of multiplying by an inexact one like 1e-3 keeps a single
// rounding: mantissa 1 with exponent -3 gives the double nearest to 0.001. Outside ±22, std::pow
// is used.
double scaled(double mantissa, int exponent) {
    if (exponent >= 0)
        return exponent <= 22 ? mantissa * kExactPowers[exponent]
                              : mantissa * std::pow(10.0, exponent);
    return exponent >= -22 ? mantissa / kExactPowers[-exponent]
                           : mantissa * std::pow(10.0, exponent);
}

} // namespace

std::string_view trimmed(std::string_view text) {
    // Double quotes count as blank, so a quoted field such as "12" reads as 12.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A separator between double quotes does not split: with ',', the line a,"b,c",d gives a, b,c and
// d, with the quotes trimmed off. Fields are views into line, and an empty line gives one empty
// field.
void splitFields(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t begin = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted) {
            fields.push_back(trimmed(line.substr(begin, i - begin)));
            begin = i + 1;
        }
    }
    fields.push_back(trimmed(line.substr(begin)));
}

// Accepts an optional sign, "inf" or "infinity" in any case, or digits with at most one decimal
// point followed by an optional exponent; ".5" and "5." pass, while "." and anything left after
// the number fail.
std::optional<double> readNumber(std::string_view text, char decimalPoint) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (sameWord(text, "infinity") || sameWord(text, "inf"))
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    std::uint64_t mantissa = 0;
    int exponent = 0;
    int digits = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            // Past 18 digits a digit changes nothing a double keeps; before the point it
            // still counts as a power of ten.
            if (mantissa < 100'000'000'000'000'000ull) {
                mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                if (point)
                    --exponent;
            } else if (!point) {
                ++exponent;
            }
        } else if (c == decimalPoint && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negativeExponent = text[i++] == '-';
        // Exponent digits stop adding once the value reaches 10000, already enough to send any
        // double to zero or infinity; an 'e' with no digits after it fails.
        int written = 0;
        int count = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count)
            if (written < 10000)
                written = written * 10 + (text[i] - '0');
        if (count == 0 || i != text.size())
            return std::nullopt;
        exponent += negativeExponent ? -written : written;
    }
    const double value = scaled(static_cast<double>(mantissa), exponent);
    return negative ? -value : value;
}

// Digits only, with no sign; the ceiling is checked after each digit, so with most 64, "65" fails
// and "064" gives 64.
std::optional<long long> wholeNumber(std::string_view text, long long most) {
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > most)
            return std::nullopt;
    }
    return value;
}

// An optional 0x, then one or two hex digits in any case: "0x1F" gives 31; "0x" alone is read as
// two digits and fails on the x.
std::optional<unsigned> readHexByte(std::string_view text) {
    text = trimmed(text);
    if (text.size() > 2 && text[0] == '0' && lower(text[1]) == 'x')
        text.remove_prefix(2);
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        const char l = lower(c);
        if (l >= '0' && l <= '9')
            value = value * 16 + static_cast<unsigned>(l - '0');
        else if (l >= 'a' && l <= 'f')
            value = value * 16 + static_cast<unsigned>(l - 'a' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// The text must end with base in any case, and may sit in parentheses; what comes before base must
// be one of the listed prefixes, matched with case, so for base "Hz" "mHz" gives 1e-3 and "MHz"
// gives 1e6.
std::optional<double> prefixScale(std::string_view unit, std::string_view base) {
    unit = trimmed(unit);
    if (!unit.empty() && unit.front() == '(' && unit.back() == ')')
        unit = trimmed(unit.substr(1, unit.size() - 2));
    if (unit.size() < base.size() || !sameWord(unit.substr(unit.size() - base.size()), base))
        return std::nullopt;
    const std::string_view prefix = unit.substr(0, unit.size() - base.size());
    static const std::pair<std::string_view, double> prefixes[] = {
        {"", 1},          {"k", 1e3},       {"M", 1e6},     {"G", 1e9},  {"m", 1e-3}, {"u", 1e-6},
        {"\u00b5", 1e-6}, {"\u03bc", 1e-6}, {"\xb5", 1e-6}, {"n", 1e-9}, {"p", 1e-12}};
    for (const auto& [written, factor] : prefixes)
        if (prefix == written)
            return factor;
    return std::nullopt;
}

// The number ends at the first character that cannot continue it, an 'e' counting only before a
// digit or sign: "2.5e3 kHz" gives 2.5e6.
std::optional<double> quantity(std::string_view text, std::string_view base) {
    text = trimmed(text);
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' ||
                                 text[end] == '-' || text[end] == '+' ||
                                 ((text[end] == 'e' || text[end] == 'E') && end + 1 < text.size() &&
                                  (text[end + 1] == '-' || text[end + 1] == '+' ||
                                   (text[end + 1] >= '0' && text[end + 1] <= '9')))))
        ++end;
    const auto number = readNumber(text.substr(0, end));
    const auto scale = prefixScale(text.substr(end), base);
    if (!number || !scale)
        return std::nullopt;
    return *number * *scale;
}

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool startsWithWord(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameWord(text.substr(0, prefix.size()), prefix);
}

// Every start is tried; an empty part is found in any text, even an empty one.
bool containsWord(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (sameWord(text.substr(i, part.size()), part))
            return true;
    return false;
}

} // namespace quarnel::capture
