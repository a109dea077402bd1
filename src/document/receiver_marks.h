#pragma once

#include <QPainter>
#include <functional>

namespace quarnel::document {

// A receiver's reading drawn the way the handouts show it: a dot where it reads the curve, a
// tick over the band under the frame, and the level it read in that band, in green when it is
// what was sent and in the error colour when it is not. `withLevel` false leaves the level out
// where the readings stand too close to be told apart.
inline const QColor kReceiverMark(0, 130, 0);

void drawReceiverReading(QPainter& painter, double x, double curveY, double bandTop,
                         double bandHeight, bool mark, bool asMeant = true, bool withLevel = true);

} // namespace quarnel::document
