// The capture readers on any file: each reader chosen by the bytes, then the line found in it.
//
// Input: the file's bytes, as they are.
#include "capture_reader.h"
#include "capture_report.h"
#include "fuzz_support.h"
#include "line_analysis.h"

#include <cmath>
#include <sstream>

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    capture::Capture read;
    try {
        read = capture::readCapture(file);
    } catch (const capture::CaptureError& error) {
        FUZZ_CHECK(error.what()[0] != '\0');
        return 0;
    }
    // What a reader gives is whole: every channel one value a row, times rising.
    FUZZ_CHECK(read.rows >= 2);
    FUZZ_CHECK(!read.channels.empty());
    for (const capture::CaptureChannel& channel : read.channels)
        FUZZ_CHECK(channel.values.size() == read.rows);
    FUZZ_CHECK(read.onGrid() ? read.step >= 0 : read.times.size() == read.rows);
    for (std::size_t row = 1; row < read.times.size(); ++row)
        FUZZ_CHECK(read.times[row] >= read.times[row - 1]);
    try {
        const capture::LineAnalysis analysis = capture::analyseCapture(read, std::nullopt, {});
        FUZZ_CHECK(analysis.bitsPerSecond > 0 && std::isfinite(analysis.bitsPerSecond));
        FUZZ_CHECK(!analysis.format.fitting.empty());
        for (std::size_t k = 1; k < analysis.line.changes.size(); ++k)
            FUZZ_CHECK(analysis.line.changes[k].mark != analysis.line.changes[k - 1].mark);
        FUZZ_CHECK(!capture::reportLines(read, analysis).empty());
    } catch (const capture::CaptureError& error) {
        FUZZ_CHECK(error.what()[0] != '\0');
    }
    return 0;
}
