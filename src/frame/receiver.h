#pragma once

#include "frame_format.h"
#include "line_timeline.h"
#include "physical_line.h"
#include "text_values.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarnel::frame {

// The receiver's own bit rate, exactly: numerator / denominator bit/s. A mismatch given in
// hundredths of a percent stays a fraction, so tick times never round.
struct ReceiverRate {
    std::uint64_t numerator;
    std::uint64_t denominator = 1;

    static ReceiverRate fromMismatch(std::uint32_t senderRate, int hundredthsOfPercent);
    double bitsPerSecond() const;
    bool operator==(const ReceiverRate&) const = default;
};

// The receiver's rate a lesson sets: a rate of its own when one is given (not 0), else the
// sender's off by the mismatch, in hundredths of a percent.
ReceiverRate chosenReceiverRate(std::uint32_t senderRate, int mismatchHundredths,
                                std::uint32_t ownRate);

// The mismatch, in hundredths of a percent, of a receiver running at its own rate.
int mismatchHundredthsOf(std::uint32_t receiverRate, std::uint32_t senderRate);

// The receiver's clock ticks 16 times per bit of its own rate, from the line's beginning, as
// a UART's does. It takes a start edge at the first tick that reads space after one that read
// mark, and reads the line at tick 8, 24, 40... after it: the middle of each of its own bits.
inline constexpr std::uint64_t kTicksPerBit = 16;
inline constexpr std::uint64_t kSampleTick = 8;

struct ReceiverSample {
    std::uint64_t tick;
    bool mark;
};

// One frame as the receiver read it: samples of the start bit, the data bits in line order,
// the parity bit, the first stop bit (the only one a receiver checks).
struct ReceivedFrame {
    std::vector<ReceiverSample> samples;
    std::uint16_t value = 0;
    std::optional<bool> parityHolds; // none without parity
    bool stopFound = false;
};

// The receiver's state machine, fed the line as runs of ticks that read one level, in order:
// the model's line turned into ticks, or a captured one. A start bit that reads mark at its
// middle is no frame: the receiver goes back to waiting. Memory does not grow with the line.
class TickReceiver {
public:
    TickReceiver(const FrameFormat& format, std::function<void(const ReceivedFrame&)> found);

    // The ticks [first, end) read `mark`; the first run begins at tick 0 after an idle line.
    void run(std::uint64_t first, std::uint64_t end, bool mark);
    // After the line's end the line stays idle: a frame begun is read to its end.
    void finish();
    // A frame has begun and is not yet read to its first stop bit.
    bool receiving() const { return receiving_; }

private:
    void finishFrame();

    FrameFormat format_;
    std::function<void(const ReceivedFrame&)> found_;
    std::size_t bits_;

    bool receiving_ = false;
    std::uint64_t nextTick_ = 0; // the first tick not looked at while waiting
    bool lastMark_ = true;       // what the tick before it read; the line was idle before
    std::uint64_t startTick_ = 0;
    ReceivedFrame frame_;
};

// Reads the line and calls found(const ReceivedFrame&) for each frame, in order. A start bit
// that reads mark at its middle is no frame: the receiver goes back to waiting. After the line's
// end the line stays idle, so a frame begun is always finished. Memory does not grow with the text.
// With a physical line the receiver reads, at each tick, what its input's thresholds make of
// the voltage; without one, the levels as sent. `reached`, when given, is told now and then
// where on the line the receiver stands, in the sender's half bits, found frames or not: a long
// noisy line takes seconds, and a window shows how far it has gone or drops it (the call may
// throw).
void receive(std::span<const std::uint16_t> values, const FrameFormat& format,
             const LineTiming& timing, ReceiverRate rate,
             const std::function<void(const ReceivedFrame&)>& found,
             const std::optional<PhysicalLine>& physical = std::nullopt,
             const std::function<void(double halfBits)>& reached = {});

// Where a tick lies on the line, in the sender's half bits.
double halfBitsAtTick(std::uint64_t tick, std::uint32_t senderRate, ReceiverRate rate);

// Bits the receiver reads in one frame, its samples: start, data, parity, the first stop bit.
std::size_t bitsRead(const FrameFormat& format);

// "trame 3 : lu 0x62 « b », parité fausse, bit de stop absent". The character is shown when the
// value is a printable one of the text's encoding taken alone. Given what was sent there, a
// value read otherwise says both: "lu 0x51 « Q » au lieu de 0x41 « A »".
std::string verdictLine(std::size_t number, const ReceivedFrame& frame, const FrameFormat& format,
                        TextEncoding encoding, std::optional<std::uint16_t> sent = std::nullopt);

// The receiver rates, as fractions of the sender's, between which every frame of the format is
// read right whatever its data and wherever the receiver's ticks fall: the bounds included.
struct Tolerance {
    std::uint64_t lowestNumerator, lowestDenominator;
    std::uint64_t highestNumerator, highestDenominator;
};
Tolerance tolerance(const FrameFormat& format);

// "19200 bit/s, 8 bits de données, parité paire, 1 bit de stop : toutes les trames sont lues
// justes pour un récepteur de -3,97 % à +5,00 % du débit (de 18437 à 20160 bit/s)"
std::string describeTolerance(const FrameFormat& format);

} // namespace quarnel::frame
