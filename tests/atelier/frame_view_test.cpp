// The atelier's view of the line, read back from its pixels by sigrok's UART decoder, and
// driven with the mouse, the wheel and the keys as a student drives it.
#include "cell_description.h"
#include "frame_document.h"
#include "frame_view.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <numeric>

using namespace quarnel;


class FrameViewTest : public QObject {
    Q_OBJECT

private slots:
    void pixelsDecodeToTheText_data();
    void pixelsDecodeToTheText();
    void physicalCurveCrossesWhereTheRampSays();
    void zoomKeepsThePointUnderTheWheel();
    void dragAndWheelScroll();
    void arrowsWalkTheCellsAndEnterActivates();
    void clickOnACellActivatesItDragDoesNot();
    void tenThousandCharactersDraw();
    void cellsAreElementsForAScreenReader();
    void playingLightsEveryCellInTurn();
    void statusLineSaysWhereTheCellStands_data();
    void statusLineSaysWhereTheCellStands();
};

void FrameViewTest::pixelsDecodeToTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<int>("levels");
    QTest::addColumn<QString>("uart");
    QTest::addColumn<QStringList>("expected");
    const auto even = static_cast<int>(frame::Parity::Even);
    const auto none = static_cast<int>(frame::Parity::None);
    const auto odd = static_cast<int>(frame::Parity::Odd);
    const auto rs232 = static_cast<int>(frame::LevelKind::Rs232);
    const auto ttl = static_cast<int>(frame::LevelKind::Ttl);
    QTest::newRow("8E1 RS-232") << "Hi!" << 8 << even << false << rs232
                                << "data_bits=8:parity=even:format=hex"
                                << QStringList{"48", "69", "21"};
    QTest::newRow("8E1 from the right") << "Hi!" << 8 << even << true << rs232
                                        << "data_bits=8:parity=even:format=hex"
                                        << QStringList{"48", "69", "21"};
    QTest::newRow("7O1 TTL") << "Ok" << 7 << odd << false << ttl
                             << "data_bits=7:parity=odd:format=hex" << QStringList{"4F", "6B"};
    QTest::newRow("8N1 TTL") << "az" << 8 << none << false << ttl
                             << "data_bits=8:parity=none:format=hex" << QStringList{"61", "7A"};
}

void FrameViewTest::pixelsDecodeToTheText() {
    QFETCH(QString, text);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(bool, fromRight);
    QFETCH(int, levels);
    QFETCH(QString, uart);
    QFETCH(QStringList, expected);
    frame::FrameRequest request;
    request.format.dataBits = dataBits;
    request.format.parity = static_cast<frame::Parity>(parity);
    request.format.levels.kind = static_cast<frame::LevelKind>(levels);
    request.beginAtRight = fromRight;
    atelier::FrameView view;
    view.resize(1280, 400);
    view.setContent(test::contentOf(text, request));
    view.showAll();
    const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<bool> upper = test::upperLevelByColumn(image);
    QVERIFY(upper.size() > 200);
    // RS-232 sends a 1 low, TTL high; the line runs right to left when drawn from the right.
    const bool upperIsMark = static_cast<frame::LevelKind>(levels) != frame::LevelKind::Rs232;
    std::vector<bool> mark;
    for (bool u : upper)
        mark.push_back(u == upperIsMark);
    if (fromRight)
        std::reverse(mark.begin(), mark.end());
    // The curve spans the whole line: its width over its bits is the pixels a bit.
    const double bits = static_cast<double>(view.content()->cells.back().startHalfBits +
                                            view.content()->cells.back().bit.halfBits) / 2;
    QCOMPARE(test::decodeLine(mark, static_cast<double>(mark.size()) / bits, uart).join(QLatin1Char(' ')),
             expected.join(QLatin1Char(' ')));
}

