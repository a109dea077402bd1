// The chart widget on the offscreen platform: what it draws, when it repaints, the mouse.
#include "chart_painter.h"
#include "chart_test_support.h"
#include "clipboard_copy.h"
#include "event_order.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QPalette>
#include <QTest>
#include <QWheelEvent>

namespace quarnel::test {

namespace {

// Counts how often the chart is painted.
class PaintCountingChart : public SignalChart {
public:
    // Reset to zero by the test once the window has settled, then read after each change.
    int paints = 0;

protected:
    // The count goes up before the base class paints, so every paint event is counted, even one
    // that then draws nothing new.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        SignalChart::paintEvent(event);
    }
};

// Plain black, used for axis lines, frames and text.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
// Silver is the grid colour, found both between labels and along the horizontal grid lines.
const QColor kSilver(192, 192, 192);
// Dark grey is the colour of the tick marks outside the axis lines.
const QColor kDarkGrey(128, 128, 128);

// A row of the plot between two horizontal grid lines, where vertical lines show clearly.
int rowBetweenGridLines(const ChartLayout& layout) {
    // This is the midpoint of the first two left labels. With labels at -10 V and -8 V it falls at
    // -9 V, away from any horizontal grid line. It needs at least two left marks.
    return (layout.leftMarks[0].pixel + layout.leftMarks[1].pixel) / 2;
}

} // namespace

class SignalChartTest : public QObject {
    Q_OBJECT

private slots:
    void isAFixedSizeTabStop();
    void labelsWithTheRealFont_data();
    void labelsWithTheRealFont();
    void startUpPictureHasTitleAxesAndLabelsButNoLineNorLegend();
    void traceBringsTheLegendAndNarrowsThePlot();
    void clearRemovesLineAndLegend();
    void lineColor_data();
    void lineColor();
    void lineIsCutAtThePlotsRightEdge();
    void lineEndsAtItsLastPointShortOfTheEdge();
    void zeroTimeRangeDrawsAVerticalStrokeAtTheMiddle();
    void screenShowsWhatToImageDraws();
    void changesRepaintOnceAfterTheHandler();
    void leftDrag_data();
    void leftDrag();
    void leftDragBackwardsUndoesTheZoom();
    void rightDragScrollsByTheWholeOffset();
    void wheelLeavesTheAxesAlone();
    void copyPutsOnlyThePictureOnTheClipboard();
    void copyWithoutClipboardFails();
};

