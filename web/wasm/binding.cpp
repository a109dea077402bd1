// The page's one way into the frame model: a lesson's state in, everything it draws and says
// out. JavaScript maps what comes out to pixels and hands input in; no rule of the line lives
// on its side.
#include "bit_words.h"
#include "exercise_words.h"
#include "legend.h"
#include "lesson.h"
#include "lesson_address.h"
#include "line_faults.h"
#include "line_writers.h"
#include "request_text.h"
#include "typed_rate.h"

#include <charconv>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <sstream>

namespace {

using emscripten::val;
using quarnel::lesson::Lesson;
using quarnel::lesson::LessonState;
namespace frame = quarnel::frame;
namespace lesson = quarnel::lesson;

// A vector of double becomes a Float64Array, and any other T is read as an Int32Array, so its
// elements must be 32-bit ints. slice makes the copy.
template <typename T> val typedArray(const std::vector<T>& values) {
    // A copy: a view into the module's memory would die with its next growth.
    return val::global(std::is_same_v<T, double> ? "Float64Array" : "Int32Array")
        .new_(emscripten::typed_memory_view(values.size(), values.data()))
        .template call<val>("slice");
}

// One string across and split there: a call into the page per text cost more than the line's
// whole working out (a verdict for each of 200 frames).
val strings(const std::vector<std::string>& texts) {
    // No texts gives an empty array, not one empty string, since splitting "" gives [""].
    if (texts.empty())
        return val::array();
    constexpr char kSeparator = '\x1f'; // the unit separator: no text of the model holds it
    // For example, {"a", "", "b"} joins to a, two separators and b. The split gives back three
    // texts with the empty one kept.
    std::string joined = texts.front();
    for (std::size_t i = 1; i < texts.size(); ++i) {
        joined += kSeparator;
        joined += texts[i];
    }
    return val(joined).call<val>("split", std::string(1, kSeparator));
}

// Each label becomes {at, text}, in the axis's order.
val labels(const std::vector<lesson::AxisLabel>& axis) {
    val array = val::array();
    for (const lesson::AxisLabel& label : axis) {
        val item = val::object();
        item.set("at", label.at);
        item.set("text", label.text);
        array.call<void>("push", item);
    }
    return array;
}

// One lesson: the page holds one and edits it as its controls change.
class Page {
public:
    // The address's lesson; the message says why a link was not read ("" when it was).
    std::string load(const std::string& address) {
        // state_ takes the state read even when a message comes back, and the lesson is worked
        // from it at once.
        lesson::ReadAddress read = lesson::readLessonAddress(address);
        state_ = std::move(read.state);
        lesson_.update(state_);
        return read.message;
    }
    // This is built from the lesson's state, the same state each change starts from, not from
    // state_.
    std::string address() const { return lesson::lessonAddress(lesson_.state()); }

