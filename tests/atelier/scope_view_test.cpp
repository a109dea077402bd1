// The atelier's oscilloscope read as a student reads a real one: edges found in the pixels of
// the screen, the cursors put on them with a mouse drag and with the keys, and the times they
// read compared with bit times worked by hand.
#include "atelier_window.h"
#include "scope_cursors.h"
#include "scope_panel.h"
#include "scope_view.h"
#include "user_input.h"
#include "view_test_support.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

using namespace quarnel;
using atelier::AtelierState;
using atelier::AtelierWindow;
using atelier::ScopeView;

namespace {

// The left and right ends of the screen's frame: its top line is the first row that a grey
// darker than the graticule's runs along for most of the picture's width.
std::pair<double, double> frameColumns(const QImage& image) {
    const auto frameGrey = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() < 170 && std::abs(c.red() - c.blue()) < 20 &&
               std::abs(c.red() - c.green()) < 20;
    };
    for (int y = 0; y < image.height(); ++y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < image.width(); ++x)
            if (frameGrey(x, y)) {
                first = first < 0 ? x : first;
                last = x;
                ++count;
            }
        if (count > image.width() / 2)
            return {first, last};
    }
    return {-1, -1};
}

// The scope's "Position" bar.
QScrollBar* positionBar(const AtelierWindow& window) {
    for (auto* bar : window.findChildren<QScrollBar*>())
        if (bar->accessibleName() == "Position sur la ligne")
            return bar;
    return nullptr;
}

// A click on one of a scroll bar's arrows, where the style draws it.
void clickArrow(QScrollBar* bar, QStyle::SubControl arrow) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->value();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    user::click(bar,
                bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).center());
}

} // namespace

