#include "frame_view.h"

// Placeholder while the view is written: shows nothing.
namespace quarnel::atelier {
struct FrameView::Geometry {};
FrameView::FrameView(QWidget* parent) : QAbstractScrollArea(parent) {}
FrameView::~FrameView() = default;
void FrameView::setContent(std::shared_ptr<const document::HandoutContent> content) { content_ = std::move(content); viewport()->update(); }
void FrameView::setTextScale(double scale) { textScale_ = scale; }
void FrameView::zoomIn() {}
void FrameView::zoomOut() {}
void FrameView::showAll() {}
void FrameView::setFocusedCell(std::optional<std::size_t> cell) { focusedCell_ = cell; }
QRectF FrameView::cellRect(std::size_t) const { return {}; }
std::optional<std::size_t> FrameView::cellAt(QPointF) const { return std::nullopt; }
void FrameView::paintEvent(QPaintEvent*) {}
void FrameView::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void FrameView::wheelEvent(QWheelEvent* e) { QAbstractScrollArea::wheelEvent(e); }
void FrameView::mousePressEvent(QMouseEvent* e) { QAbstractScrollArea::mousePressEvent(e); }
void FrameView::mouseMoveEvent(QMouseEvent* e) { QAbstractScrollArea::mouseMoveEvent(e); }
void FrameView::mouseReleaseEvent(QMouseEvent* e) { QAbstractScrollArea::mouseReleaseEvent(e); }
void FrameView::keyPressEvent(QKeyEvent* e) { QAbstractScrollArea::keyPressEvent(e); }
void FrameView::scrollContentsBy(int, int) {}
} // namespace quarnel::atelier
