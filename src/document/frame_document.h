#pragma once

#include "frame_request.h"
#include "handout.h"
#include "request_text.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QIODevice;

namespace quarnel::document {

// A text's frames written as any kind of file, the same for every program that writes them.

// Told how far a long piece of work has gone, from 0 to 1, now and then; it may throw to stop
// the work, which then leaves nothing behind (a window dropping what an edit made obsolete).
using Progress = std::function<void(double done)>;

// The values the text's frames carry and each frame's label, as the frame model works them.
using frame::frameLabels;
using frame::frameValues;

// What the handout of these frames shows, the receiver's reading included.
HandoutContent handoutContent(const frame::FrameRequest& request, const std::string& text,
                              const std::vector<std::uint16_t>& values,
                              const Progress& progress = {});

// Throws frame::InputError when a handout would draw more than kMaxHandoutFrames frames.
void checkHandoutSize(frame::OutputKind kind, std::size_t frames);

// The most bytes a streamed file (VCD, CSV, JSON) of these frames can hold; 0 for a handout.
std::uint64_t outputBytesAtMost(const frame::FrameRequest& request, frame::OutputKind kind,
                                std::size_t frames);

// Throws OutputError, naming the size, when a file of this kind would pass kMaxOutputBytes:
// refused before anything is written.
void checkOutputSize(const frame::FrameRequest& request, frame::OutputKind kind,
                     std::size_t frames);

// The frames as a file of the given kind. Throws OutputError when the device fails.
void writeFrameDocument(const frame::FrameRequest& request, frame::OutputKind kind,
                        const std::string& text, const std::vector<std::uint16_t>& values,
                        QIODevice& device, const Progress& progress = {});

} // namespace quarnel::document
