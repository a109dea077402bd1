#pragma once

#include <QObject>

class QSocketNotifier;

namespace quarnel::system {

// Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal or the session gone) turned into a signal of
// the event loop, so that a program asked to stop does what it does when it ends on its own:
// closes its port, which gives the port its settings back, or saves its session. One at a time
// in a process.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void stopAsked();

private:
    QSocketNotifier* notifier_;
};

} // namespace quarnel::system
