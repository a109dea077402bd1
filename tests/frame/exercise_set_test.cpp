// The exercise generator: the same seed gives the same sheet, and the answers it holds match
// frames worked by hand.
#include "exercise_set.h"
#include "test_formats.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>

namespace quarnel::frame {
namespace {

using testing_formats::format;

const FrameFormat k8E1 = format(8, Parity::Even, 2);
const FrameFormat k7O2 = format(7, Parity::Odd, 4);
const FrameFormat k8N1 = format(8, Parity::None, 2);

// The whole frame, one character a cell: start, data, parity, stop.
std::string sent(const Exercise& e) {
    std::string text;
    for (const FrameBit& bit : e.bits)
        text.push_back(bit.mark ? '1' : '0');
    return text;
}

// Everything that reaches the sheet, so that two sheets compare as text.
std::string sheet(const ExerciseSet& set) {
    std::string text;
    for (const Exercise& e : set.exercises)
        text += std::to_string(static_cast<int>(e.kind)) + shortName(e.format) + e.character +
                sent(e) + e.code + (e.parityHolds ? "J" : "F") +
                std::to_string(e.faults.flippedData) + ";";
    return text;
}

struct AnswerCase {
    const char* name;
    char letter;
    FrameFormat format;
    std::uint16_t flipped;
    const char* lineBits; // data bits in line order, worked from the code table
    const char* sent;     // start, data, parity, stop
    const char* code;
    std::uint16_t received;
    bool parityHolds;
    std::vector<int> flippedWeights;
};

// b = 0x62 = 0110 0010: LSB first 0 1 0 0 0 1 1 0, three ones, even parity bit 1.
// a = 0x61 = 0110 0001, w = 0x77 = 0111 0111 (six ones), k = 0x6B = 0110 1011 (five ones).
const AnswerCase kAnswers[] = {
    {"b_8E1", 'b', k8E1, 0, "01000110", "00100011011", "0x62", 0x62, true, {}},
    {"a_8E1", 'a', k8E1, 0, "10000110", "01000011011", "0x61", 0x61, true, {}},
    {"w_8E1", 'w', k8E1, 0, "11101110", "01110111001", "0x77", 0x77, true, {}},
    {"w_7O2", 'w', k7O2, 0, "1110111", "01110111111", "0x77", 0x77, true, {}},
    {"k_8N1_msb",
     'k',
     format(8, Parity::None, 2, BitOrder::MsbFirst),
     0,
     "01101011",
     "0011010111",
     "0x6B",
     0x6B,
     true,
     {}},
    // One flipped bit: b3 of b gives 0x6A, four ones, but the parity bit still says three.
    {"b_8E1_b3", 'b', k8E1, 0x08, "01010110", "00101011011", "0x62", 0x6A, false, {3}},
    // Two flipped bits keep the count of ones even: b0 and b1 of b read as a (0x61), unseen.
    {"b_8E1_b0_b1", 'b', k8E1, 0x03, "10000110", "01000011011", "0x62", 0x61, true, {0, 1}},
    // Odd parity catches one flip the same way: w in 7O2 with b6 flipped reads 0x37.
    {"w_7O2_b6", 'w', k7O2, 0x40, "1110110", "01110110111", "0x77", 0x37, false, {6}},
    {"w_7O2_b2_b5", 'w', k7O2, 0x24, "1100101", "01100101111", "0x77", 0x53, true, {2, 5}},
};

class ExerciseAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(ExerciseAnswers, MatchFramesWorkedByHand) {
    const AnswerCase& c = GetParam();
    FrameFaults faults;
    faults.flippedData = c.flipped;
    const Exercise e =
        answered(ExerciseKind::CheckParity, c.format, static_cast<std::uint16_t>(c.letter), faults);
    EXPECT_EQ(e.lineBits, c.lineBits);
    EXPECT_EQ(sent(e), c.sent);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.character, c.letter);
    EXPECT_EQ(e.receivedValue, c.received);
    EXPECT_EQ(e.parityHolds, c.parityHolds);
    EXPECT_EQ(e.flipped, c.flippedWeights);
}

INSTANTIATE_TEST_SUITE_P(Letters, ExerciseAnswers, testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExerciseSet, SameSeedSameSheetOtherSeedOtherSheet) {
    const std::vector<FrameFormat> formats{k8E1, k7O2, k8N1};
    const ExerciseSet first = makeExercises(30, 42, formats);
    EXPECT_EQ(first.seed, 42u);
    EXPECT_EQ(sheet(first), sheet(makeExercises(30, 42, formats)));
    EXPECT_NE(sheet(first), sheet(makeExercises(30, 43, formats)));
    // A shorter sheet is the beginning of the longer one: a teacher can add exercises.
    const std::string shorter = sheet(makeExercises(10, 42, formats));
    EXPECT_EQ(sheet(first).substr(0, shorter.size()), shorter);
}

TEST(ExerciseSet, KindsInTurnLettersAtoWParityOnlyWhereItShows) {
    std::set<char> letters;
    std::set<int> flipCounts;
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        const ExerciseSet set = makeExercises(100, seed, {k8N1, k8E1, k7O2});
        for (std::size_t i = 0; i < set.exercises.size(); ++i) {
            const Exercise& e = set.exercises[i];
            const ExerciseKind kinds[] = {ExerciseKind::ReadFrame, ExerciseKind::DrawFrame,
                                          ExerciseKind::CheckParity};
            EXPECT_EQ(e.kind, kinds[i % 3]) << "exercise " << i;
            EXPECT_GE(e.character, 'a');
            EXPECT_LE(e.character, 'w');
            letters.insert(e.character);
            if (e.kind == ExerciseKind::CheckParity) {
                EXPECT_NE(e.format.parity, Parity::None);
                flipCounts.insert(static_cast<int>(e.flipped.size()));
                // Even or odd parity sees an odd number of flips and only that.
                EXPECT_EQ(e.parityHolds, e.flipped.size() != 1);
            } else {
                EXPECT_EQ(e.faults.flippedData, 0) << "only parity exercises flip bits";
            }
        }
    }
    EXPECT_EQ(letters.size(), 23u) << "every letter a-w drawn";
    EXPECT_EQ(flipCounts, (std::set<int>{0, 1, 2}));

