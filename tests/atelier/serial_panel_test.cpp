// The atelier's "Port série" panel driven with clicks and keys, through two pseudo-terminals
// linked by socat: the bytes out of the far end for a table of texts and formats (worked by
// hand), a loop read back by `stty` while it runs (speed and stop bits: a pseudo-terminal
// forces 8 data bits without parity, which tests/serial checks on what Qt is given), bytes
// written to the far end drawn as frames whose verdicts are quarnel-trame --ecouter's lines for
// the same bytes, and faults that close the port and leave the window working.
#include "atelier_window.h"
#include "error_marks.h"
#include "named_widget.h"
#include "pty_pair.h"
#include "received_state.h"
#include "serial_link.h"
#include "serial_panel.h"
#include "trame_process.h"
#include "user_input.h"
#include "verdict_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <memory>

using quarnel::atelier::AtelierState;
using quarnel::atelier::AtelierWindow;
using quarnel::atelier::SerialPanel;
using quarnel::atelier::VerdictList;
using quarnel::serial::ReceivedByte;
using quarnel::test::named;

namespace {

QStringList verdictLines(const AtelierWindow& window) {
    auto* list = window.findChild<VerdictList*>();
    return list ? list->verdicts() : QStringList{};
}

AtelierState stateWith(const QString& text, auto&& setFormat) {
    AtelierState state;
    state.text = text;
    setFormat(state.request);
    return state;
}

} // namespace

class SerialPanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtelierWindow> window;

    SerialPanel* panel() const { return window->findChild<SerialPanel*>(); }
    QAbstractButton* button(const char* name) const {
        return named<QAbstractButton>(window.get(), QString::fromUtf8(name));
    }

    // The port typed into the list's field, as a user types a path the system does not list.
    void choosePort(const QString& path) {
        auto* ports = named<QComboBox>(window.get(), QStringLiteral("Port série"));
        QVERIFY(ports);
        user::typeInto(ports, path);
        QCOMPARE(panel()->portName(), path);
    }

    void click(const char* name) {
        QAbstractButton* pressed = button(name);
        QVERIFY2(pressed, name);
        user::click(pressed);
    }

