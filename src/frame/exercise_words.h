#pragma once

#include "exercise_set.h"
#include "scope_trace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::frame {

// The words of an exercise sheet and what each exercise shows: the same on the PDF sheet and on
// the page, so that a class reads one wording wherever its sheet was made.

inline constexpr const char* kSheetTitle = "Exercices : la trame série";
inline constexpr const char* kAnswersTitle = "Corrigé";
inline constexpr const char* kNameLine = "Nom : ………………………………………    Classe : ……………    Date : ……………";

// "Quel caractère ?", "Dessinez la trame", …
std::string exerciseTitle(ExerciseKind kind);
// "Exercice 3 — La parité est-elle juste ?", numbered from 1.
std::string exerciseHeading(std::size_t number, ExerciseKind kind);
// The answer's heading: the exercise's, with its format and rate, "(8E1, 9600 bit/s)".
std::string answerHeading(std::size_t number, const Exercise& exercise);
// "graine 42": what gives the same sheet again.
std::string seedWords(std::uint64_t seed);
// "graine 42 · page 1/3"
std::string sheetPageLine(std::uint64_t seed, int page, int pages);
// "Les réponses des exercices de la feuille de graine 42."
std::string answersIntro(std::uint64_t seed);

// What the pupil is asked to do.
std::string exerciseStatement(const Exercise& exercise);
// The levels under the statement, "RS-232 : … ; temps en µs.", none for a duration.
std::string exerciseLevelsNote(const Exercise& exercise);
// The worked answer, a line a step.
std::vector<std::string> answerLines(const Exercise& exercise);

// A label followed by a box to write in; a width of 0 is a box to tick.
struct AnswerBox {
    std::string label;
    double points; // the box's width on an A4 sheet
};
// The boxes under an exercise, in rows.
std::vector<std::vector<AnswerBox>> answerBoxes(const Exercise& exercise);

// How much of its frame an exercise shows.
enum class ExerciseDrawing {
    None,       // words only
    Blank,      // the grid, and the line at rest before the frame: to draw on
    CurveOnly,  // the curve, no box: nothing says where a frame ends
    Unlabelled, // the curve, and an empty box under each bit
    Named,      // the curve, and each box named but its value left to write
    Answered,   // the curve, each box named and its value
    Scope,      // the line on an oscilloscope's screen
};
ExerciseDrawing statementDrawing(ExerciseKind kind);
// Whether the answer shows the frame drawn (Answered), with the receiver's readings for a
// receiver exercise.
bool answerDrawn(ExerciseKind kind);

// The line an exercise draws: the frame with the line at rest before and after it, each cell
// from the drawing's left edge in half bits.
struct ExerciseCell {
    FrameBit bit;
    std::uint64_t startHalfBits;
};
std::vector<ExerciseCell> exerciseCells(const Exercise& exercise);
// The receiver's instants of a receiver exercise, in half bits from the drawing's left edge.
std::vector<double> receiverInstants(const Exercise& exercise);
// The squared paper's volts: lines every `step` from `bottom` to `top`, the labelled ones with
// their text ("+5 V", "0 V", "-5 V").
struct VoltLabel {
    double volts;
    std::string text;
};
struct VoltGrid {
    double bottom;
    double top;
    double step;
    std::vector<VoltLabel> labels;
};
VoltGrid exerciseVoltGrid(const LineLevels& levels);
// The time under the boundary `bits` bits into the drawing, in µs with the decimals the bit's
// length calls for: "104", "52,1", "8,68".
std::string boundaryMicroseconds(const FrameFormat& format, std::uint64_t bits);
// The rate exercise's screen: the frame at its sender's real rate, triggered on its start edge.
ScopeScreen rateScope(const Exercise& exercise);

} // namespace quarnel::frame