    // The controls: each sets its part of the state and works the lesson anew.
    void setText(const std::string& text) { change([&] { state_.text = text; }); }
    // The int is cast to the enum as it is, with no check, so the page must send one of its
    // values. The same holds for each setter that casts below.
    void setLineEnd(int end) { change([&] { state_.lineEnd = static_cast<lesson::LineEnd>(end); }); }
    void setHex(bool hex) { change([&] { state_.request.hex = hex; }); }
    void setEncoding(int encoding) {
        change([&] { state_.request.encoding = static_cast<frame::TextEncoding>(encoding); });
    }
    // A rate as typed: "" when it is taken, else why not (the rate in force is kept).
    std::string typeRate(const std::string& typed) {
        // A rate typedRate cannot read changes nothing. The refusal is worded from the typed text
        // and the rate in force.
        const auto rate = frame::typedRate(typed);
        if (!rate)
            return frame::rateRefusal(typed, lesson_.state().request.format.bitRate);
        // Retyping the rate in force changes nothing, so a receiver rate of its own survives it.
        // Only a new rate clears it.
        if (*rate != lesson_.state().request.format.bitRate)
            change([&] {
                // A receiver rate of its own belongs to the sender's rate it was typed against.
                state_.receiverRate = 0;
                state_.request.format.bitRate = *rate;
            });
        return {};
    }
    void setDataBits(int bits) { change([&] { state_.request.format.dataBits = bits; }); }
    void setParity(int parity) {
        change([&] { state_.request.format.parity = static_cast<frame::Parity>(parity); });
    }
    void setStopHalfBits(int halfBits) { change([&] { state_.request.format.stopHalfBits = halfBits; }); }
    void setOrder(int order) {
        change([&] { state_.request.format.order = static_cast<frame::BitOrder>(order); });
    }
    void setLevels(int kind, double volts) {
        change([&] {
            state_.request.format.levels = {static_cast<frame::LevelKind>(kind), volts};
        });
    }
    // A mismatch typed gives up the receiver rate of its own and is held within plus or minus
    // kMaxMismatchHundredths. A value past that bound becomes the bound.
    void setMismatch(int hundredths) {
        change([&] {
            state_.receiverRate = 0;
            state_.mismatchHundredths = std::clamp(hundredths, -lesson::kMaxMismatchHundredths,
                                                   lesson::kMaxMismatchHundredths);
        });
    }
    // This is the other way round from setMismatch. A rate of its own is clamped into the lesson's
    // range, and the mismatch is worked out from it, so the two stay in step. The double is cut to
    // a whole rate before the clamp: 9599.9 becomes 9599.
    void setReceiverRate(double rate) {
        change([&] {
            // The range is the lesson's before this edit, since change has not yet run update.
            const auto [least, most] = lesson_.receiverRateRange();
            state_.receiverRate = std::clamp(static_cast<std::uint32_t>(rate), least, most);
            state_.mismatchHundredths =
                frame::mismatchHundredthsOf(state_.receiverRate, state_.request.format.bitRate);
        });
    }
    // A click on a cell: false for a cell that carries no error to flip, or frames that the
    // text no longer gives.
    bool flipCell(int cell) {
        // The cell number comes from a click on the page, so it is checked against the cells of
        // the lesson as last updated before any lookup.
        if (!lesson_.framesCurrent() || cell < 0 || std::size_t(cell) >= lesson_.cells().size())
            return false;
        bool flipped = false;
        // toggleCellFault edits the timing in state_ from the cell's place. change works the
        // lesson anew even when nothing flipped.
        change([&] {
            flipped = frame::toggleCellFault(state_.request.timing, lesson_.cells()[std::size_t(cell)]);
        });
        return flipped;
    }
    void setBreak(bool on, int bits) {
        change([&] {
            // The length is kept between 1 and kMaxBreak even while the break is off. Switching it
            // on again brings back the last length, and off is breakBits 0.
            state_.breakLength = static_cast<std::uint32_t>(std::clamp<int>(bits, 1, frame::kMaxBreak));
            state_.request.timing.breakBits = on ? state_.breakLength : 0;
        });
    }
    void clearErrors() { change([&] { frame::clearFaults(state_.request.timing); }); }
    void setBeginAtRight(bool right) { change([&] { state_.request.beginAtRight = right; }); }
    void setScreen(bool scope) {
        change([&] { state_.screen = scope ? lesson::Screen::Scope : lesson::Screen::Frames; });
    }
    void setScope(double secondsPerDiv, double voltsPerDiv, double triggerDiv, double shiftDivs) {
        change([&] {
            // Scales below zero become 0. The trigger is held within the screen's columns, and the
            // shift between 0 and kMostShiftDivs.
            state_.scope = {std::max(0.0, secondsPerDiv), std::max(0.0, voltsPerDiv),
                            std::clamp(triggerDiv, 0.0, double(frame::kScopeColumns)),
                            std::clamp(shiftDivs, 0.0, frame::kMostShiftDivs)};
        });
    }
    // What the class looks at changes nothing of the frames: kept for the address only.
    void setView(double halfBitsShown, double firstHalfBit, bool presentation) {
        // change is not used here: the view is written into state_ and handed to keepView, and the
        // lesson is not worked anew.
        state_.halfBitsShown = halfBitsShown;
        state_.firstHalfBit = firstHalfBit;
        state_.presentation = presentation;
        lesson_.keepView(state_);
    }