    // Without even or odd parity, a flip cannot show: the turn has two kinds.
    for (const Exercise& e : makeExercises(6, 7, {k8N1, format(8, Parity::Mark, 2)}).exercises)
        EXPECT_NE(e.kind, ExerciseKind::CheckParity);
}

TEST(ExerciseSet, RefusesWhatTheLettersCannotTravelIn) {
    EXPECT_THROW(makeExercises(3, 1, {}), std::invalid_argument);
    EXPECT_THROW(makeExercises(3, 1, {k8E1, format(6, Parity::Even, 2)}), std::invalid_argument);
}

TEST(ExerciseSet, DrawBelowStaysInRange) {
    std::mt19937_64 random(5);
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(drawBelow(random, 1), 0u);
        const std::uint64_t x = drawBelow(random, 3);
        EXPECT_LT(x, 3u);
        seen.insert(x);
        // Most draws are rejected at n = 2^63 + 1: the result must still be below n.
        EXPECT_LE(drawBelow(random, (1ull << 63) + 1), 1ull << 63);
    }
    EXPECT_EQ(seen, (std::set<std::uint64_t>{0, 1, 2}));
}

TEST(ExerciseSet, ShortNames) {
    EXPECT_EQ(shortName(k8E1), "8E1");
    EXPECT_EQ(shortName(k7O2), "7O2");
    EXPECT_EQ(shortName(format(8, Parity::None, 3)), "8N1.5");
    EXPECT_EQ(shortName(format(9, Parity::Mark, 2)), "9M1");
    EXPECT_EQ(shortName(format(7, Parity::Space, 2)), "7S1");
}

} // namespace
} // namespace quarnel::frame

