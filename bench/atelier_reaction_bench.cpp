// How fast quarnel-atelier's window answers the class: from a key typed into "Texte", a step of
// "Écart du récepteur" or a bit flipped on the line, to the end of the view's repaint that it
// causes; and how smoothly the cursor plays along 10 000 characters. Every answer is timed on
// its own; the median and the worst are reported as the counters median_ms and worst_ms.
#include "atelier_sample_text.h"
#include "atelier_window.h"
#include "frame_view.h"
#include "paint_counter.h"
#include "scope_panel.h"
#include "scope_view.h"
#include "text_panel.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace {

using quarnel::bench::median;
using quarnel::bench::PaintCounter;
using quarnel::bench::untilRepainted;

using namespace quarnel;
using Clock = std::chrono::steady_clock;

// The window at its own 1280 × 720, the size it is made for on a projector, shown and active,
// with a text of `length` characters drawn, all of it in sight or at the zoom it opens with;
// or on the oscilloscope's screen, set to show the whole line.
class ShownAtelier {
public:
    enum class Screen { Frames, Scope };

    ShownAtelier(int length, bool allInSight, Screen screen = Screen::Frames,
                 const std::optional<frame::PhysicalLine>& physical = std::nullopt) {
        atelier::AtelierState state;
        state.text = bench::atelierSampleText(length);
        state.request.physical = physical;
        if (screen == Screen::Scope)
            state.request.scope = frame::ScopeSettings{};
        window_.setState(state);
        window_.show();
        window_.activateWindow();
        ready_ = QTest::qWaitForWindowActive(&window_) && window_.state().text.size() == length &&
                 window_.framesCurrent();
        QWidget* line =
            screen == Screen::Scope ? static_cast<QWidget*>(scopeView()) : view()->viewport();
        paints_.emplace(line);
        // The first repaint of the line, untimed: glyphs and pens are ready for the timed ones.
        ready_ = ready_ && untilRepainted(
                               [&] {
                                   if (allInSight && screen == Screen::Frames)
                                       view()->showAll();
                                   else
                                       line->update();
                               },
                               *paints_);
    }
    ~ShownAtelier() { paints_.reset(); }
    ShownAtelier(const ShownAtelier&) = delete;
    ShownAtelier& operator=(const ShownAtelier&) = delete;

    bool ready() const { return ready_; }
    atelier::AtelierWindow& window() { return window_; }
    atelier::FrameView* view() const { return window_.frameView(); }
    atelier::ScopeView* scopeView() { return window_.scopePanel()->view(); }
    const PaintCounter& paints() const { return *paints_; }

private:
    atelier::AtelierWindow window_;
    std::optional<PaintCounter> paints_;
    bool ready_ = false;
};