    // The state as the controls show it.
    val state() const {
        // This reads the lesson's state, so the controls show what update kept. Enums go out as
        // the ints their setters cast back.
        const LessonState& s = lesson_.state();
        const frame::FrameFormat& f = s.request.format;
        val out = val::object();
        out.set("text", s.text);
        out.set("lineEnd", int(s.lineEnd));
        out.set("hex", s.request.hex);
        out.set("encoding", int(s.request.encoding));
        out.set("rate", f.bitRate);
        out.set("dataBits", f.dataBits);
        out.set("parity", int(f.parity));
        out.set("stopHalfBits", f.stopHalfBits);
        out.set("order", int(f.order));
        out.set("levels", int(f.levels.kind));
        out.set("volts", f.levels.volts);
        out.set("mismatch", s.mismatchHundredths);
        // ownRate is the receiver rate of its own, and 0 stands for none, as typeRate and
        // setMismatch set it. receiverRate is the rate the lesson shows in either case.
        out.set("ownRate", s.receiverRate);
        out.set("receiverRate", lesson_.shownReceiverRate());
        const auto [least, most] = lesson_.receiverRateRange();
        out.set("receiverRateLeast", least);
        out.set("receiverRateMost", most);
        // On and length are kept apart: breakBits is 0 while off, and breakLength keeps the length
        // for the next time.
        out.set("breakOn", s.request.timing.breakBits > 0);
        out.set("breakLength", s.breakLength);
        out.set("beginAtRight", s.request.beginAtRight);
        out.set("scope", s.screen == lesson::Screen::Scope);
        out.set("secondsPerDiv", s.scope.secondsPerDiv);
        out.set("voltsPerDiv", s.scope.voltsPerDiv);
        out.set("triggerDiv", s.scope.triggerDiv);
        out.set("shiftDivs", s.scope.shiftDivs);
        out.set("halfBitsShown", s.halfBitsShown);
        out.set("firstHalfBit", s.firstHalfBit);
        out.set("presentation", s.presentation);
        return out;
    }

    // What is drawn: the line's cells as parallel arrays, each frame's label and span, the
    // receiver's readings and its verdicts.
    val line() const {
        // Seven arrays of one length, where index i is cell i. That number is the one flipCell,
        // cellName, spokenName and caption take.
        const auto& cells = lesson_.cells();
        std::vector<double> start, length;
        std::vector<int> role, weight, mark, altered, frameOf;
        for (const frame::PlacedBit& placed : cells) {
            start.push_back(double(placed.startHalfBits));
            length.push_back(double(placed.bit.halfBits));
            role.push_back(int(placed.bit.role));
            weight.push_back(placed.bit.dataIndex);
            mark.push_back(placed.bit.mark);
            altered.push_back(placed.bit.altered);
            // -1 stands for kNoFrame on the page's side.
            frameOf.push_back(placed.frame == frame::kNoFrame ? -1 : int(placed.frame));
        }
        val out = val::object();
        out.set("start", typedArray(start));
        out.set("length", typedArray(length));
        out.set("role", typedArray(role));
        out.set("weight", typedArray(weight));
        out.set("mark", typedArray(mark));
        out.set("altered", typedArray(altered));
        out.set("frame", typedArray(frameOf));
        out.set("labels", strings(lesson_.frameLabels()));
        // The spans are flattened as pairs: frame k's first is at 2k and its last at 2k+1.
        std::vector<double> spans;
        for (const auto& [first, last] : lesson_.frameSpans()) {
            spans.push_back(double(first));
            spans.push_back(double(last));
        }
        out.set("spans", typedArray(spans));
        std::vector<double> at;
        std::vector<int> read, readingFrame, asMeant;
        // Each reading fills one index of four arrays: where it falls, the mark read, its frame
        // and whether it reads as meant.
        for (const lesson::Reading& reading : lesson_.readings()) {
            at.push_back(reading.halfBits);
            read.push_back(reading.mark);
            readingFrame.push_back(int(reading.frame));
            asMeant.push_back(reading.asMeant);
        }
        out.set("readingAt", typedArray(at));
        out.set("readingMark", typedArray(read));
        out.set("readingFrame", typedArray(readingFrame));
        out.set("readingAsMeant", typedArray(asMeant));
        // As parallel arrays too: an object a verdict would cost the page five calls each.
        std::vector<std::string> verdictTexts;
        std::vector<int> verdictRight;
        std::vector<double> verdictFirst, verdictLast;
        for (const lesson::Verdict& verdict : lesson_.verdicts()) {
            verdictTexts.push_back(verdict.text);
            verdictRight.push_back(verdict.right);
            verdictFirst.push_back(verdict.firstHalfBits);
            verdictLast.push_back(verdict.lastHalfBits);
        }
        out.set("verdictText", strings(verdictTexts));
        out.set("verdictRight", typedArray(verdictRight));
        out.set("verdictFirst", typedArray(verdictFirst));
        out.set("verdictLast", typedArray(verdictLast));
        out.set("summary", lesson_.verdictsLine());
        out.set("halfBits", double(lesson_.lineHalfBits()));
        // The length of one frame, worked from the request's format alone.
        out.set("frameHalfBits", double(frame::frameHalfBits(lesson_.request().format)));
        out.set("markVolts", lesson_.drawnLevels().markVolts());
        out.set("spaceVolts", lesson_.drawnLevels().spaceVolts());
        out.set("levelLabels", labels(lesson_.levelLabels()));
        out.set("formatLine", lesson_.formatLine());
        out.set("levelsLine", lesson_.levelsLine());
        out.set("inputError", lesson_.inputError());
        out.set("current", lesson_.framesCurrent());
        out.set("tolerance", lesson_.toleranceSentence());
        // The band's two ends go out as two numbers.
        const auto [low, high] = lesson_.toleranceBand();
        out.set("toleranceLow", low);
        out.set("toleranceHigh", high);
        return out;
    }

