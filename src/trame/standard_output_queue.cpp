/*
 * Holds bytes meant for standard output and writes only as much as descriptor 1 reports room for,
 * so the event loop never waits on a slow reader. append adds to the buffer and tries at once.
 * What stays is sent later, when a write notifier on descriptor 1 fires. drained is emitted when
 * the buffer empties. On an error, failed is emitted, and every later append is dropped.
 */
#include "standard_output_queue.h"

#include "standard_streams.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace quarnel::trame {

// The notifier starts off and is switched on only while bytes remain that poll said could not go
// yet.
StandardOutputQueue::StandardOutputQueue(QObject* parent)
    : QObject(parent), writable_(new QSocketNotifier(1, QSocketNotifier::Write, this)) {
    writable_->setEnabled(false);
    connect(writable_, &QSocketNotifier::activated, this, &StandardOutputQueue::writeWhatFits);
}

void StandardOutputQueue::append(const std::string& bytes) {
    if (failed_)
        return;
    waiting_ += bytes;
    writeWhatFits();
}

qsizetype StandardOutputQueue::waitingLines() const {
    return std::count(waiting_.begin(), waiting_.end(), '\n');
}

void StandardOutputQueue::writeWhatFits() {
    // fail clears the buffer and sets failed_, so later appends return at once instead of writing.
    const auto fail = [this](int errorNumber) {
        failed_ = true;
        waiting_.clear();
        writable_->setEnabled(false);
        emit failed(QString::fromStdString(system::standardOutputFailure(errorNumber)));
    };
    if (system::standardStreamClosed(1))
        return fail(EBADF);
    while (!waiting_.empty()) {
        // A pipe that says it has room takes PIPE_BUF bytes without blocking; standard output is
        // not made non-blocking, since the shell and the other programs share it.
        pollfd output{1, POLLOUT, 0};
        // A timeout of 0 makes poll only check. POLLERR is let through so that the write itself
        // reports the error in errno.
        if (::poll(&output, 1, 0) <= 0 || !(output.revents & (POLLOUT | POLLERR))) {
            writable_->setEnabled(true);
            return;
        }
        // Each write is at most PIPE_BUF bytes. A short write drops only what was written and
        // leaves the rest at the front.
        const std::size_t size = std::min<std::size_t>(waiting_.size(), PIPE_BUF);
        const ssize_t written = ::write(1, waiting_.data(), size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(errno);
        waiting_.erase(0, static_cast<std::size_t>(written));
    }
    writable_->setEnabled(false);
    emit drained();
}

} // namespace quarnel::trame
