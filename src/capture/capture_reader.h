#pragma once

#include "capture.h"

#include <istream>
#include <string>
#include <vector>

namespace quarnel::capture {

// What a reader says of a file's first bytes: its layout and how sure it is, 0 to 100.
struct LayoutGuess {
    std::string layout;
    int confidence = 0;
};

// Every reader that takes the file's first bytes, the surest first: the layouts a file is
// recognised as, by its content, never its name.
std::vector<LayoutGuess> guessLayouts(const std::string& head);

// Reads a capture, its layout recognised from its content by the surest reader, streaming:
// memory holds the capture's values and one buffer, whatever the file's size. Throws
// CaptureError, in French, for a file that is empty, of no known layout, or broken.
Capture readCapture(std::istream& in);

} // namespace quarnel::capture