// The minimum and maximum are both 657 × 250, so layouts cannot stretch the widget. StrongFocus
// lets Tab and a click give it focus. toImage renders at that same size.
void SignalChartTest::isAFixedSizeTabStop() {
    SignalChart chart;
    QCOMPARE(chart.minimumSize(), QSize(657, 250));
    QCOMPARE(chart.maximumSize(), QSize(657, 250));
    QCOMPARE(chart.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(chart.toImage().size(), QSize(657, 250));
}

void SignalChartTest::labelsWithTheRealFont_data() {
    QTest::addColumn<bool>("withTrace");
    QTest::newRow("empty_series") << false;
    QTest::newRow("send_trace_and_legend") << true;
}

// Both data rows expect the same labels, so adding a trace and its legend leaves the axis scales
// alone. 0 to 600 every 50 makes 600 / 50 + 1 = 13 values, and -10 to 10 every 2 makes 11.
void SignalChartTest::labelsWithTheRealFont() {
    QFETCH(bool, withTrace);
    // The measures below are those of Liberation Sans, which stands in for Arial.
    QCOMPARE(QFontInfo(chartFont()).family(), QStringLiteral("Liberation Sans"));
    // The font check comes first, because the label counts below depend on its measures.
    SignalChart chart;
    if (withTrace)
        appendSendTrace(chart);
    const ChartLayout layout = chart.CurrentLayout();

    QCOMPARE(layout.bottomLabels.step, 50.0);
    QCOMPARE(layout.bottomLabels.values.size(), std::size_t(13));
    QCOMPARE(layout.bottomLabels.values.front(), 0.0);
    QCOMPARE(layout.bottomLabels.values.back(), 600.0);
    QCOMPARE(layout.leftLabels.step, 2.0);
    QCOMPARE(layout.leftLabels.values.size(), std::size_t(11));
    QCOMPARE(layout.leftLabels.values.front(), -10.0);
    QCOMPARE(layout.leftLabels.values.back(), 10.0);
    QVERIFY(layout.leftMarks.front().text == u"-10");
    QVERIFY(layout.bottomMarks.back().text == u"600");
}

void SignalChartTest::startUpPictureHasTitleAxesAndLabelsButNoLineNorLegend() {
    SignalChart chart;
    const QImage image = chart.toImage();
    const ChartLayout layout = chart.CurrentLayout();
    const PixelRect& plot = layout.plot;
    QVERIFY(!layout.legend);

    const QPalette palette = QApplication::palette();
    // Two pixels inside the inner edge lies past the bevel, on the panel fill, which uses the
    // palette's Button colour.
    QCOMPARE(image.pixel(layout.inner.left + 2, layout.inner.top + 2),
             palette.color(QPalette::Button).rgb());
    // Raised bevel: light left, dark right.
    QCOMPARE(image.pixel(0, 100), palette.color(QPalette::Light).rgb());
    // 656 is the last column of the 657-pixel-wide image, on the dark side of the bevel.
    QCOMPARE(image.pixel(656, 100), palette.color(QPalette::Dark).rgb());

    // Each text box only has to hold some pixels near the expected colour, so the test does not
    // depend on how glyphs are antialiased.
    QVERIFY(countColor(image, layout.title, kBlue, 60) > 20);
    for (const AxisMark& mark : layout.bottomMarks)
        QVERIFY2(countColor(image, mark.textBox, kBlack, 90) > 3,
                 qPrintable(QString::number(mark.value)));
    for (const AxisMark& mark : layout.leftMarks)
        QVERIFY2(countColor(image, mark.textBox, kBlack, 90) > 3,
                 qPrintable(QString::number(mark.value)));
    QVERIFY(countColor(image, layout.bottomTitle, kBlack, 90) > 40);
    QVERIFY(countColor(image, layout.leftTitle, kBlack, 90) > 40);

    // A row between grid lines, so the vertical axis lines and the frame are not hidden by a
    // horizontal grid line.
    const int row = rowBetweenGridLines(layout);
    // Axis lines two pixels wide on the left and bottom, the frame one pixel beyond the plot.
    QCOMPARE(image.pixel(plot.left - 1, row), kBlack.rgb());
    QCOMPARE(image.pixel(plot.left - 2, row), kBlack.rgb());
    QCOMPARE(image.pixel(plot.left + 40, plot.bottom() + 1), kBlack.rgb());
    QCOMPARE(image.pixel(plot.left + 40, plot.bottom() + 2), kBlack.rgb());
    QCOMPARE(image.pixel(plot.right() + 1, row), kBlack.rgb());
    QCOMPARE(image.pixel(plot.left + 40, plot.top - 1), kBlack.rgb());
    // Grid at a label inside the plot.
    QCOMPARE(image.pixel(layout.bottomMarks[6].pixel, row), kSilver.rgb());
    // Major ticks 4 px out from the axis line, minor ones 2 px.
    const int labelRow = layout.leftMarks[5].pixel;
    // The axis line takes left-1 and left-2, so a major tick 4 px out covers left-3 to left-6.
    // Column left-7 must already be past it.
    for (int x = plot.left - 6; x <= plot.left - 3; ++x)
        QCOMPARE(image.pixel(x, labelRow), kDarkGrey.rgb());
    QVERIFY(image.pixel(plot.left - 7, labelRow) != kDarkGrey.rgb());
    // A minor tick 2 px out covers left-3 and left-4 only, so left-5 must not have the tick
    // colour.
    const int minorRow = layout.leftMinorTicks[1];
    QCOMPARE(image.pixel(plot.left - 4, minorRow), kDarkGrey.rgb());
    QVERIFY(image.pixel(plot.left - 5, minorRow) != kDarkGrey.rgb());
    // Below the axis rows bottom()+1 and +2, a major tick covers bottom()+3 to +6 and stops before
    // +7.
    const int labelColumn = layout.bottomMarks[3].pixel;
    QCOMPARE(image.pixel(labelColumn, plot.bottom() + 6), kDarkGrey.rgb());
    QVERIFY(image.pixel(labelColumn, plot.bottom() + 7) != kDarkGrey.rgb());

    // No line in the plot, nothing but panel to the right of it.
    QCOMPARE(countColor(image, plot, kOlive, 40), 0);
    // Beside the plot, from below the title down to the bottom axis line (the last bottom
    // label may reach into it below that).
    const PixelRect rightOfPlot{plot.right() + 2, layout.title.bottom() + 1,
                                layout.inner.right() - plot.right() - 1,
                                plot.bottom() + 2 - layout.title.bottom()};
    // The strip runs from just past the right frame to the inner edge of the panel. With no legend
    // there is neither white box nor black frame or text in it.
    QCOMPARE(countColor(image, rightOfPlot, kWhite, 10), 0);
    QCOMPARE(countColor(image, rightOfPlot, kBlack, 90), 0);
}

void SignalChartTest::traceBringsTheLegendAndNarrowsThePlot() {
    SignalChart chart;
    const PixelRect emptyPlot = chart.CurrentLayout().plot;
    appendSendTrace(chart);
    const QImage image = chart.toImage();
    const ChartLayout layout = chart.CurrentLayout();
    QVERIFY(layout.legend);
    const LegendLayout& legend = *layout.legend;
    // The legend takes room from the plot's right side only; the left edge stays where it was.
    QVERIFY(layout.plot.width < emptyPlot.width);
    QCOMPARE(layout.plot.left, emptyPlot.left);

    // White box, black frame, and in each row a symbol in the line colour and dark text.
    QCOMPARE(image.pixel(legend.box.left, legend.box.top + 5), kBlack.rgb());
    // The legend frame is sampled 5 px below the box top on both sides, clear of its corners.
    QCOMPARE(image.pixel(legend.box.right(), legend.box.top + 5), kBlack.rgb());
    QCOMPARE(image.pixel(legend.box.left + 2, legend.box.top + 2), kWhite.rgb());
    QCOMPARE(legend.rows.size(), std::size_t(15));
    for (int i = 0; i < int(legend.rows.size()); ++i) {
        // Rows are spaced evenly, rowHeight apart, starting from firstRowTop. The symbol is
        // sampled 4 px in, halfway down each row.
        const int rowTop = legend.firstRowTop + i * legend.rowHeight;
        QVERIFY(colorNear(image, legend.symbolLeft + 4, rowTop + legend.rowHeight / 2, kOlive));
        // The text box of each row runs from textLeft to the legend frame.
        const PixelRect text{legend.textLeft, rowTop, legend.box.right() - legend.textLeft,
                             legend.rowHeight};
        QVERIFY(countColor(image, text, kBlack, 90) > 3);
    }
}

void SignalChartTest::clearRemovesLineAndLegend() {
    SignalChart chart;
    const ChartLayout start = chart.CurrentLayout();
    appendSendTrace(chart);
    // The maximum is changed before clearing, so the test can show that clearing the series does
    // not reset the axis.
    chart.BottomAxis().SetMaximum(500);
    chart.Series1().Clear();
    const ChartLayout cleared = chart.CurrentLayout();
    QVERIFY(!cleared.legend);
    // Without a legend the plot gets back the width it had before any trace.
    QCOMPARE(cleared.plot.width, start.plot.width);
    // The limits stay as they were.
    QCOMPARE(chart.BottomAxis().Maximum(), 500.0);
    QCOMPARE(countColor(chart.toImage(), cleared.plot, kOlive, 40), 0);
}

void SignalChartTest::lineColor_data() {
    QTest::addColumn<bool>("setBlue");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QColor>("absent");
    QTest::newRow("olive_at_start") << false << kOlive << kBlue;
    QTest::newRow("blue_once_set") << true << kBlue << kOlive;
}

void SignalChartTest::lineColor() {
    QFETCH(bool, setBlue);
    QFETCH(QColor, expected);
    QFETCH(QColor, absent);
    SignalChart chart;
    appendSendTrace(chart);
    if (setBlue)
        chart.Series1().SetLinePenColor(kBlue);
    // SeriesColor stays olive even after the pen is set to blue, so the pen colour is stored apart
    // from it.
    QCOMPARE(chart.Series1().SeriesColor(), kOlive);
    const QImage image = chart.toImage();
    const ChartLayout layout = chart.CurrentLayout();
    const DrawnGrid grid(image, layout);
    QVERIFY(grid.matchesTheLabels());
    // The stop bit at -5 V from 0 to 52 µs.
    const QPoint stopBit = grid.point(26, -5);
    // 26 µs is halfway through the stop bit, which lasts from 0 to 52 µs, far from any edge.
    QVERIFY(colorNear(image, stopBit.x(), stopBit.y(), expected, 1, 30));
    // The colour not chosen must be nowhere in the plot, so the olive default is not drawn under
    // the blue line.
    QCOMPARE(countColor(image, layout.plot, absent, 40), 0);
}

void SignalChartTest::lineIsCutAtThePlotsRightEdge() {
    SignalChart chart;
    appendSendTrace(chart);
    chart.Series1().SetLinePenColor(kBlue);
    chart.BottomAxis().SetMaximum(300);
    const QImage image = chart.toImage();
    const ChartLayout layout = chart.CurrentLayout();
    const PixelRect& plot = layout.plot;
    // Points 10 and 11 (260 and 310 µs) hold the level that runs through 300 µs.
    QCOMPARE(chart.Series1().XValue(11), 310.0);
    const double level = chart.Series1().YValue(11);
    const DrawnGrid grid(image, layout);
    QVERIFY(grid.matchesTheLabels());
    const int row = grid.row(level);
    QVERIFY(colorNear(image, plot.right(), row, kBlue, 1, 30));
    QVERIFY(colorNear(image, plot.right() - 20, row, kBlue, 1, 30));
    // Nothing of the line between the frame and the legend.
    const PixelRect beyond{plot.right() + 1, plot.top - 1,
                           layout.legend->box.left - plot.right() - 1, plot.height + 2};
    QCOMPARE(countColor(image, beyond, kBlue, 60), 0);
}

void SignalChartTest::lineEndsAtItsLastPointShortOfTheEdge() {
    SignalChart chart;
    appendSendTrace(chart);
    chart.Series1().SetLinePenColor(kBlue);
    chart.BottomAxis().SetMaximum(800);
    const QImage image = chart.toImage();
    const ChartLayout layout = chart.CurrentLayout();
    QVERIFY(layout.legend);
    const DrawnGrid grid(image, layout);
    QVERIFY(grid.matchesTheLabels());
    // The maximum of 800 leaves room past the data: the idle level of -5 V is still drawn at 690
    // µs.
    const QPoint idle = grid.point(690, -5);
    QVERIFY(colorNear(image, idle.x(), idle.y(), kBlue, 1, 30));
    const int past = grid.column(705);
    // The band is 7 rows tall, centred on the idle row (y-3 to y+3), and runs from the 705 µs
    // column to the plot's last column.
    const PixelRect afterTheEnd{past, idle.y() - 3, layout.plot.right() - past + 1, 7};
    QCOMPARE(countColor(image, afterTheEnd, kBlue, 60), 0);
}

void SignalChartTest::zeroTimeRangeDrawsAVerticalStrokeAtTheMiddle() {
    SignalChart chart;
    appendSendTrace(chart);
    chart.Series1().SetLinePenColor(kBlue);
    chart.BottomAxis().SetMaximum(0);
    const QImage image = chart.toImage();
    const ChartLayout layout = chart.CurrentLayout();
    const PixelRect& plot = layout.plot;

    // With a zero range a single label, "0", remains, and it sits at the centre of the plot.
    QCOMPARE(layout.bottomMarks.size(), std::size_t(1));
    QVERIFY(layout.bottomMarks[0].text == u"0");
    // For a plot 400 px wide this is left + 399 / 2 = left + 199, give or take the one pixel
    // allowed for rounding.
    const int middle = plot.left + (plot.width - 1) / 2;
    QVERIFY(std::abs(layout.bottomMarks[0].pixel - middle) <= 1);
    // One time mark only: the rows are read off the horizontal grid lines alone.
    std::vector<int> rows;
    // Column left+1 crosses each horizontal grid line. Silver pixels there give one row per left
    // label, top first.
    for (int y = plot.top; y <= plot.bottom(); ++y)
        if (image.pixelColor(plot.left + 1, y) == kSilver)
            rows.push_back(y);
    QCOMPARE(rows.size(), layout.leftMarks.size()); // -10 to 10 V, every 2 V, top row first
    // The top row is 10 V, so the index is (10 - volts) / 2. For example 4 V is (10 - 4) / 2 = row
    // 3, and -10 V is row 10.
    const auto rowOf = [&](int volts) { return rows[static_cast<std::size_t>(10 - volts) / 2]; };
    for (int volts : {-4, 0, 4})
        QVERIFY(colorNear(image, middle, rowOf(volts), kBlue, 1, 30));
    // The stroke runs from -5 to 5 V and nowhere else.
    QVERIFY(!colorNear(image, middle, (rowOf(6) + rowOf(8)) / 2, kBlue, 1, 60));
    // This strip stops 2 px before the middle, so the stroke's own width is not counted.
    const PixelRect leftOfStroke{plot.left, plot.top, middle - 2 - plot.left, plot.height};
    QCOMPARE(countColor(image, leftOfStroke, kBlue, 60), 0);

    try {
        // A maximum below the current minimum of 0 is refused with an AxisException.
        chart.BottomAxis().SetMaximum(-100);
        QFAIL("a maximum below the minimum was accepted");
    } catch (const AxisException& e) {
        QVERIFY(e.message() == u"Axis Maximum Value must be >= Minimum");
    }
    // After the refusal the earlier maximum of 0 is still in place.
    QCOMPARE(chart.BottomAxis().Maximum(), 0.0);
}

void SignalChartTest::screenShowsWhatToImageDraws() {
    SignalChart chart;
    appendSendTrace(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The on-screen grab is converted to RGB32 so that only its pixels are compared with the
    // offscreen rendering.
    QCOMPARE(chart.grab().toImage().convertToFormat(QImage::Format_RGB32), chart.toImage());
}

void SignalChartTest::changesRepaintOnceAfterTheHandler() {
    PaintCountingChart chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The test waits for the first paint, then processes pending events so that no stray paint is
    // counted after the reset.
    QTRY_VERIFY(chart.paints > 0);
    QCoreApplication::processEvents();
    chart.paints = 0;

    // What "Envoyer" does, in one go.
    chart.Series1().Clear();
    chart.Series1().SetLinePenColor(kBlue);
    appendSendTrace(chart);
    // None of the three changes paints right away; they only request a repaint.
    QCOMPARE(chart.paints, 0);
    // All three changes together give exactly one paint, and the count still reads one once the
    // pending events are checked.
    QTRY_COMPARE(chart.paints, 1);
    QVERIFY(quarnel::test::deliveredSoFar());
    QCOMPARE(chart.paints, 1);
}

void SignalChartTest::leftDrag_data() {
    QTest::addColumn<QPointF>("from"); // (µs, V)
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("zooms");
    QTest::newRow("down_right_zooms") << QPointF(100, 5) << QPointF(300, -5) << true;
    QTest::newRow("up_right_zooms") << QPointF(100, -5) << QPointF(300, 5) << true;
    // 10 µs is well under 16 pixels.
    QTest::newRow("short_drag_changes_nothing") << QPointF(100, 5) << QPointF(110, -5) << false;
}

void SignalChartTest::leftDrag() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, zooms);
    SignalChart chart;
    appendSendTrace(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const ChartLayout layout = chart.CurrentLayout();
    const DrawnGrid grid(chart.toImage(), layout);
    QVERIFY(grid.matchesTheLabels());
    // Values are turned into pixels through the grid as drawn, which matchesTheLabels has just
    // checked.
    const QPoint start = grid.point(from.x(), from.y());
    const QPoint end = grid.point(to.x(), to.y());

    QTest::mousePress(&chart, Qt::LeftButton, {}, start);
    QTest::mouseMove(&chart, end);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, end);

    if (!zooms) {
        // A drag that is too short leaves the whole start-up state as it was, including the
        // automatic minimum.
        QCOMPARE(chart.BottomAxis().Range(), (AxisRange{0, 600}));
        QVERIFY(chart.BottomAxis().AutomaticMinimum());
        QCOMPARE(chart.LeftAxis().Range(), (AxisRange{-10, 10}));
        return;
    }
    // Within a pixel of the values under the corners.
    const double timePerPixel = 600.0 / (layout.plot.width - 1);
    const double voltsPerPixel = 20.0 / (layout.plot.height - 1);
    QVERIFY(std::abs(chart.BottomAxis().Minimum() - 100) <= timePerPixel);
    QVERIFY(std::abs(chart.BottomAxis().Maximum() - 300) <= timePerPixel);
    QVERIFY(std::abs(chart.LeftAxis().Minimum() + 5) <= voltsPerPixel);
    QVERIFY(std::abs(chart.LeftAxis().Maximum() - 5) <= voltsPerPixel);
    // The zoomed minimum is fixed: the data no longer move it.
    QVERIFY(!chart.BottomAxis().AutomaticMinimum());
    // Computing the layout again must not pull the minimum back to the data.
    chart.CurrentLayout();
    QVERIFY(std::abs(chart.BottomAxis().Minimum() - 100) <= timePerPixel);
}

