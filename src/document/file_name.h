#pragma once

#include <QString>

namespace quarnel::document {

// Words made into a file's name that every file system takes, a school's FAT-formatted USB
// stick included: "« Bonjour » : 9600 bit/s" becomes "« Bonjour » - 9600 bit-s". The characters
// Windows and Linux refuse (/ \ : * ? " < > | and control characters) become "-", spaces run
// together, no dot or space ends it, and it stays within 100 characters.
QString safeFileName(const QString& words);

} // namespace quarnel::document
