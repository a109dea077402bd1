// "Annuler" and "Rétablir" walked back and forth over a lesson's steps, each step checked against
// quarnel-trame's verdicts for the state it must bring back; a click beside the cells that must
// change nothing; the verdict list copied whole and wrapped.
#include "window_driving.h"

#include <QAction>
#include <QClipboard>
#include <QTest>
#include <memory>

using namespace quarnel;
using namespace quarnel::test;

class HistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtelierWindow> window;

    QAction* action(const QString& text) {
        for (QAction* each : window->findChildren<QAction*>())
            if (each->text() == text)
                return each;
        return nullptr;
    }

private slots:
    void init() {
        window = std::make_unique<AtelierWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    // Typed text, a rate, a flipped bit and "Effacer les erreurs", then all of it taken back
    // one step at a time and done again.
    void each_step_comes_back_and_goes_again() {
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Oui"));
        QVERIFY(choose('d', QStringLiteral("9600")));
        clickCell(*window, cellOf(*window, 1, frame::BitRole::Data, 2));
        const QStringList flipped{"--debit", "9600", "--inverser", "2", "--trame", "2", "Oui"};
        compareWithCommand(*window, flipped);
        reach('l'); // "Effacer les erreurs", pressed as Alt+L presses a button: a moment later
        QTRY_VERIFY(window->state().request.timing.faultsByFrame.empty());
        const QStringList cleared{"--debit", "9600", "Oui"};
        compareWithCommand(*window, cleared);

        const QList<QStringList> back{flipped, cleared, {"Oui"}, {"Bonjour"}};
        for (const QStringList& options : back) {
            press(Qt::Key_Z, Qt::ControlModifier);
            compareWithCommand(*window, options);
        }
        QVERIFY(!action(QStringLiteral("&Annuler"))->isEnabled());
        QCOMPARE(window->state().text, QStringLiteral("Bonjour"));
        for (const QStringList& options : {QStringList{"Oui"}, cleared, flipped}) {
            press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            compareWithCommand(*window, options);
        }
        // A new step after going back leaves nothing to do again.
        press(Qt::Key_Z, Qt::ControlModifier);
        typeOver('t', QStringLiteral("Non"));
        QVERIFY(!action(QStringLiteral("&Rétablir"))->isEnabled());
        compareWithCommand(*window, {"--debit", "9600", "Non"});
    }

    // Ctrl+Z in the text takes back the lesson's step, not the field's own last keys: typing is
    // one step however many keys it took.
    void ctrl_z_in_the_text_takes_back_the_whole_typing() {
        QCOMPARE(focused()->accessibleName(), QStringLiteral("Texte"));
        press(Qt::Key_End, Qt::ControlModifier);
        type(QStringLiteral(" à tous"));
        QCOMPARE(window->state().text, QStringLiteral("Bonjour à tous"));
        QCOMPARE(focused()->accessibleName(), QStringLiteral("Texte"));
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->state().text, QStringLiteral("Bonjour"));
        compareWithCommand(*window, {"Bonjour"});
    }

    // A click in the plot, beside the cells, only gives the view the focus.
    void a_click_beside_the_cells_flips_nothing() {
        press(Qt::Key_0, Qt::ControlModifier);
        atelier::FrameView* view = window->frameView();
        const QRectF b4 = view->cellRect(cellOf(*window, 0, frame::BitRole::Data, 4));
        // Above the cell, in the plot where the curve runs.
        const QPointF inThePlot(b4.center().x(), b4.top() - 60);
        QVERIFY(!view->cellAt(inThePlot));
        clickOnTheLine(*window, inThePlot);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        compareWithCommand(*window, {"Bonjour"});
        QVERIFY(!action(QStringLiteral("&Annuler"))->isEnabled());
        // On the cell itself, the bit flips, and one Ctrl+Z sends it right again.
        clickOnTheLine(*window, b4.center());
        compareWithCommand(*window, {"--inverser", "4", "--trame", "1", "Bonjour"});
        press(Qt::Key_Z, Qt::ControlModifier);
        compareWithCommand(*window, {"Bonjour"});
    }

    // Ctrl+A then Ctrl+C in the list: the lines as the command prints them.
    void the_verdict_list_copies_as_the_command_writes() {
        typeOver('t', QStringLiteral("Bon"));
        typeOver('c', QStringLiteral("6"));
        press(Qt::Key_Tab);
        QVERIFY(reach('q')->accessibleName() == QStringLiteral("Ce que lit le récepteur"));
        QApplication::clipboard()->clear();
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_C, Qt::ControlModifier);
        const TrameOutput command = runTrame({"--ecart", "6", "--verdict", "Bon"});
        QCOMPARE(QApplication::clipboard()->text(), command.lines.join('\n') + '\n');
    }

    // Long lines wrap within the list: each row as tall as its words need at the list's width.
    void long_verdicts_wrap() {
        clickCell(*window, cellOf(*window, 1, frame::BitRole::Data, 2)); // "… au lieu de …"
        for (int step = 0; step < 8; ++step)
            press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        auto* list = named<VerdictList>(window.get(), QStringLiteral("Ce que lit le récepteur"));
        const QFontMetrics metrics(list->font());
        QTRY_VERIFY(list->visualRect(list->model()->index(1, 0)).height() >=
                    2 * metrics.lineSpacing());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            // Wrapped at the whole list's width, the fewest lines the row can take.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, list->viewport()->width(), 10'000),
                                     Qt::TextWordWrap, index.data().toString());
            QVERIFY2(list->visualRect(index).height() >= needed.height(),
                     qPrintable(index.data().toString()));
        }
    }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
