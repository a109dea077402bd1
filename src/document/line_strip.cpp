#include "line_strip.h"

#include "drawing.h"
#include "french_number.h"
#include "line_reading.h"
#include "receiver_marks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace quarnel::document {

namespace {

constexpr double kLabelBand = 16; // each frame's character above the curve
constexpr double kTimeBand = 12;   // time labels under the curve
constexpr double kCellHeight = 28; // bit names and values
constexpr double kReceiverBand = 14; // what the receiver read at each of its instants
constexpr double kVerdictBand = 14;  // and its verdict on each frame
// Below these widths a cell's name, its value or its boundary would only blot the next one.
constexpr double kNameWidth = 14;
constexpr double kValueWidth = 7;
constexpr double kBoundaryWidth = 3;
constexpr double kCurveWidth = 1.6;
constexpr double kVoltageWidth = 1.1; // thinner: a noisy curve drawn at 1,6 is a smudge
constexpr double kVoltagePointsPerUnit = 2;
constexpr qsizetype kVoltagePiece = 32;

const QColor kGrid(205, 205, 205);
// Room kept between a label and whatever is next to it, so that two never touch.
constexpr double kLabelGap = 2;
constexpr int kNameFontSize = 8; // the cells' names

double microsecondsAt(double halfBits, std::uint32_t bitRate) {
    return halfBits * 1e6 / (2.0 * bitRate);
}

QString cellName(const frame::FrameBit& bit) {
    return QString::fromStdString(frame::bitName(bit));
}

// The first of the texts that fits in `width`, none when none does: a label is shortened or
// left out rather than run into its neighbours or past the edge.
QString fitting(const QFontMetricsF& metrics, double width, std::initializer_list<QString> texts) {
    for (const QString& text : texts)
        if (!text.isEmpty() && metrics.horizontalAdvance(text) + 2 * kLabelGap <= width)
            return text;
    return {};
}

QColor cellFill(const frame::FrameBit& bit) {
    if (bit.altered)
        return kAlteredFill;
    switch (bit.role) {
    case frame::BitRole::Data:
        return QColor(255, 255, 255);
    case frame::BitRole::Parity:
        return kParityFill;
    case frame::BitRole::Idle:
        return kIdleFill;
    default:
        return kStartStopFill;
    }
}

// The line drawn a column of one unit at a time: the lowest and highest level in each column,
// joined.
class DenseLine {
public:
    DenseLine(double left, double right)
        : left_(std::floor(left)), columns_(static_cast<std::size_t>(std::max(0.0, right - left_)) + 1) {}

    void add(double x0, double x1, double y, bool altered) {
        const std::size_t a = column(x0);
        const std::size_t b = column(x1);
        for (std::size_t c = std::min(a, b); c <= std::max(a, b); ++c) {
            Column& column = columns_[c];
            column.top = std::min(column.top, y);
            column.bottom = std::max(column.bottom, y);
            column.altered = column.altered || altered;
        }
    }

    // One filled rectangle a column, from its highest level to its lowest, as thick as the
    // curve: a stroked path up and down every column took most of a second to draw.
    std::vector<QRectF> strokes(double thickness) const {
        std::vector<QRectF> rects;
        rects.reserve(columns_.size());
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const Column& column = columns_[c];
            if (column.top > column.bottom)
                continue;
            rects.emplace_back(left_ + static_cast<double>(c), column.top - thickness / 2, 1.0,
                               column.bottom - column.top + thickness);
        }
        return rects;
    }

    std::vector<double> alteredColumns() const {
        std::vector<double> xs;
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].altered)
                xs.push_back(left_ + static_cast<double>(c) + 0.5);
        return xs;
    }

private:
    struct Column {
        double top = std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        bool altered = false;
    };

    std::size_t column(double x) const {
        return std::min(columns_.size() - 1,
                        static_cast<std::size_t>(std::max(0.0, std::floor(x - left_))));
    }

    double left_;
    std::vector<Column> columns_;
};

} // namespace

double StripPlace::xAt(double halfBits) const {
    const double offset = (halfBits - startHalfBits) * pointsPerHalfBit;
    return beginAtRight ? plotRight - offset : plotLeft + offset;
}

