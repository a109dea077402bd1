// The atelier on the private X server, clicked as a student clicks it: a bit cell found on the
// screen by its accessible name, clicked through the X server with xdotool, is sent flipped,
// and the receiver's list is then the command's with that bit flipped.
#include "atelier_window.h"
#include "frame_view.h"
#include "verdict_list.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

using quarnel::atelier::AtelierWindow;
using quarnel::atelier::VerdictList;

namespace {

QStringList commandVerdicts(const QStringList& options) {
    QProcess command;
    command.start(QStringLiteral(QUARNEL_TRAME), options + QStringList{"--verdict"});
    command.waitForFinished(60000);
    return QString::fromUtf8(command.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList shownVerdicts(const AtelierWindow& window) {
    QStringList shown;
    for (auto* list : window.findChildren<VerdictList*>())
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << list->model()->index(row, 0).data().toString().mid(2); // without the sign
    return shown;
}

// Runs xdotool while this process keeps answering the X server.
bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForStarted() &&
           QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000) &&
           tool.exitCode() == 0;
}

// The element of the view that a screen reader names so.
QAccessibleInterface* element(AtelierWindow& window, const QString& name) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(window.frameView());
    for (int i = 0; view && i < view->childCount(); ++i)
        if (view->child(i)->text(QAccessible::Name) == name)
            return view->child(i);
    return nullptr;
}

} // namespace

class X11ClickTest : public QObject {
    Q_OBJECT

private slots:
    void aBitClickedOnTheScreenIsSentFlipped();
    void theTextGrowsWithTheKeysThroughTheXServer();
    void theArrowsWalkAFrameOnTheStatusLine();
};

void X11ClickTest::aBitClickedOnTheScreenIsSentFlipped() {
    AtelierWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(shownVerdicts(window), commandVerdicts({"Bonjour"}));
    // « B » 0x42: its b3 is 0.
    QAccessibleInterface* cell = element(window, QStringLiteral("trame 1, b3 : 0"));
    QVERIFY(cell);
    QVERIFY(cell->rect().isValid()); // in sight
    const QPoint centre = cell->rect().center();
    QVERIFY(xdotool({"mousemove", "--sync", QString::number(centre.x()),
                     QString::number(centre.y()), "click", "1"}));
    QTRY_COMPARE(shownVerdicts(window),
                 commandVerdicts({"Bonjour", "--inverser", "3", "--trame", "1"}));
    QVERIFY(element(window, QStringLiteral("trame 1, b3 : 1, inversé")));
}

void X11ClickTest::theTextGrowsWithTheKeysThroughTheXServer() {
    // Through a real keyboard map "+" takes Shift, so Ctrl+Maj++ reaches the zoom; Ctrl+Maj+↑
    // and ↓ always reach the text size, and the keypad's + does on its own.
    AtelierWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTRY_VERIFY(window.isActiveWindow());
    const double before = window.frameView()->textScale();
    QVERIFY(xdotool({"key", "--clearmodifiers", "ctrl+shift+Up"}));
    QTRY_COMPARE(window.frameView()->textScale(), before + 0.25);
    QVERIFY(xdotool({"key", "--clearmodifiers", "ctrl+shift+KP_Add"}));
    QTRY_COMPARE(window.frameView()->textScale(), before + 0.5);
    QVERIFY(xdotool({"key", "--clearmodifiers", "ctrl+shift+Down"}));
    QTRY_COMPARE(window.frameView()->textScale(), before + 0.25);
}

void X11ClickTest::theArrowsWalkAFrameOnTheStatusLine() {
    AtelierWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.frameView()->setFocus();
    QTRY_VERIFY(window.frameView()->hasFocus());
    QLabel* cursor = nullptr;
    for (auto* label : window.statusBar()->findChildren<QLabel*>())
        if (label->accessibleDescription() == QStringLiteral("Position du curseur"))
            cursor = label;
    QVERIFY(cursor);
    // « B » 0x42 at 19200 bit/s, even parity: a bit lasts 52,083 µs after 2 idle bits.
    const QStringList expected = {
        "Repos = 1, de 0,0 à 104,2 µs",
        "Trame 1, start = 0, de 104,2 à 156,3 µs",
        "Trame 1, b0 = 0, de 156,3 à 208,3 µs",
        "Trame 1, b1 = 1, de 208,3 à 260,4 µs",
        "Trame 1, b2 = 0, de 260,4 à 312,5 µs",
        "Trame 1, b3 = 0, de 312,5 à 364,6 µs",
        "Trame 1, b4 = 0, de 364,6 à 416,7 µs",
        "Trame 1, b5 = 0, de 416,7 à 468,8 µs",
        "Trame 1, b6 = 1, de 468,8 à 520,8 µs",
        "Trame 1, b7 = 0, de 520,8 à 572,9 µs",
        "Trame 1, parité = 0, de 572,9 à 625,0 µs",
        "Trame 1, stop = 1, de 625,0 à 677,1 µs",
    };
    QStringList seen;
    QVERIFY(xdotool({"key", "--clearmodifiers", "Home"}));
    QTRY_COMPARE(cursor->text(), expected.first());
    seen << cursor->text();
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QVERIFY(xdotool({"key", "--clearmodifiers", "Right"}));
        QTRY_COMPARE(cursor->text(), expected[i]);
        seen << cursor->text();
    }
    QCOMPARE(seen, expected);
}

QTEST_MAIN(X11ClickTest)
#include "x11_click_test.moc"
