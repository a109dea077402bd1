#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quarnel::capture {

// Spaces, tabs and the quotes a spreadsheet puts around a field, taken off both ends.
std::string_view trimmed(std::string_view text);

// The fields of one row, trimmed; a separator inside quotes belongs to the field. Reuses
// `fields` so that reading a million rows allocates nothing per row.
void splitFields(std::string_view line, char separator, std::vector<std::string_view>& fields);

// A number as instruments write it: "-1.1999999e-03", "+0.0E+00", "-402.010E-06", "  4.8",
// "-0,00500800" with a decimal comma, and "Infinity" or "-Infinity" for a value over range.
// Read here rather than through the C library, whose decimal point follows the locale Qt sets.
std::optional<double> readNumber(std::string_view text, char decimalPoint = '.');

// A whole number of decimal digits from 0 to `most`, as headers and names carry them ("D7",
// "probe12", "logic-1-3"); none for anything else, so that no cast meets a value out of range.
std::optional<long long> wholeNumber(std::string_view text, long long most);

// "0x3A" or "3A": a logic pod's byte.
std::optional<unsigned> readHexByte(std::string_view text);

// What a unit's prefix multiplies by: "ms" 1e-3, "us" and "µs" 1e-6, "mV" 1e-3, "(ps)" 1e-12;
// the unit itself ("s", "V") is what the caller expects, so only the prefix counts. None for a
// unit that is not one of them.
std::optional<double> prefixScale(std::string_view unit, std::string_view base);

// "0.40uS", "4.00000e-06", "100000Hz": a number followed by a unit, in that unit's base (s, Hz).
std::optional<double> quantity(std::string_view text, std::string_view base);

// Case-insensitive comparisons of ASCII words, for headers that instruments write in any case.
bool sameWord(std::string_view a, std::string_view b);
bool startsWithWord(std::string_view text, std::string_view prefix);
bool containsWord(std::string_view text, std::string_view part);

} // namespace quarnel::capture
