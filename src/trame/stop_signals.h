#pragma once

#include <QObject>

class QSocketNotifier;

namespace quarnel::trame {

// Ctrl+C (SIGINT) and SIGTERM turned into a signal of the event loop, so that a task that runs
// until stopped closes its port and ends as it would on its own. One at a time in a process.
class StopSignals : public QObject {
    Q_OBJECT
public:
    StopSignals();
    ~StopSignals() override;

signals:
    void stopAsked();

private:
    QSocketNotifier* notifier_;
};

} // namespace quarnel::trame