    // A cell's name as drawn in it, and as a screen reader says it: asked for the cells drawn,
    // not the whole line's thousands at each edit.
    std::string cellName(int cell) const {
        // A number outside the cells gives an empty name, and so does spokenName below.
        const frame::PlacedBit* placed = cellAt(cell);
        return placed ? frame::bitName(placed->bit) : std::string();
    }
    std::string spokenName(int cell) const {
        const frame::PlacedBit* placed = cellAt(cell);
        return placed ? frame::cellSpokenName(*placed) : std::string();
    }

    // The words under the line for a cell (-1: none chosen).
    std::string caption(int cell) const {
        // Any negative number means no cell chosen, not only -1.
        return lesson_.caption(cell < 0 ? std::nullopt
                                        : std::optional<std::size_t>(std::size_t(cell)));
    }

    // What each mark on the line means, its mark's number for the page's swatch.
    static val legend() {
        val out = val::array();
        for (const frame::LegendEntry& entry : frame::legendEntries()) {
            val item = val::object();
            item.set("mark", int(entry.mark));
            item.set("words", std::string(entry.words));
            out.call<void>("push", item);
        }
        return out;
    }

    // An exercise sheet in the lesson's format: `count` exercises of `kinds` in turn (none: the
    // first sheets' three), of the characters typed (none: the letters a to w), from the seed
    // typed. A sheet, or its message when the choice cannot make one.
    val exercises(int count, const std::string& seedText, val kinds,
                  const std::string& characters) const {
        val out = val::object();
        std::uint64_t seed = 0;
        const char* end = seedText.data() + seedText.size();
        // The seed must be the whole text as a decimal uint64. "", "12a", "-1" and any number past
        // the bound in the message are refused.
        const auto [stop, error] = std::from_chars(seedText.data(), end, seed);
        if (seedText.empty() || error != std::errc() || stop != end) {
            out.set("message",
                    "graine « " + seedText + " » : un nombre entier de 0 à 18446744073709551615");
            return out;
        }
        frame::ExerciseChoice choice;
        // The sheet uses the lesson's present format alone.
        choice.formats.push_back(lesson_.state().request.format);
        for (int kind : emscripten::vecFromJSArray<int>(kinds))
            choice.kinds.push_back(static_cast<frame::ExerciseKind>(kind));
        // A choice that parseCharacters or makeChosenExercises refuses is reported by throwing
        // invalid_argument. Its text then becomes the message, with no sheet.
        try {
            if (!characters.empty())
                choice.characters = frame::parseCharacters(characters);
            const frame::ExerciseSet set = frame::makeChosenExercises(count, seed, choice);
            val list = val::array();
            // Exercises are numbered from 1.
            for (std::size_t i = 0; i < set.exercises.size(); ++i)
                list.call<void>("push", exercise(i + 1, set.exercises[i]));
            // The seed goes out as text, since a uint64 above 2^53 would lose digits as a
            // JavaScript number.
            out.set("seed", std::to_string(set.seed));
            out.set("exercises", list);
        } catch (const std::invalid_argument& refused) {
            out.set("message", std::string(refused.what()));
        }
        return out;
    }

