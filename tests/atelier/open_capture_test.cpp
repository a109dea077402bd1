// A capture of the line opened in the atelier, dropped on the window and through "Fichier ›
// Ouvrir une capture…": the bytes found drawn in the format found, its controls marked so, the
// measured trace on the scope and its cursors reading it, what the status line says the same
// as quarnel-trame --capture on the same file, a broken file refused in a message box.
#include "atelier_window.h"
#include "box_answerer.h"
#include "file_dialog_answer.h"
#include "named_widget.h"
#include "scope_panel.h"
#include "scope_view.h"
#include "trame_process.h"
#include "user_input.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>

using namespace quarnel;

namespace {

// "Oui" in 8N1, worked by hand: 0x4F, 0x75, 0x69, least significant bit first, each frame
// start, d0 … d7, stop; two bits of idle before, between and after them.
const char* const kLine = "11"
                          "0111100101"
                          "11"
                          "0101011101"
                          "11"
                          "0100101101"
                          "11";
constexpr double kRate = 9615;   // an AVR's 9600 bit/s, a little fast
constexpr double kStep = 1e-6;   // 1 MS/s
constexpr double kHigh = 3.3;    // TTL: idle high
constexpr double kBefore = 5e-4; // time before the trigger, idle

// The level the hand-worked line holds at a time after the first start edge.
double voltsAt(double seconds) {
    const double bits = seconds * kRate + 2;
    if (bits < 0)
        return kHigh;
    const auto bit = static_cast<std::size_t>(bits);
    return bit < std::strlen(kLine) && kLine[bit] == '0' ? 0.0 : kHigh;
}

// The line as a Rigol DS1000Z saves it, a 20 mV ripple on it.
QString writeRigol(const QString& folder) {
    const QString path = folder + QStringLiteral("/oui.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const double end = (std::strlen(kLine) - 2) / kRate;
    QByteArray text = "X,CH1,Start,Increment,\nSequence,Volt,-5.000000e-04,1.000000e-06\n";
    for (int n = 0; - kBefore + n * kStep < end; ++n) {
        const double volts = voltsAt(-kBefore + n * kStep) + (n % 2 ? 0.02 : -0.02);
        text += QByteArray::number(n) + ',' + QByteArray::number(volts, 'e', 2) + ",\n";
    }
    file.write(text);
    return path;
}

void drop(QWidget& window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
}

QString formatTitle(const QWidget& window) {
    for (auto* box : window.findChildren<QGroupBox*>())
        if (box->title().startsWith(QStringLiteral("Format de la trame")))
            return box->title();
    return {};
}

} // namespace

class OpenCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void droppedCaptureShowsItsBytesFormatAndTrace() {
        QTemporaryDir folder;
        const QString path = writeRigol(folder.path());
        QVERIFY(!path.isEmpty());
        atelier::AtelierWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        drop(window, path);
        QCOMPARE(window.state().text, QStringLiteral("4F 75 69"));
        QVERIFY(window.state().request.hex);
        const frame::FrameFormat& format = window.state().request.format;
        QCOMPARE(format.bitRate, 9615u);
        QCOMPARE(format.dataBits, 8);
        QCOMPARE(format.parity, frame::Parity::None);
        QCOMPARE(format.levels.kind, frame::LevelKind::Ttl);
        QCOMPARE(test::named<QComboBox>(&window, QStringLiteral("Débit"))->currentText(),
                 QStringLiteral("9615"));
        QCOMPARE(formatTitle(window),
                 QStringLiteral("Format de la trame (trouvé dans la capture)"));

        // What the status line says of the rate and format is what the command says.
        const TrameRun command = runTrame({QStringLiteral("--capture"), path});
        QCOMPARE(command.status, 0);
        QStringList found;
        for (const QString& line : QString::fromUtf8(command.output).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("débit")) ||
                line.startsWith(QStringLiteral("format")) ||
                line.startsWith(QStringLiteral("bits de stop")))
                found << line;
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Capture oui.csv : ") + found.join(QStringLiteral(" ; ")));

