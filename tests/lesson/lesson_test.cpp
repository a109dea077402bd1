#include "lesson.h"

#include "line_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel::lesson {
namespace {

LessonState withText(const std::string& text) {
    LessonState state;
    state.text = text;
    return state;
}

// « A » in 8E1 at 19200 bit/s, worked by hand: 0x41 = 0100 0001, two ones, even parity 0; two
// bits at rest before and after, in half bits.
TEST(Lesson, TheCellsOfAFrameAsWorkedByHand) {
    const Lesson lesson(withText("A"));
    const struct {
        frame::BitRole role;
        int weight;
        bool mark;
        std::uint64_t start, length;
    } expected[] = {
        {frame::BitRole::Idle, -1, true, 0, 4},  {frame::BitRole::Start, -1, false, 4, 2},
        {frame::BitRole::Data, 0, true, 6, 2},   {frame::BitRole::Data, 1, false, 8, 2},
        {frame::BitRole::Data, 2, false, 10, 2}, {frame::BitRole::Data, 3, false, 12, 2},
        {frame::BitRole::Data, 4, false, 14, 2}, {frame::BitRole::Data, 5, false, 16, 2},
        {frame::BitRole::Data, 6, true, 18, 2},  {frame::BitRole::Data, 7, false, 20, 2},
        {frame::BitRole::Parity, -1, false, 22, 2}, {frame::BitRole::Stop, -1, true, 24, 2},
        {frame::BitRole::Idle, -1, true, 26, 4},
    };
    ASSERT_EQ(lesson.cells().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const frame::PlacedBit& cell = lesson.cells()[i];
        EXPECT_EQ(cell.bit.role, expected[i].role) << i;
        EXPECT_EQ(cell.bit.dataIndex, expected[i].weight) << i;
        EXPECT_EQ(cell.bit.mark, expected[i].mark) << i;
        EXPECT_EQ(cell.startHalfBits, expected[i].start) << i;
        EXPECT_EQ(cell.bit.halfBits, expected[i].length) << i;
    }
    EXPECT_EQ(lesson.lineHalfBits(), 30u);
    ASSERT_EQ(lesson.frameLabels(), std::vector<std::string>{"« A » 0x41"});
    ASSERT_EQ(lesson.verdicts().size(), 1u);
    EXPECT_EQ(lesson.verdicts()[0].text, "trame 1 : lu 0x41 « A », parité juste, bit de stop présent");
    EXPECT_TRUE(lesson.verdicts()[0].right);
    // The receiver at the sender's rate reads each bit in its middle, a sixteenth late at most.
    ASSERT_EQ(lesson.readings().size(), 11u);
    EXPECT_NEAR(lesson.readings()[0].halfBits, 5, 0.125);
    EXPECT_NEAR(lesson.readings()[10].halfBits, 25, 0.125);
}

// b4 flipped by a click: « A » becomes « Q », and even parity sees the one error.
TEST(Lesson, AFlippedBitIsReadWrong) {
    LessonState state = withText("A");
    Lesson lesson(state);
    ASSERT_TRUE(frame::toggleCellFault(state.request.timing, lesson.cells()[6]));
    lesson.update(state);
    EXPECT_TRUE(lesson.cells()[6].bit.altered);
    EXPECT_EQ(lesson.verdicts()[0].text, "trame 1 : lu 0x51 « Q » au lieu de 0x41 « A », parité fausse, bit de stop présent");
    EXPECT_FALSE(lesson.verdicts()[0].right);
}

// A text the frames cannot carry keeps the frames drawn before, and the flips the text no
// longer has frames for are gone.
TEST(Lesson, ARefusedTextKeepsTheFramesShown) {
    LessonState state = withText("AB");
    state.request.timing.faultsByFrame[3] = {1, false, false};
    Lesson lesson(state);
    EXPECT_TRUE(lesson.state().request.timing.faultsByFrame.empty());
    const std::size_t cells = lesson.cells().size();
    state.text = "Aé";
    state.request.encoding = frame::TextEncoding::Ascii;
    lesson.update(state);
    EXPECT_FALSE(lesson.framesCurrent());
    EXPECT_EQ(lesson.inputError(), "« é » (U+00E9) n'existe pas en ASCII");
    EXPECT_EQ(lesson.cells().size(), cells);
    EXPECT_EQ(lesson.frameLabels().size(), 2u);
}

TEST(Lesson, ALineBreakSendsTheChosenEnding) {
    const struct {
        LineEnd end;
        std::vector<std::uint16_t> values;
    } cases[] = {{LineEnd::Lf, {0x41, 0x0A, 0x42}},
                 {LineEnd::CrLf, {0x41, 0x0D, 0x0A, 0x42}},
                 {LineEnd::Cr, {0x41, 0x0D, 0x42}}};
    for (const auto& c : cases) {
        LessonState state = withText("A\nB");
        state.lineEnd = c.end;
        EXPECT_EQ(Lesson(state).values(), c.values);
    }
}

// At 19200 bit/s a half bit lasts 26,04 µs; 18 units a half bit give 0,6912 unit a µs, so a
// label's 70 units need 101,3 µs: a step of 200 µs.
TEST(Lesson, TimeLabelsAsWorkedByHand) {
    const Lesson lesson(withText("A"));
    const std::vector<AxisLabel> labels = lesson.timeLabels(0, 30, 18);
    const struct {
        double halfBits;
        const char* text;
    } expected[] = {{0, "0 µs"}, {7.68, "200 µs"}, {15.36, "400 µs"}, {23.04, "600 µs"}};
    ASSERT_EQ(labels.size(), std::size(expected));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_NEAR(labels[i].at, expected[i].halfBits, 1e-9);
        EXPECT_EQ(labels[i].text, expected[i].text);
    }
    // At 300 bit/s a half bit lasts 1,667 ms: steps of whole milliseconds are written in ms.
    LessonState slow = withText("A");
    slow.request.format.bitRate = 300;
    const std::vector<AxisLabel> ms = Lesson(slow).timeLabels(0, 30, 18);
    ASSERT_GE(ms.size(), 3u);
    EXPECT_EQ(ms[1].text, "10 ms");
}

TEST(Lesson, LevelsAndToleranceAsTheHandoutsNameThem) {
    LessonState state = withText("A");
    const Lesson rs232(state);
    std::vector<std::string> texts;
    for (const AxisLabel& label : rs232.levelLabels())
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"-5 V", "+5 V", "0 V"}));
    // 8E1: from 169/176 to 21/20 of the sender's rate.
    const auto [low, high] = rs232.toleranceBand();
    EXPECT_NEAR(low, (169.0 / 176 - 1) * 10000, 1e-9);
    EXPECT_NEAR(high, 500, 1e-9);
    state.request.format.levels = {frame::LevelKind::Ttl, 3.3};
    texts.clear();
    for (const AxisLabel& label : Lesson(state).levelLabels())
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"3,3 V", "0 V"}));
}

TEST(Lesson, TheReceiverFieldShowsItsRate) {
    LessonState state = withText("A");
    state.request.format.bitRate = 9600;
    state.mismatchHundredths = 250;
    const Lesson byMismatch(state);
    EXPECT_EQ(byMismatch.shownReceiverRate(), 9840u);
    EXPECT_EQ(byMismatch.receiverRateRange(), (std::pair<std::uint32_t, std::uint32_t>{8640, 10560}));
    state.receiverRate = 9615;
    EXPECT_EQ(Lesson(state).shownReceiverRate(), 9615u);
}

} // namespace
} // namespace quarnel::lesson