    static val sheetWords(const std::string& seed) {
        val out = val::object();
        out.set("title", std::string(frame::kSheetTitle));
        out.set("answersTitle", std::string(frame::kAnswersTitle));
        out.set("nameLine", std::string(frame::kNameLine));
        // seed must be a whole number std::stoull can read, such as the seed text exercises
        // returned. stoull throws on anything else.
        out.set("answersIntro", frame::answersIntro(std::stoull(seed)));
        out.set("seed", frame::seedWords(std::stoull(seed)));
        val kinds = val::array();
        // The titles go out in this fixed order, one for each kind listed.
        for (frame::ExerciseKind kind :
             {frame::ExerciseKind::ReadFrame, frame::ExerciseKind::DrawFrame,
              frame::ExerciseKind::CheckParity, frame::ExerciseKind::Duration,
              frame::ExerciseKind::Rate, frame::ExerciseKind::Format,
              frame::ExerciseKind::Receiver})
            kinds.call<void>("push", frame::exerciseTitle(kind));
        out.set("kinds", kinds);
        return out;
    }

    val timeLabels(double startHalfBits, double endHalfBits, double pixelsPerHalfBit) const {
        // Labels are made only for the stretch from startHalfBits to endHalfBits, at the pixel
        // scale the page draws with.
        return labels(lesson_.timeLabels(startHalfBits, endHalfBits, pixelsPerHalfBit));
    }

    // The lesson's scope screen.
    val scope() const {
        const frame::ScopeScreen screen = lesson_.scope();
        val out = screenOf(screen);
        // A bit of the sender's in divisions: how far the remote walks a cursor.
        out.set("bitDivs", 1.0 / (lesson_.request().format.bitRate * screen.secondsPerDiv));
        return out;
    }

    // A scope's screen: the trace's points in divisions from the screen's left edge and from its
    // centre line, those on the screen and one either side.
    static val screenOf(const frame::ScopeScreen& screen) {
        // left is the time at the screen's left edge, and the screen spans kScopeColumns divisions
        // from it.
        const double left = screen.secondsAtLeft();
        const double right = left + frame::kScopeColumns * screen.secondsPerDiv;
        std::vector<double> x, y;
        const auto& trace = screen.trace;
        const auto byTime = [](const frame::ScopePoint& p, double t) { return p.seconds < t; };
        // The trace is searched as sorted by time. first is the first point at or after left, and
        // last the first point at or after right.
        auto first = std::lower_bound(trace.begin(), trace.end(), left, byTime);
        auto last = std::lower_bound(first, trace.end(), right, byTime);
        // One more point on each side carries the line past both edges. With points at 0, 1, 2 and
        // 3 ms and a screen from 1.5 to 2.5 ms, first is 2 ms and last is 3 ms. Widened, the
        // points at 1, 2 and 3 ms go out.
        if (first != trace.begin())
            --first;
        if (last != trace.end())
            ++last;
        for (auto p = first; p != last; ++p) {
            x.push_back((p->seconds - left) / screen.secondsPerDiv);
            // y is zeroDiv plus volts over the scale. For example, 5 V at 2 V/div with zeroDiv 0
            // gives 2.5.
            y.push_back(screen.zeroDiv + p->volts / screen.voltsPerDiv);
        }
        val out = val::object();
        out.set("x", typedArray(x));
        out.set("y", typedArray(y));
        // These are the whole trace's first and last levels, on screen or not, in the same
        // divisions as y. An empty trace gives 0 for both.
        out.set("firstVolts", trace.empty() ? 0.0 : screen.zeroDiv + trace.front().volts / screen.voltsPerDiv);
        out.set("lastVolts", trace.empty() ? 0.0 : screen.zeroDiv + trace.back().volts / screen.voltsPerDiv);
        // The trigger in screen divisions, moved left by the shift.
        out.set("triggerDiv", screen.triggerDiv - screen.shiftDivs);
        out.set("zeroDiv", screen.zeroDiv);
        const frame::ScopeSettingsWords words = frame::scopeSettingsWords(screen);
        out.set("settings", words.line());
        out.set("scales", words.scales);
        out.set("trigger", words.trigger);
        // How far the screen can be moved: the line's end a division from its right edge.
        const double endDivs = trace.empty() ? 0 : trace.back().seconds / screen.secondsPerDiv + screen.triggerDiv + 1;
        // A trace ending at 4.2 ms at 1 ms per division with the trigger at 1 gives 4.2 + 1 + 1 =
        // 6.2. The most shift is ceil(6.2 − kScopeColumns), and never below 0.
        out.set("mostShift", std::max(0.0, std::ceil(endDivs - frame::kScopeColumns)));
        return out;
    }

