// The atelier's scope cursors as a student sees them: found by their colour in the screen's
// pixels, dragged with the mouse, and their Δt read back from the label under the readings.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace quarnel::test {

// Cursor 1 orange, cursor 2 green: neither the trace's blue nor the graticule's grey.
inline const QColor kCursor1Colour(220, 100, 0);
inline const QColor kCursor2Colour(0, 150, 70);

// The column a cursor is drawn in, found by its colour.
inline int columnOf(const QImage& image, QColor colour) {
    int best = -1, most = 0;
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += image.pixelColor(x, y) == colour;
        if (count > most) {
            most = count;
            best = x;
        }
    }
    return best;
}

// Pressed at column `from` of `view`, moved a pixel at a time along row `y` to `to` and released
// there: a drag as the window system delivers it, to the window's own handle.
inline void dragAlong(QWidget& window, const QWidget& view, int y, int from, int to) {
    QWindow* top = window.windowHandle();
    const auto at = [&](int x) { return view.mapTo(&window, QPoint(x, y)); };
    QTest::mousePress(top, Qt::LeftButton, {}, at(from));
    for (int x = from; x != to; x += to < from ? -1 : 1)
        QTest::mouseMove(top, at(x));
    QTest::mouseMove(top, at(to));
    QTest::mouseRelease(top, Qt::LeftButton, {}, at(to));
}

// "Δt = 52,08 µs ; 1/Δt = 19,20 kHz": Δt in microseconds, and the rate in bit/s; -1 for both
// when the label reads otherwise.
inline std::pair<double, double> readDelta(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^Δt = (-?[0-9]+,[0-9]{2}) µs ; 1/Δt = ([0-9]+,[0-9]{2}) kHz$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return {-1, -1};
    const auto number = [&](int i) { return match.captured(i).replace(',', '.').toDouble(); };
    return {number(1), number(2) * 1000};
}

} // namespace quarnel::test
