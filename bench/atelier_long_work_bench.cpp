// How long quarnel-atelier's window is held, at worst, while heavy work the class asks for goes
// on: a key typed into "Texte" over a long noisy line, the window opened on one, a CSV of some
// 225 MB saved. From the input to the moment its result is shown (or the file is in place), a
// timer beats every millisecond on the window's own thread; the most processor time that thread
// spent between two beats is how long the window could answer nothing: worst_ms, against one
// 60 Hz frame. The longest gap in wall time, worst_wall_ms, also counts the moments the system
// gave the processor to others (the work beside the window, other programs), for information.
#include "atelier_sample_text.h"
#include "atelier_window.h"
#include "background_work.h"
#include "save_frames.h"
#include "text_panel.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

namespace {

using namespace quarnel;
using Clock = std::chrono::steady_clock;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The most the window's thread worked, and the longest it went, without turning its event loop,
// while the watch lives.
class HoldWatch {
public:
    HoldWatch() : last_(Clock::now()), lastCpu_(threadCpuMs()) {
        beat_.setTimerType(Qt::PreciseTimer);
        beat_.setInterval(1);
        QObject::connect(&beat_, &QTimer::timeout, [this] { mark(); });
        beat_.start();
    }
    struct Held {
        double cpuMs;
        double wallMs;
    };
    Held longest() {
        mark();
        return {longestCpu_, longestWall_};
    }

private:
    void mark() {
        const auto now = Clock::now();
        const double cpu = threadCpuMs();
        longestWall_ =
            std::max(longestWall_, std::chrono::duration<double, std::milli>(now - last_).count());
        longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
        last_ = now;
        lastCpu_ = cpu;
    }

    QTimer beat_;
    Clock::time_point last_;
    double lastCpu_;
    double longestCpu_ = 0;
    double longestWall_ = 0;
};

// Turns the event loop until `done`, ten minutes at most; false when it never came.
bool until(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::minutes(10);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

atelier::AtelierState longLine(int characters, std::uint32_t pause,
                               const frame::PhysicalLine& physical, std::uint32_t rate = 19200) {
    atelier::AtelierState state;
    state.text = bench::atelierSampleText(characters);
    state.request.format.bitRate = rate;
    state.request.timing.pause = pause;
    state.request.physical = physical;
    return state;
}

frame::PhysicalLine noise(double volts) {
    frame::PhysicalLine line;
    line.noiseVolts = volts;
    return line;
}

// A slow driver into a long cable at 1 bit/s, with the noise.
frame::PhysicalLine slowCable() {
    frame::PhysicalLine line = noise(3);
    line.edge = 50;
    line.cableMicroseconds = 100;
    return line;
}

using Holds = std::vector<HoldWatch::Held>;

void report(benchmark::State& state, const Holds& holds) {
    if (holds.empty())
        return;
    std::vector<double> cpu, wall;
    for (const HoldWatch::Held& held : holds) {
        cpu.push_back(held.cpuMs);
        wall.push_back(held.wallMs);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    state.counters["median_ms"] = cpu[cpu.size() / 2];
    state.counters["worst_ms"] = cpu.back();
    state.counters["worst_wall_ms"] = wall.back();
}

// Each iteration runs `work`, which returns once the work's result is shown, or false when it
// never came (`why`); the window's longest turn meanwhile is the iteration's time.
void timeHolds(benchmark::State& state, const std::function<bool()>& work, const char* why) {
    Holds holds;
    for (auto _ : state) {
        HoldWatch watch;
        if (!work()) {
            state.SkipWithError(why);
            return;
        }
        holds.push_back(watch.longest());
        state.SetIterationTime(holds.back().cpuMs / 1000);
    }
    report(state, holds);
}

// The window shown on the state, once its frames are worked out; false when they never came.
bool shownWithFrames(atelier::AtelierWindow& window, const atelier::AtelierState& line) {
    window.setState(line);
    window.show();
    return QTest::qWaitForWindowExposed(&window) &&
           until([&] { return !window.framesPending() && window.framesCurrent(); });
}

// The window shown on the state, its frames worked out (untimed); then, each iteration, a
// letter typed at the end of the text or taken back, timed until the new frames are shown.
void holdWhileKeyRecomputes(benchmark::State& state, const atelier::AtelierState& line) {
    atelier::AtelierWindow window;
    if (!shownWithFrames(window, line)) {
        state.SkipWithError("the window did not show the frames of its text");
        return;
    }
    QPlainTextEdit* field = window.findChild<atelier::TextPanel*>()->field();
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    bool typeLetter = false;
    timeHolds(
        state,
        [&] {
            typeLetter = !typeLetter;
            QTest::keyClick(field, typeLetter ? Qt::Key_X : Qt::Key_Backspace);
            return until([&] { return !window.framesPending() && window.framesCurrent(); });
        },
        "the frames of the new text never came");
}

void BM_AtelierHoldKeyNoisyPause(benchmark::State& state) {
    holdWhileKeyRecomputes(state, longLine(9'999, 1000, noise(3)));
}

void BM_AtelierHoldKeySlowCable(benchmark::State& state) {
    holdWhileKeyRecomputes(state, longLine(9'999, 1000, slowCable(), 1));
}

void BM_AtelierHoldKeyPause100(benchmark::State& state) {
    holdWhileKeyRecomputes(state, longLine(2'000, 100, noise(2)));
}

// The window opened on the slow cable's line: how long it takes to show (opened_ms: its
// start-up, the frames not awaited), then the longest turn until its frames are shown.
void BM_AtelierHoldOpenSlowCable(benchmark::State& state) {
    Holds holds;
    double openedMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        atelier::AtelierWindow window;
        window.setState(longLine(9'999, 1000, slowCable(), 1));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window did not show");
            return;
        }
        openedMs = std::max(openedMs,
                            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        HoldWatch watch;
        if (!until([&] { return !window.framesPending() && window.framesCurrent(); })) {
            state.SkipWithError("the window did not show the frames of its text");
            return;
        }
        holds.push_back(watch.longest());
        state.SetIterationTime(holds.back().cpuMs / 1000);
    }
    report(state, holds);
    state.counters["opened_ms"] = openedMs;
}

// 10 000 characters on the classroom's physical line saved as CSV, 100 samples a bit: some
// 225 MB, until the file is in place.
void BM_AtelierHoldSaveBigCsv(benchmark::State& state) {
    frame::PhysicalLine classroom;
    classroom.edge = 2;
    classroom.cableMicroseconds = 5;
    classroom.noiseVolts = 0.3;
    const atelier::AtelierState line = longLine(10'000, 0, classroom);
    atelier::AtelierWindow window;
    if (!shownWithFrames(window, line)) {
        state.SkipWithError("the window did not show the frames of its text");
        return;
    }
    atelier::BackgroundWork saving;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trames.csv"));
    timeHolds(
        state,
        [&] {
            return atelier::saveFrames(&window, line, {path, frame::OutputKind::Csv}, &saving) &&
                   until([&] { return !saving.running(); }) && QFile(path).size() > 200'000'000;
        },
        "the CSV was not written");
}

} // namespace

// Each iteration waits for the whole work (seconds to a minute): a few suffice.
BENCHMARK(BM_AtelierHoldKeyNoisyPause)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierHoldKeySlowCable)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierHoldKeyPause100)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierHoldOpenSlowCable)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtelierHoldSaveBigCsv)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
