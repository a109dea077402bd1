// The lab a class does with a board and a scope, played end to end: the board's format set with
// the keys, the "Port série" panel opened and set to receive, "Bonjour" sent by the board's
// sketch (the test, at the far end of two pseudo-terminals linked by socat), the verdicts beside
// quarnel-trame --verdict for the same text and format, then the bit time measured with the
// scope's two cursors put on edges found in its pixels.
#include "atelier_window.h"
#include "named_widget.h"
#include "pty_pair.h"
#include "scope_cursors.h"
#include "scope_panel.h"
#include "scope_view.h"
#include "serial_panel.h"
#include "trame_process.h"
#include "user_input.h"
#include "verdict_list.h"
#include "view_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>

using namespace quarnel;
using atelier::AtelierWindow;
using test::named;

class ClassicLabTest : public QObject {
    Q_OBJECT

private slots:
    void bonjourFromTheBoardReadAndMeasuredOnTheScope() {
        PtyPair cable;
        End board(cable.b);
        AtelierWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The sketch's Serial.begin(9600, SERIAL_7O2), set in the window: each control reached
        // by its label's letter, the rate typed over, the other lists' items found by typing.
        user::press(Qt::Key_D, Qt::AltModifier);
        user::press(Qt::Key_A, Qt::ControlModifier);
        user::type(QStringLiteral("9600"));
        user::press(Qt::Key_O, Qt::AltModifier);
        user::type(QStringLiteral("7"));
        user::press(Qt::Key_P, Qt::AltModifier);
        user::type(QStringLiteral("i"));
        user::press(Qt::Key_S, Qt::AltModifier);
        user::type(QStringLiteral("2"));
        const std::pair<const char*, const char*> formatShown[] = {
            {"Débit", "9600"}, {"Données", "7"}, {"Parité", "impaire"}, {"Stop", "2"}};
        for (const auto& [name, shown] : formatShown)
            QCOMPARE(named<QComboBox>(&window, QString::fromUtf8(name))->currentText(),
                     QString::fromUtf8(shown));

        // The panel opened, the near end's path typed into the port list, "Recevoir" pressed:
        // the port is open at the board's rate and format.
        user::click(named<QAbstractButton>(&window, QStringLiteral("Afficher le port série")));
        auto* panel = window.findChild<atelier::SerialPanel*>();
        QVERIFY(panel && panel->isVisible());
        user::typeInto(named<QComboBox>(&window, QStringLiteral("Port série"))->lineEdit(),
                       cable.a);
        QCOMPARE(panel->portName(), cable.a);
        user::click(named<QAbstractButton>(&window, QStringLiteral("Recevoir")));
        QVERIFY2(panel->isOpen(), qPrintable(panel->message()));
        const QString settings = cable.settingsOfA();
        QVERIFY2(settings.contains(QStringLiteral("speed 9600 baud")), qPrintable(settings));
        QVERIFY2(flagSet(settings, QStringLiteral("cstopb")), qPrintable(settings));
        QVERIFY2(flagSet(settings, QStringLiteral("parodd")), qPrintable(settings));

        // The board prints "Bonjour". The window opens on "Bonjour" too: the frames shown must
        // be the bytes received, which replace the text as hex values.
        board.write(QByteArray("Bonjour"));
        QTRY_COMPARE(window.state().text, QStringLiteral("42 6F 6E 6A 6F 75 72"));
        QVERIFY(window.state().request.hex);
        const TrameRun expected = runTrame(
            QStringLiteral("--debit 9600 --donnees 7 --parite impaire --stop 2 --verdict Bonjour")
                .split(QLatin1Char(' ')));
        QCOMPARE(expected.status, 0);
        const QStringList lines =
            QString::fromUtf8(expected.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.front(),
                 QStringLiteral("trame 1 : lu 0x42 « B », parité juste, bit de stop présent"));
        auto* verdicts = window.findChild<atelier::VerdictList*>();
        QCOMPARE(verdicts->verdicts(), lines);
        QCOMPARE(verdicts->rightness(), QList<bool>(7, true));

        // F6 to the scope, 100 µs a division picked in "Temps/div": its list opened with F4,
        // the item found by typing it (a space typed on the closed list would open it), Entrée.
        // With the trigger a division from the left, the screen holds "B"'s start and data bits.
        user::press(Qt::Key_F6);
        atelier::ScopePanel* scope = window.scopePanel();
        QVERIFY(scope->isVisible());
        user::press(Qt::Key_M, Qt::AltModifier);
        user::press(Qt::Key_F4);
        user::type(QStringLiteral("100 µs"));
        user::press(Qt::Key_Return);
        QCOMPARE(named<QComboBox>(&window, QStringLiteral("Temps/div"))->currentText(),
                 QStringLiteral("100 µs/div"));
        QVERIFY(window.state().request.scope);
        QCOMPARE(window.state().request.scope->secondsPerDiv, 100e-6);

        // "B" = 0x42 with 7 data bits, least significant first, odd parity, worked by hand:
        //   bit      start d0 d1 d2 d3 d4 d5 d6 parity stop stop
        //   level      0   0  1  0  0  0  0  1    1     1    1
        // (0x42 has two 1s among its 7 bits: the odd parity bit is 1). Edges, in bit times after
        // the start edge: 0 (start), 2 (d1 rises), 3 (d2 falls), 7 (d6 rises); then the line
        // stays high past the screen's right edge. The edges at 2 and 3 are one bit apart.
        //
        // An edge drawn between two pixel columns darkens both: it is found in the first, up to
        // a pixel before it. The columns found are the hand-worked edges within a pixel and a
        // half of each other, and nothing more is on the screen: an eighth data bit, or an even
        // parity bit, would fall at 8 bits.
        atelier::ScopeView* view = scope->view();
        const std::vector<double> edgeBits{0, 2, 3, 7};
        QTRY_COMPARE(test::edgeColumns(view->grab().toImage()).size(), edgeBits.size());
        const std::vector<int> edges = test::edgeColumns(view->grab().toImage());
        const double bitMicroseconds = 104.17; // 1 / 9600 bit/s
        const double pixel = 100.0 * document::kScopeColumns / view->screenRect().width();
        for (std::size_t i = 0; i < edges.size(); ++i)
            QVERIFY2(std::abs((edges[i] - edges[0]) * pixel - edgeBits[i] * bitMicroseconds) <=
                         1.5 * pixel,
                     qPrintable(QStringLiteral("edge %1 at column %2, the start's at %3")
                                    .arg(i)
                                    .arg(edges[i])
                                    .arg(edges[0])));

        // Cursor 1 dragged onto d1's rising edge; cursor 2 chosen with its key and walked onto
        // d2's falling edge with →.
        const int y = static_cast<int>(view->screenRect().center().y());
        const int cursor1 = test::columnOf(view->grab().toImage(), test::kCursor1Colour);
        test::dragAlong(window, *view, y, cursor1, edges[1]);
        QCOMPARE(test::columnOf(view->grab().toImage(), test::kCursor1Colour), edges[1]);
        QVERIFY(view->hasFocus()); // the click gave it the keys
        user::press(Qt::Key_2);
        const int cursor2 = test::columnOf(view->grab().toImage(), test::kCursor2Colour);
        for (int i = 0; i < std::abs(edges[2] - cursor2); ++i)
            user::press(edges[2] > cursor2 ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(test::columnOf(view->grab().toImage(), test::kCursor2Colour), edges[2]);

        // The cursors read the distance between the columns they are drawn in, dragged or walked
        // there alike (to the reading's last decimal); each of them is within a pixel of its
        // edge: Δt is one bit time within two pixels of the screen, 1/Δt the rate, 9,6 kHz,
        // within as much.
        const QString reading = window.findChild<QLabel*>(QStringLiteral("ecartCurseurs"))->text();
        const auto [dt, hertz] = test::readDelta(reading);
        const QString context = QStringLiteral("%1 ; columns %2 and %3, a pixel %4 µs")
                                    .arg(reading)
                                    .arg(edges[1])
                                    .arg(edges[2])
                                    .arg(pixel);
        QVERIFY2(std::abs(dt - (edges[2] - edges[1]) * pixel) <= 0.01, qPrintable(context));
        const double tolerance = 2 * pixel + 0.01;
        QVERIFY2(std::abs(dt - bitMicroseconds) <= tolerance, qPrintable(context));
        QVERIFY2(std::abs(hertz - 9600) <= 9600 * tolerance / bitMicroseconds, qPrintable(context));
    }
};

QTEST_MAIN(ClassicLabTest)
#include "classic_lab_test.moc"