        // The scope shows the measured trace, triggered on the first start edge: its cursors
        // read the file's voltages where the hand-worked line says.
        atelier::ScopePanel* scope = window.scopePanel();
        QTRY_VERIFY(scope->isVisible());
        const atelier::ScopeView* view = scope->view();
        QVERIFY(view->screen().trace.size() > 3000);
        if (qEnvironmentVariableIsSet("QUARNEL_SHOT"))
            window.grab().save(qEnvironmentVariable("QUARNEL_SHOT"));
        int read = 0;
        for (int cursor : {0, 1}) {
            const double seconds = view->cursorSeconds(cursor);
            // Away from an edge, where a pixel's width cannot change the level read.
            const double place = seconds * kRate - std::floor(seconds * kRate);
            if (place < 0.1 || place > 0.9)
                continue;
            QVERIFY2(std::abs(view->cursorVolts(cursor) - voltsAt(seconds)) <= 0.05,
                     qPrintable(QStringLiteral("cursor %1 at %2 s reads %3 V")
                                    .arg(cursor)
                                    .arg(seconds)
                                    .arg(view->cursorVolts(cursor))));
            ++read;
        }
        QVERIFY(read > 0);

        // Over the trace, the frames the receiver read, where the hand-worked line has them:
        // 12 bits apart, seen up to a sixteenth of a bit late; its readings in the middle of
        // each of their 10 bits.
        const auto& frames = view->screen().frames;
        QCOMPARE(frames.size(), std::size_t{3});
        const QStringList labels{QStringLiteral("O"), QStringLiteral("u"), QStringLiteral("i")};
        for (std::size_t k = 0; k < frames.size(); ++k) {
            QCOMPARE(QString::fromStdString(frames[k].label), labels[static_cast<qsizetype>(k)]);
            QVERIFY(frames[k].right);
            const double late = frames[k].startSeconds * kRate - 12.0 * static_cast<double>(k);
            QVERIFY2(late >= -0.02 && late <= 1.0 / 16 + 0.02, qPrintable(QString::number(late)));
        }
        const auto& readings = view->screen().readings;
        QCOMPARE(readings.size(), std::size_t{30});
        for (std::size_t j = 0; j < readings.size(); ++j) {
            const double bits = readings[j] * kRate - 12.0 * static_cast<double>(j / 10);
            const double middle = static_cast<double>(j % 10) + 0.5;
            QVERIFY2(bits >= middle - 0.02 && bits <= middle + 1.0 / 16 + 0.02,
                     qPrintable(QStringLiteral("reading %1 at %2 bits").arg(j).arg(bits)));
        }

        // Another text is no longer the capture's bytes: the format is the user's own again.
        user::typeInto(test::named<QWidget>(&window, QStringLiteral("Texte")),
                       QStringLiteral("41"));
        QVERIFY(!window.openedCapture());
        QCOMPARE(formatTitle(window), QStringLiteral("Format de la trame"));
    }

    void brokenCaptureIsRefusedInABox() {
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/abime.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Time(s),CH1(V)\n0.0,1.0\n1e-6,0.0\n0.5e-6,1.0\n");
        file.close();
        atelier::AtelierWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        const atelier::AtelierState before = window.state();
        BoxAnswerer boxes;
        answerFileDialog(path);
        user::press(Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QCOMPARE(boxes.texts().front(),
                 QStringLiteral("« abime.csv » n'a pas pu être lu : ligne 4 : le temps recule "
                                "(0.5e-6 après la ligne 3) ; les échantillons d'une capture se "
                                "suivent dans le temps"));
        QCOMPARE(window.state().text, before.text);
        QVERIFY(!window.openedCapture());
    }
};

QTEST_MAIN(OpenCaptureTest)
#include "open_capture_test.moc"
