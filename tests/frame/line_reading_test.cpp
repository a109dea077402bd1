// What the receiver read set against what was sent, on frames worked out by hand.
#include "line_reading.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quarnel::frame {
namespace {

FrameFormat format(int dataBits, Parity parity, BitOrder order = BitOrder::LsbFirst) {
    FrameFormat f;
    f.dataBits = dataBits;
    f.parity = parity;
    f.order = order;
    return f;
}

struct Read {
    std::vector<ReceivedFrame> frames;
    std::vector<std::optional<std::size_t>> sent;
    std::vector<std::string> verdicts;
};

Read readAll(const std::vector<std::uint16_t>& values, const FrameFormat& f,
             const LineTiming& timing, ReceiverRate rate,
             TextEncoding encoding = TextEncoding::Utf8) {
    Read read;
    readLine(values, f, timing, rate, encoding, std::nullopt, [&](const Reading& reading) {
        read.frames.push_back(reading.frame);
        read.sent.push_back(reading.sentFrame);
        read.verdicts.push_back(reading.verdict);
    });
    return read;
}

LineTiming flipped(std::uint16_t dataBits, std::size_t frame = kNoFrame) {
    LineTiming timing;
    timing.faults.flippedData = dataBits;
    timing.faultyFrame = frame;
    return timing;
}

struct VerdictCase {
    const char* name;
    std::vector<std::uint16_t> values;
    FrameFormat format;
    LineTiming timing;
    std::vector<std::string> lines;
    std::vector<std::optional<std::size_t>> sent;
    std::vector<bool> right;
};

class SentAgainstRead : public testing::TestWithParam<VerdictCase> {};

TEST_P(SentAgainstRead, VerdictsSayWhatWasSent) {
    const VerdictCase& c = GetParam();
    const Read read = readAll(c.values, c.format, c.timing, {c.format.bitRate, 1});
    EXPECT_EQ(read.verdicts, c.lines);
    EXPECT_EQ(read.sent, c.sent);
    std::vector<bool> right;
    for (std::size_t i = 0; i < read.frames.size(); ++i)
        right.push_back(readRight(
            read.frames[i], read.sent[i] ? std::optional(c.values[*read.sent[i]]) : std::nullopt));
    EXPECT_EQ(right, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    LineReading, SentAgainstRead,
    testing::Values(
        // 'A' 0x41 = 0100 0001; b4 flipped sends 0101 0001 = 0x51 'Q'. Without parity nothing
        // tells the receiver: only the value sent shows it.
        VerdictCase{
            "flip_without_parity",
            {0x41},
            format(8, Parity::None),
            flipped(0x10),
            {"trame 1 : lu 0x51 « Q » au lieu de 0x41 « A », sans parité, bit de stop présent"},
            {0},
            {false}},
        // 'a' 0x61 with b0 flipped reads 0x60 '`': the even parity bit (1, three ones) catches it.
        VerdictCase{
            "flip_caught_by_parity",
            {0x61, 0x62},
            FrameFormat{},
            flipped(0x01, 0),
            {"trame 1 : lu 0x60 « ` » au lieu de 0x61 « a », parité fausse, bit de stop présent",
             "trame 2 : lu 0x62 « b », parité juste, bit de stop présent"},
            {0, 1},
            {false, true}},
        // A pause of 3 bits: frame 2 starts 2 + 11 + 3 = 16 bits in, where the receiver finds it.
        VerdictCase{"pause_between",
                    {0x61, 0x0D},
                    FrameFormat{},
                    [] {
                        LineTiming t;
                        t.pause = 3;
                        return t;
                    }(),
                    {"trame 1 : lu 0x61 « a », parité juste, bit de stop présent",
                     "trame 2 : lu 0x0D, parité juste, bit de stop présent"},
                    {0, 1},
                    {true, true}},
        // The break is no frame that was sent: its verdict names nothing sent.
        VerdictCase{"break",
                    {0x61},
                    FrameFormat{},
                    [] {
                        LineTiming t;
                        t.breakBits = 30;
                        return t;
                    }(),
                    {"trame 1 : lu 0x61 « a », parité juste, bit de stop présent",
                     "trame 2 : lu 0x00, parité juste, bit de stop absent"},
                    {0, std::nullopt},
                    {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A receiver 10 % slow reads the first stop bit of "UU" in the next frame's start bit (stop
// absent), then takes the edge after b0 of that frame for a start: what it reads there is read
// in place of the second "U".
TEST(LineReading, AReceiverOutOfStepReadsInPlaceOfTheFrameSentThere) {
    const Read read = readAll({0x55, 0x55}, format(8, Parity::None), LineTiming{},
                              ReceiverRate::fromMismatch(19200, -1000));
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_EQ(read.sent, (std::vector<std::optional<std::size_t>>{0, 1}));
    EXPECT_NE(read.verdicts[1].find("au lieu de 0x55 « U »"), std::string::npos)
        << read.verdicts[1];
}

// Through a cable of τ = 15 µs, a step from -5 V reaches the +3 V threshold τ·ln 5 = 24 µs late,
// near half a bit at 19200 bit/s: the receiver's start edge is late, yet within the start bit of
// the frame it reads.
TEST(LineReading, LateEdgesThroughACableStillNameTheFrameSent) {
    PhysicalLine cable;
    cable.cableMicroseconds = 15;
    std::vector<std::optional<std::size_t>> sent;
    std::vector<std::string> verdicts;
    const std::vector<std::uint16_t> values{'B', 'o', 'n'};
    readLine(values, FrameFormat{}, LineTiming{}, {19200, 1}, TextEncoding::Utf8, cable,
             [&](const Reading& reading) {
                 sent.push_back(reading.sentFrame);
                 verdicts.push_back(reading.verdict);
             });
    EXPECT_EQ(sent, (std::vector<std::optional<std::size_t>>{0, 1, 2}));
    EXPECT_EQ(verdicts[0], "trame 1 : lu 0x42 « B », parité juste, bit de stop présent");
}

TEST(LineReading, CharacterSentShownInTheTextsEncoding) {
    const Read read =
        readAll({0xE9}, format(8, Parity::None), flipped(0x01), {19200, 1}, TextEncoding::Latin1);
    EXPECT_EQ(read.verdicts,
              std::vector<std::string>{"trame 1 : lu 0xE8 « è » au lieu de 0xE9 « é », "
                                       "sans parité, bit de stop présent"});
}

// Which readings came out as sent, sample by sample: start, data in line order, parity, stop.
struct SampleCase {
    const char* name;
    std::uint16_t value;
    FrameFormat format;
    LineTiming timing;
    std::vector<bool> asMeant;
};

class ReadingsAsMeant : public testing::TestWithParam<SampleCase> {};

TEST_P(ReadingsAsMeant, EachSample) {
    const SampleCase& c = GetParam();
    const Read read = readAll({c.value}, c.format, c.timing, {c.format.bitRate, 1});
    ASSERT_EQ(read.frames.size(), 1u);
    std::vector<bool> asMeant;
    for (std::size_t i = 0; i < read.frames[0].samples.size(); ++i)
        asMeant.push_back(readAsMeant(read.frames[0], i, c.value, c.format));
    EXPECT_EQ(asMeant, c.asMeant);
}

INSTANTIATE_TEST_SUITE_P(
    LineReading, ReadingsAsMeant,
    testing::Values(
        // 0x41 in 8N1, b4 flipped: the sixth sample (start, b0 … b4) reads it.
        SampleCase{"lsb_first",
                   0x41,
                   format(8, Parity::None),
                   flipped(0x10),
                   {true, true, true, true, true, false, true, true, true, true}},
        // Most significant bit first: b7, b6, b5, b4 … so b4 is the fifth sample.
        SampleCase{"msb_first",
                   0x41,
                   format(8, Parity::None, BitOrder::MsbFirst),
                   flipped(0x10),
                   {true, true, true, true, false, true, true, true, true, true}},
        // 0x61 in 8E1 with b0 flipped: the parity bit still reads the 1 that 'a' needs.
        SampleCase{"parity_read_as_sent",
                   0x61,
                   FrameFormat{},
                   flipped(0x01),
                   {true, false, true, true, true, true, true, true, true, true, true}},
        SampleCase{"parity_bit_flipped",
                   0x61,
                   FrameFormat{},
                   [] {
                       LineTiming t;
                       t.faults.flippedParity = true;
                       return t;
                   }(),
                   {true, true, true, true, true, true, true, true, true, false, true}},
        SampleCase{"false_stop",
                   0x61,
                   FrameFormat{},
                   [] {
                       LineTiming t;
                       t.faults.falseStop = true;
                       return t;
                   }(),
                   {true, true, true, true, true, true, true, true, true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where nothing is known to have been sent, only the receiver's own checks judge.
TEST(LineReading, NothingSentJudgedByTheReceiversChecks) {
    ReceivedFrame frame;
    for (bool mark : {false, true, false, true, false, true, false, true, false, false, false})
        frame.samples.push_back({0, mark});
    frame.parityHolds = false;
    frame.stopFound = false;
    const FrameFormat f;
    EXPECT_TRUE(readAsMeant(frame, 3, std::nullopt, f));
    EXPECT_FALSE(readAsMeant(frame, 9, std::nullopt, f));
    EXPECT_FALSE(readAsMeant(frame, 10, std::nullopt, f));
    EXPECT_FALSE(readRight(frame, std::nullopt));
}

TEST(LineReading, ReadingOfACell) {
    // Cells: idle, start, b0 … b7, parity, stop, stop (8E2), idle. b0 sent flipped.
    FrameFormat f;
    f.stopHalfBits = 4;
    const LineTiming timing = flipped(0x01);
    std::vector<PlacedBit> cells;
    forEachPlacedBit(std::vector<std::uint16_t>{0x61}, f, timing,
                     [&](const PlacedBit& placed) { cells.push_back(placed); });
    std::vector<ReceivedFrame> frames;
    std::vector<std::optional<std::size_t>> sent;
    readLine(std::vector<std::uint16_t>{0x61}, f, timing, {19200, 1}, TextEncoding::Utf8,
             std::nullopt, [&](const Reading& reading) {
                 frames.push_back(reading.frame);
                 sent.push_back(reading.sentFrame);
             });
    ASSERT_EQ(cells.size(), 14u);
    EXPECT_EQ(readingOfCell(cells, 0, frames, sent), std::nullopt);         // idle
    EXPECT_EQ(readingOfCell(cells, 1, frames, sent), std::optional(false)); // start
    EXPECT_EQ(readingOfCell(cells, 2, frames, sent), std::optional(false)); // b0, flipped to 0
    EXPECT_EQ(readingOfCell(cells, 7, frames, sent), std::optional(true));  // b5 of 0x61
    EXPECT_EQ(readingOfCell(cells, 11, frames, sent), std::optional(true)); // first stop
    EXPECT_EQ(readingOfCell(cells, 12, frames, sent), std::nullopt);        // second stop
}

TEST(LineReading, Summary) {
    const std::vector<std::size_t> none;
    EXPECT_EQ(readingSummary(0, none), "aucune trame lue");
    EXPECT_EQ(readingSummary(1, none), "la trame est lue juste");
    EXPECT_EQ(readingSummary(7, none), "les 7 trames sont lues justes");
    EXPECT_EQ(readingSummary(7, std::vector<std::size_t>{7}), "1 trame lue fausse sur 7 : trame 7");
    EXPECT_EQ(readingSummary(12, std::vector<std::size_t>{2, 5, 9}),
              "3 trames lues fausses sur 12 : trames 2, 5 et 9");
    EXPECT_EQ(readingSummary(20, std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}),
              "7 trames lues fausses sur 20 : trames 1, 2, 3, 4, 5…");
}

// The receiver as the verdicts name it, and the line presentation shows: a sign before a
// positive mismatch only, a rate of its own before the mismatch it makes.
TEST(LineReading, ReceiverSettingAndVerdictsLine) {
    const struct {
        int hundredths;
        std::uint32_t ownRate;
        const char* words;
    } cases[] = {
        {0, 0, "0,00 %"},
        {300, 0, "+3,00 %"},
        {-650, 0, "-6,50 %"},
        {1, 0, "+0,01 %"},
        {16, 9615, "9615 bit/s (+0,16 %)"},
        {-1000, 17280, "17280 bit/s (-10,00 %)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receiverSetting(c.hundredths, c.ownRate), c.words) << c.hundredths;
    const std::vector<std::size_t> none, seventh{7};
    EXPECT_EQ(verdictsLine(7, none, 300, 0),
              "✓ les 7 trames sont lues justes — récepteur à +3,00 %");
    EXPECT_EQ(verdictsLine(7, seventh, 600, 0),
              "✗ 1 trame lue fausse sur 7 : trame 7 — récepteur à +6,00 %");
}

} // namespace
} // namespace quarnel::frame
