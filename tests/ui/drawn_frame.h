// The frame the seed window's chart shows, read from its pixels alone as a student reads the
// screen, for tests that check what a window draws rather than what it holds.
#pragma once

#include <QImage>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace quarnel::test {

struct DrawnFrame {
    unsigned byte;
    unsigned parity;
};

// The chart shows 0 to 600 µs, the blue line spanning the plot; eleven 52 µs slots from the
// stop bit on the left to the start bit on the right. A slot whose line lies in the lower half
// is at -5 V, a 1. Nothing when no blue line is drawn, or the slots do not begin with a start
// bit and end with a stop bit.
inline std::optional<DrawnFrame> drawnFrame(const QImage& chart) {
    // The plot lies below the chart's title and left of its legend.
    const int top = 25, bottom = std::min(230, chart.height());
    const int right = std::min(595, chart.width());
    const auto bluish = [&](int x, int y) {
        const QColor c = chart.pixelColor(x, y);
        return c.blue() > 150 && c.red() < 110 && c.green() < 110;
    };
    const auto blueRows = [&](int x) {
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y)
            if (bluish(x, y))
                rows.push_back(y);
        return rows;
    };
    int first = -1, last = -1;
    for (int x = 0; x < right; ++x)
        if (!blueRows(x).empty()) {
            first = first < 0 ? x : first;
            last = x;
        }
    if (first < 0)
        return std::nullopt;
    std::vector<double> levels;
    for (int slot = 0; slot < 11; ++slot) {
        const int x =
            static_cast<int>(std::lround(first + (52.0 * slot + 26) / 600 * (last - first)));
        const std::vector<int> rows = blueRows(x);
        if (rows.empty())
            return std::nullopt;
        double sum = 0;
        for (int y : rows)
            sum += y;
        levels.push_back(sum / static_cast<double>(rows.size()));
    }
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    const double middle = (*low + *high) / 2;
    std::vector<unsigned> bits;
    for (double level : levels)
        bits.push_back(level > middle ? 1 : 0); // rows grow downwards
    if (bits.front() != 1 || bits.back() != 0)
        return std::nullopt;
    unsigned byte = 0;
    for (int slot = 2; slot < 10; ++slot) // b7 first, left to right
        byte = byte * 2 + bits[static_cast<std::size_t>(slot)];
    return DrawnFrame{byte, bits[1]};
}

} // namespace quarnel::test
