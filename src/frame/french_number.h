#pragma once

#include <string>

namespace quarnel::frame {

// Numbers as French text writes them, the same in handouts, exercise sheets, the atelier, the
// command's messages and every other place a reader sees one: a decimal comma; the integer part
// grouped by three with a narrow no-break space (U+202F), "9 600"; "-" before a negative value,
// never before one that rounds to zero; halves rounded away from zero, as taught (0,125 to two
// decimals is 0,13). The process locale plays no part.

// With `decimals` figures after the comma: "1 234,50", "-0,25", "0".
std::string frenchNumber(double value, int decimals);

// With at most `decimals` figures after the comma, trailing zeros dropped: "19 776,5", "9 600".
std::string frenchNumberUpTo(double value, int decimals);

// The fewest figures that read back as the value, not grouped: "5", "3,3", "-12,5", "12500".
// For files and descriptions that a program may read back.
std::string frenchNumber(double value);

} // namespace quarnel::frame
