#include "frame_view.h"

#include "frame_view_accessible.h"
#include "line_strip.h"
#include "screen_marks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quarnel::atelier {

namespace {

constexpr double kMargin = 12;          // around the strip, in the strip's units
constexpr double kReadableHalfBit = 18; // a bit 36 units wide: names and values legible
constexpr double kNarrowestSpan = 4;    // two bits across the view, zoomed in all the way
constexpr double kZoomStep = 1.25;
constexpr double kTallestPlot = 4 * document::LineStrip_kPlotHeight;
constexpr int kScrollUnitsPerHalfBit = 16; // the scroll bar's resolution
constexpr int kPlayInterval = 16; // ms: a frame of a 60 Hz screen

} // namespace

// Where the strip is drawn in the viewport: its place in the strip's units, and the factor
// from those units to pixels.
struct FrameView::Geometry {
    document::StripPlace place;
    double scale = 1;
    QPointF toStrip(QPointF viewportPoint) const { return viewportPoint / scale; }
    QRectF toViewport(const QRectF& stripRect) const {
        return QRectF(stripRect.topLeft() * scale, stripRect.size() * scale);
    }
};

FrameView::FrameView(QWidget* parent) : QAbstractScrollArea(parent) {
    FrameViewAccessible::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Trames"));
    setAccessibleDescription(
        QStringLiteral("La tension de la ligne en fonction du temps ; les flèches passent d'un bit "
                       "à l'autre, Entrée inverse le bit"));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(kScrollUnitsPerHalfBit * 2);
    playTimer_.setInterval(kPlayInterval);
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, &FrameView::advanceCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

FrameView::~FrameView() {
    playTimer_.stop();
    forgetCells(this);
}

double FrameView::lineHalfBits() const {
    if (!content_ || content_->cells.empty())
        return 0;
    const frame::PlacedBit& last = content_->cells.back();
    return static_cast<double>(last.startHalfBits + last.bit.halfBits);
}

FrameView::Geometry FrameView::geometry() const {
    Geometry g;
    g.scale = textScale_;
    const double width = viewport()->width() / g.scale;
    g.place.plotLeft = kMargin + document::LineStrip::kAxisWidth;
    g.place.plotRight = std::max(g.place.plotLeft + 1, width - kMargin);
    const double shown = std::max(halfBitsShown_, 1.0);
    g.place.startHalfBits = firstHalfBit_;
    g.place.endHalfBits = std::min(firstHalfBit_ + shown, std::max(lineHalfBits(), 1.0));
    g.place.pointsPerHalfBit = (g.place.plotRight - g.place.plotLeft) / shown;
    // The curve takes the height the view has to spare, up to four times a page's, so that a
    // class sees its levels from the back of the room; what is left centres the strip.
    const double height = viewport()->height() / g.scale;
    const double bands = strip_ ? strip_->height() - document::LineStrip_kPlotHeight : 0;
    g.place.plotHeight = std::clamp(height - 2 * kMargin - bands, document::LineStrip_kPlotHeight,
                                    kTallestPlot);
    const double stripHeight = bands + g.place.plotHeight;
    g.place.top = std::max(kMargin, (height - stripHeight) / 2) -
                  verticalScrollBar()->value() / g.scale;
    g.place.beginAtRight = content_ && content_->beginAtRight;
    g.place.unitOnLabels = true;
    g.place.rightRoom = kMargin - 2;
    return g;
}

void FrameView::setContent(std::shared_ptr<const document::HandoutContent> content) {
    const bool first = !content_;
    forgetCells(this);
    strip_.reset();
    content_ = std::move(content);
    if (content_)
        strip_ = std::make_unique<document::LineStrip>(*content_);
    const double total = lineHalfBits();
    if (first || halfBitsShown_ <= 0) {
        const Geometry g = geometry();
        halfBitsShown_ = std::clamp((g.place.plotRight - g.place.plotLeft) / kReadableHalfBit,
                                    kNarrowestSpan, std::max(total, kNarrowestSpan));
    }
    halfBitsShown_ = std::clamp(halfBitsShown_, kNarrowestSpan, std::max(total, kNarrowestSpan));
    if (focusedCell_ && (!content_ || *focusedCell_ >= content_->cells.size()))
        setFocusedCell(std::nullopt);
    cursorHalfBits_ = std::min(cursorHalfBits_, total);
    if (!content_ || content_->cells.empty())
        setPlaying(false);
    updateScrollBar();
    viewport()->update();
}

void FrameView::setTextScale(double scale) {
    textScale_ = std::clamp(scale, 1.0, 3.0);
    updateScrollBar();
    viewport()->update();
}

void FrameView::zoomIn() {
    zoomAround(1 / kZoomStep, viewport()->width() / 2.0);
}

void FrameView::zoomOut() {
    zoomAround(kZoomStep, viewport()->width() / 2.0);
}

void FrameView::showAll() {
    halfBitsShown_ = std::max(lineHalfBits(), kNarrowestSpan);
    firstHalfBit_ = 0;
    updateScrollBar();
    viewport()->update();
}

void FrameView::setBitsShown(double bits) {
    if (bits <= 0)
        return;
    halfBitsShown_ = std::clamp(2 * bits, kNarrowestSpan, std::max(lineHalfBits(), kNarrowestSpan));
    if (focusedCell_ && content_)
        scrollToCell(*focusedCell_);
    updateScrollBar();
    viewport()->update();
}

void FrameView::stepCell(int direction) {
    if (!content_ || content_->cells.empty())
        return;
    const std::size_t last = content_->cells.size() - 1;
    if (!focusedCell_)
        return setFocusedCell(0);
    const std::size_t current = *focusedCell_;
    if (direction > 0 && current < last)
        setFocusedCell(current + 1);
    else if (direction < 0 && current > 0)
        setFocusedCell(current - 1);
    else
        setFocusedCell(current); // at an end: brought back into sight all the same
}

// Zooms keeping the half bit under viewportX where it is.
void FrameView::zoomAround(double factor, double viewportX) {
    const Geometry before = geometry();
    const double anchor = before.place.halfBitsAt(viewportX / before.scale);
    const double total = lineHalfBits();
    halfBitsShown_ =
        std::clamp(halfBitsShown_ * factor, kNarrowestSpan, std::max(total, kNarrowestSpan));
    const Geometry after = geometry();
    firstHalfBit_ += anchor - after.place.halfBitsAt(viewportX / after.scale);
    updateScrollBar();
    viewport()->update();
}

void FrameView::updateScrollBar() {
    const double total = lineHalfBits();
    firstHalfBit_ = std::clamp(firstHalfBit_, 0.0, std::max(0.0, total - halfBitsShown_));
    QScrollBar* bar = horizontalScrollBar();
    const QSignalBlocker quiet(bar);
    bar->setRange(0, static_cast<int>(std::ceil(std::max(0.0, total - halfBitsShown_) *
                                                kScrollUnitsPerHalfBit)));
    bar->setPageStep(static_cast<int>(halfBitsShown_ * kScrollUnitsPerHalfBit));
    bar->setValue(static_cast<int>(std::lround(firstHalfBit_ * kScrollUnitsPerHalfBit)));
    // Drawn from the right, the scroll bar runs the same way as the line.
    const bool fromRight = content_ && content_->beginAtRight;
    bar->setInvertedAppearance(fromRight);
    bar->setInvertedControls(fromRight);

    const double stripHeight =
        content_ ? (strip_->height(geometry().place.plotHeight) + 2 * kMargin) * textScale_ : 0;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, static_cast<int>(std::ceil(stripHeight)) - viewport()->height()));
    vertical->setPageStep(viewport()->height());
}

