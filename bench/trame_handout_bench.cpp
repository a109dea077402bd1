// quarnel-trame's handout of the 23 letters a-w as SVG, PDF and PNG, and a sheet of 40
// exercises, against the window's own chart drawing one frame, in the same run.
#include "exercise_sheet.h"
#include "frame_trace.h"
#include "handout_files.h"
#include "signal_chart.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Builds the handout once per benchmark: the title, the default format's description and levels,
// then one frame per letter from 'a' to 'w', 23 values, each with its own label and its bits
// placed as cells.
quarnel::document::HandoutContent lettersAtoW() {
    using namespace quarnel;
    document::HandoutContent content;
    content.title = QStringLiteral("« abcdefghijklmnopqrstuvw »");
    content.formatLine = QString::fromStdString(frame::describe(content.format));
    content.levels = QString::fromStdString(frame::describeLevels(content.format.levels));
    std::vector<std::uint16_t> values;
    for (char letter = 'a'; letter <= 'w'; ++letter) {
        values.push_back(static_cast<std::uint16_t>(letter));
        // Letters 'a' to 'w' run from 0x61 to 0x77, so the field width of 2 always gets two hex
        // digits, e.g. « a » 0x61.
        content.frameLabels << QStringLiteral("« %1 » 0x%2").arg(QLatin1Char(letter)).arg(int(letter), 2, 16);
    }
    // Every placed bit of every frame is appended, in the order forEachPlacedBit gives them, with
    // the default line timing.
    frame::forEachPlacedBit(values, content.format, frame::LineTiming{},
                            [&](const frame::PlacedBit& placed) { content.cells.push_back(placed); });
    return content;
}

// The writer is a template argument, so one body times SVG, PDF and PNG alike; the content is made
// outside the loop, so only the writing is timed.
template <void (*Write)(const quarnel::document::HandoutContent&, QIODevice&)>
void BM_Handout(benchmark::State& state) {
    const auto content = lettersAtoW();
    for (auto _ : state) {
        // A fresh in-memory buffer each iteration keeps disk out of the timing and stops output
        // from piling up across iterations.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Write(content, buffer);
        // Using the size keeps the write from being dropped as unused.
        benchmark::DoNotOptimize(buffer.data().size());
    }
}

// Forty exercises in three formats: fourteen pages of exercises and six of answers.
void BM_ExerciseSheet40(benchmark::State& state) {
    quarnel::frame::ExerciseRequest request;
    request.count = 40;
    request.seed = 2026;
    // Three formats, 8 bits even, 7 bits odd and 8 bits without parity, the other fields left at
    // their defaults.
    for (const auto& [dataBits, parity] : {std::pair{8, quarnel::frame::Parity::Even},
                                          std::pair{7, quarnel::frame::Parity::Odd},
                                          std::pair{8, quarnel::frame::Parity::None}}) {
        quarnel::frame::FrameFormat format;
        format.dataBits = dataBits;
        format.parity = parity;
        request.formats.push_back(format);
    }
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        quarnel::document::writeExerciseSheet(request, buffer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}

void BM_WindowChartOneFrame(benchmark::State& state) {
    quarnel::SignalChart chart;
    chart.Series1().SetLinePenColor(QColor(0, 0, 255));
    // Held in a variable: a range over *sendTrace(...) would outlive the optional it is in.
    const auto trace = quarnel::sendTrace(u"01100011");
    for (const quarnel::TracePoint& point : *trace)
        chart.Series1().AddXY(point.x, point.y);
    // The series is filled once above; each iteration paints the chart again over the same image,
    // so only the drawing is timed.
    QImage image(quarnel::SignalChart::kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.render(painter);
    }
}

BENCHMARK(BM_WindowChartOneFrame)->Unit(benchmark::kMillisecond);
// Name gives each instantiation of the template a readable benchmark name.
BENCHMARK(BM_Handout<quarnel::document::writeSvg>)->Name("BM_HandoutSvg")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Handout<quarnel::document::writePdf>)->Name("BM_HandoutPdf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Handout<quarnel::document::writePng>)->Name("BM_HandoutPng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExerciseSheet40)->Unit(benchmark::kMillisecond);

} // namespace
