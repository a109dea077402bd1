/*
 * Guards standard descriptors 0, 1 and 2. holdClosedStandardStreams records at start which of them
 * were closed and fills each gap with /dev/null. writeStandardOutput then reads that record, so
 * output to a stream that was closed fails instead of vanishing into /dev/null.
 */
#include "standard_streams.h"

#include "failure_reason.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quarnel::system {

namespace {

bool closedAtStart[3] = {false, false, false};

} // namespace

void holdClosedStandardStreams() {
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        // F_GETFD fails with EBADF only for a number with nothing open on it; an open descriptor,
        // or any other failure, is left alone.
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[descriptor] = true;
        // open() gives the lowest free number: this one, since the lower ones are open.
        [[maybe_unused]] const int held =
            ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    }
}

bool standardStreamClosed(int descriptor) {
    return descriptor >= 0 && descriptor < 3 && closedAtStart[descriptor];
}

int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than it was asked to; the rest is written on the next turn of
        // the loop.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string standardOutputFailure(int errorNumber) {
    if (errorNumber == EBADF)
        return "la sortie standard est fermée : rien n'a pu y être écrit";
    return "la sortie standard n'a pas pu être écrite : " + failureReason(errorNumber);
}

std::optional<std::string> writeStandardOutput(std::string_view bytes) {
    const int failure = standardStreamClosed(1) ? EBADF : writeAll(1, bytes);
    if (failure == 0)
        return std::nullopt;
    return standardOutputFailure(failure);
}

} // namespace quarnel::system
