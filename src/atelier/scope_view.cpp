#include "scope_view.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quarnel::atelier {

namespace {

using document::kScopeColumns;
using document::kScopeRows;

// Room around the screen for the trigger mark above, the 0 V mark left, the settings below.
constexpr int kLeftRoom = 36;
constexpr int kRightRoom = 12;
constexpr int kTopRoom = 18;
constexpr int kBottomRoom = 34; // two lines of settings where one does not fit

// Neither the trace's blue nor the graticule's grey.
const std::array<QColor, 2> kCursorColours{QColor(220, 100, 0), QColor(0, 150, 70)};

} // namespace

ScopeView::ScopeView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setTextScale(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScopeView::setTextScale(double scale) {
    scale_ = scale;
    setMinimumSize(static_cast<int>((kLeftRoom + kRightRoom) * scale_) + 10 * kScopeColumns,
                   static_cast<int>((kTopRoom + kBottomRoom) * scale_) + 10 * kScopeRows);
    update();
    emit cursorsMoved(); // the screen's size moves the cursors' pixels
}

void ScopeView::setActiveCursor(int cursor) {
    active_ = cursor;
    update();
    emit cursorsMoved();
}

void ScopeView::setScreen(document::ScopeScreen screen) {
    screen_ = std::move(screen);
    update();
    emit cursorsMoved(); // the same places read other times and voltages
}

QRectF ScopeView::screenRect() const {
    // Whole pixels a division, so that the graticule's lines fall on pixel columns.
    const int leftRoom = static_cast<int>(kLeftRoom * scale_);
    const int widthRoom = leftRoom + static_cast<int>(kRightRoom * scale_);
    const int topRoom = static_cast<int>(kTopRoom * scale_);
    const int heightRoom = topRoom + static_cast<int>(kBottomRoom * scale_);
    const int div = std::max(
        1, std::min((width() - widthRoom) / kScopeColumns, (height() - heightRoom) / kScopeRows));
    const int left = leftRoom + (width() - widthRoom - div * kScopeColumns) / 2;
    return QRectF(left, topRoom, div * kScopeColumns, div * kScopeRows);
}

void ScopeView::setCursorDiv(int cursor, double div) {
    cursorDivs_[static_cast<std::size_t>(cursor)] = std::clamp(div, 0.0, double(kScopeColumns));
    update();
    emit cursorsMoved();
}

// The middle of the pixel column under x, however the cursor got there (mouse or keys), so that
// a reading does not depend on it.
void ScopeView::setCursorAtPixel(int cursor, double x) {
    setCursorDiv(cursor, divAt(std::floor(x) + 0.5));
}

double ScopeView::cursorSeconds(int cursor) const {
    return screen_.secondsAtLeft() + cursorDiv(cursor) * screen_.secondsPerDiv;
}

double ScopeView::cursorVolts(int cursor) const {
    return document::voltsAt(screen_.trace, cursorSeconds(cursor));
}

double ScopeView::divAt(double x) const {
    const QRectF screen = screenRect();
    return (x - screen.left()) / screen.width() * kScopeColumns;
}

double ScopeView::cursorX(int cursor) const {
    const QRectF screen = screenRect();
    return screen.left() + cursorDiv(cursor) / kScopeColumns * screen.width();
}

void ScopeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF screen = screenRect();
    {
        // The screen's words and marks at the text's scale; the graticule stays on whole
        // pixels, its divisions being whole pixels wide.
        painter.save();
        painter.scale(scale_, scale_);
        const QRectF scaled(screen.topLeft() / scale_, screen.size() / scale_);
        document::drawScopeScreen(painter, scaled, screen_);
        document::drawScopeSettings(
            painter, QRectF(scaled.left(), scaled.bottom() + 4, scaled.width(), 16), screen_);
        painter.restore();
    }
    // Cursors on pixel columns, the chosen one solid, as sharp as the edges they are put on.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont numbers = font();
    numbers.setPointSizeF(numbers.pointSizeF() * scale_);
    painter.setFont(numbers);
    const double numberHeight = QFontMetricsF(numbers).height();
    for (int cursor : {0, 1}) {
        const double x = std::floor(cursorX(cursor));
        QPen pen(kCursorColours[static_cast<std::size_t>(cursor)], 1,
                 cursor == active_ ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, screen.top()), QPointF(x, screen.bottom()));
        painter.drawText(
            QRectF(x + 3, screen.bottom() - numberHeight - 2, numberHeight, numberHeight),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(cursor + 1));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ScopeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const double x = event->position().x();
    active_ = std::abs(x - cursorX(0)) <= std::abs(x - cursorX(1)) ? 0 : 1;
    setCursorAtPixel(active_, x);
}

void ScopeView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        setCursorAtPixel(active_, event->position().x());
}

void ScopeView::keyPressEvent(QKeyEvent* event) {
    // A pixel, or a fifth of a division.
    const double pixels =
        event->modifiers() & Qt::ShiftModifier ? 0.2 * screenRect().width() / kScopeColumns : 1;
    const auto moved = [&](double direction) {
        setCursorAtPixel(active_, cursorX(active_) + direction * pixels);
    };
    switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_2:
        return setActiveCursor(event->key() == Qt::Key_1 ? 0 : 1);
    case Qt::Key_Left:
        return moved(-1);
    case Qt::Key_Right:
        return moved(1);
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace quarnel::atelier
