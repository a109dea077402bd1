#pragma once

#include <QAccessibleWidget>
#include <cstddef>

namespace quarnel::atelier {

class FrameView;

// The view as a screen reader sees it: every bit cell an element of its own ("trame 2, b3 :
// 1"), the focused one followed as the arrows move it, pressed to flip the bit.
class FrameViewAccessible : public QAccessibleWidget {
public:
    explicit FrameViewAccessible(FrameView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Makes Qt build this interface for every FrameView.
    static void installFactory();

private:
    FrameView* view() const;
};

// Tells assistive technology that the cell with the keyboard focus changed.
void announceFocusedCell(FrameView* view, std::size_t cell);
// Forgets the cells' elements when the view's line changes: their numbering no longer holds.
void forgetCells(FrameView* view);

} // namespace quarnel::atelier
