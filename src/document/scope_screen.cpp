#include "scope_screen.h"

#include "drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quarnel::document {

namespace {

const QColor kScopeGrid(190, 190, 190);
const QColor kScopeTrace(0, 0, 200);

// "52,08 µs": two decimals in the first unit, largest first, that the value reaches.
QString reading(double value, std::initializer_list<std::pair<double, const char*>> units) {
    const auto& smallest = *(units.end() - 1);
    for (const auto& [size, unit] : units)
        if (std::abs(value) >= size * (1 - 1e-9) || size == smallest.first)
            return frenchDecimal(value / size, 2) + QLatin1Char(' ') + QString::fromUtf8(unit);
    return {};
}

// The instant after which the trace keeps its last level: where the auto time base ends.
double lastChange(const std::vector<ScopePoint>& trace) {
    for (std::size_t i = trace.size(); i-- > 0;)
        if (trace[i].volts != trace.back().volts)
            return trace[i + 1].seconds;
    return 0;
}

} // namespace

std::vector<ScopePoint> levelTrace(const std::vector<ScopeSegment>& line,
                                   const frame::LineLevels& levels) {
    const auto volts = [&](bool mark) { return mark ? levels.markVolts() : levels.spaceVolts(); };
    std::vector<ScopePoint> trace;
    trace.reserve(2 * line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0)
            trace.push_back({line[i].seconds, volts(line[i - 1].mark)});
        trace.push_back({line[i].seconds, volts(line[i].mark)});
    }
    return trace;
}

double triggerSeconds(const std::vector<frame::PlacedBit>& cells,
                      const frame::FrameFormat& format) {
    const auto space = std::find_if(cells.begin(), cells.end(), [](const frame::PlacedBit& placed) {
        return !placed.bit.mark;
    });
    return space == cells.end()
               ? 0
               : static_cast<double>(space->startHalfBits) / (2.0 * format.bitRate);
}

std::vector<ScopePoint> cellTrace(const std::vector<frame::PlacedBit>& cells,
                                  const frame::FrameFormat& format) {
    const double secondsPerHalfBit = 1.0 / (2.0 * format.bitRate);
    const double trigger = triggerSeconds(cells, format);
    std::vector<ScopeSegment> line;
    for (const frame::PlacedBit& placed : cells)
        if (line.empty() || line.back().mark != placed.bit.mark)
            line.push_back({static_cast<double>(placed.startHalfBits) * secondsPerHalfBit - trigger,
                            placed.bit.mark});
    return levelTrace(line, format.levels);
}

double voltsAt(const std::vector<ScopePoint>& trace, double seconds) {
    if (trace.empty())
        return 0;
    const auto after =
        std::upper_bound(trace.begin(), trace.end(), seconds,
                         [](double t, const ScopePoint& point) { return t < point.seconds; });
    if (after == trace.begin())
        return trace.front().volts;
    if (after == trace.end())
        return trace.back().volts;
    const ScopePoint& a = *(after - 1);
    const ScopePoint& b = *after;
    return a.volts + (b.volts - a.volts) * (seconds - a.seconds) / (b.seconds - a.seconds);
}

ScopeScreen scopeScreen(std::vector<ScopePoint> trace, const frame::LineLevels& levels,
                        const frame::ScopeSettings& settings) {
    ScopeScreen scope;
    scope.triggerDiv = settings.triggerDiv;
    scope.shiftDivs = settings.shiftDivs;
    scope.secondsPerDiv = settings.secondsPerDiv;
    if (scope.secondsPerDiv <= 0) {
        // The last change as far right as a 1-2-5 step allows, for the longest span to measure.
        const double end = lastChange(trace);
        const double divs = std::max(0.5, kScopeColumns - settings.triggerDiv - 0.5);
        scope.secondsPerDiv = end > 0 ? std::clamp(niceStep(end / divs), frame::kLeastSecondsPerDiv,
                                                   frame::kMostSecondsPerDiv)
                                      : 1e-3;
    }
    const double highest = std::max(std::abs(levels.markVolts()), std::abs(levels.spaceVolts()));
    const bool bothSigns = levels.markVolts() * levels.spaceVolts() < 0;
    scope.voltsPerDiv = settings.voltsPerDiv > 0
                            ? settings.voltsPerDiv
                            : std::clamp(niceStep(highest / (bothSigns ? 3.0 : 5.0)),
                                         frame::kLeastVoltsPerDiv, frame::kMostVoltsPerDiv);
    scope.zeroDiv = bothSigns ? 0 : -2;
    scope.triggerRises = levels.spaceVolts() > levels.markVolts();
    scope.trace = std::move(trace);
    return scope;
}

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
    const QString scales =
        QStringLiteral("%1     %2")
            .arg(timePerDivText(scope.secondsPerDiv), voltsPerDivText(scope.voltsPerDiv));
    const QString edge =
        QStringLiteral("front %1, en T")
            .arg(scope.triggerRises ? QStringLiteral("montant") : QStringLiteral("descendant"));
    const QString trigger = QStringLiteral("déclenchement : ") + edge;
    const QString line = scales + QStringLiteral("     ") + trigger;
    // Too wide for the screen (its words made large for a back row): the trigger goes under
    // the scales, in fewer words if need be, rather than past the screen's edge.
    const QFontMetricsF metrics(painter.font());
    if (metrics.horizontalAdvance(line) <= band.width()) {
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, line);
    } else {
        const QString second = metrics.horizontalAdvance(trigger) <= band.width() ? trigger : edge;
        painter.drawText(QRectF(band.topLeft(), QSizeF(band.width(), 2 * metrics.lineSpacing())),
                         Qt::AlignLeft | Qt::AlignTop, scales + QLatin1Char('\n') + second);
    }
    painter.restore();
}

QString timePerDivText(double secondsPerDiv) {
    static constexpr std::pair<double, const char*> units[] = {
        {1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}};
    for (const auto& [size, unit] : units)
        if (secondsPerDiv >= size * (1 - 1e-9) || size == 1e-9) {
            const double value = secondsPerDiv / size;
            return frenchDecimal(value, decimalsFor(value)) + QLatin1Char(' ') +
                   QString::fromUtf8(unit) + QStringLiteral("/div");
        }
    return {};
}

QString voltsPerDivText(double voltsPerDiv) {
    return frenchDecimal(voltsPerDiv, decimalsFor(voltsPerDiv)) + QStringLiteral(" V/div");
}

QString timeReading(double seconds) {
    return reading(seconds, {{1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}});
}

QString frequencyReading(double hertz) {
    return reading(hertz, {{1e6, "MHz"}, {1e3, "kHz"}, {1, "Hz"}});
}

QString voltsReading(double volts) {
    return frenchDecimal(volts, 2) + QStringLiteral(" V");
}

} // namespace quarnel::document
