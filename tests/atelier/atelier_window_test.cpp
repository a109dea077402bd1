// The atelier's window driven with the keys and the clipboard, as a teacher drives it: what its
// list says the receiver reads must be, line for line, what quarnel-trame --verdict prints for
// the same text and options.
#include "atelier_window.h"
#include "file_dialog_answer.h"
#include "frame_view.h"
#include "invalid_mark.h"
#include "named_widget.h"
#include "start_options.h"
#include "state_vcd.h"
#include "verdict_list.h"
#include "window_driving.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using quarnel::atelier::AtelierWindow;
using quarnel::atelier::FrameView;
using quarnel::atelier::VerdictList;
using quarnel::test::named;

namespace {

using namespace quarnel::test;

// Empty when the file cannot be opened.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// init gives each test a new window, shown and active, so that the key presses the helpers send
// land in it. cleanup destroys it, so no flips, text or choices carry over to the next test.
class AtelierWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AtelierWindow> window;

private slots:
    void init() {
        window = std::make_unique<AtelierWindow>();
        window->show();
        // Waits until the window is active, since keys sent before then could miss it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    void opens_on_bonjour_in_8E1_at_19200() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Atelier de la trame"));
        QCOMPARE(named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"))->toPlainText(),
                 QStringLiteral("Bonjour"));
        compareWithCommand(*window, {QStringLiteral("Bonjour")});
        // 7 frames of 11 bits and 2 + 2 bits at rest: 81 bits at 19200 bit/s.
        QLabel* status = nullptr;
        // The status label is found by its accessible description rather than by its place. If
        // several match, the last one wins.
        for (auto* label : window->statusBar()->findChildren<QLabel*>())
            if (label->accessibleDescription() == QStringLiteral("Ligne d'état"))
                status = label;
        QVERIFY(status);
        // 81 bits / 19200 bit/s is about 0.00422 s, shown as 4,22 with a decimal comma. Only the
        // start of the line is compared.
        QVERIFY(status->text().startsWith(QStringLiteral("7 trames, ligne de 4,22")));
    }