// "U" in 8E1 at 19200 bit/s, all in sight, after 2 bits of idle: a rise time of 40 µs from 10
// to 90 % is a straight edge of 50 µs from -5 V to +5 V, through 0 V (the middle of the curve's
// height) 25 µs after it starts, 0,48 of a 52,08 µs bit. From the pixels alone, the curve's
// upper half begins 2,48 bits from its left end; a square edge would put it at 2 bits.
void FrameViewTest::physicalCurveCrossesWhereTheRampSays() {
    frame::FrameRequest request;
    frame::PhysicalLine physical;
    physical.edge = 40;
    request.physical = physical;
    atelier::FrameView view;
    view.resize(1280, 400);
    view.setContent(test::contentOf(QStringLiteral("U"), request));
    view.showAll();
    const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::vector<bool> upper = test::upperLevelByColumn(image);
    const double pixelsPerBit = static_cast<double>(upper.size()) / 15; // 2 + 11 + 2 bits
    QVERIFY(pixelsPerBit > 50);
    const auto firstUpper = std::find(upper.begin(), upper.end(), true) - upper.begin();
    QVERIFY2(std::abs(firstUpper - 2.48 * pixelsPerBit) <= 2,
             qPrintable(QStringLiteral("upper half from column %1, expected %2")
                            .arg(firstUpper)
                            .arg(2.48 * pixelsPerBit)));
}

void FrameViewTest::zoomKeepsThePointUnderTheWheel() {
    atelier::FrameView view;
    view.resize(1000, 400);
    view.setContent(test::contentOf(QStringLiteral("Bonjour"), {}));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showAll();
    // The cell under the pointer stays under it through a zoom in and back out.
    const QPointF probe(600, view.cellRect(0).center().y());
    const auto before = view.cellAt(probe);
    QVERIFY(before);
    for (int notches : {3, -3}) {
        QWheelEvent wheel(probe, view.viewport()->mapToGlobal(probe), {}, {0, 120 * notches},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.cellAt(probe), before);
    }
    // Zoom + twice spreads a bit over 1,25 × 1,25 = 1,5625 times the pixels: "U" in 8N1 changes
    // level at every bit, so the mean distance between the edges drawn is a bit's width.
    frame::FrameRequest alternating;
    alternating.format.parity = frame::Parity::None;
    view.setContent(test::contentOf(QStringLiteral("UUUUUUUU"), alternating));
    view.showAll();
    const auto bitWidth = [&] {
        const std::vector<int> edges = test::edgeColumns(
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
        return edges.size() < 10 ? 0.0
                                 : double(edges.back() - edges.front()) / double(edges.size() - 1);
    };
    const double wide = bitWidth();
    QVERIFY2(wide > 5, qPrintable(QString::number(wide)));
    view.zoomIn();
    view.zoomIn();
    const double narrow = bitWidth();
    QVERIFY2(std::abs(narrow / wide - 1.5625) < 0.02,
             qPrintable(QStringLiteral("a bit %1 px, then %2 px").arg(wide).arg(narrow)));
}

void FrameViewTest::dragAndWheelScroll() {
    atelier::FrameView view;
    view.resize(800, 400);
    view.setContent(test::contentOf(QStringLiteral("Bonjour tout le monde"), {}));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const double y = view.cellRect(0).center().y();
    QVERIFY(view.cellRect(0).isValid());
    // Dragging to the left brings later cells under the pointer, as a sheet of paper would.
    const QPoint from(500, static_cast<int>(y));
    const auto cellBefore = view.cellAt(from);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), from - QPoint(200, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, from - QPoint(200, 0));
    QVERIFY(*view.cellAt(from) > *cellBefore);
    QVERIFY(view.horizontalScrollBar()->value() > 0);
    // The wheel turned up goes back toward the line's beginning.
    const int scrolled = view.horizontalScrollBar()->value();
    QWheelEvent wheel(QPointF(from), view.viewport()->mapToGlobal(QPointF(from)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    QVERIFY(view.horizontalScrollBar()->value() < scrolled);
}

void FrameViewTest::arrowsWalkTheCellsAndEnterActivates() {
    for (bool fromRight : {false, true}) {
        frame::FrameRequest request;
        request.beginAtRight = fromRight;
        atelier::FrameView view;
        view.resize(900, 400);
        view.setContent(test::contentOf(QStringLiteral("ab"), request));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QSignalSpy activated(&view, &atelier::FrameView::cellActivated);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.focusedCell(), std::optional<std::size_t>(0));
        // The key that points toward the later bits on screen: → from the left, ← from the right.
        const Qt::Key later = fromRight ? Qt::Key_Left : Qt::Key_Right;
        for (std::size_t step = 1; step <= 14; ++step) {
            QTest::keyClick(&view, later);
            QCOMPARE(*view.focusedCell(), step);
            // The focused cell is in sight, beyond the one before it on screen.
            const QRectF now = view.cellRect(step);
            const QRectF before = view.cellRect(step - 1);
            QVERIFY(now.isValid());
            if (before.isValid())
                QVERIFY(fromRight ? now.right() <= before.left() + 0.5
                                  : now.left() >= before.right() - 0.5);
        }
        // Idle, then frame 1's start, b0...b7, parity, stop, then frame 2's start, b0, b1.
        const frame::PlacedBit& cell = view.content()->cells[*view.focusedCell()];
        QCOMPARE(cell.frame, std::size_t{1});
        QCOMPARE(cell.bit.dataIndex, 1);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).value<std::size_t>(), *view.focusedCell());
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(*view.focusedCell(), view.content()->cells.size() - 1);
    }
}

