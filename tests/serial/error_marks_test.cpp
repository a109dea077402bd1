// The driver's marks (0xFF 0x00 before a byte received with an error, 0xFF 0xFF for 0xFF),
// read back from byte streams worked by hand, whole and cut between reads at every point.
#include "error_marks.h"

#include <gtest/gtest.h>
#include <vector>

namespace quarnel::serial {
namespace {

using F = ReceivedByte::Fault;
using Bytes = std::vector<std::uint8_t>;
using Received = std::vector<ReceivedByte>;

const struct MarkCase {
    const char* name;
    bool parity;
    Bytes stream;
    Received bytes;
} kCases[] = {
    {"plain bytes", true, {0x41, 0x00, 0x7F}, {{0x41}, {0x00}, {0x7F}}},
    {"0xFF doubled", false, {0xFF, 0xFF, 0x41}, {{0xFF}, {0x41}}},
    {"two 0xFF", false, {0xFF, 0xFF, 0xFF, 0xFF}, {{0xFF}, {0xFF}}},
    {"parity error", true, {0x41, 0xFF, 0x00, 0x71, 0x42}, {{0x41}, {0x71, F::Parity}, {0x42}}},
    {"error without parity: the stop bit", false, {0xFF, 0x00, 0x71}, {{0x71, F::Framing}}},
    {"a break: a zero byte marked", true, {0xFF, 0x00, 0x00}, {{0x00, F::Framing}}},
    {"0xFF received with an error", true, {0xFF, 0x00, 0xFF}, {{0xFF, F::Parity}}},
    {"0xFF then a byte no mark gives", false, {0xFF, 0x41}, {{0xFF}, {0x41}}},
};

TEST(ErrorMarks, WholeStreams) {
    for (const MarkCase& c : kCases) {
        ErrorMarks marks(c.parity);
        EXPECT_EQ(marks.read(c.stream), c.bytes) << c.name;
    }
}

TEST(ErrorMarks, StreamsCutBetweenTwoReads) {
    for (const MarkCase& c : kCases)
        for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
            ErrorMarks marks(c.parity);
            Received got = marks.read(std::span(c.stream).first(cut));
            const Received rest = marks.read(std::span(c.stream).subspan(cut));
            got.insert(got.end(), rest.begin(), rest.end());
            EXPECT_EQ(got, c.bytes) << c.name << ", cut at " << cut;
        }
}

} // namespace
} // namespace quarnel::serial
