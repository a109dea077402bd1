// "Enregistrer sous…" driven through Qt's file dialog as a user drives it: each kind of file
// equals the one quarnel-trame writes with the same options, byte for byte.
#include "box_answerer.h"
#include "save_frames.h"
#include "start_options.h"
#include "trame_process.h"
#include "user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>

using namespace quarnel;
using atelier::AtelierState;

namespace {

using DialogStep = std::function<void(QFileDialog*)>;

// Does the next step in each file dialog once it is up, as a user would.
class DialogAnswerer : public QObject {
public:
    // Steps are used in order, one per showing of a file dialog; the timer checks every 20 ms for
    // one, because saveFramesAs runs the dialog modally and only the event loop inside it lets a
    // step run.
    explicit DialogAnswerer(std::deque<DialogStep> steps) : steps_(std::move(steps)) {
        connect(&poll_, &QTimer::timeout, this, &DialogAnswerer::answer);
        poll_.start(20);
    }
    // Steps not yet used; asksBeforeReplacing expects 0 to prove that the dialog showed a second
    // time after the question.
    std::size_t left() const { return steps_.size(); }

private:
    void answer() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Nothing happens unless the active modal widget is a visible QFileDialog that has not had
        // a step in this showing. Without the flag, a tick during the step's own key presses or
        // the window wait would start the next step in the same dialog.
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool() ||
            steps_.empty())
            return;
        // The dialog reopened after a question is the same widget shown again.
        dialog->setProperty("answered", true);
        // Clearing the flag when the dialog finishes lets the same widget, shown again after a
        // question, take the next step.
        connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty("answered", false); });
        // The step is taken off the deque before it runs, so ticks during its nested event loops
        // see only the steps still to come.
        DialogStep step = std::move(steps_.front());
        steps_.pop_front();
        // Active, as the desktop makes a dialog that opens.
        dialog->activateWindow();
        (void)QTest::qWaitForWindowActive(dialog);
        step(dialog);
    }

    // The dialogs' answers, front first; each is consumed once.
    std::deque<DialogStep> steps_;
    QTimer poll_;
};

