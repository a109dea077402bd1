#include "scope_handout.h"

#include "vector_state.h"

#include "drawing.h"

#include <QPainter>

namespace quarnel::document {

namespace {

constexpr QSizeF kA4Landscape{842, 595};
constexpr double kMargin = 40;
constexpr double kTitleHeight = 40;
// 50 points a division: a ruler reads it to a millimetre, a fiftieth of a division or so.
constexpr double kDivision = 50;

// Where the screen stands on the page: centred across it, under the title.
QRectF screenRect() {
    const QSizeF size(kDivision * kScopeColumns, kDivision * kScopeRows);
    return QRectF(QPointF((kA4Landscape.width() - size.width()) / 2, kMargin + kTitleHeight), size);
}

} // namespace

ScopeScreen contentScope(const HandoutContent& content) {
    if (!content.captured.trace.empty()) {
        frame::ScopeScreen scope = frame::scopeScreen(content.captured.trace, content.format.levels,
                                                      content.scope.value_or(frame::ScopeSettings{}));
        scope.frames = content.captured.frames;
        scope.readings = content.captured.readings;
        return scope;
    }
    // The physical line's voltage is worked out between two pieces of Qt's drawing.
    system::clearUpperVectorState();
    return frame::lineScope(content.cells, content.format, content.physical,
                            content.scope.value_or(frame::ScopeSettings{}));
}

ScopeHandout::ScopeHandout(const HandoutContent& content) : screen_(contentScope(content)) {}

QSizeF ScopeHandout::pageSize() {
    return kA4Landscape;
}

void ScopeHandout::render(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF screen = screenRect();
    painter.setPen(Qt::black);
    painter.setFont(pageFont(14, true));
    painter.drawText(QRectF(screen.left(), kMargin, screen.width(), 20),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("La ligne série à l'oscilloscope"));
    drawScopeScreen(painter, screen, screen_);
    drawScopeSettings(painter, QRectF(screen.left(), screen.bottom() + 6, screen.width(), 16),
                      screen_);
    painter.restore();
}

} // namespace quarnel::document
