/*
 * Builds a lesson's frames from its state and keeps what the views read from them: the placed bit
 * cells, each frame's half-bit span, and what a receiver made of the line. update does all the
 * work; the drawing methods only read its kept results, which stay those of the last update that
 * succeeded. A text the frames cannot carry leaves the earlier frames and readings in place and
 * records only the error. keepView moves the view without redrawing.
 */
#include "lesson.h"

#include "bit_words.h"
#include "french_number.h"
#include "line_faults.h"
#include "line_reading.h"
#include "request_text.h"

#include <algorithm>
#include <cmath>

namespace quarnel::lesson {

Lesson::Lesson(const LessonState& state) {
    update(state);
}

void Lesson::update(const LessonState& state) {
    // state_ takes the new state before the text is tried, so a failed update still changes what
    // formatLine, levelsLine and the tolerance methods describe, while drawnFormat_ and the cells
    // keep the last drawn line.
    state_ = state;
    frame::FrameRequest request = state.request;
    // Always a receiver: the list says what it reads even at the sender's own rate.
    request.receiver = frame::chosenReceiverRate(request.format.bitRate, state.mismatchHundredths,
                                                 state.receiverRate);
    request.sampleRate = frame::defaultSampleRate(request.format);
    const std::string text = sentText(state);
    try {
        std::vector<std::uint16_t> values = frame::frameValues(request, text);
        // Timing faults aimed at frames this text no longer has leave request.timing here; the
        // trimmed timing is copied into state_ only once the frames are kept.
        frame::dropLostFaults(request.timing, values.size(), request.format);
        frameLabels_ = frame::frameLabels(request, text, values);
        values_ = std::move(values);
        inputError_.clear();
        framesCurrent_ = true;
    } catch (const frame::InputError& error) {
        // The last frames that could be drawn stay, with the reason beside the text.
        inputError_ = error.what();
        framesCurrent_ = false;
        return;
    }
    // The flips the text's frames can no longer carry are gone from the lesson too.
    state_.request.timing = request.timing;
    request_ = request;
    drawnFormat_ = request.format;

    cells_.clear();
    frame::forEachPlacedBit(values_, request.format, request.timing,
                            [&](const frame::PlacedBit& placed) { cells_.push_back(placed); });
    // Each span starts at all ones so that any cell of the frame lowers it; second ends up at the
    // end of the frame's last cell in cells_. A frame without cells keeps {~0, 0}.
    spans_.assign(values_.size(), {~0ull, 0});
    for (const frame::PlacedBit& placed : cells_) {
        if (placed.frame == frame::kNoFrame)
            continue;
        auto& span = spans_[placed.frame];
        span.first = std::min(span.first, placed.startHalfBits);
        span.second = placed.startHalfBits + placed.bit.halfBits;
    }
    received_.clear();
    sentFrames_.clear();
    readings_.clear();
    verdicts_.clear();
    const frame::ReceiverRate rate = *request.receiver;
    const auto at = [&](const frame::ReceiverSample& sample) {
        return frame::halfBitsAtTick(sample.tick, request.format.bitRate, rate);
    };
    frame::readLine(values_, request.format, request.timing, rate, request.encoding,
                    request.physical, [&](const frame::Reading& reading) {
                        const frame::ReceivedFrame& received = reading.frame;
                        const auto sent = reading.sentFrame ? std::optional(values_[*reading.sentFrame])
                                                            : std::nullopt;
                        // Each sample carries received_.size(), the index this frame takes when
                        // pushed below; pushing once per reading keeps readings_, verdicts_,
                        // received_ and sentFrames_ aligned by frame.
                        for (std::size_t i = 0; i < received.samples.size(); ++i)
                            readings_.push_back(
                                {at(received.samples[i]), received.samples[i].mark, received_.size(),
                                 frame::readAsMeant(received, i, sent, request.format)});
                        verdicts_.push_back({reading.verdict, frame::readRight(received, sent),
                                             at(received.samples.front()),
                                             at(received.samples.back())});
                        received_.push_back(received);
                        sentFrames_.push_back(reading.sentFrame);
                    });
}

// A cell index past the drawn line reads as none.
std::optional<bool> Lesson::readingOfCell(std::size_t cell) const {
    return cell < cells_.size() ? frame::readingOfCell(cells_, cell, received_, sentFrames_)
                                : std::nullopt;
}

std::string Lesson::verdictsLine() const {
    std::vector<std::size_t> wrong;
    for (std::size_t i = 0; i < verdicts_.size(); ++i)
        if (!verdicts_[i].right)
            wrong.push_back(i + 1);
    // Wrong frames are counted from 1: the second frame read wrong is listed as 2.
    return frame::verdictsLine(verdicts_.size(), wrong, state_.mismatchHundredths,
                               state_.receiverRate);
}

std::string Lesson::caption(std::optional<std::size_t> cell) const {
    // No cell, or one past a line shortened by the last update, shows the step hint.
    if (!cell || *cell >= cells_.size())
        return frame::kStepHint;
    return frame::bitCaption(cells_[*cell].bit, drawnFormat_, readingOfCell(*cell));
}

void Lesson::keepView(const LessonState& state) {
    state_.halfBitsShown = state.halfBitsShown;
    state_.firstHalfBit = state.firstHalfBit;
    state_.presentation = state.presentation;
}

std::uint64_t Lesson::lineHalfBits() const {
    return cells_.empty() ? 0 : cells_.back().startHalfBits + cells_.back().bit.halfBits;
}

std::string Lesson::toleranceSentence() const {
    return frame::describeTolerance(state_.request.format);
}

std::pair<double, double> Lesson::toleranceBand() const {
    const frame::Tolerance bounds = frame::tolerance(state_.request.format);
    const auto hundredthsOff = [](std::uint64_t numerator, std::uint64_t denominator) {
        // A ratio bound becomes hundredths of a percent off the sender's rate: 21/20 gives (1.05 −
        // 1) × 10 000 = 500.
        return (static_cast<double>(numerator) / static_cast<double>(denominator) - 1) * 10'000;
    };
    return {hundredthsOff(bounds.lowestNumerator, bounds.lowestDenominator),
            hundredthsOff(bounds.highestNumerator, bounds.highestDenominator)};
}

std::uint32_t Lesson::shownReceiverRate() const {
    const std::uint32_t sender = state_.request.format.bitRate;
    // A chosen receiver rate wins; otherwise the sender's rate is shifted by the mismatch: 9600
    // with 250 gives lround(9600 × 1.025) = 9840.
    return state_.receiverRate != 0
               ? state_.receiverRate
               : static_cast<std::uint32_t>(std::lround(sender * (1 + state_.mismatchHundredths / 1e4)));
}

std::pair<std::uint32_t, std::uint32_t> Lesson::receiverRateRange() const {
    const double sender = state_.request.format.bitRate;
    // Ten percent either side, rounded inward: 9600 gives 8640 to 10560.
    return {static_cast<std::uint32_t>(std::ceil(sender * 0.9)),
            static_cast<std::uint32_t>(std::floor(sender * 1.1))};
}

std::vector<AxisLabel> Lesson::levelLabels() const {
    const frame::LineLevels& levels = drawnFormat_.levels;
    // lowest includes 0 V, so a plus sign appears only when a level lies below ground; 0 V is
    // named too when neither level sits on it.
    const double lowest = std::min({levels.markVolts(), levels.spaceVolts(), 0.0});
    std::vector<double> named{levels.markVolts(), levels.spaceVolts()};
    if (levels.markVolts() != 0 && levels.spaceVolts() != 0)
        named.push_back(0.0);
    std::vector<AxisLabel> labels;
    for (double v : named)
        // A sign where the scale runs below 0 V, as RS-232 levels are read.
        labels.push_back({v, (v > 0 && lowest < 0 ? "+" : "") + frame::frenchNumber(v) + " V"});
    return labels;
}

std::vector<AxisLabel> Lesson::timeLabels(double startHalfBits, double endHalfBits,
                                          double unitsPerHalfBit) const {
    // Half bits per microsecond carry the axis to time and back: at 9600 bit/s it is 0.0192, so a
    // label at 520 µs lands at 9.984 half bits.
    const double halfBitsPerUs = 2.0 * drawnFormat_.bitRate / 1e6;
    std::vector<AxisLabel> labels;
    for (frame::TimeLabel& label :
         frame::timeLabels(startHalfBits / halfBitsPerUs, endHalfBits / halfBitsPerUs,
                           unitsPerHalfBit * halfBitsPerUs, true))
        labels.push_back({label.microseconds * halfBitsPerUs, std::move(label.text)});
    return labels;
}

frame::ScopeScreen Lesson::scope() const {
    return frame::lineScope(cells_, drawnFormat_, request_.physical, state_.scope);
}

std::string Lesson::formatLine() const {
    return frame::describe(state_.request.format);
}

std::string Lesson::levelsLine() const {
    return frame::describeLevels(state_.request.format.levels);
}

} // namespace quarnel::lesson