    val cursorReadings(double firstDiv, double secondDiv) const {
        // Three numbers at indexes 0, 1 and 2: the first cursor's reading, the second's, and the
        // span between them.
        const frame::CursorReadings readings = frame::cursorReadings(lesson_.scope(), firstDiv, secondDiv);
        val out = val::array();
        out.call<void>("push", readings.first);
        out.call<void>("push", readings.second);
        out.call<void>("push", readings.span);
        return out;
    }

    // The 1-2-5 steps the scope's knobs click through, with their texts.
    static val timeSteps() { return steps(frame::kLeastSecondsPerDiv, frame::kMostSecondsPerDiv, true); }
    static val voltsSteps() { return steps(frame::kLeastVoltsPerDiv, frame::kMostVoltsPerDiv, false); }

    // The lesson's frames as a file: "vcd", "csv", "csv-fr" or "json", the same bytes as
    // quarnel-trame with the same options.
    std::string file(const std::string& kind) const {
        // An unknown kind writes nothing and gives an empty string. Only the CSV kinds use the
        // sample rate, and "csv-fr" picks the French dialect.
        const frame::FrameRequest& request = lesson_.request();
        const std::string title = frame::describe(request.format);
        std::ostringstream out;
        if (kind == "vcd")
            frame::writeVcd(out, lesson_.values(), request.format, request.timing, title, request.physical);
        else if (kind == "csv" || kind == "csv-fr")
            frame::writeCsv(out, lesson_.values(), request.format, request.timing, request.sampleRate,
                            kind == "csv" ? frame::CsvDialect::Point : frame::CsvDialect::French,
                            request.physical);
        else if (kind == "json")
            frame::writeWaveJson(out, lesson_.values(), request.format, request.timing, title,
                                 lesson_.frameLabels());
        return out.str();
    }

private:
    // One exercise: its words, and the line or the screen it draws.
    static val exercise(std::size_t number, const frame::Exercise& e) {
        val out = val::object();
        out.set("kind", int(e.kind));
        out.set("heading", frame::exerciseHeading(number, e.kind));
        out.set("answerHeading", frame::answerHeading(number, e));
        out.set("statement", frame::exerciseStatement(e));
        out.set("note", frame::exerciseLevelsNote(e));
        out.set("answers", strings(frame::answerLines(e)));
        val rows = val::array();
        for (const auto& row : frame::answerBoxes(e)) {
            val boxes = val::array();
            for (const frame::AnswerBox& box : row) {
                val item = val::object();
                item.set("label", box.label);
                item.set("points", box.points);
                boxes.call<void>("push", item);
            }
            rows.call<void>("push", boxes);
        }
        out.set("boxes", rows);
        out.set("drawing", int(frame::statementDrawing(e.kind)));
        out.set("answerDrawn", frame::answerDrawn(e.kind));
        // A scope exercise returns with its screen alone, because the cell arrays below are only
        // for drawn lines.
        if (frame::statementDrawing(e.kind) == frame::ExerciseDrawing::Scope) {
            out.set("scope", screenOf(frame::rateScope(e)));
            return out;
        }
        const std::vector<frame::ExerciseCell> cells = frame::exerciseCells(e);
        std::vector<double> start, length;
        std::vector<int> role, mark;
        std::vector<std::string> names;
        for (const frame::ExerciseCell& cell : cells) {
            start.push_back(double(cell.startHalfBits));
            length.push_back(double(cell.bit.halfBits));
            role.push_back(int(cell.bit.role));
            mark.push_back(cell.bit.mark);
            names.push_back(frame::bitName(cell.bit));
        }
        out.set("start", typedArray(start));
        out.set("length", typedArray(length));
        out.set("role", typedArray(role));
        out.set("mark", typedArray(mark));
        out.set("names", strings(names));
        // The line's end is the last cell's start plus its length, so a line exercise needs at
        // least one cell.
        const auto halfBits = cells.back().startHalfBits + cells.back().bit.halfBits;
        out.set("halfBits", double(halfBits));
        std::vector<std::string> times;
        // There is one time for each bit boundary from 0 to halfBits / 2. For example, 22 half
        // bits give boundaries 0 to 11, twelve times.
        for (std::uint64_t bit = 0; bit <= halfBits / 2; ++bit)
            times.push_back(frame::boundaryMicroseconds(e.format, bit));
        out.set("times", strings(times));
        out.set("markVolts", e.format.levels.markVolts());
        out.set("spaceVolts", e.format.levels.spaceVolts());
        const frame::VoltGrid grid = frame::exerciseVoltGrid(e.format.levels);
        out.set("bottomVolts", grid.bottom);
        out.set("topVolts", grid.top);
        out.set("stepVolts", grid.step);
        val labels = val::array();
        for (const frame::VoltLabel& label : grid.labels) {
            val item = val::object();
            item.set("at", label.volts);
            item.set("text", label.text);
            labels.call<void>("push", item);
        }
        out.set("voltLabels", labels);
        std::vector<int> readMarks;
        for (const frame::ReceiverSample& sample : e.receiver.frame.samples)
            readMarks.push_back(sample.mark);
        // readingAt and readingMark pair by index, an instant from receiverInstants with each
        // sample's mark.
        out.set("readingAt", typedArray(frame::receiverInstants(e)));
        out.set("readingMark", typedArray(readMarks));
        return out;
    }

private:
    template <typename Edit> void change(Edit&& edit) {
        // Every control passes through here. The edit starts from the lesson's state, so it never
        // works on a stale state_, and the lesson is worked anew after it. A lambda that reads
        // lesson_ therefore sees the state before its own edit.
        state_ = lesson_.state();
        edit();
        lesson_.update(state_);
    }

