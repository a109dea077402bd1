/*
 * Draws one receiver reading: a tick across the band's top edge, a dot on the curve at `curveY`,
 * and, with `withLevel`, the bit read as "1" or "0" in a 16-wide box centred on `x`.
 */
#include "receiver_marks.h"

#include "drawing.h"

namespace quarnel::document {

void drawReceiverReading(QPainter& painter, double x, double curveY, double bandTop,
                         double bandHeight, bool mark, bool asMeant, bool withLevel) {
    const QColor colour = asMeant ? kReceiverMark : kWrong;
    // Saved and restored so the pen, brush and font set here stay out of the caller's drawing.
    painter.save();
    painter.setPen(QPen(colour, 0.8));
    painter.drawLine(QPointF(x, bandTop - 5), QPointF(x, bandTop + 2));
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(x, curveY), 2.2, 2.2);
    painter.setBrush(Qt::NoBrush);
    if (withLevel) {
        painter.setFont(pageFont(kReadingFontSize, true));
        painter.drawText(QRectF(x - 8, bandTop + 1, 16, bandHeight - 2), Qt::AlignCenter,
                         mark ? QStringLiteral("1") : QStringLiteral("0"));
    }
    painter.restore();
}

} // namespace quarnel::document
