/*
 * Exposes a FrameView to assistive technology, with one accessible child per bit cell.
 * FrameViewAccessible answers for the view itself. Each child is a CellAccessible that takes its
 * name and status from the view's content and its rect from cellRect, and acts through activate or
 * setFocusedCell. Cell elements are registered with QAccessible and cached in a static map by view
 * and cell index, so asking twice gives the same element. forgetCells deletes a view's elements,
 * announceFocusedCell posts a Focus event for a cell, and installFactory registers the view's
 * interface once.
 */
#include "frame_view_accessible.h"

#include "cell_description.h"
#include "frame_view.h"

#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWindow>
#include <map>

namespace quarnel::atelier {

namespace {

// One bit cell, identified by its index in the view's line.
class CellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The view is held through a QPointer, so it reads as null once the view is destroyed; isValid
    // and window check for that before touching it.
    CellAccessible(FrameView* view, std::size_t cell) : view_(view), cell_(cell) {}

    std::size_t cell() const { return cell_; }
    bool isValid() const override {
        // An index past the end of a shortened line makes the element invalid, so text and rect
        // come back empty and doAction does nothing.
        return view_ && view_->content() && cell_ < view_->content()->cells.size();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return cellAccessibleName(*view_->content(), cell_);
        if (kind == QAccessible::Description)
            return cellStatus(*view_->content(), cell_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // cellRect is in viewport coordinates and empty when the cell is scrolled out of sight; a
        // non-empty rect is moved to global screen coordinates, and an empty one stays empty.
        const QRect local = view_->cellRect(cell_).toAlignedRect();
        return local.isEmpty() ? QRect()
                               : QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        // A cell counts as focused only while the view itself has the keyboard focus and its
        // focused cell is this one.
        state.focused = view_ && view_->hasFocus() && view_->focusedCell() == cell_;
        // A cell scrolled out of sight has an empty rect, so it is reported both offscreen and
        // invisible.
        state.offscreen = rect().isEmpty();
        state.invisible = state.offscreen;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered; any other type gets nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override {
        if (!isValid())
            return;
        // Press flips the bit through activate, which also focuses the cell; SetFocus only moves
        // the focus.
        if (name == pressAction())
            view_->activate(cell_);
        else if (name == setFocusAction())
            view_->setFocusedCell(cell_);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
    }

private:
    QPointer<FrameView> view_;
    std::size_t cell_;
};

// The elements made so far, by view and cell: a screen reader asks for the same cell again and
// must get the same element.
std::map<const FrameView*, std::map<std::size_t, QAccessible::Id>>& cellElements() {
    // Entries are keyed by the view's address and stay until forgetCells removes them.
    static std::map<const FrameView*, std::map<std::size_t, QAccessible::Id>> elements;
    return elements;
}

QAccessibleInterface* cellElement(FrameView* view, std::size_t cell) {
    // No element for a view without content or for an index past its cells.
    if (!view->content() || cell >= view->content()->cells.size())
        return nullptr;
    auto& ids = cellElements()[view];
    // The stored id is looked up again because Qt may already have deleted that element; when it
    // has, a new element is made and its id replaces the old one.
    if (const auto known = ids.find(cell); known != ids.end())
        if (QAccessibleInterface* element = QAccessible::accessibleInterface(known->second))
            return element;
    auto* element = new CellAccessible(view, cell);
    ids[cell] = QAccessible::registerAccessibleInterface(element);
    return element;
}

QAccessibleInterface* makeFrameViewAccessible(const QString& className, QObject* object) {
    // Only an object whose class name is exactly FrameView's gets this interface; anything else
    // returns nullptr.
    if (className == QLatin1String(FrameView::staticMetaObject.className()))
        if (auto* view = qobject_cast<FrameView*>(object))
            return new FrameViewAccessible(view);
    return nullptr;
}

} // namespace

FrameViewAccessible::FrameViewAccessible(FrameView* view)
    : QAccessibleWidget(view, QAccessible::Graphic, QStringLiteral("Trames")) {}

FrameView* FrameViewAccessible::view() const {
    return static_cast<FrameView*>(widget());
}

int FrameViewAccessible::childCount() const {
    // One child per cell, none while the view has no content.
    return view()->content() ? static_cast<int>(view()->content()->cells.size()) : 0;
}

QAccessibleInterface* FrameViewAccessible::child(int index) const {
    // A negative index is refused here; an index past the cells is refused by cellElement.
    return index < 0 ? nullptr : cellElement(view(), static_cast<std::size_t>(index));
}

int FrameViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The dynamic_cast gives -1 for an interface that is not one of the cells; a valid cell's
    // index is its cell index.
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    return cell && cell->isValid() ? static_cast<int>(cell->cell()) : -1;
}

QAccessibleInterface* FrameViewAccessible::childAt(int x, int y) const {
    // The global point is mapped into the viewport, and cellAt answers only inside a cell's box,
    // so points between cells have no child.
    const auto cell = view()->cellAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return cell ? cellElement(view(), *cell) : nullptr;
}

QAccessibleInterface* FrameViewAccessible::focusChild() const {
    const auto cell = view()->focusedCell();
    // No focus child while the view lacks the keyboard focus, even when it keeps a focused cell.
    return cell && view()->hasFocus() ? cellElement(view(), *cell) : nullptr;
}

void FrameViewAccessible::installFactory() {
    // The function-local static runs its initializer once, so the factory is installed once
    // however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(makeFrameViewAccessible);
        return true;
    }();
    (void)installed;
}

void announceFocusedCell(FrameView* view, std::size_t cell) {
    // Nothing is built or sent while no assistive technology is listening.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* element = cellElement(view, cell)) {
        QAccessibleEvent event(element, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void forgetCells(FrameView* view) {
    const auto found = cellElements().find(view);
    if (found == cellElements().end())
        return;
    // Every element registered for this view is deleted and its entry erased, so the next query
    // makes fresh elements under the new numbering.
    for (const auto& [cell, id] : found->second)
        QAccessible::deleteAccessibleInterface(id);
    cellElements().erase(found);
}

} // namespace quarnel::atelier
