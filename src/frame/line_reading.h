#pragma once

#include "receiver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace quarnel::frame {

// What the receiver read, set against what the sender meant: the frame sent where the receiver
// took a start, whether each reading and each frame came out as sent, and the verdict lines.

// The frame being sent where the receiver took a start: the one that holds the edge the
// receiver saw, from half a bit before its start bit to the end of its stop bits. None in a
// pause or a break, where nothing is sent.
std::optional<std::size_t> sentFrameAt(const ReceivedFrame& frame, std::size_t frames,
                                       const FrameFormat& format, const LineTiming& timing,
                                       ReceiverRate rate);

// Whether sample `index` of a frame read gives what the sender meant there: space for the start,
// the bits of `sent` for the data and its parity bit, mark for the stop. Where nothing is known
// to have been sent, the data stand and the parity and stop bits are judged by the checks a
// receiver makes.
bool readAsMeant(const ReceivedFrame& frame, std::size_t index, std::optional<std::uint16_t> sent,
                 const FrameFormat& format);

// The frame came out as sent: the value sent (when it is known), its parity, its stop bit.
bool readRight(const ReceivedFrame& frame, std::optional<std::uint16_t> sent);

// What the receiver read of a cell of the line: the sample it took for that bit of the frame it
// read where the cell's frame was sent. None for idle cells, bits it does not read (a second
// stop bit) and frames it did not read where they were sent.
std::optional<bool> readingOfCell(std::span<const PlacedBit> cells, std::size_t cell,
                                  std::span<const ReceivedFrame> received,
                                  std::span<const std::optional<std::size_t>> sentFrames);

// The verdicts in one line: "les 7 trames sont lues justes", "1 trame lue fausse sur 7 : trame
// 7", "3 trames lues fausses sur 12 : trames 2, 5 et 9"; past five, the first five and "…".
// `wrong` holds the numbers (from 1) of the frames read wrong, in order.
std::string readingSummary(std::size_t framesRead, std::span<const std::size_t> wrong);

// The receiver as the verdicts name it: "+6,50 %", "-3,00 %", "0,00 %", or "9615 bit/s
// (+0,16 %)" for a rate of its own (`ownRate` 0: none).
std::string receiverSetting(int mismatchHundredths, std::uint32_t ownRate);

// The verdicts in one line with their mark and the receiver, as a class sees them in
// presentation: "✓ les 7 trames sont lues justes — récepteur à +3,00 %".
std::string verdictsLine(std::size_t framesRead, std::span<const std::size_t> wrong,
                         int mismatchHundredths, std::uint32_t ownRate);

// One frame read, the frame sent there if any, and its verdict line numbered from 1.
struct Reading {
    const ReceivedFrame& frame;
    std::optional<std::size_t> sentFrame;
    const std::string& verdict;
};

// Reads the line as receive() does and gives each frame with what was sent there: the frame
// sent where it took its start, unless an earlier frame read took its start there already.
// `reached`, when given, is told where the receiver stands, as receive() tells it.
void readLine(std::span<const std::uint16_t> values, const FrameFormat& format,
              const LineTiming& timing, ReceiverRate rate, TextEncoding encoding,
              const std::optional<PhysicalLine>& physical,
              const std::function<void(const Reading&)>& found,
              const std::function<void(double halfBits)>& reached = {});

} // namespace quarnel::frame