double StripPlace::halfBitsAt(double x) const {
    const double offset = beginAtRight ? plotRight - x : x - plotLeft;
    return startHalfBits + offset / pointsPerHalfBit;
}

double LineStrip::narrowestNamedCell() {
    return QFontMetricsF(pageFont(kNameFontSize)).horizontalAdvance(QStringLiteral("Start")) +
           2 * kLabelGap;
}

LineStrip::LineStrip(const HandoutContent& content) : content_(content) {
    frameSpans_.assign(static_cast<std::size_t>(content.frameLabels.size()), {~0ull, 0});
    for (const frame::PlacedBit& placed : content.cells) {
        if (placed.frame == frame::kNoFrame || placed.frame >= frameSpans_.size())
            continue;
        auto& span = frameSpans_[placed.frame];
        span.first = std::min(span.first, placed.startHalfBits);
        span.second = placed.startHalfBits + placed.bit.halfBits;
    }
}

double LineStrip::height(double plotHeight) const {
    return kLabelBand + plotHeight + kTimeBand + kCellHeight +
           (content_.receiverRate ? kReceiverBand + kVerdictBand : 0);
}

std::pair<std::size_t, std::size_t> LineStrip::cellsBetween(double start, double end) const {
    const auto& cells = content_.cells;
    const auto first = std::partition_point(cells.begin(), cells.end(), [&](const auto& placed) {
        return static_cast<double>(placed.startHalfBits + placed.bit.halfBits) <= start;
    });
    const auto last = std::partition_point(first, cells.end(), [&](const auto& placed) {
        return static_cast<double>(placed.startHalfBits) < end;
    });
    return {static_cast<std::size_t>(first - cells.begin()),
            static_cast<std::size_t>(last - cells.begin())};
}

// Voltage scale with a margin above and below the two levels, 0 V always shown.
double LineStrip::levelY(double volts, const StripPlace& place) const {
    const frame::LineLevels& levels = content_.format.levels;
    const double lowVolts = std::min({levels.markVolts(), levels.spaceVolts(), 0.0});
    const double highVolts = std::max({levels.markVolts(), levels.spaceVolts(), 0.0});
    const double pad = (highVolts - lowVolts) * 0.15;
    const double plotBottom = place.top + kLabelBand + place.plotHeight;
    return plotBottom -
           (volts - (lowVolts - pad)) / (highVolts - lowVolts + 2 * pad) * place.plotHeight;
}

QRectF LineStrip::plotRect(const StripPlace& place) const {
    const double left = std::min(place.xAt(place.startHalfBits), place.xAt(place.endHalfBits));
    const double right = std::max(place.xAt(place.startHalfBits), place.xAt(place.endHalfBits));
    return QRectF(left, place.top + kLabelBand, right - left, place.plotHeight);
}

