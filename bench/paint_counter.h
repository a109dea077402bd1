// Counting a widget's paint events, to time an input until the repaint it causes has ended.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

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

// Seconds from the input to the end of the next repaint that `paints` counts, or nothing when
// none came within two seconds (the program refused the input).
template <typename Input>
std::optional<double> untilRepainted(Input&& input, const PaintCounter& paints) {
    using Clock = std::chrono::steady_clock;
    const int before = paints.count();
    const auto start = Clock::now();
    input();
    while (paints.count() == before) {
        if (Clock::now() - start > std::chrono::seconds(2))
            return std::nullopt;
        QCoreApplication::processEvents();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace quarnel::bench
