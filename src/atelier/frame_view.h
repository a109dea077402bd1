#pragma once

#include "handout.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>
#include <QRectF>
#include <cstddef>
#include <memory>
#include <optional>

namespace quarnel::document {
class LineStrip;
}

namespace quarnel::atelier {

// The line of the frames as the handouts draw it (the same strip), on a screen: zoomed with
// Ctrl+wheel and Ctrl++ / Ctrl+-, scrolled with the wheel, a drag or the scroll bar. A click
// on a bit's cell under the curve, or Enter on the cell that has the focus, asks for that bit
// to be flipped; a click anywhere else only gives the view the focus.
class FrameView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent = nullptr);
    ~FrameView() override;

    // The frames to show. The zoom stays where it was when the line keeps its length.
    void setContent(std::shared_ptr<const document::HandoutContent> content);
    const document::HandoutContent* content() const { return content_.get(); }

    // How large the labels and lines are drawn: 1 for a desk, up to 3 for the back of a room.
    void setTextScale(double scale);
    double textScale() const { return textScale_; }

    void zoomIn();
    void zoomOut();
    void showAll(); // "Tout voir": the whole line across the view
    // The zoom as the bits across the view, kept from one session to the next.
    double bitsShown() const { return halfBitsShown_ / 2; }
    void setBitsShown(double bits);

    // The bit cell (an index into content()->cells) that has the keyboard focus, if any.
    std::optional<std::size_t> focusedCell() const { return focusedCell_; }
    void setFocusedCell(std::optional<std::size_t> cell);
    // Focuses the next cell in time (+1) or the one before (-1); the first one when none is.
    void stepCell(int direction);
    // Focuses a cell and asks for its bit to be flipped, as a click on it does.
    void activate(std::size_t cell);
    // Where a cell is drawn, in viewport coordinates: empty when it is scrolled out of sight.
    QRectF cellRect(std::size_t cell) const;
    // The cell whose box (its name and value under the curve) holds a viewport point, if any:
    // only there does a click flip a bit.
    std::optional<std::size_t> cellAt(QPointF point) const;

    // Playing sweeps a cursor along the line at `bitsPerSecond`, the cell under it focused and
    // the receiver's instant lit as the cursor reaches it; Space plays and pauses.
    void setPlaying(bool playing);
    bool playing() const { return playTimer_.isActive(); }
    void setPlaySpeed(double bitsPerSecond); // 0,25 to 10
    double playSpeed() const { return playSpeed_; }
    // Where the cursor stands, in half bits from the line's beginning.
    double cursorHalfBits() const { return cursorHalfBits_; }

signals:
    void playingChanged(bool playing);
    // A bit cell clicked, or Enter pressed on it: cell is an index into content()->cells.
    void cellActivated(std::size_t cell);
    void focusedCellChanged(std::optional<std::size_t> cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Geometry;
    Geometry geometry() const;
    void updateScrollBar();
    void zoomAround(double factor, double viewportX);
    double lineHalfBits() const;
    void advanceCursor();
    void moveCursorTo(double halfBits);
    void followCursor();
    void scrollToCell(std::size_t cell);
    void paintCursor(QPainter& painter, const Geometry& g) const;

    std::shared_ptr<const document::HandoutContent> content_;
    std::unique_ptr<document::LineStrip> strip_; // draws content_
    double textScale_ = 1;
    double halfBitsShown_ = 0; // the span across the view; 0 until the first content: all of it
    double firstHalfBit_ = 0;  // the half bit at the view's left (or right, drawn from the right)
    std::optional<std::size_t> focusedCell_;
    std::optional<QPoint> dragFrom_;
    bool dragging_ = false; // the press moved far enough to scroll rather than click
    double dragFirstHalfBit_ = 0;
    QTimer playTimer_;
    QElapsedTimer sinceLastStep_;
    double playSpeed_ = 1;
    double cursorHalfBits_ = 0;
};

} // namespace quarnel::atelier
