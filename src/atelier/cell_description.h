#pragma once

#include "handout.h"

#include <QString>
#include <cstddef>

namespace quarnel::atelier {

// What a bit cell of the line is, in words: for the status line a reader follows the cursor
// with ("Trame 2, b3 = 1, de 364,6 à 416,7 µs") and for a screen reader ("trame 2, b3 : 1").
QString cellStatus(const document::HandoutContent& content, std::size_t cell);
QString cellAccessibleName(const document::HandoutContent& content, std::size_t cell);

} // namespace quarnel::atelier
