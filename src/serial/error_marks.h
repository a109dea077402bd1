#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarnel::serial {

// A byte the port received, with the error the driver reported on it.
struct ReceivedByte {
    enum class Fault { None, Parity, Framing };
    std::uint8_t value;
    Fault fault = Fault::None;

    bool operator==(const ReceivedByte&) const = default;
};

// Reads the driver's marks out of the bytes a port gives with parity marking on: 0xFF 0x00 X is
// X received with a parity or framing error, 0xFF 0xFF a 0xFF received right. The driver does
// not say which error: with parity in the format it is taken as a parity error, without as a
// missing stop bit, and a zero byte (a break looks so) always as a missing stop bit. A mark cut
// between two reads is finished by the next.
class ErrorMarks {
public:
    explicit ErrorMarks(bool parityInFormat) : parityInFormat_(parityInFormat) {}
    std::vector<ReceivedByte> read(std::span<const std::uint8_t> bytes);

private:
    enum class State { Plain, AfterEscape, Marked };
    bool parityInFormat_;
    State state_ = State::Plain;
};

} // namespace quarnel::serial