namespace quarnel::frame {
namespace {

using testing_formats::format;

// Worked by hand: bit time 1/rate, frame bits 1 + data + parity + stop, message time
// characters × frame bits / rate, characters a second rate / frame bits, useful bits that
// times the data bits, share data bits / frame bits.
struct DurationCase {
    const char* name;
    std::uint32_t rate;
    FrameFormat format;
    std::uint64_t characters;
    double bitMicroseconds, frameBits, frameMicroseconds, messageSeconds, charactersPerSecond,
        usefulBits, usefulPercent;
};

const DurationCase kDurations[] = {
    // 1/9600 = 104.1667 µs; 10 bits = 1041.667 µs; 1000 frames 1.041667 s; 960/s; 7680; 80 %.
    {"1000_chars_8N1_9600", 9600, format(8, Parity::None, 2), 1000, 104.1667, 10, 1041.667,
     1.041667, 960, 7680, 80},
    // A GGA line of 68 characters with CR LF: 11 bits = 1145.833 µs; 77.917 ms; 872.73/s.
    {"nmea_8E1_9600", 9600, format(8, Parity::Even, 2), 68, 104.1667, 11, 1145.833, 0.0779167,
     872.7273, 6981.818, 72.72727},
    // 1/115200 = 8.680556 µs; 7E2 is 11 bits = 95.486 µs; 100 frames 9.5486 ms; 7 of 11 bits carry
    // data.
    {"100_chars_7E2_115200", 115200, format(7, Parity::Even, 4), 100, 8.680556, 11, 95.48611,
     0.009548611, 10472.73, 73309.09, 63.63636},
    // 1/1200 = 833.33 µs; 8N1.5 is 10.5 bits = 8.75 ms; 2048 bytes 17.92 s; 114.29/s; 914.29; 76.19
    // %.
    {"file_2KiB_8N1_5_1200", 1200, format(8, Parity::None, 3), 2048, 833.3333, 10.5, 8750, 17.92,
     114.2857, 914.2857, 76.19048},
};

class Durations : public testing::TestWithParam<DurationCase> {};

TEST_P(Durations, MatchTheTableWorkedByHand) {
    const DurationCase& c = GetParam();
    FrameFormat f = c.format;
    f.bitRate = c.rate;
    const DurationAnswer d = durations(f, c.characters);
    const auto near = [](double got, double want) {
        EXPECT_NEAR(got, want, std::abs(want) * 1e-5) << want;
    };
    near(d.bitSeconds * 1e6, c.bitMicroseconds);
    EXPECT_EQ(d.frameBits, c.frameBits);
    near(d.frameSeconds * 1e6, c.frameMicroseconds);
    near(d.messageSeconds, c.messageSeconds);
    near(d.charactersPerSecond, c.charactersPerSecond);
    near(d.usefulBitsPerSecond, c.usefulBits);
    near(d.usefulPercent, c.usefulPercent);
}

INSTANTIATE_TEST_SUITE_P(Messages, Durations, testing::ValuesIn(kDurations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DurationExercises, SentencesCountTheirCrLfAndFilesNeedEightBits) {
    const ExerciseChoice choice{
        {format(7, Parity::Even, 2), format(8, Parity::None, 2)}, {ExerciseKind::Duration}, {}};
    std::set<Message::Kind> kinds;
    for (const Exercise& e : makeChosenExercises(60, 11, choice).exercises) {
        kinds.insert(e.message.kind);
        if (e.message.kind == Message::Kind::Sentence) {
            EXPECT_TRUE(e.message.sentence.ends_with("\r\n"));
            EXPECT_EQ(e.message.characters, e.message.sentence.size());
        }
        if (e.message.kind == Message::Kind::File) {
            EXPECT_GE(e.format.dataBits, 8) << "a file's bytes in " << shortName(e.format);
        }
        EXPECT_TRUE(std::find(std::begin(kStandardRates), std::end(kStandardRates),
                              e.format.bitRate) != std::end(kStandardRates));
    }
    EXPECT_EQ(kinds.size(), 3u);
}

// The senders, worked by hand: 16e6 / (8 × 17) = 117 647 bit/s, +2.12 %; 16e6 / (16 × 17) =
// 58 824, +2.12 %; 16e6 / (16 × 104) = 9 615.4, +0.16 %; 8e6 / (8 × 9) = 111 111, -3.55 %;
// 18.432 MHz divides to the rate exactly.
TEST(RateExercises, SendersAreTheRealOnesAndTheRateNamedIsTheNearest) {
    struct Worked {
        std::uint32_t nominal;
        std::uint64_t clock;
        double rate, deviation;
    };
    const Worked worked[] = {
        {115200, 16'000'000, 117647.06, 2.1242},
        {57600, 16'000'000, 58823.53, 2.1242},
        {9600, 16'000'000, 9615.385, 0.1603},
        {115200, 8'000'000, 111111.11, -3.5494},
        {9600, 18'432'000, 9600, 0},
        {19200, 18'432'000, 19200, 0},
        {38400, 18'432'000, 38400, 0},
        {4800, 18'432'000, 4800, 0},
    };
    std::set<std::pair<std::uint32_t, std::uint64_t>> seen;
    for (const Exercise& e :
         makeChosenExercises(80, 3, ExerciseChoice{{k8N1, k7O2}, {ExerciseKind::Rate}, {}})
             .exercises) {
        const auto w = std::find_if(std::begin(worked), std::end(worked), [&](const Worked& x) {
            return x.nominal == e.rate.sender.nominalRate && x.clock == e.rate.sender.clockHz;
        });
        ASSERT_NE(w, std::end(worked)) << e.rate.sender.description;
        seen.insert({w->nominal, w->clock});
        EXPECT_NEAR(e.rate.actualRate, w->rate, 0.01);
        EXPECT_NEAR(e.rate.deviationPercent, w->deviation, 0.001);
        EXPECT_EQ(e.format.bitRate, w->nominal);
        // No other standard rate is nearer to what the line carries.
        for (std::uint32_t r : kStandardRates)
            EXPECT_LE(std::abs(e.rate.actualRate - w->nominal), std::abs(e.rate.actualRate - r));
    }
    EXPECT_EQ(seen.size(), std::size(worked));
}

// The frames of `values` back to back, one character a half bit, written here from the rule
// of the line alone (start 0, the data bits b0 first, the parity bit, the stop bits 1): what
// a student reads off the drawing, made without the model's own frame code.
std::string lineByHand(const std::vector<std::uint16_t>& values, int dataBits, Parity parity,
                       int stopHalfBits) {
    std::string line;
    for (std::uint16_t v : values) {
        line += "00";
        int ones = 0;
        for (int k = 0; k < dataBits; ++k) {
            const bool one = (v >> k) & 1;
            ones += one;
            line += one ? "11" : "00";
        }
        if (parity == Parity::Even)
            line += ones % 2 ? "11" : "00";
        else if (parity == Parity::Odd)
            line += ones % 2 ? "00" : "11";
        line.append(static_cast<std::size_t>(stopHalfBits), '1');
    }
    return line;
}

TEST(FormatExercises, OnlyCharactersThatTellTheFormatApart) {
    const FrameFormat f8E1 = format(8, Parity::Even, 2);
    // a (0x61) has three ones: its even parity bit is 1, as a second stop bit would be.
    EXPECT_FALSE(formatIsUnique(f8E1, {'a', 'a'}));
    // a and b both have three ones: in 8N1, b7 = 0 then a stop reads as 7 data bits, odd parity 0.
    EXPECT_FALSE(formatIsUnique(format(8, Parity::None, 2), {'a', 'b'}));
    // c (0x63) has four ones, parity bit 0: no second stop bit and no ninth data bit fits both.
    EXPECT_TRUE(formatIsUnique(f8E1, {'a', 'c'}));
    std::set<std::string> hidden;
    for (const Exercise& e :
         makeChosenExercises(60, 9, ExerciseChoice{{k8E1}, {ExerciseKind::Format}, {}}).exercises) {
        // The line the exercise shows, and no other shape that could carry its characters
        // sending that same line.
        std::string shown;
        for (const FrameBit& bit : e.bits)
            shown.append(bit.halfBits, bit.mark ? '1' : '0');
        EXPECT_EQ(shown,
                  lineByHand(e.values, e.format.dataBits, e.format.parity, e.format.stopHalfBits));
        for (int data = kMinDataBits; data <= kMaxDataBits; ++data)
            for (Parity parity : {Parity::None, Parity::Even, Parity::Odd})
                for (int stop : {2, 3, 4}) {
                    const bool same = data == e.format.dataBits && parity == e.format.parity &&
                                      stop == e.format.stopHalfBits;
                    const bool fits = std::all_of(e.values.begin(), e.values.end(),
                                                  [&](std::uint16_t v) { return v >> data == 0; });
                    if (!same && fits) {
                        EXPECT_NE(lineByHand(e.values, data, parity, stop), shown)
                            << shortName(e.format) << " read as " << data << " bits, parity "
                            << static_cast<int>(parity) << ", " << stop << " half stop bits";
                    }
                }
        EXPECT_GE(e.values.size(), 2u);
        EXPECT_LE(e.values.size(), 3u);
        hidden.insert(shortName(e.format));
        std::size_t cells = 0;
        for (std::uint16_t v : e.values)
            cells += frameBits(v, e.format).size();
        EXPECT_EQ(e.bits.size(), cells) << "every frame's cells, back to back";
    }
    EXPECT_GE(hidden.size(), 5u);
    // NUL alone never tells a format apart: its parity bit reads as a data bit or a stop bit
    // (8E1 as 9N1, 8O1 as 8N2, 7E1 as 8N1, 7O1 as 7N2...). Refused, not looped on.
    EXPECT_THROW(makeChosenExercises(1, 1, ExerciseChoice{{k8E1}, {ExerciseKind::Format}, {0x00}}),
                 InputError);
}

// Worked by hand with the receiver's ticks (16 a receiver bit from the line's start, the start
// edge 2 bits in): 6 % fast, it reads bit k at (k + 0.5) / 1.06 sender bits after the edge it
// sees at tick 34 (0.005 bit late): the parity bit at 8.97 reads b7, the stop bit at 9.91
// reads the parity bit, 0 for w = 0x77. 4 % slow, the stop bit at 10.96 is still in the stop
// bit.
TEST(ReceiverExercises, ReadingsWorkedByHand) {
    const FrameFormat f8E1 = format(8, Parity::Even, 2);
    const Exercise fast = receiverAnswered(f8E1, 'w', 600);
    EXPECT_EQ(fast.receiver.frame.value, 0x77);
    EXPECT_EQ(fast.receiver.frame.parityHolds, true);
    EXPECT_FALSE(fast.receiver.frame.stopFound);
    EXPECT_FALSE(fast.receiver.readRight);
    EXPECT_EQ(fast.receiver.frame.samples.size(), 11u);

    const Exercise slow = receiverAnswered(f8E1, 'n', -400);
    EXPECT_EQ(slow.receiver.frame.value, 0x6E);
    EXPECT_TRUE(slow.receiver.frame.stopFound);
    EXPECT_TRUE(slow.receiver.readRight);

    // 10 % slow: it sees the edge at tick 29 (0.014 bit late) and reads bit k at
    // (k + 0.5) / 0.9 + 0.014: b3 at 5.01 reads b4, and each bit after reads the next one: b4 ← b5
    // (1), b5 ← b6 (1), b6 ← b7 (0), b7 ← P (1, as 0x6E has five ones), P at 10.57 ← stop (1),
    // stop at 11.68 ← the idle line. 0x6E = 0110 1110 is read 1011 0110 = 0xB6, five ones
    // and P read 1: the parity holds, the stop bit is there, and the byte is wrong all the same.
    const Exercise slower = receiverAnswered(f8E1, 'n', -1000);
    EXPECT_EQ(slower.receiver.frame.value, 0xB6);
    EXPECT_EQ(slower.receiver.frame.parityHolds, true);
    EXPECT_FALSE(slower.receiver.readRight);
    EXPECT_TRUE(slower.receiver.frame.stopFound);
}

TEST(Characters, EscapesNamesAndRefusals) {
    EXPECT_EQ(parseCharacters("aB7 !\\r\\n\\x1B\\\\\\té\\0"),
              (std::vector<std::uint16_t>{'a', 'B', '7', ' ', '!', 0x0D, 0x0A, 0x1B, '\\', 0x09,
                                          0xE9, 0x00}));
    EXPECT_EQ(parseCharacters("aab"), (std::vector<std::uint16_t>{'a', 'b'}))
        << "each character once";
    for (const char* bad : {"", "a\\x", "\\x4", "\\x4G", "\\q", "a\\", "€"})
        EXPECT_THROW(parseCharacters(bad), std::invalid_argument) << bad;
    EXPECT_EQ(characterName(0x0D), "CR, retour chariot, 0x0D");
    EXPECT_EQ(characterName(0x0A), "LF, saut de ligne, 0x0A");
    EXPECT_EQ(characterName(0x1B), "ESC, échappement, 0x1B");
    EXPECT_EQ(characterName(0x09), "TAB, tabulation, 0x09");
    EXPECT_EQ(characterName(0x00), "NUL, caractère nul, 0x00");
    EXPECT_EQ(characterName(' '), "espace, 0x20");
    EXPECT_EQ(characterName('b'), "« b »");
    EXPECT_EQ(characterName(0xE9), "« é »");
}

TEST(ExerciseSet, DefaultKindsDrawAsTheFirstSheetsDid) {
    // Seed 2026's first sheet, read off the PDF the command wrote before the new kinds:
    // exercise 1 reads « s » (0x73), 2 draws « w », 3 checks « r » with no bit flipped.
    const ExerciseSet set = makeExercises(3, 2026, {k8E1});
    ASSERT_EQ(set.exercises.size(), 3u);
    EXPECT_EQ(set.exercises[0].character, 's');
    EXPECT_EQ(set.exercises[1].character, 'w');
    EXPECT_EQ(set.exercises[2].character, 'r');
    EXPECT_EQ(set.exercises[2].faults.flippedData, 0);
    const ExerciseSet chosen =
        makeChosenExercises(3, 2026,
                            ExerciseChoice{{k8E1},
                                           {ExerciseKind::ReadFrame, ExerciseKind::DrawFrame,
                                            ExerciseKind::CheckParity},
                                           {}});
    EXPECT_EQ(sheet(set), sheet(chosen)) << "the default turn, given by name, draws the same";
}

TEST(ExerciseSet, EveryKindInTurnAndShorterSheetsBeginLongerOnes) {
    const ExerciseChoice all{{k8E1, k7O2},
                             {ExerciseKind::ReadFrame, ExerciseKind::Duration, ExerciseKind::Rate,
                              ExerciseKind::Format, ExerciseKind::Receiver},
                             {'a', 'Z', '0', ' ', 0x0D, 0x0A}};
    const ExerciseSet longer = makeChosenExercises(25, 8, all);
    for (std::size_t i = 0; i < longer.exercises.size(); ++i)
        EXPECT_EQ(longer.exercises[i].kind, all.kinds[i % all.kinds.size()]);
    const auto text = [](const ExerciseSet& set) {
        std::string t;
        for (const Exercise& e : set.exercises)
            t += sheet(ExerciseSet{0, {e}}) + std::to_string(e.message.characters) +
                 std::to_string(e.rate.actualRate) + std::to_string(e.receiver.mismatchHundredths) +
                 std::to_string(e.values.size()) + "|";
        return t;
    };
    const std::string shorter = text(makeChosenExercises(12, 8, all));
    EXPECT_EQ(text(longer).substr(0, shorter.size()), shorter);
    EXPECT_EQ(text(longer), text(makeChosenExercises(25, 8, all)));
}

} // namespace
} // namespace quarnel::frame