void FrameViewTest::clickOnACellActivatesItDragDoesNot() {
    atelier::FrameView view;
    view.resize(1000, 400);
    view.setContent(test::contentOf(QStringLiteral("ab"), {}));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy activated(&view, &atelier::FrameView::cellActivated);
    // The bit named b3 of the first frame: its cell's place is found through the keys, which
    // walk the line in order, not through the code that hit-tests a point.
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&view, Qt::Key_Right);
    const QPoint centre = view.cellRect(*view.focusedCell()).center().toPoint();
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(activated.count(), 1);
    const frame::PlacedBit& cell = view.content()->cells[activated.at(0).at(0).value<std::size_t>()];
    QCOMPARE(cell.frame, std::size_t{0});
    QCOMPARE(cell.bit.dataIndex, 3);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(view.viewport(), centre + QPoint(40, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centre + QPoint(40, 0));
    QCOMPARE(activated.count(), 1);
}

void FrameViewTest::tenThousandCharactersDraw() {
    atelier::FrameView view;
    view.resize(1280, 500);
    view.setContent(test::contentOf(QString(10000, QLatin1Char('U')), {}));
    view.showAll();
    const QImage all = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Zoomed out all the way, the curve still reaches both ends of the plot.
    int leftmost = all.width(), rightmost = -1;
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x)
            if (test::isCurve(all.pixel(x, y))) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    QVERIFY(leftmost < 100 && rightmost > all.width() - 30);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End);
    QVERIFY(view.cellRect(*view.focusedCell()).isValid());
}

void FrameViewTest::cellsAreElementsForAScreenReader() {
    atelier::FrameView view;
    view.resize(1000, 400);
    view.setContent(test::contentOf(QStringLiteral("a"), {}));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(element);
    // « a » 0x61 in 8E1: bits 1000 0110 from b0, three ones so parity 1.
    const std::pair<int, QString> names[] = {
        {0, "repos : 1"},           {1, "trame 1, start : 0"}, {2, "trame 1, b0 : 1"},
        {5, "trame 1, b3 : 0"},     {7, "trame 1, b5 : 1"},    {10, "trame 1, parité : 1"},
        {11, "trame 1, stop : 1"},  {12, "repos : 1"},
    };
    QCOMPARE(element->childCount(), 13);
    for (const auto& [index, name] : names) {
        QAccessibleInterface* cell = element->child(index);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
        QCOMPARE(element->indexOfChild(cell), index);
        // The element under the middle of a cell's box is that cell.
        const QRect box = cell->rect();
        QVERIFY(box.isValid());
        QCOMPARE(element->childAt(box.center().x(), box.center().y()), cell);
    }
    // The arrows move the element in focus; pressing it asks for the flip.
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(element->focusChild()->text(QAccessible::Name), QStringLiteral("trame 1, b3 : 0"));
    QSignalSpy activated(&view, &atelier::FrameView::cellActivated);
    QAccessibleInterface* parity = element->child(10);
    parity->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<std::size_t>(), std::size_t{10});
    QCOMPARE(element->focusChild(), parity);
}

