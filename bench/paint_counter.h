// Counting a widget's paint events, to time an input until the repaint it causes has ended.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace quarnel::bench {

// The repaint that an input causes has ended once one more paint has been handled and the
// event loop has returned: the window's image is flushed by then.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count_;
        return QObject::eventFilter(watched, event);
    }

private:
    int count_ = 0;
};

} // namespace quarnel::bench