class ScopeViewTest : public QObject {
    Q_OBJECT

private slots:
    void cursorsOnTheEdgesReadTheBitTime_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("secondsPerDiv");
        QTest::addColumn<double>("bitMicroseconds"); // worked by hand: 1 / rate
        QTest::newRow("9600 bit/s") << 9600 << 20e-6 << 104.17;
        QTest::newRow("19200 bit/s") << 19200 << 10e-6 << 52.08;
        QTest::newRow("115200 bit/s") << 115200 << 2e-6 << 8.68;
    }

    // "U" sent 8N1 changes level at every bit: the first two edges on the screen are one bit
    // apart. Cursor 1 is dragged onto the first, cursor 2 walked onto the second with →.
    void cursorsOnTheEdgesReadTheBitTime() {
        QFETCH(int, rate);
        QFETCH(double, secondsPerDiv);
        QFETCH(double, bitMicroseconds);
        AtelierState state;
        state.text = "U";
        state.request.format.bitRate = static_cast<std::uint32_t>(rate);
        state.request.format.parity = frame::Parity::None;
        state.request.scope = frame::ScopeSettings{secondsPerDiv, 0, 1, 0};
        AtelierWindow window;
        window.setState(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScopeView* view = window.scopePanel()->view();
        QVERIFY(view->isVisible());

        const std::vector<int> edges = test::edgeColumns(view->grab().toImage());
        QVERIFY2(edges.size() >= 2, qPrintable(QString::number(edges.size())));
        const int y = static_cast<int>(view->screenRect().center().y());

        // Cursor 1 (it starts at 2 divisions, right of the trigger) grabbed and dragged.
        const QImage before = view->grab().toImage();
        const int cursor1 = test::columnOf(before, test::kCursor1Colour);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        test::dragAlong(window, *view, y, cursor1, edges[0]);
        QCOMPARE(test::columnOf(view->grab().toImage(), test::kCursor1Colour), edges[0]);

        // Cursor 2 chosen with its key, then moved a pixel at a time.
        view->setFocus();
        QVERIFY(view->hasFocus());
        user::press(Qt::Key_2);
        const int cursor2 = test::columnOf(view->grab().toImage(), test::kCursor2Colour);
        for (int i = 0; i < std::abs(edges[1] - cursor2); ++i)
            user::press(edges[1] > cursor2 ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(test::columnOf(view->grab().toImage(), test::kCursor2Colour), edges[1]);

        auto* delta = window.findChild<QLabel*>("ecartCurseurs");
        QVERIFY(delta);
        const auto [dt, hertz] = test::readDelta(delta->text());
        // One pixel of the screen in time, and the reading's last decimal.
        const double pixel =
            secondsPerDiv * 1e6 * document::kScopeColumns / view->screenRect().width();
        QVERIFY2(std::abs(dt - bitMicroseconds) <= pixel + 0.01,
                 qPrintable(QString("%1 read, %2 by hand, a pixel %3")
                                .arg(dt)
                                .arg(bitMicroseconds)
                                .arg(pixel)));
        QVERIFY2(std::abs(hertz - rate) <= rate * (pixel + 0.01) / bitMicroseconds,
                 qPrintable(delta->text()));
        // The whole reading, from the pixels alone: the cursors stand in the middle of the
        // edges' columns, and a division is a whole number of pixels (the frame's width over
        // the divisions), so they are (edge 2 - edge 1) × time a division / its pixels apart.
        const auto [frameLeft, frameRight] = frameColumns(view->grab().toImage());
        const double pixelsPerDiv =
            std::round((frameRight - frameLeft) / double(document::kScopeColumns));
        const double apart = (edges[1] - edges[0]) * secondsPerDiv / pixelsPerDiv;
        const auto twoDecimals = [](double v) {
            return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        };
        QCOMPARE(delta->text(), QStringLiteral("Δt = %1 µs ; 1/Δt = %2 kHz")
                                    .arg(twoDecimals(apart * 1e6), twoDecimals(1e-3 / apart)));

        // Cursor 1 walked into the middle of the start bit: half a bit after the trigger, at
        // +5 V (RS-232 sends a 0 at +5 V).
        user::press(Qt::Key_1);
        for (int i = 0; i < (edges[1] - edges[0]) / 2; ++i)
            user::press(Qt::Key_Right);
        static const QRegularExpression reading(
            QStringLiteral("^t1 = (-?[0-9]+,[0-9]{2}) µs ; V1 = (-?[0-9]+,[0-9]{2}) V$"));
        const auto match = reading.match(window.findChild<QLabel*>("curseur1")->text());
        QVERIFY2(match.hasMatch(), qPrintable(window.findChild<QLabel*>("curseur1")->text()));
        const double t1 = match.captured(1).replace(',', '.').toDouble();
        QVERIFY2(std::abs(t1 - bitMicroseconds / 2) <= 2 * pixel + 0.01,
                 qPrintable(match.captured(0)));
        QCOMPARE(match.captured(2), QString("5,00"));
    }

    // A trace of (time, volts) points with slopes, as a model of the cable gives it: a cursor
    // reads the voltage on the straight line between two points. A ramp from -5 V to +5 V over
    // 20 µs, 10 µs a division, the trigger at the left edge: by hand, 0 V at 10 µs, 2,5 V at
    // 15 µs, and the levels held before and after the ramp.
    void cursorReadsTheVoltageOnASlope_data() {
        QTest::addColumn<double>("div");
        QTest::addColumn<double>("volts");
        QTest::newRow("middle of the ramp") << 1.0 << 0.0;
        QTest::newRow("three quarters up") << 1.5 << 2.5;
        QTest::newRow("after the ramp, held") << 4.0 << 5.0;
    }

    void cursorReadsTheVoltageOnASlope() {
        QFETCH(double, div);
        QFETCH(double, volts);
        ScopeView view;
        view.resize(640, 480);
        document::ScopeScreen screen;
        screen.trace = {{0, -5}, {20e-6, 5}};
        screen.secondsPerDiv = 10e-6;
        screen.voltsPerDiv = 2;
        screen.triggerDiv = 0;
        view.setScreen(screen);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRectF rect = view.screenRect();
        const int x = static_cast<int>(rect.left() + div * rect.width() / document::kScopeColumns);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          QPoint(x, static_cast<int>(rect.center().y())));
        // The ramp climbs 0,5 V a microsecond; a pixel is 10 µs over a tenth of the width.
        const double pixelVolts = 0.5 * 10 * document::kScopeColumns / rect.width();
        QVERIFY2(std::abs(view.cursorVolts(view.activeCursor()) - volts) <= pixelVolts,
                 qPrintable(QString::number(view.cursorVolts(view.activeCursor()))));
    }

    // F6 from any control shows the scope and back; saving and printing follow the view shown.
    void f6SwitchesTheView() {
        AtelierWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!window.state().request.scope);
        user::press(Qt::Key_F6);
        QVERIFY(window.scopePanel()->isVisible());
        QVERIFY(window.state().request.scope);
        QVERIFY(window.content()->scope);
        user::press(Qt::Key_F6);
        QVERIFY(!window.scopePanel()->isVisible());
        QVERIFY(!window.state().request.scope);
    }

    // The trigger's place typed into its box moves the first edge there, found in the pixels
    // against the screen's frame; the screen moved along the line by the position bar's keys.
    void triggerPlaceTypedMovesTheFirstEdge_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps"); // clicks on the position bar's arrow: a division each
        QTest::addColumn<double>("edgeDiv");
        QTest::newRow("at 2,5 divisions") << "2,5" << 0 << 2.5;
        QTest::newRow("half a division from the left edge") << "0,5" << 0 << 0.5;
        QTest::newRow("at 8 divisions") << "8" << 0 << 8.0;
        QTest::newRow("at 5 divisions, the screen moved 2 along") << "5" << 2 << 3.0;
    }

    void triggerPlaceTypedMovesTheFirstEdge() {
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(double, edgeDiv);
        AtelierState state;
        state.text = "U";
        state.request.format.parity = frame::Parity::None;
        state.request.scope = frame::ScopeSettings{10e-6, 0, 1, 0};
        AtelierWindow window;
        window.setState(state);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* trigger = window.findChild<QDoubleSpinBox*>();
        for (auto* box : window.findChildren<QDoubleSpinBox*>())
            if (box->accessibleName() == "Position du déclenchement")
                trigger = box;
        trigger->setFocus();
        user::press(Qt::Key_A, Qt::ControlModifier);
        user::type(typed);
        user::press(Qt::Key_Return);
        QCOMPARE(window.state().request.scope->triggerDiv, trigger->value());
        // The bar's right arrow clicked: a division a click.
        for (int i = 0; i < steps; ++i)
            clickArrow(positionBar(window), QStyle::SC_ScrollBarAddLine);
        QCOMPARE(window.state().request.scope->shiftDivs, double(steps));

        ScopeView* view = window.scopePanel()->view();
        const QImage picture = view->grab().toImage();
        const auto [left, right] = frameColumns(picture);
        QVERIFY(left >= 0 && right > left);
        QVERIFY(std::abs(right - left - view->screenRect().width()) <= 1);
        const std::vector<int> edges = test::edgeColumns(picture);
        QVERIFY(!edges.empty());
        const double div = (right - left) / 10.0;
        QVERIFY2(
            std::abs(edges.front() - (left + edgeDiv * div)) <= 2,
            qPrintable(
                QString("edge at %1, frame %2 to %3").arg(edges.front()).arg(left).arg(right)));
    }

    // "Bonjour" at 1 bit/s: the trigger on the first start edge at 2 s, the last edge where
    // « r »'s stop bit begins, at 2 + 6 × 11 + 10 = 78 s, 76 s after the trigger. At 10 ns/div
    // that is 7,6 × 10⁹ divisions, far past what an int counts; End brings the screen's right
    // edge a division past it (the trigger 1 division in): its left edge at 7 600 000 002 - 10
    // divisions. The bar then counts in steps of 8 divisions.
    void positionReachesTheEndOfBillionsOfDivisions() {
        AtelierState state;
        state.text = "Bonjour";
        state.request.format.bitRate = 1;
        state.request.scope = frame::ScopeSettings{10e-9, 0, 1, 0};
        AtelierWindow window;
        window.setState(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = positionBar(window);
        QVERIFY(bar);
        bar->setFocus();
        user::press(Qt::Key_End);
        const double end = window.state().request.scope->shiftDivs;
        QVERIFY2(std::abs(end - 7'599'999'992.0) <= 8, qPrintable(QString::number(end, 'f', 0)));
        clickArrow(bar, QStyle::SC_ScrollBarSubLine);
        QCOMPARE(window.state().request.scope->shiftDivs, end - 8);
        user::press(Qt::Key_Home);
        QCOMPARE(window.state().request.scope->shiftDivs, 0.0);
    }

    // The trigger's place and the screen's position as the command's options give them, to the
    // last decimal: neither rounded to the field's decimals nor to the bar's whole steps.
    void placesGivenStandAsGiven() {
        AtelierState state;
        state.text = "Bonjour";
        state.request.scope = frame::ScopeSettings{100e-6, 0, 2.25, 2.5};
        AtelierWindow window;
        window.setState(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.state().request.scope->triggerDiv, 2.25);
        QCOMPARE(window.state().request.scope->shiftDivs, 2.5);
        for (auto* box : window.findChildren<QDoubleSpinBox*>())
            if (box->accessibleName() == "Position du déclenchement")
                QCOMPARE(box->text(), QStringLiteral("2,25 div"));
    }

    // A notch of the wheel over the screen moves along the line as a notch over the "Position"
    // bar does, both ways.
    void wheelOverTheScreenMovesAlongTheLine() {
        AtelierState state;
        state.text = "Bonjour";
        state.request.scope = frame::ScopeSettings{100e-6, 0, 1, 0};
        AtelierWindow window;
        window.setState(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = positionBar(window);
        QVERIFY(bar && bar->maximum() > 6);
        const auto notch = [](QWidget* under, QPointF at, int delta) {
            QWheelEvent wheel(at, under->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &wheel);
        };
        notch(bar, QRectF(bar->rect()).center(), -120);
        const int oneNotch = bar->value();
        QVERIFY(oneNotch > 0);
        bar->setValue(0);

        ScopeView* view = window.scopePanel()->view();
        notch(view, view->screenRect().center(), -120);
        QCOMPARE(bar->value(), oneNotch);
        QCOMPARE(window.state().request.scope->shiftDivs, double(oneNotch));
        notch(view, view->screenRect().center(), 120);
        QCOMPARE(bar->value(), 0);
    }
};

QTEST_MAIN(ScopeViewTest)
#include "scope_view_test.moc"
