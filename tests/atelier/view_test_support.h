// What the atelier's view tests share: frames made as the window makes them, and a picture of
// the line read back from its pixels alone and decoded by sigrok's UART decoder.
#pragma once

#include "frame_document.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quarnel::test {

// The frames of a text as the window hands them to the view.
inline std::shared_ptr<const document::HandoutContent> contentOf(const QString& text,
                                                                 frame::FrameRequest request) {
    const std::string utf8 = text.toStdString();
    const auto values = document::frameValues(request, utf8);
    return std::make_shared<const document::HandoutContent>(
        document::handoutContent(request, utf8, values));
}

// The curve is the only strong blue drawn; antialiasing lightens it where it falls between
// two pixel rows.
inline bool isCurve(QRgb pixel) {
    return qBlue(pixel) - qRed(pixel) > 80 && qBlue(pixel) - qGreen(pixel) > 80;
}

// The first and last rows the curve reaches; bottom < top when there is no curve.
inline std::pair<int, int> curveRows(const QImage& image) {
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isCurve(image.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

// The curve's level in each pixel column, from the pixels alone: a column whose curve pixels
// lie in the upper half of the curve's height is at the upper level. Columns without the curve
// (a vertical edge drawn antialiased may miss a column) take the level before them.
inline std::vector<bool> upperLevelByColumn(const QImage& image) {
    const auto [top, bottom] = curveRows(image);
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (isCurve(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    std::vector<bool> upper;
    std::optional<bool> last;
    for (int x = left; x <= right; ++x) {
        int sum = 0, count = 0;
        for (int y = top; y <= bottom; ++y)
            if (isCurve(image.pixel(x, y))) {
                sum += y;
                ++count;
            }
        if (count > 0 && bottom - top > 10) {
            // A vertical edge fills the column: it says nothing of the level after it.
            const bool edge = count > (bottom - top) / 2;
            if (!edge)
                last = sum / count < (top + bottom) / 2;
        }
        if (last)
            upper.push_back(*last);
    }
    return upper;
}

// Columns of the picture that a vertical edge of the trace fills: the trace's blue covers
// more than half of its height there. Each edge's column is the first of its run.
inline std::vector<int> edgeColumns(const QImage& image) {
    const auto [top, bottom] = curveRows(image);
    std::vector<int> edges;
    bool inEdge = false;
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            count += isCurve(image.pixel(x, y));
        const bool edge = count > (bottom - top) / 2;
        if (edge && !inEdge)
            edges.push_back(x);
        inEdge = edge;
    }
    return edges;
}

// sigrok's reading of a line sampled once a pixel, at `samplesPerBit` pixels a bit.
inline QStringList decodeLine(const std::vector<bool>& mark, double samplesPerBit, const QString& uart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("cannot write %1").arg(path)};
    file.write("TxD\n");
    for (bool m : mark)
        file.write(m ? "1\n" : "0\n");
    file.close();
    QProcess sigrok;
    const long rate = std::lround(samplesPerBit * 1000);
    sigrok.start(QStringLiteral(SIGROK_CLI),
                 {QStringLiteral("-i"), path, QStringLiteral("-I"),
                  QStringLiteral("csv:column_formats=l:samplerate=%1:header=yes").arg(rate),
                  QStringLiteral("-P"), QStringLiteral("uart:rx=TxD:baudrate=1000:%1").arg(uart),
                  QStringLiteral("-A"), QStringLiteral("uart=rx-data:rx-warnings:rx-parity-err")});
    sigrok.waitForFinished(60000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(sigrok.readAllStandardOutput()).split('\n'))
        if (!line.isEmpty())
            lines << line.section(QStringLiteral(": "), 1);
    return lines;
}

} // namespace quarnel::test
