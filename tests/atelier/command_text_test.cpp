// "Copier la commande": the command line, run by a shell, writes the atelier's frames.
#include "command_text.h"
#include "frame_document.h"
#include "line_reading.h"
#include "receiver.h"
#include "save_frames.h"
#include "state_request.h"
#include "state_vcd.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using atelier::AtelierState;
using Fill = std::function<void(AtelierState&)>;
// Lets a function that fills in an AtelierState be a QTest data column, so each row of
// shellRunsTheSameFrames_data can carry its own set-up and QFETCH can hand it back.
Q_DECLARE_METATYPE(Fill)
Q_DECLARE_METATYPE(quarnel::frame::ScopeSettings)

namespace {

// Fills FrameFaults in its fields' order: the data mask, then the parity flag, then the stop flag;
// flipped(0b101, true) sets data bits 0 and 2 and the parity flag, and flipped(0, false, true)
// sets only the stop flag.
frame::FrameFaults flipped(std::uint16_t data, bool parity = false, bool stop = false) {
    return {data, parity, stop};
}

// Works out in-process what `--verdict` should print for a state: the request built from the
// state, its frame values read back one frame at a time, and each verdict followed by a newline,
// byte for byte as the shell's standard output is compared.
QByteArray verdictsOf(const AtelierState& state) {
    const frame::FrameRequest request = atelier::frameRequest(state);
    const auto values = document::frameValues(request, state.text.toStdString());
    std::string lines;
    // With no receiver set in the request, the reading uses the format's own bit rate, so an unset
    // receiver reads at the sender's rate.
    frame::readLine(values, request.format, request.timing,
                    request.receiver.value_or(frame::ReceiverRate{request.format.bitRate, 1}),
                    request.encoding, request.physical,
                    [&](const frame::Reading& reading) { lines += reading.verdict + "\n"; });
    return QByteArray::fromStdString(lines);
}

} // namespace

class CommandTextTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives `fill`, which sets up the window's state; `sent`, the state the command is
    // expected to reproduce when it cannot carry all of `fill`; and `note`, the text commandText
    // must give beside the command, empty when nothing is left out.
    void shellRunsTheSameFrames_data() {
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<Fill>("sent"); // the state the command sends, when it differs
        QTest::addColumn<QString>("note");
        // An empty function: shellRunsTheSameFrames tests it as false and builds the expected
        // state with `fill` instead.
        const Fill same;
        QTest::newRow("defaults") << Fill([](AtelierState&) {}) << same << QString();
        // Quotes, `$HOME`, backquotes, a backslash, `*`, a newline and `;` all mean something to
        // sh; the verdicts only match if the command quotes the text so that sh passes every
        // character through unchanged.
        QTest::newRow("quotes, spaces, accents and a line break")
            << Fill([](AtelierState& s) { s.text = "l'été \"$HOME\" `x` \\ *\n;"; }) << same
            << QString();
        QTest::newRow("a text that looks like an option")
            << Fill([](AtelierState& s) { s.text = "--debit 1"; }) << same << QString();
        QTest::newRow("a dash alone, not standard input")
            << Fill([](AtelierState& s) { s.text = "-"; }) << same << QString();
        QTest::newRow("7O2 at 9600, msb first, TTL 3.3 V, pause")
            << Fill([](AtelierState& s) {
                   s.text = "Hi!";
                   s.request.format = {9600, 7, frame::Parity::Odd, 4, frame::BitOrder::MsbFirst,
                                       {frame::LevelKind::Ttl, 3.3}};
                   s.request.timing.pause = 3;
               })
            << same << QString();
        QTest::newRow("hexadecimal, 5N1.5, latin1, RS-232 at 12.5 V")
            << Fill([](AtelierState& s) {
                   s.text = "15 0A 1F";
                   s.request.hex = true;
                   s.request.encoding = frame::TextEncoding::Latin1;
                   s.request.format = {2400, 5, frame::Parity::None, 3, frame::BitOrder::LsbFirst,
                                       {frame::LevelKind::Rs232, 12.5}};
               })
            << same << QString();
        QTest::newRow("receiver 6.25 % slow and a break")
            << Fill([](AtelierState& s) {
                   s.text = "Oui";
                   // -625 hundredths is the 6.25 % of the row's name, with the receiver slower
                   // than the line.
                   s.mismatchHundredths = -625;
                   s.request.timing.breakBits = 12;
               })
            << same << QString();
        QTest::newRow("one frame's bits flipped")
            << Fill([](AtelierState& s) {
                   s.text = "Oui";
                   s.request.timing.faultsByFrame[1] = flipped(0b101, true);
               })
            << same << QString();
        QTest::newRow("the same error in every frame")
            << Fill([](AtelierState& s) {
                   s.text = "ab";
                   s.request.timing.faultsByFrame[0] = flipped(0, false, true);
                   s.request.timing.faultsByFrame[1] = flipped(0, false, true);
               })
            << same << QString();
        QTest::newRow("physical line, noisy enough to read frames wrong")
            << Fill([](AtelierState& s) {
                   frame::PhysicalLine physical;
                   physical.edge = 3;
                   physical.cableMicroseconds = 8;
                   physical.noiseVolts = 3.5;
                   physical.seed = 1;
                   s.request.physical = physical;
               })
            << same << QString();
        // Frames 2, 4 and 5 are faulty (faultsByFrame counts from 0). The command carries faults
        // for one frame only, so the expected state keeps only frame 2's faults, and the note must
        // say in French which faults were dropped.
        QTest::newRow("errors in three frames: the first faulty one's only")
            << Fill([](AtelierState& s) {
                   s.text = "abcde";
                   s.request.timing.faultsByFrame[1] = flipped(2);
                   s.request.timing.faultsByFrame[3] = flipped(0, false, true);
                   s.request.timing.faultsByFrame[4] = flipped(1);
               })
            << Fill([](AtelierState& s) {
                   s.text = "abcde";
                   s.request.timing.faultsByFrame[1] = flipped(2);
               })
            << QString("La commande ne met des erreurs que dans une trame : elle a celles de la "
                       "trame 2, pas celles des trames 4 et 5.");
    }

    void shellRunsTheSameFrames() {
        QFETCH(Fill, fill);
        QFETCH(Fill, sent);
        QFETCH(QString, note);
        AtelierState state;
        fill(state);
        AtelierState expected;
        (sent ? sent : fill)(expected);

        const atelier::CommandText command = atelier::commandText(state);
        QCOMPARE(command.note, note);
        QVERIFY(command.command.startsWith("quarnel-trame"));
        QTemporaryDir folder;
        const QString file = folder.filePath("trames.vcd");
        QString line = command.command;
        // Index 13 is just past "quarnel-trame", so the added options come before the command's
        // own words; the file name goes through shellWord because it is spliced into a line that
        // sh will split.
        line.insert(qsizetype(13), " --verdict --format vcd -o " + atelier::shellWord(file));
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Puts the built program's folder first in PATH, so that the bare "quarnel-trame" at the
        // head of the command runs that program.
        environment.insert("PATH", QFileInfo(QUARNEL_TRAME).absolutePath() + ":" +
                                       environment.value("PATH"));
        shell.setProcessEnvironment(environment);
        shell.start("sh", {"-c", line});
        QVERIFY(shell.waitForFinished(60000));
        // Standard error is compared before the exit code, so a failing command shows its own
        // message in the test's output.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(shell.readAllStandardOutput(), verdictsOf(expected));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), vcdOfState(expected));
    }

    // In the scope's view the command draws the same screen into a PDF of its own; the first
    // bit at the right, which the scope does not draw, is left out.
    void scopeCommandDrawsTheSameScreen_data() {
        QTest::addColumn<frame::ScopeSettings>("settings");
        QTest::addColumn<QString>("words"); // worked by hand
        QTest::newRow("chosen by the scope")
            << frame::ScopeSettings{} << "--ecran oscilloscope -o oscilloscope.pdf";
        QTest::newRow("every setting")
            << frame::ScopeSettings{0.5e-3, 0.2, 2.5, 4}
            << "--ecran oscilloscope --temps-div 500us --volts-div 0,2 --declenchement 2,5 "
               "--decalage 4 -o oscilloscope.pdf";
        QTest::newRow("nanoseconds and tens of volts")
            << frame::ScopeSettings{200e-9, 10, 1, 0}
            << "--ecran oscilloscope --temps-div 200ns --volts-div 10 -o oscilloscope.pdf";
    }

    void scopeCommandDrawsTheSameScreen() {
        QFETCH(frame::ScopeSettings, settings);
        QFETCH(QString, words);
        AtelierState state;
        state.text = "Oui";
        state.request.beginAtRight = true;
        state.request.scope = settings;
        const atelier::CommandText command = atelier::commandText(state);
        QCOMPARE(command.command, "quarnel-trame " + words + " Oui");

        QTemporaryDir folder;
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", QFileInfo(QUARNEL_TRAME).absolutePath() + ":" +
                                       environment.value("PATH"));
        shell.setProcessEnvironment(environment);
        // `-o oscilloscope.pdf` is a relative path, so the command writes into the temporary
        // folder.
        shell.setWorkingDirectory(folder.path());
        // The same screen as a PNG, whose bytes carry no date.
        shell.start("sh", {"-c", command.command + " --format png"});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
        // The file keeps the name `-o` gave it, even though the appended `--format png` made its
        // bytes a PNG.
        QFile drawn(folder.filePath("oscilloscope.pdf"));
        QVERIFY(drawn.open(QIODevice::ReadOnly));
        const QString saved = folder.filePath("atelier.png");
        // The window's own PNG of the same state is written in-process, to be compared byte for
        // byte with the command's.
        atelier::writeFrames(state, frame::OutputKind::Png, saved);
        QFile written(saved);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(drawn.readAll(), written.readAll());
    }

    void onlyOptionsThatDiffer() {
        AtelierState state;
        // A default state gives the program's name and the default text, "Bonjour", with no
        // options at all.
        QCOMPARE(atelier::commandText(state).command, QString("quarnel-trame Bonjour"));
        state.request.format.bitRate = 9600;
        // 400 hundredths is written `--ecart 4`.
        state.mismatchHundredths = 400;
        QCOMPARE(atelier::commandText(state).command,
                 QString("quarnel-trame --debit 9600 --ecart 4 Bonjour"));
    }

    void copiesToTheClipboard() {
        AtelierState state;
        state.text = "A b";
        const atelier::CommandText copied = atelier::copyCommand(state);
        // A text with a space is single-quoted, and the command put on the clipboard is the one
        // returned.
        QCOMPARE(QApplication::clipboard()->text(), QString("quarnel-trame 'A b'"));
        QCOMPARE(copied.command, QApplication::clipboard()->text());
    }
};

QTEST_MAIN(CommandTextTest)
#include "command_text_test.moc"
