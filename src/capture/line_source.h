#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace quarnel::capture {

// A text file's lines one at a time, from bytes already looked at (to recognise the layout)
// then from the stream: memory holds one buffer, whatever the file's size. A line may end in
// "\n" or "\r\n"; a line longer than kMaxLineBytes is refused.
class LineSource {
public:
    LineSource(std::string head, std::istream& rest);

    // The next line, valid until the next call; false at the end of the file.
    bool next(std::string_view& line);
    // The number of the line last returned, from 1.
    std::size_t lineNumber() const { return lineNumber_; }

private:
    bool fill();

    std::string buffer_;
    std::size_t at_ = 0;
    std::istream& rest_;
    bool ended_ = false;
    std::size_t lineNumber_ = 0;
};

// Reads up to `most` bytes from the stream's start: what the readers are chosen by.
std::string readHead(std::istream& in, std::size_t most);

} // namespace quarnel::capture