void FrameView::scrollContentsBy(int, int) {
    firstHalfBit_ =
        static_cast<double>(horizontalScrollBar()->value()) / kScrollUnitsPerHalfBit;
    viewport()->update();
}

void FrameView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (!content_ || content_->cells.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Geometry g = geometry();
    painter.scale(g.scale, g.scale);
    strip_->render(painter, g.place);
    paintCursor(painter, g);
    if (focusedCell_ && (hasFocus() || playing())) {
        const QRectF cell = strip_->cellRect(g.place, *focusedCell_);
        if (!cell.isEmpty()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kFocusFrame, 2));
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
}

QRectF FrameView::cellRect(std::size_t cell) const {
    if (!content_)
        return {};
    const Geometry g = geometry();
    const QRectF rect = strip_->cellRect(g.place, cell);
    return rect.isEmpty() ? QRectF() : g.toViewport(rect);
}

std::optional<std::size_t> FrameView::cellAt(QPointF point) const {
    if (!content_)
        return std::nullopt;
    const Geometry g = geometry();
    return strip_->cellAt(g.place, g.toStrip(point));
}

void FrameView::setFocusedCell(std::optional<std::size_t> cell) {
    if (cell && content_)
        scrollToCell(*cell);
    if (cell == focusedCell_)
        return;
    focusedCell_ = cell;
    if (cell && content_) {
        const frame::PlacedBit& placed = content_->cells[*cell];
        const double start = static_cast<double>(placed.startHalfBits);
        const double end = start + static_cast<double>(placed.bit.halfBits);
        // Stepping puts the cursor at the cell's beginning, unless it already stands in it.
        if (cursorHalfBits_ < start || cursorHalfBits_ >= end)
            cursorHalfBits_ = start;
    }
    viewport()->update();
    if (cell)
        announceFocusedCell(this, *cell);
    emit focusedCellChanged(cell);
}

