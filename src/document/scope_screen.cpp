#include "scope_screen.h"

#include "drawing.h"
#include "receiver_marks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quarnel::document {

namespace {

const QColor kScopeGrid(190, 190, 190);
const QColor kScopeTrace(0, 0, 200);

} // namespace

namespace {

// The frames read on a captured line as cells along the screen's top, green when right and
// red when not, their character inside; the receiver's instants as dots on the trace.
template <typename XAt, typename YAt>
void drawCapturedFrames(QPainter& painter, const QRectF& screen, const ScopeScreen& scope,
                        const XAt& xAt, const YAt& yAt) {
    const double top = screen.top() + 2;
    const double height = screen.height() / kScopeRows * 0.45;
    painter.setFont(pageFont(8, true));
    for (const ScopeFrameMark& frame : scope.frames) {
        const double left = xAt(frame.startSeconds), right = xAt(frame.endSeconds);
        if (right < screen.left() || left > screen.right())
            continue;
        const QColor colour = frame.right ? kReceiverMark : kWrong;
        QColor fill = colour;
        fill.setAlpha(40);
        const QRectF cell(left, top, right - left, height);
        painter.setPen(QPen(colour, 0.8));
        painter.setBrush(fill);
        painter.drawRect(cell);
        const QString label = QString::fromStdString(frame.label);
        if (painter.fontMetrics().horizontalAdvance(label) < cell.width())
            painter.drawText(cell, Qt::AlignCenter, label);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kReceiverMark);
    for (double seconds : scope.readings) {
        const double x = xAt(seconds);
        if (x >= screen.left() && x <= screen.right())
            painter.drawEllipse(QPointF(x, yAt(voltsAt(scope.trace, seconds))), 1.8, 1.8);
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void drawScopeScreen(QPainter& painter, const QRectF& screen, const ScopeScreen& scope) {
    const double div = screen.width() / kScopeColumns;
    const double leftSeconds = scope.secondsAtLeft();
    const auto xAt = [&](double seconds) {
        return screen.left() + (seconds - leftSeconds) / scope.secondsPerDiv * div;
    };
    const auto yAt = [&](double volts) {
        return screen.center().y() - (scope.zeroDiv + volts / scope.voltsPerDiv) * div;
    };

    painter.save();
    // Nothing of the grid or the trace outside the frame drawn over its edge, as on a scope.
    painter.setClipRect(screen);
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

    if (!scope.trace.empty()) {
        // Only the points on the screen and one either side: a long line scrolled through
        // draws no more than a short one.
        const double rightSeconds = leftSeconds + kScopeColumns * scope.secondsPerDiv;
        const auto byTime = [](const ScopePoint& point, double t) { return point.seconds < t; };
        auto first = std::lower_bound(scope.trace.begin(), scope.trace.end(), leftSeconds, byTime);
        auto last = std::lower_bound(first, scope.trace.end(), rightSeconds, byTime);
        if (first != scope.trace.begin())
            --first;
        if (last != scope.trace.end())
            ++last;
        // Two columns a device pixel: where the trace is denser, each column is drawn as one
        // line from its lowest point to its highest, as a digital scope draws it, so that the
        // time to draw a screen does not grow with the points on it. Lines apart, not one
        // path: a path of thousands of full-height edges is slow to fill.
        const double deviceWidth =
            painter.deviceTransform().map(QLineF(screen.topLeft(), screen.topRight())).length();
        const double columnWidth = screen.width() / std::max(1.0, 2 * deviceWidth);
        const auto columnOf = [&](double x) {
            return static_cast<long>(std::floor((x - screen.left()) / columnWidth));
        };
        std::vector<QLineF> lines;
        QPointF previous(std::min(xAt(first->seconds), screen.left() - 2), yAt(first->volts));
        double low = previous.y(), high = previous.y(), columnX = previous.x();
        const auto closeColumn = [&] {
            if (high > low)
                lines.emplace_back(columnX, low, columnX, high);
        };
        const auto lineTo = [&](QPointF point) {
            if (columnOf(point.x()) == columnOf(previous.x())) {
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            } else {
                closeColumn();
                lines.emplace_back(previous, point);
                low = high = point.y();
                columnX = point.x();
            }
            previous = point;
        };
        for (auto point = first; point != last; ++point)
            lineTo(QPointF(xAt(point->seconds), yAt(point->volts)));
        lineTo(QPointF(std::max(previous.x(), screen.right() + 2), previous.y()));
        closeColumn();
        // Square caps close the corners where a level meets an edge.
        painter.setPen(QPen(kScopeTrace, 1.4, Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        drawCapturedFrames(painter, screen, scope, xAt, yAt);
    }
    painter.restore();

    painter.save();
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(screen);
    // The trigger's place over the screen while it is on it, and the 0 V level beside it.
    const double tx = screen.left() + (scope.triggerDiv - scope.shiftDivs) * div;
    if (tx >= screen.left() - 0.5 && tx <= screen.right() + 0.5) {
        QPainterPath arrow;
        arrow.moveTo(tx - 4, screen.top() - 7);
        arrow.lineTo(tx + 4, screen.top() - 7);
        arrow.lineTo(tx, screen.top() - 1);
        arrow.closeSubpath();
        painter.fillPath(arrow, Qt::black);
        painter.setFont(pageFont(8));
        painter.drawText(QRectF(tx + 6, screen.top() - 12, 40, 11),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("T"));
    }
    const double zy = yAt(0);
    if (zy >= screen.top() && zy <= screen.bottom()) {
        QPainterPath ground;
        ground.moveTo(screen.left() - 7, zy - 4);
        ground.lineTo(screen.left() - 7, zy + 4);
        ground.lineTo(screen.left() - 1, zy);
        ground.closeSubpath();
        painter.fillPath(ground, Qt::black);
        painter.setFont(pageFont(8));
        painter.drawText(QRectF(screen.left() - 30, zy - 6, 22, 12),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    }
    painter.restore();
}

void drawScopeSettings(QPainter& painter, const QRectF& band, const ScopeScreen& scope) {
    painter.save();
    painter.setFont(pageFont(10, true));
    painter.setPen(Qt::black);
    const frame::ScopeSettingsWords words = frame::scopeSettingsWords(scope);
    const QString line = QString::fromStdString(words.line());
    // Too wide for the screen (its words made large for a back row): the trigger goes under
    // the scales, in fewer words if need be, rather than past the screen's edge.
    const QFontMetricsF metrics(painter.font());
    if (metrics.horizontalAdvance(line) <= band.width()) {
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, line);
    } else {
        const QString trigger = QString::fromStdString(words.trigger);
        const QString second = metrics.horizontalAdvance(trigger) <= band.width()
                                   ? trigger
                                   : QString::fromStdString(words.edge);
        painter.drawText(QRectF(band.topLeft(), QSizeF(band.width(), 2 * metrics.lineSpacing())),
                         Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(words.scales) + QLatin1Char('\n') + second);
    }
    painter.restore();
}

QString timePerDivText(double secondsPerDiv) {
    return QString::fromStdString(frame::timePerDivText(secondsPerDiv));
}

QString voltsPerDivText(double voltsPerDiv) {
    return QString::fromStdString(frame::voltsPerDivText(voltsPerDiv));
}

QString timeReading(double seconds) {
    return QString::fromStdString(frame::timeReading(seconds));
}

QString frequencyReading(double hertz) {
    return QString::fromStdString(frame::frequencyReading(hertz));
}

QString voltsReading(double volts) {
    return QString::fromStdString(frame::voltsReading(volts));
}

} // namespace quarnel::document
