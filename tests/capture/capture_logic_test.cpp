// The capture library on cases worked by hand: numbers as instruments write them, the bit
// time of lines whose pulses are known, the format of frames known bit by bit.
#include "bit_rate.h"
#include "capture_reader.h"
#include "format_search.h"
#include "line_analysis.h"
#include "text_fields.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using namespace quarnel::capture;

namespace {

struct NumberCase {
    const char* text;
    char point;
    std::optional<double> value;
};

TEST(CaptureNumbers, ReadAsInstrumentsWriteThem) {
    const NumberCase cases[] = {
        {"-1.1999999e-03", '.', -1.1999999e-3},
        {"+0.0E+00", '.', 0.0},
        {"-402.010E-06", '.', -402.010e-6},
        {"  4.82528200", '.', 4.825282},
        {"-0,00500800", ',', -0.005008},
        {"\"12,5\"", ',', 12.5},
        {"1.5", ',', std::nullopt}, // a point where a comma is expected
        {"3,4", '.', std::nullopt},
        {"Volt", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"12345678901234567890123", '.', 1.2345678901234568e22},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = readNumber(c.text, c.point);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
    EXPECT_EQ(readNumber("-Infinity"), -INFINITY);
    EXPECT_EQ(readNumber("Infinity"), INFINITY);
    EXPECT_DOUBLE_EQ(*quantity("0.40uS", "s"), 0.4e-6);
    EXPECT_DOUBLE_EQ(*quantity("100000Hz", "Hz"), 1e5);
    EXPECT_DOUBLE_EQ(*prefixScale("(mV)", "V"), 1e-3);
    EXPECT_EQ(readHexByte("0x3A"), 0x3Au);
}

// A line from pulse lengths in bits, beginning and ending idle, at `rate`.
LevelledLine lineOfPulses(const std::vector<double>& bits, double rate) {
    LevelledLine line;
    line.logic = true;
    double t = 0;
    bool mark = true;
    line.changes.push_back({t, true});
    t += 5 / rate;
    for (double b : bits) {
        mark = !mark;
        line.changes.push_back({t, mark});
        t += b / rate;
    }
    line.changes.push_back({t, true});
    line.endSeconds = t + 5 / rate;
    line.sampleSeconds = 1 / (rate * 100);
    return line;
}

struct RateCase {
    const char* what;
    std::vector<double> pulses; // space first, inside frames, then idle gaps as fractions
    double rate;
};

TEST(CaptureRate, TheBitIsNotTheShortestNorTheCommonestPulse) {
    const RateCase cases[] = {
        // "0" in 8N1: start and b0–b3 at 0 (5), b4 b5 at 1 (2), b6 b7 at 0 (2).
        {"« 0 » seul", {5, 2, 2}, 9600},
        // "0", "8", "<", ">" sent apart, 2.5 bits of idle between: no lone bit anywhere.
        {"« 08<> » espacés", {5, 2, 2, 3.5, 4, 3, 2, 3.5, 3, 4, 2, 3.5, 2, 5, 2}, 115200},
        // "U": every pulse one bit.
        {"« UU » à la suite", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 19200},
        // Two-bit pulses most of all, one lone bit: the commonest width is two bits.
        {"largeur la plus fréquente de deux bits", {2, 2, 2, 2, 1, 2, 2, 2, 2}, 115200},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = findRate(lineOfPulses(c.pulses, c.rate));
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->bitsPerSecond, c.rate, c.rate * 1e-6);
        EXPECT_EQ(found->standardRate, static_cast<std::uint32_t>(c.rate));
    }
}

TEST(CaptureRate, TooFewPulsesToTell) {
    EXPECT_FALSE(findRate(lineOfPulses({7}, 9600)));
    EXPECT_FALSE(findRate(lineOfPulses({}, 9600)));
}

TEST(CaptureRate, StandardRates) {
    EXPECT_EQ(nearestStandardRate(9615), 9600u);
    EXPECT_EQ(nearestStandardRate(58479), 57600u);
    EXPECT_EQ(nearestStandardRate(110000), 115200u);
}

TEST(CaptureFormat, EveryReadingWithoutErrorIsListed) {
    // "A" (0x41, two ones: parity 0) sent in 7E1 twice with idle between: 8N1 reads 0x41 too.
    // Pulses: start+... b0=1 → 1 space, 1 mark, 5 space (b1–b5), b6=1 mark, P=0 space, stop.
    const LevelledLine line = lineOfPulses({1, 1, 5, 1, 1, 3.5, 1, 1, 5, 1, 1}, 9600);
    const FoundFormat found = findFormat(line, 9600, {});
    // 8O1 too: its parity bit is the stop bit (1), right for two ones, and idle follows.
    ASSERT_EQ(found.fitting.size(), 3u);
    EXPECT_EQ(found.fitting[0].format.dataBits, 8);
    EXPECT_EQ(found.fitting[0].format.parity, quarnel::frame::Parity::None);
    EXPECT_EQ(found.fitting[1].format.dataBits, 7);
    EXPECT_EQ(found.fitting[1].format.parity, quarnel::frame::Parity::Even);
    EXPECT_EQ(found.fitting[2].format.dataBits, 8);
    EXPECT_EQ(found.fitting[2].format.parity, quarnel::frame::Parity::Odd);
    // Told 8E1, both frames read their stop bit as the parity bit, 1 where 0 is due.
    FormatConstraints even;
    even.dataBits = 8;
    even.parity = quarnel::frame::Parity::Even;
    EXPECT_EQ(findFormat(line, 9600, even).fitting.front().errors, 2u);
}

TEST(CaptureChannels, NamedByNumberOrName) {
    std::istringstream file("Time [s],Channel 0,Channel 1\n0,1,0\n1e-3,0,0\n2e-3,1,0\n");
    const Capture capture = readCapture(file);
    EXPECT_EQ(capture.layout, "Saleae Logic");
    EXPECT_EQ(channelNamed(capture, "2"), 1u);
    EXPECT_EQ(channelNamed(capture, "channel 0"), 0u);
    EXPECT_THROW(channelNamed(capture, "3"), CaptureError);
    EXPECT_THROW(channelNamed(capture, "0"), CaptureError);
}

} // namespace