    // The line's cell of that number, none past its ends.
    const frame::PlacedBit* cellAt(int cell) const {
        const auto& cells = lesson_.cells();
        // The same bounds check flipCell makes, kept for the name lookups.
        return cell >= 0 && std::size_t(cell) < cells.size() ? &cells[std::size_t(cell)] : nullptr;
    }

    // One {value, text} object for each 1-2-5 step from least to most, worded as time or as volts
    // per division.
    static val steps(double least, double most, bool time) {
        val out = val::array();
        for (double step : frame::oneTwoFiveSteps(least, most)) {
            val item = val::object();
            item.set("value", step);
            item.set("text", time ? frame::timePerDivText(step) : frame::voltsPerDivText(step));
            out.call<void>("push", item);
        }
        return out;
    }

    // state_ is the state being edited or loaded, and lesson_ holds the worked lesson, whose state
    // every read uses.
    LessonState state_;
    Lesson lesson_;
};

} // namespace

// Functions need a Page made with new. The class functions legend, sheetWords, timeSteps and
// voltsSteps need none.
EMSCRIPTEN_BINDINGS(quarnel_page) {
    emscripten::class_<Page>("Page")
        .constructor<>()
        .function("load", &Page::load)
        .function("address", &Page::address)
        .function("setText", &Page::setText)
        .function("setLineEnd", &Page::setLineEnd)
        .function("setHex", &Page::setHex)
        .function("setEncoding", &Page::setEncoding)
        .function("typeRate", &Page::typeRate)
        .function("setDataBits", &Page::setDataBits)
        .function("setParity", &Page::setParity)
        .function("setStopHalfBits", &Page::setStopHalfBits)
        .function("setOrder", &Page::setOrder)
        .function("setLevels", &Page::setLevels)
        .function("setMismatch", &Page::setMismatch)
        .function("setReceiverRate", &Page::setReceiverRate)
        .function("flipCell", &Page::flipCell)
        .function("setBreak", &Page::setBreak)
        .function("clearErrors", &Page::clearErrors)
        .function("setBeginAtRight", &Page::setBeginAtRight)
        .function("setScreen", &Page::setScreen)
        .function("setScope", &Page::setScope)
        .function("setView", &Page::setView)
        .function("state", &Page::state)
        .function("line", &Page::line)
        .function("timeLabels", &Page::timeLabels)
        .function("scope", &Page::scope)
        .function("cursorReadings", &Page::cursorReadings)
        .function("caption", &Page::caption)
        .function("cellName", &Page::cellName)
        .function("spokenName", &Page::spokenName)
        .function("exercises", &Page::exercises)
        .class_function("legend", &Page::legend)
        .class_function("sheetWords", &Page::sheetWords)
        .function("file", &Page::file)
        .class_function("timeSteps", &Page::timeSteps)
        .class_function("voltsSteps", &Page::voltsSteps);
}