void reportMedianAndWorst(benchmark::State& state, const std::vector<double>& seconds) {
    if (seconds.empty())
        return;
    state.counters["median_ms"] = median(seconds) * 1000;
    state.counters["worst_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000;
}

// Times `nextInput` once per iteration, after one untimed turn that `check` must accept.
void timeInputs(benchmark::State& state, ShownAtelier& atelier,
                const std::function<void()>& nextInput, const std::function<bool()>& check) {
    if (!atelier.ready()) {
        state.SkipWithError("the window did not show the frames of its text");
        return;
    }
    if (!untilRepainted(nextInput, atelier.paints()) || !check()) {
        state.SkipWithError("the input did not change the frames as the class would see");
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        const std::optional<double> reaction = untilRepainted(nextInput, atelier.paints());
        if (!reaction) {
            state.SkipWithError("the input caused no repaint of the line");
            return;
        }
        state.SetIterationTime(*reaction);
        seconds.push_back(*reaction);
    }
    reportMedianAndWorst(state, seconds);
}

constexpr int kCharacters = 200;

// A letter typed at the end of the 200 characters, then taken back with Backspace, by turns:
// every key makes the frames anew.
void timeTextKeys(benchmark::State& state, bool allInSight, ShownAtelier::Screen screen,
                  const std::optional<frame::PhysicalLine>& physical = std::nullopt) {
    ShownAtelier atelier(kCharacters, allInSight, screen, physical);
    QPlainTextEdit* field = atelier.window().findChild<atelier::TextPanel*>()->field();
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    bool typeLetter = false;
    timeInputs(
        state, atelier,
        [&] {
            typeLetter = !typeLetter;
            if (typeLetter)
                QTest::keyClick(field, Qt::Key_X);
            else
                QTest::keyClick(field, Qt::Key_Backspace);
        },
        [&] { return atelier.window().state().text.size() == kCharacters + 1; });
}

void BM_AtelierTextKey(benchmark::State& state) {
    timeTextKeys(state, state.range(0) != 0, ShownAtelier::Screen::Frames);
}

// The same with the physical line on: its voltage sampled along every column in sight, with
// a cable and noise, and the receiver reading it tick by tick.
void BM_AtelierTextKeyPhysical(benchmark::State& state) {
    frame::PhysicalLine physical;
    physical.edge = 2;
    physical.cableMicroseconds = 5;
    physical.noiseVolts = 0.3;
    timeTextKeys(state, state.range(0) != 0, ShownAtelier::Screen::Frames, physical);
}

QDoubleSpinBox* mismatchBox(QWidget* window) {
    for (auto* box : window->findChildren<QDoubleSpinBox*>())
        if (box->accessibleName() == QStringLiteral("Écart du récepteur"))
            return box;
    return nullptr;
}

// Up and Down by turns, so that the receiver stays between 0 and +0,10 %.
void BM_AtelierMismatchStep(benchmark::State& state) {
    ShownAtelier atelier(kCharacters, state.range(0) != 0);
    QDoubleSpinBox* box = mismatchBox(&atelier.window());
    if (!box) {
        state.SkipWithError("no \"Écart du récepteur\" field");
        return;
    }
    box->setFocus();
    bool up = false;
    timeInputs(
        state, atelier,
        [&] {
            up = !up;
            QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
        },
        [&] { return atelier.window().state().mismatchHundredths == 10; });
}

// A data bit of the hundredth frame, flipped and flipped back by turns, as a click on it does.
void BM_AtelierBitFlip(benchmark::State& state) {
    ShownAtelier atelier(kCharacters, state.range(0) != 0);
    const auto& cells = atelier.view()->content()->cells;
    const auto dataBit = std::find_if(cells.begin(), cells.end(), [](const auto& placed) {
        return placed.frame == kCharacters / 2 && placed.bit.role == frame::BitRole::Data;
    });
    if (dataBit == cells.end()) {
        state.SkipWithError("no data bit in the hundredth frame");
        return;
    }
    const auto cell = static_cast<std::size_t>(dataBit - cells.begin());
    timeInputs(
        state, atelier, [&] { atelier.view()->activate(cell); },
        [&] { return atelier.window().state().request.timing.faultsByFrame.size() == 1; });
}

// A cursor of the oscilloscope moved a pixel right and back by turns with the arrows, the
// whole line of 200 or 10 000 characters on the screen (the time base the scope chooses).
void BM_AtelierScopeCursorStep(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    ShownAtelier atelier(length, true, ShownAtelier::Screen::Scope);
    atelier::ScopeView* scope = atelier.scopeView();
    scope->setFocus();
    const double start = scope->cursorDiv(0);
    bool right = false;
    timeInputs(
        state, atelier,
        [&] {
            right = !right;
            QTest::keyClick(scope, right ? Qt::Key_Right : Qt::Key_Left);
        },
        [&] { return scope->cursorDiv(0) > start; });
}

// A letter typed and taken back by turns, as BM_AtelierTextKey, with the scope's screen shown:
// the frames and the scope's trace made anew at every key.
void BM_AtelierScopeTextKey(benchmark::State& state) {
    timeTextKeys(state, true, ShownAtelier::Screen::Scope);
}

// Times each step of the play timer, the window's one precise timer, from its timer event
// until the repaint of the line that the step asked for has ended.
class PlayStepClock : public QObject {
public:
    explicit PlayStepClock(QWidget* line) : line_(line) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PlayStepClock() override { QCoreApplication::instance()->removeEventFilter(this); }
    PlayStepClock(const PlayStepClock&) = delete;
    PlayStepClock& operator=(const PlayStepClock&) = delete;

    // Called when the event loop has returned: the seconds from the step whose repaint has
    // ended by now to now, if a step has been drawn since the last call.
    std::optional<double> takeDrawnStep() {
        if (!drawnStep_)
            return std::nullopt;
        const double seconds = std::chrono::duration<double>(Clock::now() - *drawnStep_).count();
        drawnStep_.reset();
        return seconds;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && !waitingStep_) {
            const auto* timer = qobject_cast<QTimer*>(watched);
            if (timer && timer->timerType() == Qt::PreciseTimer)
                waitingStep_ = Clock::now();
        } else if (event->type() == QEvent::Paint && watched == line_ && waitingStep_) {
            // A late timer may fire again in the same pass of the loop, after this repaint: it
            // starts the next step.
            if (!drawnStep_)
                drawnStep_ = waitingStep_;
            waitingStep_.reset();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* line_;
    std::optional<Clock::time_point> waitingStep_;
    std::optional<Clock::time_point> drawnStep_;
};

// 10 000 characters played at the fastest speed, so that pages turn, one second an iteration:
// each step timed from its timer event to the end of its repaint, and the steps drawn counted.
// frames_per_second is the lowest count of the seconds.
void timePlaying(benchmark::State& state, bool allInSight) {
    ShownAtelier atelier(10'000, allInSight);
    if (!atelier.ready()) {
        state.SkipWithError("the window did not show the frames of its text");
        return;
    }
    atelier::FrameView* view = atelier.view();
    view->setPlaySpeed(10);
    std::vector<double> seconds;
    int fewestFrames = -1;
    for (auto _ : state) {
        PlayStepClock steps(view->viewport());
        view->setPlaying(true);
        int frames = 0;
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(1) && view->playing()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (const std::optional<double> step = steps.takeDrawnStep()) {
                seconds.push_back(*step);
                ++frames;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!view->playing()) {
            state.SkipWithError("the cursor stopped before the second was over");
            return;
        }
        view->setPlaying(false);
        fewestFrames = fewestFrames < 0 ? frames : std::min(fewestFrames, frames);
    }
    reportMedianAndWorst(state, seconds);
    state.counters["frames_per_second"] = fewestFrames;
}

void BM_AtelierPlaying(benchmark::State& state) {
    timePlaying(state, false);
}

// The whole line in sight: all 10 000 frames drawn at every step.
void BM_AtelierPlayingAllInSight(benchmark::State& state) {
    timePlaying(state, true);
}

// Each input is timed with the 200 frames all in sight (all_in_sight:1), and at the zoom the
// window opens with, two characters across (all_in_sight:0), which tells the drawing of the
// whole line from the making of the frames. A few dozen inputs: the whole line is slow to draw.
constexpr int kInputs = 31;

void inputsAtBothZooms(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("all_in_sight")
        ->Arg(1)
        ->Arg(0)
        ->UseManualTime()
        ->Iterations(kInputs)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_AtelierTextKey)->Apply(inputsAtBothZooms);
BENCHMARK(BM_AtelierTextKeyPhysical)->Apply(inputsAtBothZooms);
BENCHMARK(BM_AtelierMismatchStep)->Apply(inputsAtBothZooms);
BENCHMARK(BM_AtelierBitFlip)->Apply(inputsAtBothZooms);
BENCHMARK(BM_AtelierScopeCursorStep)
    ->ArgName("characters")
    ->Arg(kCharacters)
    ->Arg(10'000)
    ->UseManualTime()
    ->Iterations(kInputs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierScopeTextKey)
    ->UseManualTime()
    ->Iterations(kInputs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierPlaying)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierPlayingAllInSight)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
