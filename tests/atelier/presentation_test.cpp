// Presentation mode as a teacher with a remote uses it: the keys a remote sends, the caption of
// the bit shown worked out by hand, the frame in sight, and what grows with the text size.
#include "scope_panel.h"
#include "scope_view.h"
#include "window_driving.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <cmath>
#include <memory>

using namespace quarnel;
using namespace quarnel::test;

namespace {

QLabel* caption(const AtelierWindow& window) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->accessibleDescription() == QStringLiteral("Le bit montré"))
            return label;
    return nullptr;
}

QLabel* labelNamed(const QWidget& parent, const QString& objectName) {
    return parent.findChild<QLabel*>(objectName);
}

// Rows of a picture that hold ink darker than its background.
int inkHeight(const QImage& picture) {
    int top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

// WCAG's relative luminance of a colour, and the contrast of two.
double luminance(QColor colour) {
    const auto linear = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class PresentationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtelierWindow> window;

private slots:
    void init() {
        window = std::make_unique<AtelierWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    // F5 gives the line the whole window; Esc gives the controls back.
    void f5_shows_the_line_alone_and_esc_leaves() {
        press(Qt::Key_F5);
        QVERIFY(window->presenting());
        QVERIFY(!named(window.get(), QStringLiteral("Texte"))->isVisible());
        QVERIFY(!named(window.get(), QStringLiteral("Ce que lit le récepteur"))->isVisible());
        QVERIFY(!window->menuBar()->isVisible());
        QVERIFY(!window->statusBar()->isVisible());
        QVERIFY(window->frameView()->isVisible());
        QVERIFY(caption(*window)->isVisible());
        // The view's labels drawn at a back row's size: at least 3,25 times the desk's.
        QVERIFY(window->frameView()->textScale() >= 3.25);
        press(Qt::Key_Escape);
        QVERIFY(!window->presenting());
        QVERIFY(named(window.get(), QStringLiteral("Texte"))->isVisible());
        QVERIFY(window->menuBar()->isVisible());
        QCOMPARE(window->frameView()->textScale(), 1.0);
    }

    // 'A' is 0x41, 0100 0001: sent from b0, 1 0 0 0 0 0 1 0; two ones, even parity 0.
    void the_remote_steps_bit_by_bit_and_the_caption_names_each() {
        typeText(QStringLiteral("A"));
        press(Qt::Key_F5);
        const QStringList captions{
            "Repos → 1",
            "Start : 0",
            "b0 : donnée, poids 1 → 1",
            "b1 : donnée, poids 2 → 0",
            "b2 : donnée, poids 4 → 0",
            "b3 : donnée, poids 8 → 0",
            "b4 : donnée, poids 16 → 0",
            "b5 : donnée, poids 32 → 0",
            "b6 : donnée, poids 64 → 1",
            "b7 : donnée, poids 128 → 0",
            "P : parité paire → 0",
            "Stop → 1",
            "Repos → 1",
        };
        for (const QString& expected : captions) {
            press(Qt::Key_PageDown);
            QCOMPARE(caption(*window)->text(), expected);
        }
        press(Qt::Key_PageUp);
        QCOMPARE(caption(*window)->text(), QStringLiteral("Stop → 1"));
        press(Qt::Key_Left);
        QCOMPARE(caption(*window)->text(), QStringLiteral("P : parité paire → 0"));
        press(Qt::Key_Home);
        QCOMPARE(window->frameView()->focusedCell(), std::optional<std::size_t>(0));
        press(Qt::Key_Right);
        QCOMPARE(caption(*window)->text(), QStringLiteral("Start : 0"));
        press(Qt::Key_End);
        QCOMPARE(window->frameView()->focusedCell(), std::optional<std::size_t>(12));
        // B and . are a remote's "black screen" button: play and pause, as Space does.
        for (Qt::Key key : {Qt::Key_B, Qt::Key_Period, Qt::Key_Space}) {
            const bool playing = window->frameView()->playing();
            press(key);
            QCOMPARE(window->frameView()->playing(), !playing);
        }
    }

    // Stepping out of a frame brings the next one into sight whole, not a bit at a time.
    void stepping_turns_a_frame_at_a_time() {
        press(Qt::Key_F5);
        for (int i = 0; i < 15; ++i) // idle, frame 1's 11 cells, then frame 2's start, b0, b1
            press(Qt::Key_PageDown);
        atelier::FrameView* view = window->frameView();
        const std::size_t frame = view->content()->cells[*view->focusedCell()].frame;
        QCOMPARE(frame, std::size_t{1});
        for (std::size_t i = 0; i < view->content()->cells.size(); ++i)
            if (view->content()->cells[i].frame == frame)
                QVERIFY2(!view->cellRect(i).isEmpty(), qPrintable(QString::number(i)));
        // "Début" from a zoomed view far along: the first cell is back in sight.
        press(Qt::Key_End);
        press(Qt::Key_Home);
        QVERIFY(!view->cellRect(0).isEmpty());
    }

    // At 6 % fast, the receiver reads frame 1's stop bit as 0 ("bit de stop absent", as the
    // command says) and frame 3's as 1: the caption says the first, not the second.
    void the_caption_says_what_the_receiver_read_otherwise() {
        const TrameOutput verdicts = runTrame({"--ecart", "6", "--verdict", "Bonjour"});
        QVERIFY(verdicts.lines.value(0).endsWith(QStringLiteral("bit de stop absent")));
        QVERIFY(verdicts.lines.value(2).endsWith(QStringLiteral("bit de stop présent")));
        typeOver('c', QStringLiteral("6"));
        press(Qt::Key_Tab);
        QCOMPARE(window->state().mismatchHundredths, 600);
        press(Qt::Key_F5);
        const auto stepTo = [&](std::size_t frame) {
            press(Qt::Key_Home);
            const auto& cells = window->content()->cells;
            while (!(cells[*window->frameView()->focusedCell()].frame == frame &&
                     cells[*window->frameView()->focusedCell()].bit.role == frame::BitRole::Stop))
                press(Qt::Key_PageDown);
        };
        stepTo(0);
        QCOMPARE(caption(*window)->text(), QStringLiteral("Stop → 1 ; le récepteur a lu 0"));
        stepTo(2);
        QCOMPARE(caption(*window)->text(), QStringLiteral("Stop → 1"));
    }

    // On the scope's screen the remote moves the chosen cursor a bit time along: at 19200 bit/s,
    // 52,08 µs a press.
    void on_the_scope_the_remote_moves_a_cursor_a_bit_along() {
        press(Qt::Key_F6);
        press(Qt::Key_F5);
        atelier::ScopeView* scope = window->scopePanel()->view();
        QVERIFY(scope->isVisible());
        const double before = scope->cursorSeconds(0);
        press(Qt::Key_PageDown);
        press(Qt::Key_PageDown);
        QVERIFY(std::abs(scope->cursorSeconds(0) - before - 2.0 / 19200) < 1e-12);
        press(Qt::Key_B); // the other cursor
        press(Qt::Key_PageUp);
        QCOMPARE(scope->activeCursor(), 1);
    }

    // The scope's readings grow with the text size, as the line's labels do.
    void the_scopes_readings_grow_with_the_text_size() {
        press(Qt::Key_F6);
        QLabel* reading = labelNamed(*window->scopePanel(), QStringLiteral("curseur1"));
        QVERIFY(reading);
        const int desk = inkHeight(reading->grab().toImage());
        for (int step = 0; step < 4; ++step)
            press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->textScale(), 2.0);
        QTRY_VERIFY(inkHeight(reading->grab().toImage()) >= 1.8 * desk);
    }

    // The keyboard's hint reads on the window's grey: WCAG's 4,5 : 1 at least.
    void the_keyboard_hint_is_readable() {
        QLabel* hint = nullptr;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Espace : lecture")))
                hint = label;
        QVERIFY(hint);
        const QImage picture = hint->grab().toImage();
        QMap<QRgb, int> counts;
        QColor darkest = Qt::white;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                ++counts[c.rgb()];
                if (luminance(c) < luminance(darkest))
                    darkest = c;
            }
        QRgb background = counts.firstKey();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > counts[background])
                background = it.key();
        QVERIFY2(contrast(darkest, QColor(background)) >= 4.5,
                 qPrintable(QString::number(contrast(darkest, QColor(background)))));
    }
};

QTEST_MAIN(PresentationTest)
#include "presentation_test.moc"
