#pragma once

#include "lesson_state.h"
#include "receiver.h"
#include "scope_trace.h"
#include "time_labels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarnel::lesson {

// A receiver's reading placed on the line.
struct Reading {
    double halfBits; // from the line's beginning
    bool mark;
    std::size_t frame; // the received frame it belongs to
    bool asMeant;      // what the sender sent there: drawn in the error colour otherwise
};

// A verdict of the list: the command's --verdict line and whether the frame came out as sent.
struct Verdict {
    std::string text;
    bool right;
    double firstHalfBits; // where the receiver read the frame's start bit, and its stop bit
    double lastHalfBits;
};

// A label of one of the line's axes, at a voltage ("+5 V", "0 V") or at an instant in half
// bits from the line's beginning ("520 µs").
struct AxisLabel {
    double at;
    std::string text;
};

// Everything the page draws and says of a lesson, worked once for each state by the frame
// model, as the atelier works its view from its controls: the cells of the line, each frame's
// label, the receiver's readings and verdicts, the tolerance, the scope's screen. Texts refused
// by the model leave the last frames that could be drawn in place, with the reason.
class Lesson {
public:
    Lesson() : Lesson(LessonState{}) {}
    explicit Lesson(const LessonState& state);

    // Works the lesson anew for a state; a text or a value the frames cannot carry keeps the
    // frames drawn before and says why.
    void update(const LessonState& state);

    const LessonState& state() const { return state_; }
    // What the class looks at, kept for the address: nothing of the frames changes.
    void keepView(const LessonState& state);
    // The levels the frames shown were drawn with.
    const frame::LineLevels& drawnLevels() const { return drawnFormat_.levels; }
    // The request that the frames are drawn and written with, as the atelier builds it: the
    // receiver always there, the CSV sampled at the command's default rate.
    const frame::FrameRequest& request() const { return request_; }
    const std::string& inputError() const { return inputError_; }
    bool framesCurrent() const { return framesCurrent_; }

    const std::vector<std::uint16_t>& values() const { return values_; }
    const std::vector<frame::PlacedBit>& cells() const { return cells_; }
    const std::vector<std::string>& frameLabels() const { return frameLabels_; }
    // Each frame's span on the line, in half bits.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& frameSpans() const { return spans_; }
    const std::vector<Reading>& readings() const { return readings_; }
    const std::vector<Verdict>& verdicts() const { return verdicts_; }
    // What the receiver read of a cell, where it read that bit of the frame sent there.
    std::optional<bool> readingOfCell(std::size_t cell) const;
    std::uint64_t lineHalfBits() const;
    // The verdicts in one line, with the receiver: what presentation shows of the list.
    std::string verdictsLine() const;
    // The words under the line for a cell: its role and value, and what the receiver read there
    // when it differs; the stepping hint for no cell.
    std::string caption(std::optional<std::size_t> cell) const;

    // "19200 bit/s, 8 bits de données, parité paire, 1 bit de stop : toutes les trames sont
    // lues justes pour un récepteur de -3,97 % à +5,00 % du débit (de 18437 à 20160 bit/s)"
    std::string toleranceSentence() const;
    // The same bounds as mismatches, in hundredths of a percent: the slider's green band.
    std::pair<double, double> toleranceBand() const;

    // The receiver's rate as its own field shows it, and the field's range (10 % either side).
    std::uint32_t shownReceiverRate() const;
    std::pair<std::uint32_t, std::uint32_t> receiverRateRange() const;

    // The levels the axis names: the line's two and 0 V between them.
    std::vector<AxisLabel> levelLabels() const;
    // Time labels from `startHalfBits` to `endHalfBits` drawn at `unitsPerHalfBit`, their units
    // on each, at the places a handout would put them (in half bits).
    std::vector<AxisLabel> timeLabels(double startHalfBits, double endHalfBits,
                                      double unitsPerHalfBit) const;

    // The scope's screen for the lesson's settings, and what the cursors read on it.
    frame::ScopeScreen scope() const;

    // "19200 bit/s, 8 bits de données, parité paire, 1 bit de stop"
    std::string formatLine() const;
    // "RS-232 : repos et 1 à -5 V, 0 à +5 V"
    std::string levelsLine() const;

private:
    LessonState state_;
    frame::FrameRequest request_;
    std::string inputError_;
    bool framesCurrent_ = false;
    std::vector<std::uint16_t> values_;
    std::vector<frame::PlacedBit> cells_;
    std::vector<std::string> frameLabels_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans_;
    std::vector<frame::ReceivedFrame> received_;
    std::vector<std::optional<std::size_t>> sentFrames_; // for each frame received
    std::vector<Reading> readings_;
    std::vector<Verdict> verdicts_;
    frame::FrameFormat drawnFormat_; // the format the frames shown were worked in
};

} // namespace quarnel::lesson
