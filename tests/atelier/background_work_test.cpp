// The atelier's heavy work beside the window: a long noisy line's frames and a file of tens of
// megabytes are worked out while the window takes the keys; what is shown at the end is the
// newest text's, as quarnel-trame reads and writes it; the progress shows after a moment and
// "Annuler" stops the work. A text refused from the start shows no frames at all, not those of
// a text nobody gave.
#include "atelier_window.h"
#include "file_dialog_answer.h"
#include "frame_view.h"
#include "named_widget.h"
#include "start_options.h"
#include "trame_process.h"
#include "verdict_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using atelier::AtelierState;
using atelier::AtelierWindow;
using test::named;

namespace {

AtelierState stateOf(const QStringList& options, const QString& text) {
    return std::get<AtelierState>(
        atelier::parseStartOptions(QStringList{"quarnel-atelier"} + options + QStringList{text}));
}

QString status(const AtelierWindow& window) {
    for (auto* label : window.statusBar()->findChildren<QLabel*>())
        if (label->accessibleDescription() == QStringLiteral("Ligne d'état"))
            return label->text();
    return {};
}

// The progress shown for a work: its bar, found by what it says it measures.
QProgressBar* progressOf(const AtelierWindow& window, const QString& what) {
    for (auto* bar : window.findChildren<QProgressBar*>())
        if (bar->accessibleDescription() == what)
            return bar;
    return nullptr;
}

QAbstractButton* cancelOf(QProgressBar* bar) {
    return bar ? named<QAbstractButton>(bar->parentWidget(), QStringLiteral("Annuler")) : nullptr;
}

// The verdicts shown, signs taken off, against the command's for the same options and text.
void compareWithCommand(const AtelierWindow& window, const QStringList& options,
                        const QString& text) {
    const TrameRun trame = runTrame(options + QStringList{"--verdict", text});
    QCOMPARE(trame.errors, QString());
    const QStringList lines = QString::fromUtf8(trame.output).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(
        named<atelier::VerdictList>(&window, QStringLiteral("Ce que lit le récepteur"))->verdicts(),
        lines);
}

// A line long enough to be worked out beside the window on any machine, short enough for a test:
// 300 characters, each followed by 100 bits at rest, noise that crosses the thresholds.
const QStringList kNoisyLine{"--pause", "100", "--bruit", "3", "--graine", "5"};
const QString kNoisyText = QString("Bonjour ! ").repeated(30);

} // namespace

class BackgroundWorkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtelierWindow> window;

private slots:
    void init() {
        window = std::make_unique<AtelierWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    // Keys typed while the frames are worked out go in; the frames shown at the end are those
    // of the text as it stands then.
    void theWindowTakesKeysWhileTheFramesAreWorkedOut() {
        window->setState(stateOf(kNoisyLine, kNoisyText));
        QVERIFY(window->framesPending());
        QVERIFY2(status(*window).startsWith(QStringLiteral("Calcul des trames en cours")),
                 qPrintable(status(*window)));
        auto* field = named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("Fin"));
        QCOMPARE(window->state().text, kNoisyText + QStringLiteral("Fin"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->framesPending(), 120000);
        QVERIFY(window->framesCurrent());
        compareWithCommand(*window, kNoisyLine, kNoisyText + QStringLiteral("Fin"));
    }

    // A long work shows where it stands after a moment; "Annuler" stops it, and the next edit
    // asks again.
    void progressShowsAndAnnulerStops() {
        window->setState(
            stateOf({"--pause", "1000", "--bruit", "3"}, QString("Bonjour ! ").repeated(1000)));
        QVERIFY(window->framesPending());
        QProgressBar* bar = progressOf(*window, QStringLiteral("Calcul des trames"));
        QVERIFY(bar);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 20000);
        QTest::mouseClick(cancelOf(bar), Qt::LeftButton);
        QVERIFY(!window->framesPending());
        QVERIFY(!window->framesCurrent());
        QVERIFY(!bar->isVisible());
        QCOMPARE(status(*window), QStringLiteral("Aucune trame : calcul annulé"));
        auto* field = named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"));
        QTest::keyClicks(field, QStringLiteral("x"));
        QVERIFY(window->framesPending());
        QTest::mouseClick(cancelOf(bar), Qt::LeftButton);
        QVERIFY(!window->framesPending());
    }

    // A text refused from the start draws nothing, and lists nothing, with the reason.
    void aTextRefusedFromTheStartShowsNoFrames() {
        window->setState(stateOf({"--hex"}, "41 ZZ"));
        QVERIFY(!window->framesCurrent());
        QVERIFY(!window->content());
        QVERIFY(!window->frameView()->content());
        QCOMPARE(
            named<atelier::VerdictList>(window.get(), QStringLiteral("Ce que lit le récepteur"))
                ->verdicts(),
            QStringList{});
        QCOMPARE(status(*window),
                 QStringLiteral("Aucune trame : « ZZ » n'est pas un nombre hexadécimal"));
        // Mended by hand, the text draws.
        auto* field = named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("42"));
        QVERIFY(window->framesCurrent());
        compareWithCommand(*window, {"--hex"}, "41 42");
    }

    // A CSV of some 45 MB (2000 characters on a physical line, 100 samples a bit) is written
    // beside the window: keys go in meanwhile, and the file is the command's for the text as
    // it was when saved.
    void aLongSaveLeavesTheWindowFree() {
        const QStringList options{"--cable", "5", "--bruit", "0,3"};
        const QString text = QString("Bonjour ! ").repeated(200);
        window->setState(stateOf(options, text));
        QTRY_VERIFY_WITH_TIMEOUT(!window->framesPending(), 120000);
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("trames.csv"));
        answerFileDialog(saved);
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(progressOf(*window, QStringLiteral("Enregistrement de « trames.csv »")));
        auto* field = named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("!"));
        QCOMPARE(window->state().text.size(), text.size() + 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 120000);
        const QString expected = folder.filePath(QStringLiteral("commande.csv"));
        QCOMPARE(runTrame(options + QStringList{"--ecart", "0", text, "-o", expected}).status, 0);
        QFile ours(saved), theirs(expected);
        QVERIFY(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
        QVERIFY(ours.size() > 40'000'000);
        QVERIFY(ours.readAll() == theirs.readAll());
    }

    // "Annuler" on a save leaves no file, not even half of one.
    void aSaveCancelledLeavesNothing() {
        window->setState(
            stateOf({"--cable", "5", "--bruit", "0,3"}, QString("Bonjour ! ").repeated(1000)));
        QTRY_VERIFY_WITH_TIMEOUT(!window->framesPending(), 120000);
        QTemporaryDir folder;
        answerFileDialog(folder.filePath(QStringLiteral("trames.csv")));
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QProgressBar* bar = nullptr;
        QTRY_VERIFY(bar = progressOf(*window, QStringLiteral("Enregistrement de « trames.csv »")));
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 20000);
        QTest::mouseClick(cancelOf(bar), Qt::LeftButton);
        QTRY_COMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
};

QTEST_MAIN(BackgroundWorkTest)
#include "background_work_test.moc"
