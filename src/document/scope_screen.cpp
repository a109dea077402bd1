#include "scope_screen.h"

#include "drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quarnel::document {

namespace {

const QColor kScopeGrid(190, 190, 190);
const QColor kScopeTrace(0, 0, 200);

} // namespace

ScopeScreen scopeScreen(std::vector<ScopeSegment> line, const frame::LineLevels& levels,
                        double lastEdgeSeconds) {
    ScopeScreen scope;
    scope.line = std::move(line);
    scope.levels = levels;
    // The last edge as far right as a 1-2-5 step allows, for the longest span to measure.
    scope.secondsPerDiv = niceStep(lastEdgeSeconds / (kScopeColumns - kScopeTriggerDiv - 0.5));
    const double highest = std::max(std::abs(levels.markVolts()), std::abs(levels.spaceVolts()));
    const bool bothSigns = levels.markVolts() * levels.spaceVolts() < 0;
    scope.voltsPerDiv = niceStep(highest / (bothSigns ? 3.0 : 5.0));
    scope.zeroDiv = bothSigns ? 0 : -2;
    return scope;
}

void drawScopeScreen(QPainter& painter, const QRectF& screen, const ScopeScreen& scope) {
    const double div = screen.width() / kScopeColumns;
    const auto xAt = [&](double seconds) {
        return screen.left() + (kScopeTriggerDiv + seconds / scope.secondsPerDiv) * div;
    };
    const auto yAt = [&](double volts) {
        return screen.center().y() - (scope.zeroDiv + volts / scope.voltsPerDiv) * div;
    };

    painter.save();
    painter.setClipRect(screen.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(kScopeGrid, 0.5, Qt::DotLine));
    for (int i = 1; i < kScopeColumns; ++i)
        painter.drawLine(QPointF(screen.left() + i * div, screen.top()),
                         QPointF(screen.left() + i * div, screen.bottom()));
    for (int j = 1; j < kScopeRows; ++j)
        painter.drawLine(QPointF(screen.left(), screen.top() + j * div),
                         QPointF(screen.right(), screen.top() + j * div));
    // Fifths of a division on the two centre axes, as a scope marks them.
    painter.setPen(QPen(kScopeGrid, 0.6));
    const QPointF centre = screen.center();
    for (int i = 0; i <= kScopeColumns * 5; ++i) {
        const double x = screen.left() + i * div / 5;
        painter.drawLine(QPointF(x, centre.y() - 2.5), QPointF(x, centre.y() + 2.5));
    }
    for (int j = 0; j <= kScopeRows * 5; ++j) {
        const double y = screen.top() + j * div / 5;
        painter.drawLine(QPointF(centre.x() - 2.5, y), QPointF(centre.x() + 2.5, y));
    }

    QPainterPath trace;
    const auto levelY = [&](bool mark) {
        return yAt(mark ? scope.levels.markVolts() : scope.levels.spaceVolts());
    };
    // The line rests at mark before the trigger.
    trace.moveTo(screen.left(), levelY(true));
    for (std::size_t i = 0; i < scope.line.size(); ++i) {
        const double x = xAt(scope.line[i].seconds);
        trace.lineTo(x, trace.currentPosition().y());
        trace.lineTo(x, levelY(scope.line[i].mark));
    }
    trace.lineTo(screen.right(), trace.currentPosition().y());
    painter.setPen(QPen(kScopeTrace, 1.4));
    painter.drawPath(trace);
    painter.restore();

    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawRect(screen);
    // The trigger's place over the screen, and the 0 V level beside it.
    const double tx = xAt(0);
    QPainterPath arrow;
    arrow.moveTo(tx - 4, screen.top() - 7);
    arrow.lineTo(tx + 4, screen.top() - 7);
    arrow.lineTo(tx, screen.top() - 1);
    arrow.closeSubpath();
    painter.fillPath(arrow, Qt::black);
    const double zy = yAt(0);
    QPainterPath ground;
    ground.moveTo(screen.left() - 7, zy - 4);
    ground.lineTo(screen.left() - 7, zy + 4);
    ground.lineTo(screen.left() - 1, zy);
    ground.closeSubpath();
    painter.fillPath(ground, Qt::black);
    painter.setFont(pageFont(8));
    painter.drawText(QRectF(screen.left() - 30, zy - 6, 22, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("0"));
    painter.drawText(QRectF(tx + 6, screen.top() - 12, 40, 11), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("T"));
}

QString timePerDivText(double secondsPerDiv) {
    if (secondsPerDiv >= 1 - 1e-9)
        return frenchDecimal(secondsPerDiv, decimalsFor(secondsPerDiv)) + QStringLiteral(" s/div");
    if (secondsPerDiv >= 1e-3 - 1e-12)
        return frenchDecimal(secondsPerDiv * 1e3, decimalsFor(secondsPerDiv * 1e3)) +
               QStringLiteral(" ms/div");
    return frenchDecimal(secondsPerDiv * 1e6, decimalsFor(secondsPerDiv * 1e6)) +
           QStringLiteral(" µs/div");
}

QString voltsPerDivText(double voltsPerDiv) {
    return frenchDecimal(voltsPerDiv, decimalsFor(voltsPerDiv)) + QStringLiteral(" V/div");
}

} // namespace quarnel::document
