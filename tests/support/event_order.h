// Proof that the events input has caused are behind us, for checks that nothing happened: an
// event posted now, at the lowest priority, is delivered after every event posted before it
// (a repaint Qt asks for is posted at low priority).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <limits>

namespace quarnel::test {

// Waits until an event posted now has been delivered; false when it did not come within the
// deadline. What input sent before has then had its effect, or will have none.
inline bool deliveredSoFar(int timeoutMs = 10000) {
    struct Sentinel : QObject {
        bool seen = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            seen = true;
            return true;
        }
    } sentinel;
    QCoreApplication::postEvent(&sentinel, new QEvent(QEvent::User),
                                std::numeric_limits<int>::min());
    return QTest::qWaitFor([&sentinel] { return sentinel.seen; }, timeoutMs);
}

} // namespace quarnel::test
