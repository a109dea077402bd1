#pragma once

#include <QString>

namespace quarnel::bench {

// A text of `length` characters, plain ASCII so that every format the atelier offers takes it:
// a sentence repeated, as a class would paste a paragraph.
inline QString atelierSampleText(int length) {
    const QString sentence = QStringLiteral("Bonjour, voici la ligne serie a 9600 bauds. ");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += sentence;
    text.truncate(length);
    return text;
}

} // namespace quarnel::bench
