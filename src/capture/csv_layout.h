#pragma once

#include "capture.h"
#include "line_source.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::capture {

// One value column of a CSV: a channel in volts (scaled from the file's unit), or a logic
// pod's byte in hexadecimal that carries eight logic channels.
struct CsvColumn {
    std::size_t column = 0;
    std::string name;
    double scale = 1;    // volts per unit written: 1e-3 for mV
    bool hexPod = false; // "0x3A": bits firstBit to firstBit + 7, one channel each
    int firstBit = 0;
};

// How an instrument lays its samples out in a CSV, as a recogniser reads it from the first
// lines: every layout is read by the same row reader from this.
struct CsvLayout {
    std::string name;
    char separator = ',';
    char decimalPoint = '.';
    std::size_t headerLines = 0; // lines before the first row; blank lines are skipped anyway
    // Where a row's time comes from: its own column (in seconds × timeScale), or its place
    // (start + row × step) when the file gives the step and no time.
    std::optional<std::size_t> timeColumn;
    double timeScale = 1;
    double start = 0;
    double step = 0;
    // Scope files sample on a grid, even where the time column is rounded; the step is then
    // taken from the first and last times. Other files keep every row's own time.
    bool grid = true;
    bool holdsUntilNext = false; // rows are changes: each value holds until the next row
    std::vector<CsvColumn> columns;
    std::optional<std::size_t> mostRows; // a segmented memory's first segment
    std::vector<std::string> notes;
};

// A recogniser's answer: the layout, and how sure it is from 0 to 100.
struct RecognisedLayout {
    int confidence = 0;
    CsvLayout layout;
};

// Every layout that the first lines of a file (at most the first 64) fit, the surest first.
std::vector<RecognisedLayout> recogniseCsv(const std::vector<std::string_view>& firstLines);

// The rows after the header, read as the layout says into a capture. Throws CaptureError for
// a row that does not fit the layout, time running backwards, too few rows or too many values.
Capture readCsvRows(LineSource& lines, const CsvLayout& layout);

} // namespace quarnel::capture