void SignalChartTest::leftDragBackwardsUndoesTheZoom() {
    SignalChart chart;
    appendSendTrace(chart);
    // With the maximum set to 500, undoing must return to these limits and not to the start-up
    // 600.
    chart.BottomAxis().SetMaximum(500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const auto drag = [&chart](QPoint from, QPoint to) {
        QTest::mousePress(&chart, Qt::LeftButton, {}, from);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    };
    const PixelRect plot = chart.CurrentLayout().plot;
    const QPoint a(plot.left + 50, plot.top + 20);
    const QPoint b(plot.left + 250, plot.top + 120);
    drag(a, b);
    drag(a + QPoint(10, 10), b - QPoint(10, 10)); // a second zoom, inside the first
    QVERIFY(chart.BottomAxis().Maximum() < 500);
    // A single drag back to the top left undoes both zooms at once, back to the limits from before
    // the first one.
    drag(b, a);
    QCOMPARE(chart.BottomAxis().Range(), (AxisRange{0, 500}));
    QVERIFY(chart.BottomAxis().AutomaticMinimum());
    QCOMPARE(chart.LeftAxis().Range(), (AxisRange{-10, 10}));
}

void SignalChartTest::rightDragScrollsByTheWholeOffset() {
    SignalChart chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const PixelRect plot = chart.CurrentLayout().plot;
    const QPoint start(plot.left + 100, plot.top + 50);
    QTest::mousePress(&chart, Qt::RightButton, {}, start);
    // Five moves of (10, 4) px end at the release point. The scroll must add up to the whole 50 ×
    // 20 px offset and not just the last step.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(&chart, start + QPoint(10 * step, 4 * step));
    QTest::mouseRelease(&chart, Qt::RightButton, {}, start + QPoint(50, 20));

    // 50 px right shows earlier times, 20 px down higher voltages, by the axes' scales.
    const double timeShift = 50 * 600.0 / (plot.width - 1);
    const double voltShift = 20 * 20.0 / (plot.height - 1);
    QVERIFY(qFuzzyCompare(chart.BottomAxis().Minimum(), -timeShift));
    QVERIFY(qFuzzyCompare(chart.BottomAxis().Maximum(), 600 - timeShift));
    QVERIFY(qFuzzyCompare(chart.LeftAxis().Minimum(), -10 + voltShift));
    QVERIFY(qFuzzyCompare(chart.LeftAxis().Maximum(), 10 + voltShift));
    // Scrolling fixes the time minimum in the same way zooming does.
    QVERIFY(!chart.BottomAxis().AutomaticMinimum());
}

void SignalChartTest::wheelLeavesTheAxesAlone() {
    SignalChart chart;
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPointF middle(300, 120);
    // 120 is one wheel notch; the axes must keep their start-up ranges.
    QWheelEvent wheel(middle, chart.mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    QCOMPARE(chart.BottomAxis().Range(), (AxisRange{0, 600}));
    QCOMPARE(chart.LeftAxis().Range(), (AxisRange{-10, 10}));
}

void SignalChartTest::copyPutsOnlyThePictureOnTheClipboard() {
    SignalChart chart;
    appendSendTrace(chart);
    // The clipboard holds text first, so the check below shows that the copy replaced it rather
    // than adding to it.
    QApplication::clipboard()->setText(QStringLiteral("former text"));
    chart.CopyToClipboardBitmap();
    const QMimeData* content = QApplication::clipboard()->mimeData();
    QVERIFY(content);
    QVERIFY(!content->hasText());
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             chart.toImage());
}

void SignalChartTest::copyWithoutClipboardFails() {
    try {
        // Passing nullptr as the clipboard must raise an Error instead of returning quietly.
        copyImageToClipboard(nullptr, QImage(657, 250, QImage::Format_RGB32));
        QFAIL("copied without a clipboard");
    } catch (const Error& e) {
        const QString message = QString::fromStdU16String(e.message());
        QVERIFY2(message.startsWith(QStringLiteral("Impossible d'ouvrir le Presse-papiers : ")),
                 qPrintable(message));
        // The prefix is 40 characters long, so anything longer means a reason follows it.
        QVERIFY(message.size() > 40); // a reason follows
    }
}

} // namespace quarnel::test

// QTEST_MAIN creates the QApplication and runs each private slot in turn.
QTEST_MAIN(quarnel::test::SignalChartTest)
#include "signal_chart_test.moc"
