#include "file_name.h"

namespace quarnel::document {

QString safeFileName(const QString& words) {
    static constexpr qsizetype kLongest = 100;
    QString name;
    for (const QChar c : words) {
        const bool refused =
            c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        // A line break or a tab is a space between words, not a character to refuse.
        name += c.isSpace() ? QChar(' ') : refused ? QChar('-') : c;
    }
    name = name.simplified();
    if (name.size() > kLongest)
        name.truncate(name[kLongest - 1].isHighSurrogate() ? kLongest - 1 : kLongest);
    while (!name.isEmpty() && (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))))
        name.chop(1);
    return name;
}

} // namespace quarnel::document