void FrameViewTest::playingLightsEveryCellInTurn() {
    atelier::FrameView view;
    view.resize(1000, 400);
    frame::FrameRequest request;
    request.receiver = frame::ReceiverRate::fromMismatch(19200, 300);
    view.setContent(test::contentOf(QStringLiteral("a"), request));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    view.setPlaySpeed(10);
    QSignalSpy playing(&view, &atelier::FrameView::playingChanged);
    QSignalSpy cells(&view, &atelier::FrameView::focusedCellChanged);
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(playing.count(), 1);
    QCOMPARE(playing.at(0).at(0).toBool(), true);
    // 15 bits at 10 a second: the sweep ends by itself, having lit every cell once, in order.
    QTRY_COMPARE_WITH_TIMEOUT(playing.count(), 2, 10000);
    QCOMPARE(playing.at(1).at(0).toBool(), false);
    std::vector<std::size_t> order;
    for (const auto& arguments : cells)
        order.push_back(*arguments.at(0).value<std::optional<std::size_t>>());
    std::vector<std::size_t> expected(13);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(order, expected);
    QCOMPARE(view.cursorHalfBits(), 30.0);
    // Space again plays from the beginning; a second Space pauses where the cursor stands.
    QTest::keyClick(&view, Qt::Key_Space);
    QTRY_VERIFY(view.cursorHalfBits() > 2 && view.cursorHalfBits() < 30);
    QTest::keyClick(&view, Qt::Key_Space);
    QVERIFY(!view.playing());
    const double paused = view.cursorHalfBits();
    // A timer due after several of the sweep's steps (16 ms each) fires after any step still
    // due: once it has, a sweep left running would have moved the cursor.
    bool later = false;
    QTimer::singleShot(200, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(view.cursorHalfBits(), paused);
    QCOMPARE(playing.count(), 4);
}

void FrameViewTest::statusLineSaysWhereTheCellStands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("status");
    // 19200 bit/s: a bit lasts 52,083 µs; b3 of the first frame follows 2 idle bits, the start
    // bit and b0 to b2.
    QTest::newRow("b3 at 19200") << "a" << 19200 << 5 << "Trame 1, b3 = 0, de 312,5 à 364,6 µs";
    QTest::newRow("idle") << "a" << 19200 << 0 << "Repos = 1, de 0,0 à 104,2 µs";
    QTest::newRow("parity") << "a" << 19200 << 10 << "Trame 1, parité = 1, de 572,9 à 625,0 µs";
    // 300 bit/s: 3,333 ms a bit; frame 2's b0 follows 2 idle bits, frame 1 and its start bit.
    QTest::newRow("ms at 300") << "ab" << 300 << 13 << "Trame 2, b0 = 0, de 46,667 à 50,000 ms";
}

void FrameViewTest::statusLineSaysWhereTheCellStands() {
    QFETCH(QString, text);
    QFETCH(int, rate);
    QFETCH(int, cell);
    QFETCH(QString, status);
    frame::FrameRequest request;
    request.format.bitRate = static_cast<std::uint32_t>(rate);
    QCOMPARE(atelier::cellStatus(*test::contentOf(text, request), static_cast<std::size_t>(cell)), status);
}

QTEST_MAIN(FrameViewTest)
#include "frame_view_test.moc"
