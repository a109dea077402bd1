#include "line_reading.h"

#include "frame_bits.h"
#include "french_number.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>

namespace quarnel::frame {

std::optional<std::size_t> sentFrameAt(const ReceivedFrame& frame, std::size_t frames,
                                       const FrameFormat& format, const LineTiming& timing,
                                       ReceiverRate rate) {
    if (frame.samples.empty() || frames == 0)
        return std::nullopt;
    // Where the receiver saw the start edge, half a bit before its first sample. It reads the
    // frame being sent then: a slow cable makes it late, by more than a bit through a long one;
    // noise may have it cross the threshold a moment early. Frames follow each other at a fixed
    // period, errors flipping levels, never lengths; in the pause between two, no frame is sent.
    const std::uint64_t firstSample = frame.samples.front().tick;
    const double edge =
        halfBitsAtTick(firstSample - std::min(firstSample, kSampleTick), format.bitRate, rate);
    const double early = 1; // half bits
    const double from = edge + early - 2.0 * timing.idleBefore;
    const auto length = static_cast<double>(frameHalfBits(format));
    const double period = length + 2.0 * timing.pause;
    if (from < 0)
        return std::nullopt;
    const double index = std::floor(from / period);
    if (index >= static_cast<double>(frames) || from - index * period >= length + early)
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

bool readAsMeant(const ReceivedFrame& frame, std::size_t index, std::optional<std::uint16_t> sent,
                 const FrameFormat& format) {
    const bool mark = frame.samples.at(index).mark;
    const auto dataBits = static_cast<std::size_t>(format.dataBits);
    if (index == 0)
        return !mark;
    if (index <= dataBits) {
        if (!sent)
            return true;
        const std::size_t k = index - 1; // in line order
        const std::size_t weight = format.order == BitOrder::LsbFirst ? k : dataBits - 1 - k;
        return mark == (((*sent >> weight) & 1u) != 0);
    }
    if (index == dataBits + 1 && format.parity != Parity::None) {
        if (!sent)
            return frame.parityHolds.value_or(true);
        return mark == parityBit(*sent, format.dataBits, format.parity).value_or(mark);
    }
    return mark; // the stop bit
}

bool readRight(const ReceivedFrame& frame, std::optional<std::uint16_t> sent) {
    return frame.stopFound && frame.parityHolds != false && (!sent || *sent == frame.value);
}

std::optional<bool> readingOfCell(std::span<const PlacedBit> cells, std::size_t cell,
                                  std::span<const ReceivedFrame> received,
                                  std::span<const std::optional<std::size_t>> sentFrames) {
    const std::size_t frame = cells[cell].frame;
    if (frame == kNoFrame)
        return std::nullopt;
    std::size_t first = cell;
    while (first > 0 && cells[first - 1].frame == frame)
        --first;
    const std::size_t position = cell - first; // the receiver samples the cells in order
    for (std::size_t i = 0; i < received.size(); ++i)
        if (sentFrames[i] == frame)
            return position < received[i].samples.size()
                       ? std::optional(received[i].samples[position].mark)
                       : std::nullopt;
    return std::nullopt;
}

std::string readingSummary(std::size_t framesRead, std::span<const std::size_t> wrong) {
    if (framesRead == 0)
        return "aucune trame lue";
    if (wrong.empty())
        return framesRead == 1 ? "la trame est lue juste"
                               : "les " + integerText(framesRead) + " trames sont lues justes";
    constexpr std::size_t kNamed = 5;
    std::string text =
        integerText(wrong.size()) +
        (wrong.size() == 1 ? " trame lue fausse sur " : " trames lues fausses sur ") +
        integerText(framesRead) + (wrong.size() == 1 ? " : trame " : " : trames ");
    const std::size_t named = std::min(wrong.size(), kNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += i + 1 == named && named == wrong.size() ? " et " : ", ";
        text += integerText(wrong[i]);
    }
    if (named < wrong.size())
        text += "…";
    return text;
}

std::string receiverSetting(int mismatchHundredths, std::uint32_t ownRate) {
    const std::string mismatch =
        (mismatchHundredths > 0 ? "+" : "") + frenchNumber(mismatchHundredths / 100.0, 2) + " %";
    return ownRate == 0 ? mismatch : integerText(ownRate) + " bit/s (" + mismatch + ")";
}

std::string verdictsLine(std::size_t framesRead, std::span<const std::size_t> wrong,
                         int mismatchHundredths, std::uint32_t ownRate) {
    return (wrong.empty() ? "✓ " : "✗ ") + readingSummary(framesRead, wrong) + " — récepteur à " +
           receiverSetting(mismatchHundredths, ownRate);
}

void readLine(std::span<const std::uint16_t> values, const FrameFormat& format,
              const LineTiming& timing, ReceiverRate rate, TextEncoding encoding,
              const std::optional<PhysicalLine>& physical,
              const std::function<void(const Reading&)>& found,
              const std::function<void(double halfBits)>& reached) {
    std::size_t number = 0;
    std::optional<std::size_t> lastSent;
    receive(
        values, format, timing, rate,
        [&](const ReceivedFrame& frame) {
            auto sent = sentFrameAt(frame, values.size(), format, timing, rate);
            // A second start within one frame sent (the receiver lost step inside it) reads
            // none of what was sent there: the first start did.
            if (sent && sent == lastSent)
                sent.reset();
            else if (sent)
                lastSent = sent;
            const std::string verdict =
                verdictLine(++number, frame, format, encoding,
                            sent ? std::optional(values[*sent]) : std::nullopt);
            found(Reading{frame, sent, verdict});
        },
        physical, reached);
}

} // namespace quarnel::frame