    // One row per accessible name, so a failure names the control it concerns.
    void every_control_has_a_name_and_a_letter_of_its_own_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Texte", "Hexadécimal", "Encodage", "Fin de ligne", "Débit", "Données", "Parité",
              "Stop", "Ordre", "Niveaux", "Tension", "Écart du récepteur", "Break",
              "Durée du break", "Effacer les erreurs", "Ce que lit le récepteur", "Ligne physique"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    void every_control_has_a_name_and_a_letter_of_its_own() {
        QFETCH(QString, name);
        QWidget* control = named(window.get(), name);
        QVERIFY(control);
        // Its label's letter, or a button's own, brings the focus to it.
        QString text;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == control)
                text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            text = button->text();
        // The first & marks the letter. A text without one fails, and the text is shown.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0, qPrintable(text));
        // Compared in lower case, so &D and &d count as the same letter.
        const QChar letter = text[amp + 1].toLower();
        int sharing = 0;
        // The texts that can carry a letter are the buddied labels, all buttons and the menu bar's
        // entries. A label without a buddy is left out because its letter brings the focus
        // nowhere.
        const auto texts = [&] {
            QStringList all;
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->buddy())
                    all << label->text();
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                all << button->text();
            for (QAction* action : window->menuBar()->actions())
                all << action->text();
            return all;
        }();
        for (const QString& other : texts) {
            const qsizetype at = other.indexOf(QLatin1Char('&'));
            // A bool adds as 0 or 1. The control's own text counts once, so a total of 1 means
            // that no other text shares its letter.
            sharing += at >= 0 && other[at + 1].toLower() == letter;
        }
        QCOMPARE(sharing, 1);
        // A button's letter presses it instead of focusing it, so only the focus check is skipped.
        if (qobject_cast<QAbstractButton*>(control))
            return; // Alt and its letter presses it
        // The letter must bring the keyboard focus to this very control.
        reach(char(letter.unicode()));
        QCOMPARE(focused(), control);
    }

    // Each row holds the text, whether it is hex, pairs of a mnemonic letter and the item to pick,
    // the rate to type, and the quarnel-trame arguments that describe the same settings.
    void frames_of_any_text_and_format_read_as_the_command_reads_them_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QStringList>("choices"); // mnemonic letter, then the item
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("Bonjour 8E1 19200")
            << "Bonjour" << false << QStringList{"o", "8", "p", "paire", "s", "1"} << "19200"
            << QStringList{"Bonjour",  "--debit", "19200",  "--donnees", "8",
                           "--parite", "paire",   "--stop", "1"};
        QTest::newRow("AT and a line break 7O2 9600")
            << "AT\n"
            << false << QStringList{"o", "7", "p", "impaire", "s", "2"} << "9600"
            << QStringList{"AT\n",     "--debit", "9600",   "--donnees", "7",
                           "--parite", "impaire", "--stop", "2"};
        // The window's item reads Latin-1, while the command's word is latin1.
        QTest::newRow("accents in Latin-1 8N1")
            << QString::fromUtf8("Noël à l'été") << false
            << QStringList{"e", "Latin-1", "p", "aucune"} << "9600"
            << QStringList{QString::fromUtf8("Noël à l'été"),
                           "--encodage",
                           "latin1",
                           "--debit",
                           "9600",
                           "--parite",
                           "aucune"};
        // The window takes decimal commas (1,5, TTL 3,3 V), while the command is given points
        // (1.5, 3.3).
        QTest::newRow("accents in UTF-8, 1.5 stop bits, space parity")
            << QString::fromUtf8("çà€") << false
            << QStringList{"s", "1,5", "p", "espace", "n", "TTL 3,3 V"} << "115200"
            << QStringList{QString::fromUtf8("çà€"),
                           "--stop",
                           "1.5",
                           "--parite",
                           "espace",
                           "--debit",
                           "115200",
                           "--niveaux",
                           "ttl",
                           "--tension",
                           "3.3"};
        // The hex text mixes a 0x prefix with 9-bit values up to 1FF, so the window's hex reading
        // must agree with the command's --hex on both.
        QTest::newRow("hex in 9 bits, most significant first")
            << "1FF 0 155 0x2A 100" << true
            << QStringList{"o", "9", "r", "poids fort d'abord", "p", "impaire"} << "38400"
            << QStringList{"1FF 0 155 0x2A 100", "--hex",   "--donnees", "9",    "--ordre", "msb",
                           "--parite",           "impaire", "--debit",   "38400"};
        QTest::newRow("hex in 5 bits, mark parity")
            << "1F 0A 15 00" << true << QStringList{"o", "5", "p", "marque"} << "300"
            << QStringList{"1F 0A 15 00", "--hex",  "--donnees", "5",
                           "--parite",    "marque", "--debit",   "300"};
    }

    void frames_of_any_text_and_format_read_as_the_command_reads_them() {
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QFETCH(QStringList, choices);
        QFETCH(QString, rate);
        QFETCH(QStringList, options);
        typeText(text);
        if (hex) {
            reach('h'); // Alt+H ticks the box
            QTRY_VERIFY(
                named<QAbstractButton>(window.get(), QStringLiteral("Hexadécimal"))->isChecked());
        }
        // The choices are walked two at a time: the mnemonic letter, then the item. On failure,
        // the item that could not be chosen is shown.
        for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
            QVERIFY2(choose(choices[i].at(0).toLatin1(), choices[i + 1]),
                     qPrintable(choices[i + 1]));
        // The rate is typed over in the field that the letter d reaches, as a user would type it.
        typeOver('d', rate);
        // Every choice in these rows is valid, so the frames shown must be those of the current
        // state.
        QVERIFY(window->framesCurrent());
        // The state keeps the text as typed, including the AT row's line break.
        QCOMPARE(window->state().text, text);
        compareWithCommand(*window, options);
    }

    void a_line_break_sends_the_line_end_chosen() {
        // A modem's command ends in CR LF; a GPS sentence too. The field's line break sends it.
        typeText(QStringLiteral("AT\nOK"));
        // Choosing the line end rewrites the state's breaks: "\n" becomes "\r\n" here, then "\r"
        // once CR alone is chosen.
        QVERIFY(choose('g', QStringLiteral("CR LF (\\r\\n)")));
        QCOMPARE(window->state().text, QStringLiteral("AT\r\nOK"));
        compareWithCommand(*window, {"AT\r\nOK"});
        QVERIFY(choose('g', QStringLiteral("CR (\\r)")));
        compareWithCommand(*window, {"AT\rOK"});
        // A text given with CR LF shows its lines, and keeps its ending.
        quarnel::atelier::AtelierState state = window->state();
        state.text = QStringLiteral("$GPGGA\r\n$GPRMC\r\n");
        // Given CR LF, the field shows plain line breaks, while state() gives back the CR LF text
        // unchanged, final break included.
        window->setState(state);
        QCOMPARE(named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"))->toPlainText(),
                 QStringLiteral("$GPGGA\n$GPRMC\n"));
        QCOMPARE(window->state().text, state.text);
    }

    void the_receiver_off_by_a_typed_mismatch_reads_as_with_ecart() {
        // Typed with a decimal comma. The command is given 6.5 with a point.
        typeOver('c', QStringLiteral("6,5"));
        QCOMPARE(focused()->accessibleName(), QStringLiteral("Écart du récepteur"));
        compareWithCommand(*window, {"Bonjour", "--ecart", "6.5"});
        QCOMPARE(
            named<QSlider>(window.get(), QStringLiteral("Écart du récepteur, curseur"))->value(),
            65); // tenths of a percent
        typeOver('c', QStringLiteral("-4"));
        compareWithCommand(*window, {"Bonjour", "--ecart", "-4"});
        // Tab leaves the field, which then shows its formatted text: -4 becomes "-4,00 %".
        press(Qt::Key_Tab);
        QCOMPARE(named<QDoubleSpinBox>(window.get(), QStringLiteral("Écart du récepteur"))->text(),
                 QStringLiteral("-4,00 %"));
        // The slider moves the mismatch in tenths of a percent.
        auto* slider = named<QSlider>(window.get(), QStringLiteral("Écart du récepteur, curseur"));
        slider->setFocus();
        // From -4 %, which is -40 tenths, two steps to the right give -38 tenths, the command's
        // -3.8.
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        compareWithCommand(*window, {"Bonjour", "--ecart", "-3.8"});
    }

    void a_receiver_rate_of_its_own_reads_as_with_recepteur() {
        // A lab's adapter: 20352 bit/s against 19200, then the mismatch typed again.
        auto* rate = named<QSpinBox>(window.get(), QStringLiteral("Débit du récepteur"));
        QVERIFY(rate);
        rate->setFocus();
        // Ctrl+A selects the whole rate, so the typing replaces it.
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("20352"));
        press(Qt::Key_Return);
        QCOMPARE(window->state().receiverRate, 20352u);
        compareWithCommand(*window, {"Bonjour", "--recepteur", "20352"});
        // 20352 / 19200 = 1.06, so the mismatch field shows +6,00 %.
        QCOMPARE(named<QDoubleSpinBox>(window.get(), QStringLiteral("Écart du récepteur"))->text(),
                 QStringLiteral("+6,00 %"));
        // Typing a mismatch drops the receiver's own rate, which the state then holds as 0. The
        // rate field follows the mismatch: 19200 × 1.02 = 19584.
        typeOver('c', QStringLiteral("2"));
        QCOMPARE(window->state().receiverRate, 0u);
        compareWithCommand(*window, {"Bonjour", "--ecart", "2"});
        QCOMPARE(rate->value(), 19584);
    }

    void the_physical_line_reads_as_with_its_options() {
        // Alt+Y ticks the box; each field then takes the keys as a teacher types them.
        reach('y');
        QTRY_VERIFY(window->state().request.physical.has_value());
        auto* given = named<QComboBox>(window.get(), QStringLiteral("Front du driver donné par"));
        given->setFocus();
        // One step down from the first item selects Pente, so the driver's front is given as a
        // slope.
        press(Qt::Key_Down);
        QCOMPARE(given->currentText(), QStringLiteral("Pente"));
        // Each field must be enabled once the box is ticked. Ctrl+A, then typing, replaces its
        // value.
        const auto typeInto = [&](const char* name, const QString& text) {
            QWidget* field = named(window.get(), QString::fromUtf8(name));
            QVERIFY(field && field->isEnabled());
            field->setFocus();
            press(Qt::Key_A, Qt::ControlModifier);
            type(text);
        };
        typeInto("Front du driver", QStringLiteral("0,7"));
        typeInto("Câble, constante de temps", QStringLiteral("5"));
        typeInto("Bruit efficace", QStringLiteral("3,5"));
        typeInto("Graine du bruit", QStringLiteral("1"));
        // The Pente choice and its field map to --pente, and every decimal comma becomes a point
        // for the command.
        compareWithCommand(*window, {"Bonjour", "--pente", "0.7", "--cable", "5", "--bruit", "3.5",
                                     "--graine", "1"});
        // Enough noise to read some frames wrong, so that the lists agree on something.
        QVERIFY(!window->content()->verdicts.filter(QStringLiteral("parité fausse")).isEmpty());
        // Another seed, another line; unticked, the line as sent.
        typeInto("Graine du bruit", QStringLiteral("2"));
        compareWithCommand(*window, {"Bonjour", "--pente", "0.7", "--cable", "5", "--bruit", "3.5",
                                     "--graine", "2"});
        reach('y');
        QTRY_VERIFY(!window->state().request.physical.has_value());
        compareWithCommand(*window, {"Bonjour"});
    }

    void the_tolerance_is_the_commands_for_the_format() {
        QVERIFY(choose('o', QStringLiteral("7")));
        QVERIFY(choose('s', QStringLiteral("2")));
        // For 7 data bits and 2 stop bits, the command must print exactly one line, and that line
        // must be the text of some label in the window.
        const TrameOutput tolerance = runTrame({"--tolerance", "--donnees", "7", "--stop", "2"});
        QCOMPARE(tolerance.lines.size(), 1);
        bool shown = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            shown = shown || label->text() == tolerance.lines.first();
        QVERIFY2(shown, qPrintable(tolerance.lines.first()));
    }

    // Each row gives a bit role, a data index (-1 where the role has none), and the options that
    // alter that bit in the second frame.
    void a_bit_clicked_on_the_line_is_sent_flipped_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("dataIndex");
        QTest::addColumn<QStringList>("options");
        using quarnel::frame::BitRole;
        QTest::newRow("b3") << int(BitRole::Data) << 3
                            << QStringList{"--inverser", "3", "--trame", "2"};
        QTest::newRow("parity") << int(BitRole::Parity) << -1
                                << QStringList{"--inverser", "P", "--trame", "2"};
        QTest::newRow("stop") << int(BitRole::Stop) << -1
                              << QStringList{"--stop-faux", "--trame", "2"};
    }

    void a_bit_clicked_on_the_line_is_sent_flipped() {
        QFETCH(int, role);
        QFETCH(int, dataIndex);
        QFETCH(QStringList, options);
        // Frame index 1 in the window is the second frame, which the command's --trame counts from
        // 1 as 2.
        const std::size_t cell = cellOf(*window, 1, quarnel::frame::BitRole(role), dataIndex);
        QVERIFY(cell < window->content()->cells.size());
        clickCell(*window, cell);
        compareWithCommand(*window, QStringList{"Bonjour"} + options);
        // The drawn content marks the clicked cell as altered.
        QVERIFY(window->content()->cells[cell].bit.altered);
        // Clicked again, the bit is sent right and the frame has no error left.
        clickCell(*window, cell);
        compareWithCommand(*window, {"Bonjour"});
        QVERIFY(window->state().request.timing.faultsByFrame.empty());
    }

    void two_flips_in_a_frame_pass_even_parity_and_the_rest_is_not_a_bit() {
        FrameView* view = window->frameView();
        using quarnel::frame::BitRole;
        // Two data bits flipped in one frame keep its count of ones even, so even parity does not
        // catch them. The command is given both as "0,1".
        clickCell(*window, cellOf(*window, 1, BitRole::Data, 0));
        clickCell(*window, cellOf(*window, 1, BitRole::Data, 1));
        compareWithCommand(*window, {"Bonjour", "--inverser", "0,1", "--trame", "2"});
        // Idle and start cells carry no error, nor does the view below the line: nothing
        // changes.
        const auto before = window->state().request.timing.faultsByFrame.size();
        // Cell 0 is the idle line, and frame index 3's start bit can't be flipped either.
        clickCell(*window, 0);
        clickCell(*window, cellOf(*window, 3, BitRole::Start));
        // A point 3 pixels above the viewport's bottom, at the first cell's x, lies below the line
        // and on no cell.
        const QPointF belowTheLine(view->cellRect(0).center().x(), view->viewport()->height() - 3);
        QVERIFY(!view->cellAt(belowTheLine));
        clickOnTheLine(*window, belowTheLine);
        QCOMPARE(window->state().request.timing.faultsByFrame.size(), before);
        compareWithCommand(*window, {"Bonjour", "--inverser", "0,1", "--trame", "2"});
    }

    void a_break_then_clearing_every_error() {
        clickCell(*window, cellOf(*window, 1, quarnel::frame::BitRole::Data, 2));
        // The break's length is typed before the break is pressed, and it reaches the command as
        // --pause-ligne.
        typeOver('u', QStringLiteral("12"));
        reach('b'); // Alt+B presses "Break"
        QTRY_VERIFY(named<QAbstractButton>(window.get(), QStringLiteral("Break"))->isChecked());
        compareWithCommand(*window,
                           {"Bonjour", "--inverser", "2", "--trame", "2", "--pause-ligne", "12"});
        // Changing the length while the break is on changes the command's value at once.
        typeOver('u', QStringLiteral("30"));
        compareWithCommand(*window,
                           {"Bonjour", "--inverser", "2", "--trame", "2", "--pause-ligne", "30"});
        // The letter l clears both the break and the flipped data bit, and unpresses the Break
        // button.
        reach('l');
        QTRY_VERIFY(window->state().request.timing.breakBits == 0);
        compareWithCommand(*window, {"Bonjour"});
        QVERIFY(window->state().request.timing.faultsByFrame.empty());
        QVERIFY(!named<QAbstractButton>(window.get(), QStringLiteral("Break"))->isChecked());
    }

    void errors_on_frames_the_text_no_longer_has_are_dropped() {
        using quarnel::frame::BitRole;
        // Parity is flipped on the seventh and the second frames (indices 6 and 1).
        clickCell(*window, cellOf(*window, 6, BitRole::Parity));
        clickCell(*window, cellOf(*window, 1, BitRole::Parity));
        reach('t');
        press(Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Backspace); // "Bon": frame 7 is gone, frame 2 stays
        // Typing "jour" again gives seven frames, but the seventh frame's flip was dropped when
        // that frame vanished, so only the second frame's flip remains.
        type(QStringLiteral("jour"));
        compareWithCommand(*window, {"Bonjour", "--inverser", "P", "--trame", "2"});
    }

    void a_text_past_10000_characters_is_cut_to_its_first_10000() {
        QString text;
        // 20 000 letters cycling from a to z, twice the field's limit.
        for (int i = 0; i < 20'000; ++i)
            text += QChar(u'a' + i % 26);
        QApplication::clipboard()->setText(text);
        // The text field has the focus at start, so Ctrl+A then Ctrl+V replaces "Bonjour" with the
        // paste.
        QCOMPARE(focused()->accessibleName(), QStringLiteral("Texte"));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_V, Qt::ControlModifier);
        auto* field = named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"));
        QCOMPARE(field->toPlainText(), text.left(10'000));
        QCOMPARE(window->state().text, text.left(10'000));
        // Some label must name the limit of 10 000 characters.
        bool told = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            told = told || label->text().contains(QStringLiteral("10 000 caractères"));
        QVERIFY(told);
        compareWithCommand(*window, {text.left(10'000)});
        // Ctrl+Z brings back what was there before the paste, not the refused part.
        press(Qt::Key_Z, Qt::ControlModifier);
        // Two undos lead back to "Bonjour", not to any stretch of the 20 000 letters.
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->toPlainText(), QStringLiteral("Bonjour"));
    }

    // é has no code in ASCII, and in Latin-1 its code needs 8 bits, so 7 data bits refuse it too.
    void a_character_the_encoding_has_not_keeps_the_last_frames_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("é in ASCII")
            << QStringList{"e", "ASCII"} << QStringList{"--encodage", "ascii"};
        QTest::newRow("é in 7 bits of Latin-1")
            << QStringList{"e", "Latin-1", "o", "7"}
            << QStringList{"--encodage", "latin1", "--donnees", "7"};
    }

    void a_character_the_encoding_has_not_keeps_the_last_frames() {
        QFETCH(QStringList, choices);
        QFETCH(QStringList, options);
        for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
            QVERIFY(choose(choices[i].at(0).toLatin1(), choices[i + 1]));
        reach('t');
        typeText(QStringLiteral("Bonjour"));
        // The drawing held before the é, kept to check that a refused text leaves it in place.
        const auto drawn = window->content();
        type(QString::fromUtf8("é"));
        QVERIFY(!window->framesCurrent());
        // Given the same text and options, the command must refuse them with exit code 1, and a
        // visible label in the window must show its very error text.
        const TrameOutput refusal = runTrame(QStringList{QString::fromUtf8("Bonjouré")} + options +
                                             QStringList{"--verdict"});
        QCOMPARE(refusal.exitCode, 1);
        auto* field = named<QPlainTextEdit>(window.get(), QStringLiteral("Texte"));
        QVERIFY(quarnel::atelier::hasInvalidMark(field));
        bool shown = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            shown = shown || (label->isVisible() && label->text() == refusal.error);
        QVERIFY2(shown, qPrintable(refusal.error));
        // The drawing shown is still the one from before the é.
        QCOMPARE(window->content(), drawn);
        compareWithCommand(*window, QStringList{"Bonjour"} + options);
        // A flip asked on frames that are not the text's is not made.
        clickCell(*window, cellOf(*window, 0, quarnel::frame::BitRole::Data, 0));
        QVERIFY(window->state().request.timing.faultsByFrame.empty());
        reach('t'); // back to the text, at its end
        // Ctrl+End goes to the text's end and Backspace removes the é, after which the frames are
        // current again and the mark is gone.
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        QVERIFY(window->framesCurrent());
        QVERIFY(!quarnel::atelier::hasInvalidMark(field));
        compareWithCommand(*window, QStringList{"Bonjour"} + options);
    }

    void a_rate_that_is_not_one_is_refused_and_the_last_kept() {
        typeOver('d', QStringLiteral("9600"));
        // The drawn format follows the typed rate.
        QCOMPARE(window->content()->format.bitRate, 9600u);
        // Typed one key at a time, every whole rate on the way is taken: "96k" passes 96.
        const std::pair<QString, std::uint32_t> typings[] = {
            {QStringLiteral("0"), 9600},           {QStringLiteral("abc"), 9600},
            {QStringLiteral("-5"), 9600},          {QString(), 9600},
            {QStringLiteral("10000001"), 1000000}, {QStringLiteral("1,5"), 1},
        };
        // Each typing leaves the last valid rate in force, marks the field, and says which rate is
        // kept. Typing "10000001" passes through 1000000 and keeps it, and "1,5" keeps 1, taken
        // before the comma.
        for (const auto& [typed, kept] : typings) {
            typeOver('d', typed);
            // The empty row needs Delete to empty the field.
            if (typed.isEmpty())
                press(Qt::Key_Delete);
            QCOMPARE(window->state().request.format.bitRate, kept);
            QCOMPARE(window->content()->format.bitRate, kept);
            auto* rate = named<QComboBox>(window.get(), QStringLiteral("Débit"));
            QVERIFY(quarnel::atelier::hasInvalidMark(rate));
            bool told = false;
            for (QLabel* label : window->findChildren<QLabel*>())
                told =
                    told || (label->text().contains(QStringLiteral(" %1 bit/s gardé").arg(kept)));
            QVERIFY2(told, qPrintable(typed));
        }
        // Leaving the field puts the rate in force back.
        press(Qt::Key_Tab);
        // The last rate kept was 1, from the "1,5" row, so the field shows "1" once left.
        QCOMPARE(named<QComboBox>(window.get(), QStringLiteral("Débit"))->currentText(),
                 QStringLiteral("1"));
        // 10 000 000 is taken, whereas 10 000 001 kept the rate before it.
        typeOver('d', QStringLiteral("10000000"));
        QCOMPARE(window->content()->format.bitRate, 10'000'000u);
        compareWithCommand(*window, {"Bonjour", "--debit", "10000000"});
    }

    void text_scale_steps_from_1_to_3_with_the_keys() {
        FrameView* view = window->frameView();
        QCOMPARE(view->textScale(), 1.0);
        // Each Ctrl+Shift+Plus adds 0.25, and twenty more presses stop at 3.0. Minus steps back
        // the same way and stops at 1.0.
        press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->textScale(), 1.25);
        for (int i = 0; i < 20; ++i)
            press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->textScale(), 3.0);
        press(Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->textScale(), 2.75);
        for (int i = 0; i < 20; ++i)
            press(Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->textScale(), 1.0);
    }

    void f11_toggles_full_screen() {
        press(Qt::Key_F11);
        // QTRY_VERIFY waits, because the change of window state may arrive after the key has been
        // handled.
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        press(Qt::Key_F11);
        QTRY_VERIFY(!(window->windowState() & Qt::WindowFullScreen));
    }

    void ctrl_s_saves_what_the_command_writes_with_the_flips() {
        using quarnel::frame::BitRole;
        // Activating the second frame's data bit 3 flips it as a click does. The saved file must
        // therefore match the command's --inverser 3 --trame 2.
        window->frameView()->activate(cellOf(*window, 1, BitRole::Data, 3));
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("trames.vcd"));
        // The real file dialog, answered by typing the name into its focused field.
        answerFileDialog(saved);
        press(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(saved));
        const QString expected = folder.filePath(QStringLiteral("commande.vcd"));
        QCOMPARE(runTrame({"Bonjour", "--inverser", "3", "--trame", "2", "-o", expected}).exitCode,
                 0);
        // The saved file must equal the command's file byte for byte.
        QCOMPARE(contents(saved), contents(expected));
    }

    void drawn_from_the_right_the_handout_is_the_commands() {
        // The action is found by its text, & included, and triggered directly.
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == QStringLiteral("Dé&but de la trame à droite"))
                action->trigger();
        QVERIFY(window->content()->beginAtRight);
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("trames.svg"));
        answerFileDialog(saved);
        press(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(saved));
        const QString expected = folder.filePath(QStringLiteral("commande.svg"));
        // --ecart 0 is given beside --debut-a-droite, and the saved SVG must equal the command's
        // byte for byte.
        QCOMPARE(runTrame({"Bonjour", "--ecart", "0", "--debut-a-droite", "-o", expected}).exitCode,
                 0);
        QCOMPARE(contents(saved), contents(expected));
    }

    // A start option the command takes stands in the window as given: what the window draws,
    // reads and would save is the command's, and its controls show that value, where they
    // clamped it to their own ranges or rounded it to their decimals.
    void start_options_the_command_takes_stand_as_given_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("receiver 30 % fast") << QStringList{"--ecart", "30"} << "Écart du récepteur"
                                            << "+30,00 %";
        QTest::newRow("receiver rate 28000 against 19200")
            << QStringList{"--recepteur", "28000"} << "Débit du récepteur"
            << "28000 bit/s";
        // 18446744073709551615 is the largest unsigned 64-bit value.
        QTest::newRow("the largest seed")
            << QStringList{"--bruit", "1", "--graine", "18446744073709551615"} << "Graine du bruit"
            << "18446744073709551615";
        QTest::newRow("half a second's rise")
            << QStringList{"--montee", "500000"} << "Front du driver"
            << "500000 µs";
        QTest::newRow("a second's cable")
            << QStringList{"--cable", "1000000"} << "Câble, constante de temps"
            << "1000000 µs";
        QTest::newRow("a slow slew") << QStringList{"--pente", "0,001"} << "Front du driver"
                                     << "0,001 V/µs";
        QTest::newRow("12,345 V") << QStringList{"--tension", "12,345"} << "Tension"
                                  << "12,345 V";
    }
    void start_options_the_command_takes_stand_as_given() {
        QFETCH(QStringList, options);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        // Parsed as the atelier's own start options: program name first, then the options, then
        // the text.
        const auto parsed = quarnel::atelier::parseStartOptions(QStringList{"quarnel-atelier"} +
                                                                options + QStringList{"Bonjour"});
        QVERIFY(std::holds_alternative<quarnel::atelier::AtelierState>(parsed));
        window->setState(std::get<quarnel::atelier::AtelierState>(parsed));
        compareWithCommand(*window, options + QStringList{"Bonjour"});
        QProcess trame;
        // QUARNEL_TRAME holds the command's path, and "-o -" writes the VCD to standard output.
        trame.start(QStringLiteral(QUARNEL_TRAME),
                    options + QStringList{"Bonjour", "--format", "vcd", "-o", "-"});
        QVERIFY(trame.waitForFinished(60000));
        // vcdOfState must give exactly the bytes the command writes for the same options.
        QCOMPARE(vcdOfState(window->state()), trame.readAllStandardOutput());
        QWidget* field = named(window.get(), control);
        QVERIFY(field);
        const auto* spin = qobject_cast<QAbstractSpinBox*>(field);
        const auto* line = qobject_cast<QLineEdit*>(field);
        QCOMPARE(spin ? spin->text() : line ? line->text() : QString(), shown);
        // The status line's receiver is the one that reads.
        if (options.first() == QLatin1String("--recepteur")) {
            QString status;
            for (auto* label : window->statusBar()->findChildren<QLabel*>())
                if (label->accessibleDescription() == QStringLiteral("Ligne d'état"))
                    status = label->text();
            // 28000 / 19200 = 1.4583, shown as +45,83 %.
            QVERIFY2(status.contains(QStringLiteral("récepteur à 28000 bit/s (+45,83 %)")),
                     qPrintable(status));
        }
    }

    void the_copied_command_gives_the_frames_on_show() {
        using quarnel::frame::BitRole;
        // A mismatch of 3,5 % and a parity flip on frame index 2 both go into the copied command.
        typeOver('c', QStringLiteral("3,5"));
        window->frameView()->activate(cellOf(*window, 2, BitRole::Parity));
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == QStringLiteral("&Copier la commande"))
                action->trigger();
        const QString command = QApplication::clipboard()->text();
        QVERIFY(command.startsWith(QStringLiteral("quarnel-trame ")));
        // Run as a user pastes it into a shell, with the verdicts asked for.
        QProcess shell;
        // The command's folder is put first on PATH, so the shell runs the quarnel-trame built
        // beside this test, under the name the copied text uses.
        shell.setEnvironment(
            QProcess::systemEnvironment() +
            QStringList{QStringLiteral("PATH=%1:%2")
                            .arg(QFileInfo(QStringLiteral(QUARNEL_TRAME)).absolutePath(),
                                 qEnvironmentVariable("PATH"))});
        // --verdict is appended, so the shell's output is the receiver's verdict lines.
        shell.start(QStringLiteral("sh"), {"-c", command + QStringLiteral(" --verdict")});
        QVERIFY(shell.waitForFinished(60000));
        const QStringList lines =
            QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QAbstractItemModel* model =
            named<VerdictList>(window.get(), QStringLiteral("Ce que lit le récepteur"))->model();
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString().mid(2); // without the sign
        QCOMPARE(lines, shown);
        // The flipped parity must show in the verdicts, so the lists agree on a frame read wrong
        // and not on sound frames only.
        QVERIFY(shown.join(' ').contains(QStringLiteral("parité fausse")));
    }
};

// QTEST_MAIN builds the application object that the widgets need, then runs each slot in turn,
// with init and cleanup around every test.
QTEST_MAIN(AtelierWindowTest)
#include "atelier_window_test.moc"