void LineStrip::render(QPainter& painter, const StripPlace& place) const {
    const frame::LineLevels& levels = content_.format.levels;
    const std::uint32_t rate = content_.format.bitRate;
    const double top = place.top;
    const double plotTop = top + kLabelBand;
    const double plotBottom = plotTop + place.plotHeight;
    const double cellTop = plotBottom + kTimeBand;
    const double left = std::min(place.xAt(place.startHalfBits), place.xAt(place.endHalfBits));
    const double right = std::max(place.xAt(place.startHalfBits), place.xAt(place.endHalfBits));

    const double lowVolts = std::min({levels.markVolts(), levels.spaceVolts(), 0.0});
    const auto yAt = [&](double volts) { return levelY(volts, place); };

    // Grid and labels: volts on the left at the line's two levels and 0 V, so that a reader
    // finds the levels named (+12 V, 3,3 V) rather than round figures near them; time below,
    // steps of 1, 2 or 5.
    painter.setFont(pageFont(9));
    std::vector<double> labelled{levels.markVolts(), levels.spaceVolts()};
    if (levels.markVolts() != 0 && levels.spaceVolts() != 0)
        labelled.push_back(0.0);
    for (double v : labelled) {
        painter.setPen(QPen(kGrid, 0.5));
        painter.drawLine(QPointF(left, yAt(v)), QPointF(right, yAt(v)));
        painter.setPen(Qt::black);
        // A sign where the scale runs below 0 V, as RS-232 levels are read.
        const QString label = (v > 0 && lowVolts < 0 ? QStringLiteral("+") : QString()) +
                              QString::fromStdString(frame::frenchNumber(v)) + QStringLiteral(" V");
        painter.drawText(QRectF(left - kAxisWidth, yAt(v) - 7, kAxisWidth - 6, 14),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const double startUs = microsecondsAt(place.startHalfBits, rate);
    const double endUs = microsecondsAt(place.endHalfBits, rate);
    const double pointsPerUs = (right - left) / (endUs - startUs);
    const auto halfBitsAtUs = [&](double us) { return us * 2.0 * rate / 1e6; };
    const QFontMetricsF labelMetrics(painter.font());
    // A time label stays within the band from the volts' column to the plot's right edge, and
    // clear of the one before it: at the view's edges it is left out rather than cut.
    double labelsEnd = left - kAxisWidth;
    for (const frame::TimeLabel& time :
         frame::timeLabels(startUs, endUs, pointsPerUs, place.unitOnLabels)) {
        const double x = place.xAt(halfBitsAtUs(time.microseconds));
        painter.setPen(QPen(kGrid, 0.5));
        painter.drawLine(QPointF(x, plotTop), QPointF(x, plotBottom));
        const QString label = QString::fromStdString(time.text);
        const double width = labelMetrics.horizontalAdvance(label);
        const double labelLeft = x - width / 2;
        if (labelLeft < labelsEnd + kLabelGap || x + width / 2 > right + place.rightRoom)
            continue;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(labelLeft, plotBottom, width, kTimeBand), Qt::AlignCenter, label);
        labelsEnd = labelLeft + width;
    }
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawRect(QRectF(left, plotTop, right - left, place.plotHeight));

    // The curve and the bit cells under it. Zoomed out until a bit is narrower than its value,
    // the line is drawn a column at a time: one stroke where both levels fall in a column, and
    // the cells as one band with the bits sent wrong in red, so that ten thousand characters
    // draw as fast as ten.
    const bool dense = 2 * place.pointsPerHalfBit < kValueWidth;
    DenseLine denseLine(left, right);
    QPainterPath curve;
    bool first = true;
    const QFont nameFont = pageFont(kNameFontSize);
    const QFontMetricsF nameMetrics(nameFont);
    const QFont valueFont = pageFont(kValueFontSize, true);
    const auto [firstCell, endCell] = cellsBetween(place.startHalfBits, place.endHalfBits);
    for (std::size_t i = firstCell; i < endCell; ++i) {
        const frame::PlacedBit& placed = content_.cells[i];
        const double start = std::max(static_cast<double>(placed.startHalfBits), place.startHalfBits);
        const double end = std::min(static_cast<double>(placed.startHalfBits + placed.bit.halfBits),
                                    place.endHalfBits);
        if (end <= start)
            continue;
        const double y = yAt(placed.bit.mark ? levels.markVolts() : levels.spaceVolts());
        const double x0 = place.xAt(start);
        const double x1 = place.xAt(end);
        if (dense) {
            denseLine.add(x0, x1, y, placed.bit.altered);
            continue;
        }
        if (first)
            curve.moveTo(x0, y);
        else
            curve.lineTo(x0, y);
        curve.lineTo(x1, y);
        first = false;

        const QRectF cell(std::min(x0, x1), cellTop, std::abs(x1 - x0), kCellHeight);
        painter.setPen(cell.width() >= kBoundaryWidth ? QPen(kBoundary, 0.6) : Qt::NoPen);
        painter.setBrush(cellFill(placed.bit));
        painter.drawRect(cell);
        painter.setBrush(Qt::NoBrush);
        if (cell.width() < kBoundaryWidth)
            continue;
        painter.setPen(QPen(kBoundary, 0.4, Qt::DashLine));
        painter.drawLine(QPointF(x0, plotTop), QPointF(x0, plotBottom));
        painter.setPen(Qt::black);
        if (cell.width() >= kNameWidth) {
            painter.setFont(nameFont);
            // An idle stretch shown in part says how long it is, where there is room.
            const bool cut = placed.bit.role == frame::BitRole::Idle &&
                             end - start < static_cast<double>(placed.bit.halfBits);
            const QString name = fitting(nameMetrics, cell.width(),
                                         {cut ? QStringLiteral("%1 (%2 bits)")
                                                    .arg(cellName(placed.bit))
                                                    .arg(placed.bit.halfBits / 2)
                                              : QString(),
                                          cellName(placed.bit)});
            painter.drawText(cell.adjusted(0, 2, 0, -kCellHeight / 2), Qt::AlignCenter, name);
        }
        if (cell.width() >= kValueWidth) {
            painter.setFont(valueFont);
            if (placed.bit.altered)
                painter.setPen(kWrong);
            painter.drawText(cell.adjusted(0, kCellHeight / 2 - 2, 0, -2), Qt::AlignCenter,
                             placed.bit.mark ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    if (dense) {
        const QRectF band(left, cellTop, right - left, kCellHeight);
        painter.setPen(QPen(kBoundary, 0.6));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRect(band);
        painter.setPen(QPen(kWrong, 1));
        for (double x : denseLine.alteredColumns())
            painter.drawLine(QPointF(x, band.top()), QPointF(x, band.bottom()));
    }
    if (content_.physical) {
        renderVoltage(painter, place, QRectF(left, plotTop, right - left, place.plotHeight), dense);
    } else if (dense) {
        const std::vector<QRectF> strokes = denseLine.strokes(kCurveWidth);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kCurve);
        painter.drawRects(strokes.data(), static_cast<int>(strokes.size()));
        painter.restore();
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(QPen(kCurve, kCurveWidth));
        painter.drawPath(curve);
    }
    if (content_.receiverRate)
        renderReceiver(painter, place, cellTop + kCellHeight, receiverDotsY(place));

    // Each frame's character and code over the part of it in sight; where the code does not
    // fit, the character alone.
    painter.setFont(pageFont(10, true));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font());
    const auto firstFrame = std::partition_point(
        frameSpans_.begin(), frameSpans_.end(),
        [&](const auto& span) { return static_cast<double>(span.second) <= place.startHalfBits; });
    for (auto span = firstFrame;
         span != frameSpans_.end() && static_cast<double>(span->first) < place.endHalfBits; ++span) {
        const double x0 = place.xAt(std::max(static_cast<double>(span->first), place.startHalfBits));
        const double x1 = place.xAt(std::min(static_cast<double>(span->second), place.endHalfBits));
        const QRectF box(std::min(x0, x1), top, std::abs(x1 - x0), kLabelBand - 4);
        if (box.width() < kNameWidth)
            continue;
        const QString& label = content_.frameLabels[span - frameSpans_.begin()];
        const qsizetype code = label.lastIndexOf(QStringLiteral(" 0x"));
        painter.drawText(
            box, Qt::AlignCenter,
            fitting(metrics, box.width(), {label, code > 0 ? label.left(code) : QString()}));
        painter.drawLine(QPointF(box.left() + 2, box.bottom() + 2),
                         QPointF(box.right() - 2, box.bottom() + 2));
    }
}

// The physical line's voltage across the part in sight, sampled finer than the plot's units
// and clipped to the plot, which noise may leave.
void LineStrip::renderVoltage(QPainter& painter, const StripPlace& place, const QRectF& plot,
                              bool dense) const {
    // The receiver's thresholds, between which it keeps the level it read last.
    const frame::InputThresholds thresholds = frame::inputThresholds(content_.format.levels.kind);
    painter.setPen(QPen(kThreshold, 0.8, Qt::DashLine));
    for (double volts : {thresholds.lowVolts, thresholds.highVolts})
        painter.drawLine(QPointF(plot.left(), levelY(volts, place)),
                         QPointF(plot.right(), levelY(volts, place)));
    const auto count =
        static_cast<std::size_t>(std::ceil(plot.width() * kVoltagePointsPerUnit)) + 1;
    const double secondsPerHalfBit = 0.5 / content_.format.bitRate;
    const double step = (place.endHalfBits - place.startHalfBits) / static_cast<double>(count - 1);
    std::vector<double> seconds(count);
    for (std::size_t i = 0; i < count; ++i)
        seconds[i] = (place.startHalfBits + step * static_cast<double>(i)) * secondsPerHalfBit;
    const std::vector<double> volts = physicalVolts(content_, seconds);
    QPolygonF curve;
    curve.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        curve << QPointF(place.xAt(place.startHalfBits + step * static_cast<double>(i)),
                         std::clamp(levelY(volts[i], place), plot.top(), plot.bottom()));
    painter.save();
    if (dense) {
        // Zoomed out, as the square line is: a column at a time, each from its lowest point to
        // its highest and on to the next column's first.
        DenseLine columns(plot.left(), plot.right());
        for (qsizetype i = 0; i + 1 < curve.size(); ++i) {
            columns.add(curve[i].x(), curve[i + 1].x(), curve[i].y(), false);
            columns.add(curve[i + 1].x(), curve[i + 1].x(), curve[i + 1].y(), false);
        }
        const std::vector<QRectF> strokes = columns.strokes(kVoltageWidth);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kCurve);
        painter.drawRects(strokes.data(), static_cast<int>(strokes.size()));
        painter.restore();
        return;
    }
    painter.setClipRect(plot);
    painter.setPen(QPen(kCurve, kVoltageWidth));
    // In short pieces: the painter strokes a long noisy polyline as one self-crossing outline,
    // hundreds of times slower than the same points a few dozen at a time.
    for (qsizetype first = 0; first + 1 < curve.size(); first += kVoltagePiece)
        painter.drawPolyline(
            curve.constData() + first,
            static_cast<int>(std::min<qsizetype>(kVoltagePiece + 1, curve.size() - first)));
    painter.restore();
}

// Where each receiver dot goes: on the level it read, or on a physical line's voltage at its
// instant, worked out for the dots in sight in one walk over the line.
std::function<double(const frame::ReceiverSample&)>
LineStrip::receiverDotsY(const StripPlace& place) const {
    const frame::LineLevels& levels = content_.format.levels;
    if (!content_.physical)
        return [this, place, levels](const frame::ReceiverSample& sample) {
            return levelY(sample.mark ? levels.markVolts() : levels.spaceVolts(), place);
        };
    const std::uint32_t rate = content_.format.bitRate;
    std::vector<std::uint64_t> ticks;
    std::vector<double> seconds;
    for (const frame::ReceivedFrame& frame : content_.received)
        for (const frame::ReceiverSample& sample : frame.samples) {
            const double halfBits =
                frame::halfBitsAtTick(sample.tick, rate, *content_.receiverRate);
            if (halfBits >= place.startHalfBits && halfBits <= place.endHalfBits) {
                ticks.push_back(sample.tick);
                seconds.push_back(halfBits * 0.5 / rate);
            }
        }
    const std::vector<double> volts = physicalVolts(content_, seconds);
    std::unordered_map<std::uint64_t, double> yByTick;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        yByTick[ticks[i]] = levelY(volts[i], place);
    return
        [this, place, levels, yByTick = std::move(yByTick)](const frame::ReceiverSample& sample) {
            const auto found = yByTick.find(sample.tick);
            return found != yByTick.end()
                       ? found->second
                       : levelY(sample.mark ? levels.markVolts() : levels.spaceVolts(), place);
        };
}

// The receiver's instants as dots on the curve and ticks under the cells, the level it read at
// each under the cells, and its verdict under the frames whose start it read in sight.
void LineStrip::renderReceiver(
    QPainter& painter, const StripPlace& place, double top,
    const std::function<double(const frame::ReceiverSample&)>& dotY) const {
    const std::uint32_t rate = content_.format.bitRate;
    const frame::ReceiverRate receiverRate = *content_.receiverRate;
    const double left = std::min(place.xAt(place.startHalfBits), place.xAt(place.endHalfBits));
    const double right = std::max(place.xAt(place.startHalfBits), place.xAt(place.endHalfBits));
    const auto at = [&](const frame::ReceiverSample& sample) {
        return frame::halfBitsAtTick(sample.tick, rate, receiverRate);
    };
    const auto& received = content_.received;
    const auto firstFrame =
        std::partition_point(received.begin(), received.end(), [&](const auto& frame) {
            return at(frame.samples.back()) < place.startHalfBits;
        });
    // Zoomed out, the readings would blot each other: a frame read wrong keeps a red stroke.
    const bool dense = 2 * place.pointsPerHalfBit < kValueWidth;
    // The levels read need a bit's width each to stand apart.
    painter.setFont(pageFont(kReadingFontSize, true));
    const bool levelsShown =
        2 * place.pointsPerHalfBit >=
        QFontMetricsF(painter.font()).horizontalAdvance(QStringLiteral("0")) + 2 * kLabelGap;
    const QFont verdictFont = pageFont(8);
    const QFontMetricsF verdictMetrics(verdictFont);
    for (auto frame = firstFrame; frame != received.end(); ++frame) {
        const double first = at(frame->samples.front());
        if (first > place.endHalfBits)
            break;
        const std::size_t index = static_cast<std::size_t>(frame - received.begin());
        const std::optional<std::uint16_t> sent = content_.sentValue(index);
        const bool readRight = frame::readRight(*frame, sent);
        if (dense) {
            if (!readRight && first >= place.startHalfBits) {
                painter.setPen(QPen(kWrong, 1));
                const double x = place.xAt(first);
                painter.drawLine(QPointF(x, top), QPointF(x, top + kReceiverBand + kVerdictBand));
            }
            continue;
        }
        for (std::size_t i = 0; i < frame->samples.size(); ++i) {
            const frame::ReceiverSample& sample = frame->samples[i];
            const double halfBits = at(sample);
            if (halfBits < place.startHalfBits)
                continue;
            if (halfBits > place.endHalfBits)
                break;
            drawReceiverReading(painter, place.xAt(halfBits), dotY(sample), top, kReceiverBand,
                                sample.mark, frame::readAsMeant(*frame, i, sent, content_.format),
                                levelsShown);
        }
        if (first < place.startHalfBits)
            continue;
        // The verdict under its frame, from a half bit before the receiver's first reading to
        // a half bit after its last, and never into the next frame's: the whole line where it
        // fits, else without the frame's number, else its sign alone.
        const double last = at(frame->samples.back());
        double boxEnd = last + 1;
        if (frame + 1 != received.end())
            boxEnd = std::min(boxEnd, at((frame + 1)->samples.front()) - 1);
        const double x0 =
            std::clamp(std::min(place.xAt(first - 1), place.xAt(boxEnd)), left, right);
        const double x1 =
            std::clamp(std::max(place.xAt(first - 1), place.xAt(boxEnd)), left, right);
        const QString& verdict = content_.verdicts[static_cast<qsizetype>(index)];
        const qsizetype afterNumber = verdict.indexOf(QStringLiteral(" : "));
        const QString text =
            fitting(verdictMetrics, x1 - x0,
                    {verdict, afterNumber > 0 ? verdict.mid(afterNumber + 3) : QString(),
                     readRight ? QStringLiteral("✓") : QStringLiteral("✗")});
        painter.setPen(readRight ? kReceiverMark : kWrong);
        painter.setFont(verdictFont);
        painter.drawText(QRectF(x0, top + kReceiverBand, x1 - x0, kVerdictBand), Qt::AlignCenter,
                         text);
    }
}

std::optional<std::size_t> LineStrip::cellAt(const StripPlace& place, QPointF point) const {
    const double cellTop = place.top + kLabelBand + place.plotHeight + kTimeBand;
    if (point.y() < cellTop || point.y() >= cellTop + kCellHeight)
        return std::nullopt;
    const double halfBits = place.halfBitsAt(point.x());
    if (halfBits < place.startHalfBits || halfBits >= place.endHalfBits)
        return std::nullopt;
    const auto [first, end] = cellsBetween(halfBits, halfBits);
    if (first >= content_.cells.size() ||
        static_cast<double>(content_.cells[first].startHalfBits) > halfBits)
        return std::nullopt;
    return first;
}

QRectF LineStrip::cellRect(const StripPlace& place, std::size_t cell) const {
    if (cell >= content_.cells.size())
        return {};
    const frame::PlacedBit& placed = content_.cells[cell];
    const double start = std::max(static_cast<double>(placed.startHalfBits), place.startHalfBits);
    const double end =
        std::min(static_cast<double>(placed.startHalfBits + placed.bit.halfBits), place.endHalfBits);
    if (end <= start)
        return {};
    const double x0 = place.xAt(start);
    const double x1 = place.xAt(end);
    return QRectF(std::min(x0, x1), place.top + kLabelBand + place.plotHeight + kTimeBand,
                  std::abs(x1 - x0), kCellHeight);
}

} // namespace quarnel::document
