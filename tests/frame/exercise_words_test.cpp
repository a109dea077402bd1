// The words and drawings of an exercise sheet, as the PDF sheet and the page both show them:
// answers worked by hand for frames worked by hand, the squared paper's volts and times.
#include "exercise_words.h"
#include "test_formats.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnel::frame {
namespace {

using testing_formats::format;

const std::string kThin = "\u202F"; // between groups of three figures

TEST(ExerciseWords, ReadFrameAnswerWorkedByHand) {
    // 'b' = 0x62 = 0110 0010: sent b0 first, 0 1 0 0 0 1 1 0; three ones, even parity 1.
    const Exercise e = answered(ExerciseKind::ReadFrame, format(8, Parity::Even, 2), 'b');
    const std::vector<std::string> expected{
        "Trame : start 0, données 0 1 0 0 0 1 1 0 (b0 d'abord), parité 1, stop 1.",
        "b7 … b0 = 0110 0010 = 0x62 : le caractère « b »."};
    EXPECT_EQ(answerLines(e), expected);
    EXPECT_EQ(exerciseHeading(3, e.kind), "Exercice 3 — Quel caractère ?");
    EXPECT_EQ(answerHeading(3, e), "Exercice 3 — Quel caractère ? (8E1, 19200 bit/s)");
    EXPECT_EQ(exerciseLevelsNote(e), "RS-232 : repos et 1 à -5 V, 0 à +5 V ; temps en µs.");
}

TEST(ExerciseWords, CheckParityAnswerWorkedByHand) {
    // 'a' = 0x61 = 0110 0001 in 7O2, b1 flipped: 0x63, four ones; odd parity of 0x61 (three
    // ones) is 0, so four ones in all: an even count, the odd parity is wrong.
    FrameFaults faults;
    faults.flippedData = 0b10;
    const Exercise e = answered(ExerciseKind::CheckParity, format(7, Parity::Odd, 4), 'a', faults);
    const std::vector<std::string> expected{
        "Trame : start 0, données 1 1 0 0 0 1 1 (b0 d'abord), parité 0, stop 1 1.",
        "Lu : b6 … b0 = 110 0011 = 0x63 « c ». 4 bits à 1 dans les données et le bit de parité à "
        "0 : 4 bits à 1, un nombre pair ; la parité impaire est fausse.",
        "Envoyé : 0x61 « a », b1 inversé : une erreur, et la parité la voit."};
    EXPECT_EQ(answerLines(e), expected);
}

TEST(ExerciseWords, BoxesUnderEachKind) {
    const FrameFormat parity = format(8, Parity::Even, 2), none = format(8, Parity::None, 2);
    const auto labels = [](const Exercise& e) {
        std::vector<std::string> all;
        for (const auto& row : answerBoxes(e))
            for (const AnswerBox& box : row)
                all.push_back(box.label + (box.points > 0 ? "" : " [case]"));
        return all;
    };
    // Without a parity bit, drawing a frame asks for no parity bit.
    EXPECT_EQ(labels(answered(ExerciseKind::DrawFrame, none, 'a')),
              std::vector<std::string>{"Code hexadécimal :"});
    EXPECT_EQ(labels(answered(ExerciseKind::DrawFrame, parity, 'a')),
              (std::vector<std::string>{"Code hexadécimal :", "Bit de parité :"}));
    EXPECT_EQ(
        labels(answered(ExerciseKind::CheckParity, parity, 'a')),
        (std::vector<std::string>{"Octet lu :", "Parité juste [case]", "Parité fausse [case]"}));
}

TEST(ExerciseWords, VoltGridLabelsWorkedByHand) {
    const struct {
        LineLevels levels;
        double bottom, top, step;
        std::vector<std::string> labels;
    } cases[] = {
        // ±5 V: a line every volt from -6 to +6, labels every 5 V.
        {{LevelKind::Rs232, 5}, -6, 6, 1, {"-5 V", "0 V", "+5 V"}},
        // ±12 V: every 5 V from -15 to +15 (the tenth of 24 V rounded up to 5), labels every 10.
        {{LevelKind::Rs232, 12}, -15, 15, 5, {"-10 V", "0 V", "+10 V"}},
        // 0 and 3,3 V: every 0,5 V from -0,5 to 3,5 (3,8 is off the step), labels every 2 V.
        {{LevelKind::Ttl, 3.3}, -0.5, 3.5, 0.5, {"0 V", "+2 V"}},
        // 0 and 5 V: every 0,5 V from -0,5 to 5,5, labels every 5 V.
        {{LevelKind::Ttl, 5}, -0.5, 5.5, 0.5, {"0 V", "+5 V"}},
    };
    for (const auto& c : cases) {
        const VoltGrid grid = exerciseVoltGrid(c.levels);
        EXPECT_DOUBLE_EQ(grid.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(grid.top, c.top);
        EXPECT_DOUBLE_EQ(grid.step, c.step);
        std::vector<std::string> labels;
        for (const VoltLabel& label : grid.labels)
            labels.push_back(label.text);
        EXPECT_EQ(labels, c.labels) << c.levels.volts;
    }
}

TEST(ExerciseWords, BoundaryMicrosecondsWorkedByHand) {
    const struct {
        std::uint32_t rate;
        std::uint64_t bits;
        std::string text;
    } cases[] = {
        {19200, 1, "52,1"},
        {19200, 12, "625,0"}, // 52,083 µs a bit: one decimal
        {9600, 1, "104"},
        {9600, 11, "1" + kThin + "146"}, // 104,17 µs: none
        {115200, 1, "8,68"},
        {115200, 0, "0,00"}, // 8,68 µs: two
        {300, 2, "6" + kThin + "667"},
    };
    for (const auto& c : cases) {
        FrameFormat f = format(8, Parity::Even, 2);
        f.bitRate = c.rate;
        EXPECT_EQ(boundaryMicroseconds(f, c.bits), c.text) << c.rate << " " << c.bits;
    }
}

TEST(ExerciseWords, RefusalsAreFrenchSentences) {
    ExerciseChoice choice;
    choice.formats = {format(7, Parity::Odd, 4)};
    choice.characters = {0xE9};
    try {
        makeChosenExercises(3, 1, choice);
        ADD_FAILURE() << "é in 7 bits";
    } catch (const std::invalid_argument& refused) {
        EXPECT_STREQ(refused.what(), "« é » ne tient pas sur 7 bits de données (format 7O2)");
    }
    choice.formats = {format(8, Parity::None, 2)};
    choice.characters = {};
    choice.kinds = {ExerciseKind::CheckParity};
    try {
        makeChosenExercises(3, 1, choice);
        ADD_FAILURE() << "parity exercises in 8N1";
    } catch (const std::invalid_argument& refused) {
        EXPECT_STREQ(refused.what(),
                     "aucun format n'a de parité paire ou impaire, où un bit inversé se verrait");
    }
}

} // namespace
} // namespace quarnel::frame
