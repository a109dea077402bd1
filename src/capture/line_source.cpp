/*
 * Hands out a text stream's lines through one string buffer: the head bytes already read come
 * first, then 1 MiB chunks from the stream as needed. at_ marks the start of unread text, and next
 * returns a view into buffer_. fill erases everything before at_ before it appends, which is why a
 * view lasts only until the next call.
 */
#include "line_source.h"

#include "capture.h"

#include <utility>

namespace quarnel::capture {

namespace {
constexpr std::size_t kChunk = std::size_t{1} << 20;
}

LineSource::LineSource(std::string head, std::istream& rest)
    : buffer_(std::move(head)), rest_(rest) {}

// Once a read brings nothing, ended_ keeps every later call from reading the stream again.
bool LineSource::fill() {
    if (ended_)
        return false;
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kChunk);
    rest_.read(buffer_.data() + kept, static_cast<std::streamsize>(kChunk));
    const auto got = static_cast<std::size_t>(rest_.gcount());
    buffer_.resize(kept + got);
    if (got == 0)
        ended_ = true;
    return got > 0;
}

bool LineSource::next(std::string_view& line) {
    while (true) {
        const std::size_t end = buffer_.find('\n', at_);
        if (end != std::string::npos) {
            if (end - at_ > kMaxLineBytes)
                break;
            std::size_t stop = end;
            if (stop > at_ && buffer_[stop - 1] == '\r')
                --stop;
            line = std::string_view(buffer_).substr(at_, stop - at_);
            at_ = end + 1;
            ++lineNumber_;
            return true;
        }
        // Checked before reading more, so the buffer holds at most kMaxLineBytes of unread text
        // plus one chunk.
        if (buffer_.size() - at_ > kMaxLineBytes)
            break;
        if (!fill()) {
            if (at_ == buffer_.size())
                return false;
            // The last line need not end with a line break.
            std::size_t stop = buffer_.size();
            if (buffer_[stop - 1] == '\r')
                --stop;
            line = std::string_view(buffer_).substr(at_, stop - at_);
            at_ = buffer_.size();
            ++lineNumber_;
            return true;
        }
    }
    // lineNumber_ counts the lines already returned, so the refused line is the one after them.
    throw CaptureError("ligne " + std::to_string(lineNumber_ + 1) + " : plus de " +
                       std::to_string(kMaxLineBytes >> 10) +
                       " Kio sans fin de ligne ; une capture a une ligne par échantillon");
}

std::string readHead(std::istream& in, std::size_t most) {
    std::string head(most, '\0');
    in.read(head.data(), static_cast<std::streamsize>(most));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

} // namespace quarnel::capture
