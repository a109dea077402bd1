// The atelier's frames taken away: printed through the private CUPS server (the same pages as
// quarnel-trame's PDF) and copied as a picture that another program reads off the clipboard.
#include "clipboard_reader.h"
#include "frame_view.h"
#include "print_handout.h"
#include "printed_page.h"
#include "private_print_server.h"
#include "view_picture.h"
#include "view_test_support.h"

#include <QApplication>
#include <QPrintDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quarnel;
using test::PrivatePrintServer;

namespace {

// The words of a PDF in reading order, as poppler reads them: what a reader of the page sees.
QStringList wordsOf(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Accepts the print dialog as a user does, by pressing Enter in it once it shows and has the
// keyboard: the key goes to the control that has the focus, which leaves Enter to the dialog's
// default button.
void acceptPrintDialogWhenShown() {
    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QWidget* focus = QApplication::focusWidget();
        if (!dialog || !focus || !dialog->isAncestorOf(focus))
            return acceptPrintDialogWhenShown();
        QTest::keyClick(focus, Qt::Key_Return);
    });
}

// The atelier's print of `text` with `request` through the private CUPS server, and
// quarnel-trame's PDF with `options`, each read back with its words.
struct PrintedBeside {
    QTemporaryDir dir;
    std::optional<test::PrintedPage> printed, expected;
    QStringList printedWords, expectedWords;
};

void printBesideCommand(const QString& text, const frame::FrameRequest& request,
                        QStringList options, PrintedBeside& pages) {
    const QStringList before = PrivatePrintServer::capturedJobs();
    acceptPrintDialogWhenShown();
    QVERIFY(atelier::printHandout(nullptr, *test::contentOf(text, request)));
    const auto job = PrivatePrintServer::waitForJobAfter(before);
    QVERIFY2(job, "no job reached the print server");
    QString error;
    pages.printed = test::readPrintedPage(job->dataPath, &error);
    QVERIFY2(pages.printed, qPrintable(error));
    pages.printedWords = wordsOf(job->dataPath);

    const QString pdf = pages.dir.filePath(QStringLiteral("commande.pdf"));
    QProcess command;
    command.start(QStringLiteral(QUARNEL_TRAME), QStringList{text} << options << "-o" << pdf);
    QVERIFY(command.waitForFinished(60000) && command.exitCode() == 0);
    pages.expected = test::readPrintedPage(pdf, &error);
    QVERIFY2(pages.expected, qPrintable(error));
    pages.expectedWords = wordsOf(pdf);
}

} // namespace

class PrintPictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printedPagesAreTheCommandsPdf();
    void printedScopeIsTheCommandsScreen();
    void copiedPictureDecodesToTheText();
};

void PrintPictureTest::initTestCase() {
    const auto missing = PrivatePrintServer::fixtureMissing();
    QVERIFY2(!missing, qPrintable(missing.value_or(QString())));
}

void PrintPictureTest::printedPagesAreTheCommandsPdf() {
    // Four rows a page: 26 frames with the receiver's verdicts take several pages.
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    frame::FrameRequest request;
    request.format.bitRate = 9600;
    request.receiver = frame::ReceiverRate::fromMismatch(9600, 450);
    PrintedBeside pages;
    printBesideCommand(text, request, {"--debit", "9600", "--ecart", "4.5"}, pages);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(pages.expected->pageCount > 1);
    QCOMPARE(pages.printed->pageCount, pages.expected->pageCount);
    QCOMPARE(pages.printed->sizePoints.toSize(), pages.expected->sizePoints.toSize());
    QCOMPARE(pages.printedWords, pages.expectedWords);
}

// In the scope's view the printed page is the command's --ecran oscilloscope page: the same
// words, and the trace's edges in the same columns of the page drawn at a point a pixel.
void PrintPictureTest::printedScopeIsTheCommandsScreen() {
    frame::FrameRequest request;
    request.format.parity = frame::Parity::None;
    request.scope = frame::ScopeSettings{20e-6, 5, 0.5, 0};
    PrintedBeside pages;
    printBesideCommand(QStringLiteral("U"), request,
                       {"--parite", "aucune", "--ecran", "oscilloscope", "--temps-div", "20us",
                        "--volts-div", "5", "--declenchement", "0,5"},
                       pages);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(pages.printed->pageCount, 1);
    QCOMPARE(pages.printed->sizePoints.toSize(), pages.expected->sizePoints.toSize());
    QCOMPARE(pages.printedWords, pages.expectedWords);
    const std::vector<int> edges = test::edgeColumns(pages.printed->image);
    const std::vector<int> expectedEdges = test::edgeColumns(pages.expected->image);
    QVERIFY(expectedEdges.size() >= 2);
    QCOMPARE(edges.size(), expectedEdges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        QVERIFY(std::abs(edges[i] - expectedEdges[i]) <= 1);
}

void PrintPictureTest::copiedPictureDecodesToTheText() {
    atelier::FrameView view;
    view.resize(1200, 360);
    view.setContent(test::contentOf(QStringLiteral("Ok"), {}));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showAll();
    atelier::copyViewPicture(&view, *view.viewport());
    QImage picture;
    QVERIFY(picture.loadFromData(test::readClipboardFromAnotherProgram(QStringLiteral("image/png")), "PNG"));
    // RS-232: the upper level is a 0; the picture shows 2 idle bits and two 8E1 frames.
    std::vector<bool> mark;
    for (bool upper : test::upperLevelByColumn(picture.convertToFormat(QImage::Format_RGB32)))
        mark.push_back(!upper);
    QCOMPARE(test::decodeLine(mark, static_cast<double>(mark.size()) / 26, "data_bits=8:parity=even:format=hex"),
             (QStringList{"4F", "6B"}));
}

QTEST_MAIN(PrintPictureTest)
#include "print_picture_test.moc"
