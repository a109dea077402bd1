#pragma once

#include <QObject>
#include <string>

class QSocketNotifier;

namespace quarnel::trame {

// Lines for standard output that never hold the event loop: what a pipe nobody reads cannot take
// now waits here while the loop goes on, so that a stop asked or the end of a listening is
// answered in time. A write that fails (a full disk, a closed output) is said, not lost.
class StandardOutputQueue : public QObject {
    Q_OBJECT
public:
    explicit StandardOutputQueue(QObject* parent = nullptr);

    void append(const std::string& bytes);
    // Lines that no reader has taken yet.
    qsizetype waitingLines() const;

signals:
    // Everything appended has been written.
    void drained();
    // Standard output refused a write; nothing more is written.
    void failed(const QString& message);

private:
    void writeWhatFits();

    std::string waiting_;
    QSocketNotifier* writable_;
    bool failed_ = false;
};

} // namespace quarnel::trame
