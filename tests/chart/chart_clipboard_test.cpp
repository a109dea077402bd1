// The clipboard copy as another program sees it, on the private X server.
#include "chart_test_support.h"
#include "clipboard_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTest>

namespace quarnel::test {

class ChartClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void anotherProgramReadsOneBitmapAndNoText();
};

void ChartClipboardTest::anotherProgramReadsOneBitmapAndNoText() {
    // Another program holds text on the clipboard first; it gives up the clipboard, and exits,
    // once the chart takes it.
    QProcess holder;
    // With "-quiet" xclip stays in the foreground, so QProcess can see it exit. With "-i" it takes
    // the clipboard text from its standard input, which closeWriteChannel ends two lines below.
    holder.start(QStringLiteral(XCLIP), {"-selection", "clipboard", "-quiet", "-i"});
    QVERIFY(holder.waitForStarted());
    holder.write("former text");
    holder.closeWriteChannel();
    // The wait makes sure another client owns the clipboard before the chart copies, so the chart
    // has to take ownership away from it. The wait gives up after 5 s.
    QVERIFY(QTest::qWaitFor([] { return readClipboardFromAnotherProgram("UTF8_STRING") == "former text"; }, 5000));

    SignalChart chart;
    appendSendTrace(chart);
    chart.Series1().SetLinePenColor(kBlue);
    chart.CopyToClipboardBitmap();
    QVERIFY(QApplication::clipboard()->ownsClipboard());
    // The holder exits once it loses the selection, so its exit shows the chart took the clipboard
    // from another X client. If it is still running after 5 s it is killed, so the process does
    // not outlive the test.
    QVERIFY(QTest::qWaitFor([&holder] { return holder.state() == QProcess::NotRunning; }, 5000));
    if (holder.state() != QProcess::NotRunning)
        holder.kill();

    // TARGETS returns the names of the formats the owner offers, one per line.
    const QList<QByteArray> targets = readClipboardFromAnotherProgram("TARGETS").split('\n');
    QVERIFY2(targets.contains("image/png"), targets.join(' ').constData());
    for (const QByteArray& target : targets) {
        // These are the usual X names for text targets; none may appear, so a pasting program
        // finds only the picture.
        const bool text = target.startsWith("text/") || target == "UTF8_STRING" ||
                          target == "STRING" || target == "TEXT" || target == "COMPOUND_TEXT";
        QVERIFY2(!text, target.constData());
    }

    const QImage copied = QImage::fromData(readClipboardFromAnotherProgram("image/png"), "PNG");
    // 657 × 250 is the chart's fixed size. Both images are compared in RGB32, so a decoded PNG
    // with another pixel format still matches the chart's own rendering.
    QCOMPARE(copied.size(), QSize(657, 250));
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), chart.toImage());
}

} // namespace quarnel::test

QTEST_MAIN(quarnel::test::ChartClipboardTest)
#include "chart_clipboard_test.moc"