// Scrolls a cell into sight, a bit's width from the edge, however far the zoom has taken the
// view from it; where the view has to move and the cell's whole frame fits in it, the frame
// comes into sight whole, so that stepping turns a frame at a time. A cell wider than the view
// shows its beginning.
void FrameView::scrollToCell(std::size_t cell) {
    const auto& cells = content_->cells;
    const frame::PlacedBit& placed = cells[cell];
    double start = static_cast<double>(placed.startHalfBits);
    double end =
        std::min(start + static_cast<double>(placed.bit.halfBits), start + halfBitsShown_ - 4);
    const double margin = 2;
    if (start >= firstHalfBit_ + margin && end <= firstHalfBit_ + halfBitsShown_ - margin)
        return;
    if (placed.frame != frame::kNoFrame) {
        std::size_t first = cell;
        while (first > 0 && cells[first - 1].frame == placed.frame)
            --first;
        std::size_t last = cell;
        while (last + 1 < cells.size() && cells[last + 1].frame == placed.frame)
            ++last;
        const auto frameStart = static_cast<double>(cells[first].startHalfBits);
        const auto frameEnd =
            static_cast<double>(cells[last].startHalfBits + cells[last].bit.halfBits);
        if (frameEnd - frameStart + 2 * margin <= halfBitsShown_) {
            start = frameStart;
            end = frameEnd;
        }
    }
    if (start < firstHalfBit_ + margin)
        firstHalfBit_ = start - margin;
    else if (end > firstHalfBit_ + halfBitsShown_ - margin)
        firstHalfBit_ = end + margin - halfBitsShown_;
    updateScrollBar();
    viewport()->update();
}

void FrameView::setPlaying(bool playing) {
    if (playing == this->playing())
        return;
    if (playing) {
        if (!content_ || content_->cells.empty())
            return;
        // Played from the end, the line starts again from its beginning.
        if (cursorHalfBits_ >= lineHalfBits())
            moveCursorTo(0);
        sinceLastStep_.start();
        playTimer_.start();
    } else {
        playTimer_.stop();
    }
    viewport()->update();
    emit playingChanged(playing);
}

void FrameView::setPlaySpeed(double bitsPerSecond) {
    playSpeed_ = std::clamp(bitsPerSecond, 0.25, 10.0);
}

void FrameView::advanceCursor() {
    // The time really gone by, so that a late timer does not slow the sweep down.
    const double seconds = static_cast<double>(sinceLastStep_.restart()) / 1000;
    const double end = lineHalfBits();
    // At most a bit a step, so that a late timer never skips a cell the class should see lit.
    const double step = std::min(seconds * playSpeed_ * 2, 2.0);
    moveCursorTo(std::min(cursorHalfBits_ + step, end));
    if (cursorHalfBits_ >= end)
        setPlaying(false);
}

void FrameView::moveCursorTo(double halfBits) {
    cursorHalfBits_ = std::clamp(halfBits, 0.0, lineHalfBits());
    if (!content_ || content_->cells.empty())
        return;
    const auto& cells = content_->cells;
    const auto after = std::partition_point(cells.begin(), cells.end(), [&](const auto& placed) {
        return static_cast<double>(placed.startHalfBits) <= cursorHalfBits_;
    });
    const std::size_t cell = after == cells.begin() ? 0 : static_cast<std::size_t>(after - cells.begin() - 1);
    if (focusedCell_ != cell)
        setFocusedCell(cell);
    followCursor();
    viewport()->update();
}

