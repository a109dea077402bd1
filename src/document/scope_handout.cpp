#include "scope_handout.h"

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

// A physical line is acquired as a scope does: this many samples a division, across the
// screen alone, whatever the length of the line.
constexpr int kSamplesPerDivision = 200;

// The trace of a physical line over the screen's span, at the same trigger as the ideal line's
// (the start of the first fall), then the line's end so that the screen can be moved there.
std::vector<ScopePoint> physicalTrace(const HandoutContent& content, const ScopeScreen& scope) {
    const std::vector<ScopePoint>& ideal = scope.trace;
    const double trigger = triggerSeconds(content.cells, content.format);
    const int samples = kSamplesPerDivision * kScopeColumns;
    const double left = scope.secondsAtLeft();
    const double step = scope.secondsPerDiv / kSamplesPerDivision;
    std::vector<double> seconds;
    seconds.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i)
        seconds.push_back(trigger + left + i * step);
    const std::vector<double> volts = physicalVolts(content, seconds);
    std::vector<ScopePoint> trace;
    trace.reserve(seconds.size() + 1);
    for (std::size_t i = 0; i < seconds.size(); ++i)
        trace.push_back({seconds[i] - trigger, volts[i]});
    if (!ideal.empty() && ideal.back().seconds > trace.back().seconds)
        trace.push_back(ideal.back());
    return trace;
}

} // namespace

ScopeScreen contentScope(const HandoutContent& content) {
    ScopeScreen scope = scopeScreen(cellTrace(content.cells, content.format), content.format.levels,
                                    content.scope.value_or(frame::ScopeSettings{}));
    if (content.physical)
        scope.trace = physicalTrace(content, scope);
    return scope;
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