private slots:
    void init() {
        window = std::make_unique<AtelierWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The panel is built when its button first opens it.
        QVERIFY(!panel());
        click("Afficher le port série");
        QVERIFY(panel() && panel()->isVisible());
    }
    void cleanup() { window.reset(); }

    void everyControlHasAFrenchName() {
        for (QWidget* control : panel()->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QSpinBox*>(control))
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }

    void sendsTheWindowsFrames_data() {
        QTest::addColumn<AtelierState>("state");
        QTest::addColumn<QByteArray>("bytes");
        using quarnel::frame::FrameRequest;
        QTest::newRow("8E1 UTF-8")
            << stateWith(QStringLiteral("Bonjour"), [](FrameRequest&) {}) << QByteArray("Bonjour");
        QTest::newRow("UTF-8 é") << stateWith(QStringLiteral("é"), [](FrameRequest&) {})
                                 << QByteArray("\xC3\xA9");
        QTest::newRow("Latin-1 7O2") << stateWith(QStringLiteral("ç"), [](FrameRequest& r) {
            r.encoding = quarnel::frame::TextEncoding::Latin1;
            r.format.parity = quarnel::frame::Parity::Odd;
            r.format.stopHalfBits = 4;
        }) << QByteArray("\xE7");
        QTest::newRow("msb first") << stateWith(QStringLiteral("A1"), [](FrameRequest& r) {
            r.format.order = quarnel::frame::BitOrder::MsbFirst;
        }) << QByteArray("\x82\x8C");
        QTest::newRow("hex 5N1.5") << stateWith(QStringLiteral("15 1F 00"), [](FrameRequest& r) {
            r.hex = true;
            r.format.dataBits = 5;
            r.format.parity = quarnel::frame::Parity::None;
            r.format.stopHalfBits = 3;
        }) << QByteArray("\x15\x1F\x00", 3);
    }
    void sendsTheWindowsFrames() {
        QFETCH(AtelierState, state);
        QFETCH(QByteArray, bytes);
        PtyPair pair;
        End far(pair.b);
        window->setState(state);
        choosePort(pair.a);
        click("Envoyer");
        // The click returns while the bytes leave: the panel says so, then that they left.
        QVERIFY2(
            panel()->message().startsWith(QStringLiteral("Envoi de %1 octet").arg(bytes.size())),
            qPrintable(panel()->message()));
        QCOMPARE(far.read(bytes.size()), bytes);
        QTRY_VERIFY2(panel()->message().contains(QStringLiteral("envoyé")),
                     qPrintable(panel()->message()));
        QTRY_VERIFY(!panel()->isOpen());
    }

    void loopRunsUntilPressedAgain() {
        PtyPair pair;
        End far(pair.b);
        window->setState(stateWith(QStringLiteral("ok"), [](quarnel::frame::FrameRequest& r) {
            r.format.bitRate = 9600;
            r.format.stopHalfBits = 4;
            r.format.parity = quarnel::frame::Parity::Odd;
        }));
        choosePort(pair.a);
        auto* period = named<QSpinBox>(window.get(), QStringLiteral("Période de la boucle"));
        user::typeInto(period, QStringLiteral("20"));
        QCOMPARE(period->value(), 20);
        click("Envoyer en boucle");
        // Three sends at least, back to back: on a loaded machine a fourth may have begun to
        // come by the time the bytes are read.
        const QByteArray sent = far.read(6);
        QVERIFY2(sent.size() >= 6 &&
                     sent == QByteArray("ok").repeated(int(sent.size() + 1) / 2).left(sent.size()),
                 sent.constData());
        const QString settings = pair.settingsOfA();
        QVERIFY2(settings.contains(QStringLiteral("speed 9600 baud")), qPrintable(settings));
        QVERIFY2(flagSet(settings, QStringLiteral("cstopb")), qPrintable(settings));
        QVERIFY2(flagSet(settings, QStringLiteral("parodd")), qPrintable(settings));
        click("Envoyer en boucle");
        QVERIFY(!panel()->isOpen());
        QVERIFY(!flagSet(pair.settingsOfA(), QStringLiteral("parmrk"))); // its settings given back
    }

    // The loop says the period it keeps: the one asked, or the frames' own time on the line
    // when it is longer (100 frames of 11 bits at 300 bit/s: 3666,7 ms, 3667 rounded up).
    void loopSaysThePeriodItKeeps_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("message");
        QTest::newRow("shorter than the frames")
            << 1
            << QStringLiteral("Envoi sans pause sur %1 : le texte met 3667 ms sur la ligne, "
                              "plus que la période de 1 ms.");
        QTest::newRow("longer than the frames")
            << 5000 << QStringLiteral("Envoi toutes les 5000 ms sur %1.");
    }
    void loopSaysThePeriodItKeeps() {
        QFETCH(int, period);
        QFETCH(QString, message);
        PtyPair pair;
        End far(pair.b);
        window->setState(
            stateWith(QString(100, QLatin1Char('U')),
                      [](quarnel::frame::FrameRequest& r) { r.format.bitRate = 300; }));
        choosePort(pair.a);
        auto* periodBox = named<QSpinBox>(window.get(), QStringLiteral("Période de la boucle"));
        QTest::mouseClick(periodBox, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(period));
        QCOMPARE(periodBox->value(), period);
        click("Envoyer en boucle");
        QCOMPARE(panel()->message(), message.arg(pair.a));
        click("Envoyer en boucle");
    }

    // Nobody reads the far end: the pair's buffers (some 33 kB) fill in a few sends and the
    // bytes wait. The loop stops at once when pressed again, the bytes waiting dropped; left
    // alone, the bound on a send (its time on the line and 2 s) ends it with the message.
    void farEndTakingNothingHoldsNeitherTheWindowNorThePort() {
        PtyPair pair;
        window->setState(
            stateWith(QString(10'000, QLatin1Char('U')), [](quarnel::frame::FrameRequest& r) {
                r.format.bitRate = 4'000'000;
                r.format.parity = quarnel::frame::Parity::None;
            }));
        choosePort(pair.a);
        // A send has gone and the next one's bytes wait for the far end.
        auto* link = panel()->findChild<quarnel::serial::SerialLink*>();
        QVERIFY(link);
        QSignalSpy sent(link, &quarnel::serial::SerialLink::sent);
        click("Envoyer en boucle");
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 1 && link->isSending(), 20000);
        click("Envoyer en boucle");
        QCOMPARE(panel()->message(), QStringLiteral("Boucle arrêtée."));
        QVERIFY(!panel()->isOpen());

        click("Envoyer en boucle");
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isOpen(), 20000);
        QVERIFY2(panel()->message().contains(QStringLiteral("octets en 2,0 s : rien ne les prend")),
                 qPrintable(panel()->message()));
        QVERIFY(!button("Envoyer en boucle")->isChecked());
    }

    // The rate typed over while the port receives: the port is opened again at the new rate
    // and stays open.
    void formatChangedWhileOpenReopensThePort() {
        PtyPair pair;
        window->setState(stateWith(
            QStringLiteral("x"), [](quarnel::frame::FrameRequest& r) { r.format.bitRate = 9600; }));
        choosePort(pair.a);
        click("Recevoir");
        QVERIFY(pair.settingsOfA().contains(QStringLiteral("speed 9600 baud")));
        auto* rate = named<QComboBox>(window.get(), QStringLiteral("Débit"));
        user::typeInto(rate, QStringLiteral("19200"));
        QCOMPARE(window->state().request.format.bitRate, 19200u);
        QVERIFY(panel()->isOpen());
        const QString settings = pair.settingsOfA();
        QVERIFY2(settings.contains(QStringLiteral("speed 19200 baud")), qPrintable(settings));
        click("Recevoir");
        QVERIFY(!panel()->isOpen());
    }

    // The bytes drawn as frames: the verdicts are the command's for the same bytes received.
    void receivedBytesBecomeTheFrames() {
        const QByteArray bytes("q\xFF\x00"
                               "A",
                               4);
        PtyPair pair;
        {
            End far(pair.b);
            window->setState(stateWith(QStringLiteral("x"), [](quarnel::frame::FrameRequest& r) {
                r.format.parity = quarnel::frame::Parity::None;
            }));
            choosePort(pair.a);
            click("Recevoir");
            QVERIFY(panel()->isOpen());
            far.write(bytes);
            QTRY_COMPARE(window->state().text, QStringLiteral("71 FF 00 41"));
            QVERIFY(window->state().request.hex);
            click("Recevoir");
            QVERIFY(!panel()->isOpen());
        }
        QProcess listener;
        listener.start(QStringLiteral(QUARNEL_TRAME),
                       {QStringLiteral("--port"), pair.a, QStringLiteral("--parite"),
                        QStringLiteral("aucune"), QStringLiteral("--ecouter"),
                        QStringLiteral("--duree"), QStringLiteral("2")});
        QTRY_VERIFY_WITH_TIMEOUT(flagSet(pair.settingsOfA(), QStringLiteral("parmrk")), 10000);
        End(pair.b).write(bytes);
        QVERIFY(listener.waitForFinished(10000));
        const QStringList expected = QString::fromUtf8(listener.readAllStandardOutput())
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(expected.size(), 4);
        QCOMPARE(verdictLines(*window), expected);
    }

    // Errors the driver reported, drawn into the frames: the verdicts say them, worked by hand.
    void driversErrorsShowInTheVerdicts() {
        using F = ReceivedByte::Fault;
        const std::vector<ReceivedByte> bytes{{0x71}, {0x72, F::Parity}, {0x73, F::Framing}};
        window->setState(quarnel::atelier::receivedState(window->state(), bytes));
        QCOMPARE(window->state().text, QStringLiteral("71 72 73"));
        QCOMPARE(verdictLines(*window),
                 (QStringList{
                     QStringLiteral("trame 1 : lu 0x71 « q », parité juste, bit de stop présent"),
                     QStringLiteral("trame 2 : lu 0x72 « r », parité fausse, bit de stop présent"),
                     QStringLiteral("trame 3 : lu 0x73 « s », parité juste, bit de stop absent")}));
    }

    void cableCutWhileLoopingClosesThePort() {
        PtyPair pair;
        choosePort(pair.a);
        click("Envoyer en boucle");
        QVERIFY(panel()->isOpen());
        pair.cut();
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isOpen(), 10000);
        QVERIFY2(panel()->message().contains(QStringLiteral("a disparu ou ne répond plus")),
                 qPrintable(panel()->message()));
        QVERIFY(!button("Envoyer en boucle")->isChecked());
        // The atelier goes on: typing still redraws the frames.
        const QString before = window->state().text;
        auto* text = named(window.get(), QStringLiteral("Texte"));
        user::click(text, {20, 10});
        user::press(Qt::Key_End, Qt::ControlModifier);
        user::type(QStringLiteral("!"));
        QCOMPARE(window->state().text, before + QStringLiteral("!"));
    }

    void faultsSaidInThePanel_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent") << QStringLiteral("/dev/quarnel-absent") << 8
                                << QStringLiteral("Le port /dev/quarnel-absent n'existe pas ; ");
        QTest::newRow("9 data bits")
            << QString() << 9 << QStringLiteral("Un port série envoie de 5 à 8 bits de données");
    }
    void faultsSaidInThePanel() {
        QFETCH(QString, port);
        QFETCH(int, dataBits);
        QFETCH(QString, message);
        PtyPair pair;
        End far(pair.b);
        window->setState(stateWith(QStringLiteral("a"), [&](quarnel::frame::FrameRequest& r) {
            r.format.dataBits = dataBits;
        }));
        choosePort(port.isEmpty() ? pair.a : port);
        click("Envoyer");
        QVERIFY2(panel()->message().startsWith(message), qPrintable(panel()->message()));
        QVERIFY(!panel()->isOpen());
        QVERIFY(pair.sentNothing(far));
    }
};

QTEST_MAIN(SerialPanelTest)
#include "serial_panel_test.moc"