// Keeps the cursor in sight: when it nears the far edge, the line turns a page.
void FrameView::followCursor() {
    const double margin = halfBitsShown_ / 10;
    if (cursorHalfBits_ > firstHalfBit_ + halfBitsShown_ - margin ||
        cursorHalfBits_ < firstHalfBit_) {
        firstHalfBit_ = cursorHalfBits_ - margin;
        updateScrollBar();
    }
}

void FrameView::paintCursor(QPainter& painter, const Geometry& g) const {
    if (!playing() && cursorHalfBits_ <= 0)
        return;
    // Over the curve only: the cell's name and value under it stay readable as the cursor
    // crosses them, and nothing is drawn beyond the plot's frame.
    const QRectF plot = strip_->plotRect(g.place);
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    const double x = g.place.xAt(cursorHalfBits_);
    painter.setPen(QPen(kPlayCursor, 2));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    if (content_->receiverRate) {
        // The receiver's instants in the cell under the cursor, lit once the cursor has reached
        // them.
        const frame::PlacedBit& cell = content_->cells[focusedCell_.value_or(0)];
        const auto dotY = strip_->receiverDotsY(g.place);
        const auto at = [&](const frame::ReceiverSample& sample) {
            return frame::halfBitsAtTick(sample.tick, content_->format.bitRate,
                                         *content_->receiverRate);
        };
        const double cellStart = static_cast<double>(cell.startHalfBits);
        const auto& received = content_->received;
        const auto first =
            std::partition_point(received.begin(), received.end(), [&](const auto& frame) {
                return at(frame.samples.back()) < cellStart;
            });
        painter.setBrush(Qt::NoBrush);
        for (auto frame = first;
             frame != received.end() && at(frame->samples.front()) <= cursorHalfBits_; ++frame)
            for (const frame::ReceiverSample& sample : frame->samples) {
                const double halfBits = at(sample);
                if (halfBits < std::max(cellStart, g.place.startHalfBits) ||
                    halfBits > cursorHalfBits_)
                    continue;
                painter.drawEllipse(QPointF(g.place.xAt(halfBits), dotY(sample)), 6, 6);
            }
    }
    painter.restore();
}

void FrameView::activate(std::size_t cell) {
    if (!content_ || cell >= content_->cells.size())
        return;
    setFocusedCell(cell);
    emit cellActivated(cell);
}

void FrameView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (event->modifiers() & Qt::ControlModifier) {
        zoomAround(std::pow(kZoomStep, -notches), event->position().x());
    } else {
        // A notch moves a tenth of what is in sight, forward in time when the wheel turns down.
        firstHalfBit_ -= notches * halfBitsShown_ / 10;
        firstHalfBit_ += event->angleDelta().x() / 120.0 * halfBitsShown_ / 10;
        updateScrollBar();
        viewport()->update();
    }
    event->accept();
}

void FrameView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    dragFrom_ = event->position().toPoint();
    dragFirstHalfBit_ = firstHalfBit_;
    dragging_ = false;
}

void FrameView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_)
        return;
    const double dx = event->position().x() - dragFrom_->x();
    if (!dragging_ && std::abs(dx) < QApplication::startDragDistance())
        return;
    dragging_ = true;
    viewport()->setCursor(Qt::ClosedHandCursor);
    const Geometry g = geometry();
    const double halfBits = dx / g.scale / g.place.pointsPerHalfBit;
    // The line follows the hand.
    firstHalfBit_ = dragFirstHalfBit_ + (g.place.beginAtRight ? halfBits : -halfBits);
    updateScrollBar();
    viewport()->update();
}

void FrameView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragFrom_ || event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const bool click = !dragging_;
    dragFrom_.reset();
    dragging_ = false;
    viewport()->unsetCursor();
    if (!click)
        return;
    if (const auto cell = cellAt(event->position()))
        activate(*cell);
}

void FrameView::keyPressEvent(QKeyEvent* event) {
    if (!content_ || content_->cells.empty())
        return QAbstractScrollArea::keyPressEvent(event);
    const std::size_t last = content_->cells.size() - 1;
    // The arrows follow the line as drawn: from the right, → goes back in time.
    const bool fromRight = content_->beginAtRight;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        stepCell((event->key() == Qt::Key_Right) != fromRight ? 1 : -1);
        break;
    case Qt::Key_Home:
        setFocusedCell(0);
        break;
    case Qt::Key_End:
        setFocusedCell(last);
        break;
    case Qt::Key_Space:
        setPlaying(!playing());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusedCell_)
            activate(*focusedCell_);
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    event->accept();
}

} // namespace quarnel::atelier
