#pragma once

#include "time_labels.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace quarnel::document {

// What the handouts and the exercise sheets draw alike. Their painters count in points.

// The curve, the lines between cells and the fill of the line at rest.
inline const QColor kCurve(0, 0, 200);
inline const QColor kBoundary(150, 150, 150);
inline const QColor kIdleFill(240, 240, 240);
// What went wrong: a bit sent flipped on purpose, a reading or a verdict that failed.
inline const QColor kWrong(200, 0, 0);
// The cells' fills: start and stop, parity, a bit sent flipped.
inline const QColor kStartStopFill(220, 232, 250);
inline const QColor kParityFill(255, 244, 200);
inline const QColor kAlteredFill(255, 220, 220);
// A physical line's input thresholds, dashed across the plot.
inline const QColor kThreshold(230, 120, 0);

// DejaVu Sans at a size in points: the font every page of the command is set in.
QFont pageFont(int size, bool bold = false);
// The line's bold digits: a cell's value, and the level the receiver read under it.
constexpr int kValueFontSize = 10;
constexpr int kReadingFontSize = 8;

// Throws OutputError when no font installed can draw the pages' text: a PDF or a PNG drawn so
// would hold empty boxes where the words go (an SVG leaves its text to the program that opens
// it).
void requirePageFont();

using frame::decimalsFor;
using frame::niceStep;

// frame::frenchNumber for Qt's text: "-5", "52,1", "1 234,50".
QString frenchDecimal(double value, int decimals);

// Pages drawn one by one into a paged device (a PDF writer, a printer) whose page layout is
// set, by `render(painter, page)`, whose painter counts in points from the paper's corner.
void renderPages(QPagedPaintDevice& device, int pageCount,
                 const std::function<void(QPainter&, int)>& render);

// A4 pages drawn one by one into a PDF by `render(painter, page)`, whose painter counts in
// points from the page's top left corner.
void writePdfPages(QIODevice& device, const QString& title, QPageLayout::Orientation orientation,
                   int pageCount, const std::function<void(QPainter&, int)>& render);

} // namespace quarnel::document
