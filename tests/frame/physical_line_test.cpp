// The physical line against instants and verdicts worked by hand: where a driver's ramp and a
// cable's RC answer cross the receiver's thresholds, and what a slow edge makes the receiver
// read. Noise is checked for what a sheet given again needs: the same seed, the same line.
#include "physical_line.h"
#include "receiver.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarnel::frame {
namespace {

PhysicalLine physical(EdgeGiven given, double edge, double cableMicroseconds, double noiseVolts = 0,
                      std::uint64_t seed = 0) {
    PhysicalLine line;
    line.edgeGiven = given;
    line.edge = edge;
    line.cableMicroseconds = cableMicroseconds;
    line.noiseVolts = noiseVolts;
    line.seed = seed;
    return line;
}

// The line leaves idle (mark) for space at 0 s. Crossings worked by hand:
//  RC, ±5 V:  5 - 10 e^(-t/τ) = +3 V at t = τ ln 5 = 16,0944 µs for τ = 10 µs
//  RC, ±12 V: 12 - 24 e^(-t/τ) = +3 V at t = τ ln(24/9) = 9,8083 µs
//  RC, TTL 5 V, from 5 V to 0 V: 5 e^(-t/τ) = 0,8 V at t = τ ln 6,25 = 18,3258 µs
//  ramp, ±5 V, 8 µs from 10 to 90 %: the edge lasts 10 µs, 1 V/µs, +3 V at 8 µs
//  ramp, ±12 V at 2 V/µs: 15 V to +3 V in 7,5 µs
//  ramp, inverted TTL 3,3 V, 4 µs from 10 to 90 %: 3,3 V in 5 µs, 2 V at 3,0303 µs
//  ramp of 1 V/µs through τ = 2 µs, ±5 V: -7 + t + 2 e^(-t/2) = +3, t = 10 - 2 e^(-t/2) by
//  iteration: 9,98643 µs
struct CrossingCase {
    const char* name;
    LineLevels levels;
    PhysicalLine line;
    double microseconds;
};

class ThresholdCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(ThresholdCrossing, WhereTheHandWorkedCurveSaysSo) {
    const CrossingCase& c = GetParam();
    FrameFormat format;
    format.levels = c.levels;
    LineVoltage line(format, c.line);
    line.drive(0, false);
    const InputThresholds thresholds = inputThresholds(c.levels.kind);
    bool mark = true;
    double crossed = -1;
    for (int ns = 0; ns <= 100'000 && crossed < 0; ++ns) {
        mark = readsMark(thresholds, line.volts(ns * 1e-9), mark);
        if (!mark)
            crossed = ns * 1e-3;
    }
    EXPECT_NEAR(crossed, c.microseconds, 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicalLine, ThresholdCrossing,
    testing::Values(
        CrossingCase{
            "rc_rs232_5V", {LevelKind::Rs232, 5}, physical(EdgeGiven::RiseTime, 0, 10), 16.0944},
        CrossingCase{
            "rc_rs232_12V", {LevelKind::Rs232, 12}, physical(EdgeGiven::RiseTime, 0, 10), 9.8083},
        CrossingCase{
            "rc_ttl_5V", {LevelKind::Ttl, 5}, physical(EdgeGiven::RiseTime, 0, 10), 18.3258},
        CrossingCase{
            "rise_time_rs232", {LevelKind::Rs232, 5}, physical(EdgeGiven::RiseTime, 8, 0), 8.0},
        CrossingCase{
            "slew_rate_rs232", {LevelKind::Rs232, 12}, physical(EdgeGiven::SlewRate, 2, 0), 7.5},
        CrossingCase{"rise_time_inverted_ttl",
                     {LevelKind::TtlInverted, 3.3},
                     physical(EdgeGiven::RiseTime, 4, 0),
                     3.0303},
        CrossingCase{"ramp_through_cable",
                     {LevelKind::Rs232, 5},
                     physical(EdgeGiven::SlewRate, 1, 2),
                     9.98643}),
    [](const auto& info) { return std::string(info.param.name); });

// Between the thresholds the input keeps what it read last, on every kind of levels.
TEST(InputThresholds, HysteresisHoldsBetweenThem) {
    struct Case {
        LevelKind kind;
        double volts;
        bool fromMark, fromSpace; // what it reads after mark, after space
    } cases[] = {
        {LevelKind::Rs232, -3.5, true, true},       {LevelKind::Rs232, -2.5, true, false},
        {LevelKind::Rs232, 2.5, true, false},       {LevelKind::Rs232, 3.5, false, false},
        {LevelKind::Ttl, 0.5, false, false},        {LevelKind::Ttl, 1.4, true, false},
        {LevelKind::Ttl, 2.5, true, true},          {LevelKind::TtlInverted, 0.5, true, true},
        {LevelKind::TtlInverted, 1.4, true, false}, {LevelKind::TtlInverted, 2.5, false, false},
    };
    for (const Case& c : cases) {
        const InputThresholds thresholds = inputThresholds(c.kind);
        EXPECT_EQ(readsMark(thresholds, c.volts, true), c.fromMark) << c.volts;
        EXPECT_EQ(readsMark(thresholds, c.volts, false), c.fromSpace) << c.volts;
    }
}

// A slew-limited driver turned back mid-edge goes back from where it is: at 1 V/µs from -5 V,
// 4 µs toward +5 V reach -1 V, then 2 µs back reach -3 V, and -5 V again at 8 µs.
TEST(LineVoltage, DriverTurnsBackFromWhereItIs) {
    FrameFormat format;
    LineVoltage line(format, physical(EdgeGiven::SlewRate, 1, 0));
    line.drive(0, false);
    EXPECT_NEAR(line.volts(4e-6), -1.0, 1e-9);
    line.drive(4e-6, true);
    EXPECT_NEAR(line.volts(6e-6), -3.0, 1e-9);
    EXPECT_NEAR(line.volts(20e-6), -5.0, 1e-9);
}

// A reader of levels skips the noise where it cannot change the reading: it must read, tick
// after tick, what the voltage itself reads, on a line whose noise flips readings often.
TEST(LineVoltage, LevelsWithoutTheVoltageAreTheVoltagesLevels) {
    FrameFormat format;
    const PhysicalLine line = physical(EdgeGiven::SlewRate, 2, 5, 5, 9);
    LineVoltage levels(format, line), voltage(format, line);
    const InputThresholds thresholds = inputThresholds(LevelKind::Rs232);
    bool fromLevels = true, fromVoltage = true;
    int changes = 0;
    for (int tick = 0; tick < 20'000; ++tick) {
        const double seconds = tick / (16.0 * 19200);
        if (tick % 40 == 0) { // an edge every 2,5 bits
            levels.drive(seconds, tick % 80 != 0);
            voltage.drive(seconds, tick % 80 != 0);
        }
        const bool before = fromVoltage;
        fromLevels = levels.reads(thresholds, seconds, fromLevels);
        fromVoltage = readsMark(thresholds, voltage.volts(seconds), fromVoltage);
        ASSERT_EQ(fromLevels, fromVoltage) << "tick " << tick;
        changes += before != fromVoltage;
    }
    EXPECT_GT(changes, 1000); // the edges' 500 and noise's own
}

std::vector<std::string> verdicts(const std::vector<std::uint16_t>& values, const FrameFormat& f,
                                  const std::optional<PhysicalLine>& line) {
    std::vector<std::string> lines;
    receive(
        values, f, LineTiming{}, ReceiverRate{f.bitRate, 1},
        [&](const ReceivedFrame& frame) {
            lines.push_back(verdictLine(lines.size() + 1, frame, f, TextEncoding::Utf8));
        },
        line);
    return lines;
}

// 0x04 in 8E1 at 19200 bit/s on ±5 V: start, b0, b1 at space, b2 alone at mark, b3 to b7 at
// space, the parity bit and the stop bit at mark. A bit lasts 52,08 µs.
//  τ = 5 µs: every edge crosses its threshold within 8 µs, far before the middle: read right.
//  τ = 40 µs: b2 begins near +4,8 V and falls for one bit to -5 + 9,8 × e^(-52,08/40) = -2,3 V:
//    it never crosses -3 V, the input keeps space and b2 reads 0. The parity and stop bits,
//    two bits at mark, cross -3 V 64 µs into the parity bit, as late as the start edge was seen
//    (τ ln 5 = 64 µs): still read at mark. Read: 0x00, whose even parity bit is 0: wrong.
//  rise of 40 µs (a whole edge in 50 µs): each edge crosses its threshold 40 µs after it starts,
//    the start edge too, so the receiver reads every bit 40 µs late and still inside it.
//  rise of 56 µs (a whole edge in 70 µs): b2 falls at 10/70 V/µs for 52,08 µs from +5 V to
//    -2,44 V, above -3 V: read 0, as with the slow cable.
//  noise of 0,5 V RMS on ±12 V with square edges: the thresholds are 9 V (18 RMS) from each
//    level, which no noise value of the generator reaches.
TEST(PhysicalReceiver, SlowEdgesAndNoiseAgainstAHandWorkedTable) {
    FrameFormat format;
    const std::string right = "trame 1 : lu 0x04, parité juste, bit de stop présent";
    const std::string wrong = "trame 1 : lu 0x00, parité fausse, bit de stop présent";
    struct Case {
        const char* name;
        double volts;
        std::optional<PhysicalLine> line;
        std::string verdict;
    } cases[] = {
        {"square", 5, std::nullopt, right},
        {"cable_5us", 5, physical(EdgeGiven::RiseTime, 0, 5), right},
        {"cable_40us", 5, physical(EdgeGiven::RiseTime, 0, 40), wrong},
        {"rise_40us", 5, physical(EdgeGiven::RiseTime, 40, 0), right},
        {"rise_56us", 5, physical(EdgeGiven::RiseTime, 56, 0), wrong},
        {"small_noise", 12, physical(EdgeGiven::RiseTime, 0, 0, 0.5, 3), right},
    };
    for (const Case& c : cases) {
        format.levels.volts = c.volts;
        EXPECT_EQ(verdicts({0x04}, format, c.line), std::vector<std::string>{c.verdict}) << c.name;
    }
}

// A physical line with square edges and no noise is the line as sent: the receiver reads what
// it reads without one, on a text with every kind of bit.
TEST(PhysicalReceiver, SquareEdgesReadAsTheLineSent) {
    FrameFormat format;
    format.levels = {LevelKind::Ttl, 3.3};
    const std::vector<std::uint16_t> text = {'B', 'o', 'n', 0x00, 0xFF, 0x55};
    EXPECT_EQ(verdicts(text, format, PhysicalLine{}), verdicts(text, format, std::nullopt));
}

// 0x00 in 8E1 after 2 bits of idle: the start edge at 104,1667 µs, then ten bits at space. One
// τ of 10 µs after the edge the cable is at 5 - 10/e = 1,3212 V; long after the line's end it is
// idle again at -5 V.
TEST(VoltsAt, FollowsTheCellsThenGoesBackToIdle) {
    FrameFormat format;
    const std::uint16_t values[] = {0x00};
    std::vector<PlacedBit> cells;
    forEachPlacedBit(values, format, LineTiming{},
                     [&](const PlacedBit& placed) { cells.push_back(placed); });
    const double seconds[] = {0, 104.1667e-6 + 10e-6, 1.0};
    const std::vector<double> volts =
        voltsAt(cells, format, physical(EdgeGiven::RiseTime, 0, 10), seconds);
    ASSERT_EQ(volts.size(), 3u);
    EXPECT_NEAR(volts[0], -5.0, 1e-9);
    EXPECT_NEAR(volts[1], 1.3212, 1e-3);
    EXPECT_NEAR(volts[2], -5.0, 1e-9);
}

TEST(Noise, SameSeedSameLineOtherSeedOtherLine) {
    FrameFormat format;
    const std::uint16_t values[] = {'U', 'a'};
    std::vector<PlacedBit> cells;
    forEachPlacedBit(values, format, LineTiming{},
                     [&](const PlacedBit& placed) { cells.push_back(placed); });
    std::vector<double> seconds;
    for (int i = 0; i < 500; ++i)
        seconds.push_back(i * 2e-6);
    const auto trace = [&](std::uint64_t seed) {
        return voltsAt(cells, format, physical(EdgeGiven::RiseTime, 0, 0, 1, seed), seconds);
    };
    const std::vector<double> a = trace(7), b = trace(8);
    EXPECT_EQ(trace(7), a);
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i];
    EXPECT_LT(same, 5);
}

// Box–Muller gives a standard normal: over many cells, mean 0, RMS 1, and 4,6 % beyond 2.
TEST(Noise, StandardNormalOverManyCells) {
    constexpr int count = 200'000;
    double sum = 0, squares = 0;
    int beyondTwo = 0;
    for (int i = 0; i < count; ++i) {
        const double z = standardNoise(11, static_cast<std::uint64_t>(i));
        sum += z;
        squares += z * z;
        beyondTwo += std::abs(z) > 2;
    }
    EXPECT_NEAR(sum / count, 0.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / count), 1.0, 0.01);
    EXPECT_NEAR(static_cast<double>(beyondTwo) / count, 0.0455, 0.002);
}

} // namespace
} // namespace quarnel::frame
