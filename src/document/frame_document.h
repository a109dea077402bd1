#pragma once

#include "frame_request.h"
#include "handout.h"
#include "request_text.h"

#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class QIODevice;

namespace quarnel::document {

// A text's frames written as any kind of file, the same for every program that writes them.

// The values the text's frames carry and each frame's label, as the frame model works them.
using frame::frameLabels;
using frame::frameValues;

// What the handout of these frames shows, the receiver's reading included.
HandoutContent handoutContent(const frame::FrameRequest& request, const std::string& text,
                              const std::vector<std::uint16_t>& values);

// Throws frame::InputError when a handout would draw more than kMaxHandoutFrames frames.
void checkHandoutSize(frame::OutputKind kind, std::size_t frames);

// Throws OutputError, naming the size, when a file of this kind would pass kMaxOutputBytes:
// refused before anything is written.
void checkOutputSize(const frame::FrameRequest& request, frame::OutputKind kind, std::size_t frames);

// The frames as a file of the given kind. Throws OutputError when the device fails.
void writeFrameDocument(const frame::FrameRequest& request, frame::OutputKind kind,
                        const std::string& text, const std::vector<std::uint16_t>& values,
                        QIODevice& device);

} // namespace quarnel::document
