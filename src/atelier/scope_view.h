#pragma once

#include "scope_screen.h"

#include <QWidget>
#include <array>

namespace quarnel::atelier {

// The line on an oscilloscope's screen, drawn as the scope handouts draw it, with two vertical
// cursors to measure times: each dragged with the mouse, or chosen with 1 and 2 and moved with
// ← and → (a pixel) or Maj+← and Maj+→ (a fifth of a division).
class ScopeView : public QWidget {
    Q_OBJECT
public:
    explicit ScopeView(QWidget* parent = nullptr);

    void setScreen(document::ScopeScreen screen);
    const document::ScopeScreen& screen() const { return screen_; }

    // Where the graticule is drawn, in the widget's pixels.
    QRectF screenRect() const;

    // A cursor (0 or 1): its place in divisions from the screen's left edge, its time after
    // the trigger and the line's voltage there.
    double cursorDiv(int cursor) const { return cursorDivs_[static_cast<std::size_t>(cursor)]; }
    void setCursorDiv(int cursor, double div);
    double cursorSeconds(int cursor) const;
    double cursorVolts(int cursor) const;
    int activeCursor() const { return active_; }
    void setActiveCursor(int cursor);

    // How large the screen's words and marks are drawn: 1 at a desk, more for a back row.
    void setTextScale(double scale);

signals:
    void cursorsMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double divAt(double x) const;
    void setCursorAtPixel(int cursor, double x);
    double cursorX(int cursor) const;

    document::ScopeScreen screen_;
    std::array<double, 2> cursorDivs_{2, 4};
    int active_ = 0;
    double scale_ = 1;
};

} // namespace quarnel::atelier