// Picks the filter from the drop-down list with the keyboard, then types the name into its
// field and presses Enter.
DialogStep saveAs(const QString& name, const QString& filter = {}) {
    // A filter is chosen through the combo's popup rather than by setting it directly. The number
    // of arrow presses is the signed distance between the rows: filter at index 3 and current at 1
    // gives steps 2, so two Down presses.
    return [name, filter](QFileDialog* dialog) {
        if (!filter.isEmpty()) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            const int steps = types->findText(filter) - types->currentIndex();
            user::click(types);
            for (int i = 0; i < std::abs(steps); ++i)
                user::press(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
            // Return picks the highlighted filter and closes the popup; then the name field is
            // clicked so the typed name goes there and not into the combo.
            user::press(Qt::Key_Return);
            user::click(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
        }
        // The name may lack an extension; the rows expect the filter to supply it, as "poly" saved
        // as poly.svg.
        user::type(name);
        user::press(Qt::Key_Return);
    };
}

// Escape closes the dialog with no file chosen, which makes saveFramesAs give up.
DialogStep cancel() {
    return [](QFileDialog*) { user::press(Qt::Key_Escape); };
}

// Builds the state the atelier would start with from the same command line: program name, options,
// then the text last. std::get throws std::bad_variant_access if parsing gave anything but a
// state.
AtelierState stateOf(const QStringList& options, const QString& text) {
    const auto parsed =
        atelier::parseStartOptions(QStringList{"quarnel-atelier"} + options + QStringList{text});
    return std::get<AtelierState>(parsed);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    // An empty array stands for a file that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF carries the moment it was written, which two runs never share.
QByteArray withoutDate(QByteArray pdf) {
    // Every timestamp in the /CreationDate (D:…) form becomes an empty one. Latin-1 maps each byte
    // to one character and back, so no other byte of the PDF changes.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    return QString::fromLatin1(pdf).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

} // namespace

class SaveFramesTest : public QObject {
    Q_OBJECT

private slots:
    void writesWhatTheCommandWrites_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");   // picked in the dialog, or none
        QTest::addColumn<QString>("saved");    // the file's name once saved
        QTest::addColumn<QString>("kind");     // quarnel-trame's --format
        QTest::addColumn<QStringList>("options");
        // 7 data bits, odd parity and 2 stop bits at 9600 bit/s: the settings sigrokReads gives
        // its decoder.
        const QStringList o7 = {"--debit", "9600", "--donnees", "7", "--parite", "impaire",
                                "--stop", "2"};
        QTest::newRow("vcd") << "bonjour.vcd" << "" << "bonjour.vcd" << "vcd" << o7;
        QTest::newRow("csv") << "bonjour.csv" << "" << "bonjour.csv" << "csv"
                             << QStringList{"--ecart", "3", "--pause", "2"};
        QTest::newRow("csv-fr through the filter")
            << "bonjour" << "CSV français (;) (*.csv)" << "bonjour.csv" << "csv-fr"
            << QStringList{"--niveaux", "ttl", "--tension", "3,3"};
        QTest::newRow("json") << "bonjour.json" << "" << "bonjour.json" << "json" << o7;
        QTest::newRow("svg, its extension from the filter")
            << "poly" << "Polycopié SVG (*.svg)" << "poly.svg" << "svg"
            << QStringList{"--ecart", "-4"};
        QTest::newRow("pdf") << "poly.pdf" << "" << "poly.pdf" << "pdf" << o7;
        QTest::newRow("png") << "poly.png" << "" << "poly.png" << "png"
                             << QStringList{"--ordre", "msb", "--hex"};
    }

    void writesWhatTheCommandWrites() {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QFETCH(QString, kind);
        QFETCH(QStringList, options);
        // With --hex the text is typed as hex byte values, otherwise as characters.
        const QString text = options.contains("--hex") ? "4F 75 69" : "Oui";
        QTemporaryDir folder;
        AtelierState state = stateOf(options, text);
        // A bit flipped by hand in the second frame, as --inverser 2 --trame 2 sends it.
        state.request.timing.faultsByFrame[1].flippedData = 0b100;

        // The answerer must exist before saveFramesAs, because the dialog opens and closes inside
        // that call.
        DialogAnswerer answerer({saveAs(typed, filter)});
        const auto written = atelier::saveFramesAs(nullptr, state, {folder.path()});
        QVERIFY(written);
        // The saved path shows what the dialog did with the typed name and the chosen filter.
        QCOMPARE(written->path, folder.filePath(saved));

        // The command's file is named trame.<kind>, a name no row's saved file uses, so both files
        // sit side by side in the folder.
        const QString expected = folder.filePath("trame." + kind);
        const TrameRun trame = runTrame(options + QStringList{"--inverser", "2", "--trame", "2",
                                                              "--format", kind, "-o", expected,
                                                              text});
        QCOMPARE(trame.errors, QString());
        if (kind == "pdf")
            QCOMPARE(withoutDate(contents(written->path)), withoutDate(contents(expected)));
        else
            QCOMPARE(contents(written->path), contents(expected));
        // The VCD must also decode as a UART line, flipped bit included.
        if (kind == "vcd")
            QCOMPARE(sigrokReads(written->path), QString("4F 71 69"));
    }

    // In the scope's view a handout is the scope's screen that the command draws with the same
    // settings; the files of the logic analysers stay the line's.
    void scopeScreenWrittenAsTheCommandDrawsIt_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("scope"); // the command's options for the same settings
        const QStringList set = {"--ecran", "oscilloscope", "--temps-div", "50us", "--volts-div",
                                 "5", "--declenchement", "2,5", "--decalage", "3"};
        QTest::newRow("png") << "png" << set;
        QTest::newRow("svg") << "svg" << set;
        QTest::newRow("pdf, the settings chosen") << "pdf" << QStringList{"--ecran", "oscilloscope"};
        QTest::newRow("vcd, the line alone") << "vcd" << QStringList{};
    }

    void scopeScreenWrittenAsTheCommandDrawsIt() {
        QFETCH(QString, kind);
        QFETCH(QStringList, scope);
        QTemporaryDir folder;
        AtelierState state = stateOf({"--debit", "9600"}, "Oui");
        // Only the rows with --temps-div get those settings. The others keep the scope view with
        // default settings, matching the command given --ecran alone or no scope options.
        state.request.scope = scope.contains("--temps-div")
                                  ? frame::ScopeSettings{50e-6, 5, 2.5, 3}
                                  : frame::ScopeSettings{};
        state.request.timing.faultsByFrame[1].flippedData = 0b100;
        DialogAnswerer answerer({saveAs("ecran." + kind)});
        const auto written = atelier::saveFramesAs(nullptr, state, {folder.path()});
        QVERIFY(written);

        const QString expected = folder.filePath("trame." + kind);
        const TrameRun trame = runTrame(scope + QStringList{"--debit", "9600", "--inverser", "2",
                                                            "--trame", "2", "-o", expected,
                                                            "Oui"});
        QCOMPARE(trame.errors, QString());
        // withoutDate only changes files that carry a /CreationDate, so one comparison serves
        // every kind.
        QCOMPARE(withoutDate(contents(written->path)), withoutDate(contents(expected)));
    }

    void errorsAreShownAndNothingIsWritten_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // Writing into /proc fails, so the error comes from the file system and not from the
        // frames.
        QTest::newRow("a folder that refuses new files") << "/proc" << "TRAMES.vcd" << "a";
        QTest::newRow("a handout of 101 frames") << "" << "long.pdf" << QString(101, 'a');
        QTest::newRow("a character 7 bits cannot carry") << "" << "e.vcd" << "é";
    }

    void errorsAreShownAndNothingIsWritten() {
        QFETCH(QString, folder);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QTemporaryDir temporary;
        // An empty folder in the row means a writable temporary one, so the failure must come from
        // the text.
        if (folder.isEmpty())
            folder = temporary.path();
        // é needs 8 bits, so only its row sends 7 data bits.
        const QStringList options = text == "é" ? QStringList{"--donnees", "7"} : QStringList{};
        const QString path = folder + "/" + typed;
        BoxAnswerer boxes;
        DialogAnswerer answerer({saveAs(typed)});
        // A failed save returns an empty result and must leave no file, not even a partial one.
        QVERIFY(!atelier::saveFramesAs(nullptr, stateOf(options, text), {folder}));
        QVERIFY(!QFile::exists(path));

        // The command, given the same input, must fail with status 1. Its message, without the
        // program's prefix, is what the box must show inside the atelier's sentence.
        const TrameRun trame = runTrame(options + QStringList{"-o", path, text});
        QCOMPARE(trame.status, 1);
        const QString message = trame.errors.trimmed().remove("quarnel-trame : ");
        QCOMPARE(boxes.texts(),
                 QStringList{"Les trames n'ont pas été enregistrées : " + message + "."});
    }

    // Cancelling the question keeps the file and opens the dialog again.
    void asksBeforeReplacing() {
        QTemporaryDir folder;
        const QString path = folder.filePath("garde.vcd");
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("ancien");
        kept.close();
        BoxAnswerer boxes;
        // "garde" becomes garde.vcd through the VCD kind, which already exists. The question
        // appears and is answered, the dialog shows again, and Escape ends the save.
        DialogAnswerer answerer({saveAs("garde"), cancel()});
        QVERIFY(!atelier::saveFramesAs(nullptr, AtelierState{}, {folder.path(),
                                                                 frame::OutputKind::Vcd}));
        QCOMPARE(answerer.left(), std::size_t{0});
        QCOMPARE(boxes.texts(), QStringList{"Le fichier « garde.vcd » existe déjà. Voulez-vous le "
                                            "remplacer ?"});
        // The old contents prove that declining the question wrote nothing.
        QCOMPARE(contents(path), QByteArray("ancien"));
    }

private:
    // The values sigrok's UART decoder reads in the VCD, 7O2 at 9600 bit/s.
    static QString sigrokReads(const QString& vcd) {
        QProcess sigrok;
        sigrok.start(QStringLiteral(SIGROK_CLI),
                     {"-I", "vcd", "-i", vcd, "-P",
                      "uart:rx=TxD:baudrate=9600:data_bits=7:parity=odd:stop_bits=2.0:format=hex",
                      "-A", "uart=rx-data"});
        // A timeout returns a sentence instead of values, so the QCOMPARE that follows fails and
        // shows it.
        if (!sigrok.waitForFinished(60000))
            return QStringLiteral("sigrok-cli did not finish");
        QStringList values;
        // Each nonblank output line's last field after ':' is one decoded byte. The bytes are
        // joined with spaces in the order sigrok prints them.
        for (const QString& line : QString::fromUtf8(sigrok.readAllStandardOutput()).split('\n'))
            if (!line.trimmed().isEmpty())
                values << line.section(':', -1).trimmed();
        return values.join(' ');
    }
};

QTEST_MAIN(SaveFramesTest)
#include "save_frames_test.moc"
