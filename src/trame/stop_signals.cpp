/*
 * Turns SIGINT and SIGTERM into the Qt signal stopAsked through a pipe. The handler writes one
 * byte, and a notifier on the read end drains it and emits. The pipe ends sit in a file-level
 * array because the handler cannot reach the object; this allows one instance at a time.
 */
#include "stop_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quarnel::trame {

namespace {

// The handler may only write to a pipe; the event loop reads the other end (the self-pipe).
int pipeEnds[2] = {-1, -1};

extern "C" void writeToPipe(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals() {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("quarnel-trame : pas de tube pour les signaux");
    struct sigaction action {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls cut short by these signals restart.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The read end is non-blocking, so the loop ends once the pipe is empty. Several signals
        // that arrive together give a single stopAsked.
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        emit stopAsked();
    });
}

// The default actions are restored before the pipe closes, so a later signal ends the process and
// no longer writes to a closed descriptor.
StopSignals::~StopSignals() {
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

} // namespace quarnel::trame
