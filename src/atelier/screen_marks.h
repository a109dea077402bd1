#pragma once

#include <QColor>

namespace quarnel::atelier {

// What the atelier's screen draws over the line, beside what the pages draw (document's
// drawing.h): one colour each, named once for the marks and for the legend that explains them.
inline const QColor kPlayCursor(230, 120, 0);
inline const QColor kFocusFrame(0, 90, 200);
inline const QColor kToleranceBand(46, 125, 50);

} // namespace quarnel::atelier
