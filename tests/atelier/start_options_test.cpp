// quarnel-atelier's command line against quarnel-trame's: the same options give the same
// frames, and a wrong one the same French message.
#include "frame_document.h"
#include "qt_french.h"
#include "start_options.h"
#include "state_request.h"
#include "state_vcd.h"
#include "trame_process.h"

#include <QBuffer>
#include <QTest>

using namespace quarnel;
using atelier::AtelierState;

// Checks quarnel-atelier's start-up parser against quarnel-trame run as a separate process. For
// each row of options, the state parsed in process is turned into a VCD and compared byte for byte
// with the command's own VCD output. Refused options must give the command's standard error line,
// with only the program name swapped. Other slots read back the options written from a state,
// compare help lines, and keep the default text. The French-translation slot comes last because
// the translations it loads stay loaded for the rest of the run.
class StartOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Options come in any order, with French decimal commas such as "3,3" or "1,5". The last row
    // uses the "--name=value" form, and its "--" ends the options so that "-x" is taken as the
    // text rather than as an unknown option.
    void givesTheCommandsFrames_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << QStringList{} << "Bonjour";
        QTest::newRow("7O2 at 9600") << QStringList{"--debit", "9600", "--donnees", "7", "--parite",
                                                    "impaire", "--stop", "2"}
                                     << "Hi!";
        QTest::newRow("TTL 3,3 V, msb first, mark parity")
            << QStringList{"--niveaux", "ttl", "--tension", "3,3", "--ordre", "msb", "--parite",
                           "marque"}
            << "ok";
        QTest::newRow("5N1.5 hexadecimal") << QStringList{"--hex", "--donnees", "5", "--parite",
                                                          "aucune", "--stop", "1,5"}
                                           << "15 0A 1F";
        QTest::newRow("latin1, inverted TTL, pause")
            << QStringList{"--encodage", "latin1", "--niveaux", "ttl-inverse", "--pause", "3"}
            << "çà";
        QTest::newRow("RS-232 at 12 V, receiver 4 % slow")
            << QStringList{"--tension", "12", "--ecart", "-4"} << "AT";
        QTest::newRow("a receiver rate of its own")
            << QStringList{"--debit", "9600", "--recepteur", "9615"} << "Bonjour";
        QTest::newRow("receiver at the sender's rate, space parity at 1 Mbit/s")
            << QStringList{"--ecart", "0", "--parite", "espace", "--debit", "1000000"} << "é€";
        QTest::newRow("a text that looks like an option")
            << QStringList{"--ecart=2,5", "--"} << "-x";
        QTest::newRow("physical line: slew rate, cable, noise and its seed")
            << QStringList{"--pente", "0,07", "--cable", "5", "--bruit", "2,5", "--graine", "9"}
            << "Bonjour";
        QTest::newRow("physical line: a rise time alone, on TTL")
            << QStringList{"--montee", "40", "--niveaux", "ttl"} << "Oui";
    }

    // The state read from the options writes the VCD and the verdicts the command writes.
    void givesTheCommandsFrames() {
        QFETCH(QStringList, options);
        QFETCH(QString, text);
        // The parser receives a full argument list: the program name first, then the options, then
        // the text as the single positional argument.
        const auto parsed = atelier::parseStartOptions(QStringList{"quarnel-atelier"} + options +
                                                       QStringList{text});
        QVERIFY(std::holds_alternative<AtelierState>(parsed));
        const AtelierState state = std::get<AtelierState>(parsed);
        QCOMPARE(state.text, text);

        // "-o -" sends the VCD to standard output. Apart from the format and destination, the
        // command gets exactly the arguments the atelier parsed.
        const TrameRun trame = runTrame(QStringList{"--format", "vcd", "-o", "-"} + options +
                                        QStringList{text});
        // An empty standard error shows the command accepted the row, so any difference below lies
        // in the frames and not in a refusal.
        QCOMPARE(trame.errors, QString());
        // Equal bytes mean the same header, signals and timings; a single differing bit or edge
        // time fails the row.
        QCOMPARE(vcdOfState(state), trame.output);
    }

    // What stateOptions writes of a state, read back, is the same state.
    void optionsOfAStateReadBack() {
        AtelierState state;
        state.text = QStringLiteral("x");
        // The brace list fills the format in its declaration order: rate 300, 6 data bits, mark
        // parity, stopHalfBits 3, MSB first, then TTL levels at 3.3 V.
        state.request.format = {300, 6, frame::Parity::Mark, 3, frame::BitOrder::MsbFirst,
                                {frame::LevelKind::Ttl, 3.3}};
        state.request.encoding = frame::TextEncoding::Ascii;
        state.request.hex = true;
        state.request.timing.pause = 7;
        // A negative mismatch with a nonzero last hundredth. It reads back only if the written
        // option keeps both its sign and its two decimals; three decimals are refused below.
        state.mismatchHundredths = -1275;
        frame::PhysicalLine physical;
        physical.edgeGiven = frame::EdgeGiven::SlewRate;
        physical.edge = 0.35;
        physical.cableMicroseconds = 12.5;
        physical.noiseVolts = 0.75;
        physical.seed = 4242;
        state.request.physical = physical;
        state.request.scope = frame::ScopeSettings{50e-6, 0.5, 2.5, 3};
        // The arguments are built as a user would type them: the program name, each option
        // rendered by argumentText, and the text last.
        QStringList arguments{"quarnel-atelier"};
        for (const atelier::OptionArgument& option : atelier::stateOptions(state))
            arguments << atelier::argumentText(option);
        arguments << state.text;
        const auto parsed = atelier::parseStartOptions(arguments);
        QVERIFY(std::holds_alternative<AtelierState>(parsed));
        const AtelierState read = std::get<AtelierState>(parsed);
        const frame::FrameFormat& format = read.request.format;
        QCOMPARE(format.bitRate, 300u);
        QCOMPARE(format.dataBits, 6);
        QCOMPARE(format.parity, frame::Parity::Mark);
        QCOMPARE(format.stopHalfBits, 3);
        QCOMPARE(format.order, frame::BitOrder::MsbFirst);
        QCOMPARE(format.levels.kind, frame::LevelKind::Ttl);
        QCOMPARE(format.levels.volts, 3.3);
        QCOMPARE(read.request.encoding, frame::TextEncoding::Ascii);
        QVERIFY(read.request.hex);
        QCOMPARE(read.request.timing.pause, 7u);
        QCOMPARE(read.mismatchHundredths, -1275);
        // The physical line is compared whole with ==, so every field set above, including the
        // seed, must survive the round trip.
        QVERIFY(read.request.physical == physical);
        QVERIFY(read.request.scope);
        QCOMPARE(read.request.scope->secondsPerDiv, 50e-6);
        QCOMPARE(read.request.scope->voltsPerDiv, 0.5);
        QCOMPARE(read.request.scope->triggerDiv, 2.5);
        QCOMPARE(read.request.scope->shiftDivs, 3.0);
        // A default state writes no options at all.
        QVERIFY(atelier::stateOptions(AtelierState{}).empty());
    }

    void refusesAsTheCommandDoes_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("rate out of range") << QStringList{"--debit", "0"};
        QTest::newRow("rate not a number") << QStringList{"--debit", "vite"};
        QTest::newRow("unknown parity") << QStringList{"--parite", "paires"};
        QTest::newRow("TTL at 12 V") << QStringList{"--niveaux", "ttl", "--tension", "12"};
        QTest::newRow("RS-232 at 2 V") << QStringList{"--tension", "2"};
        QTest::newRow("mismatch beyond 50 %") << QStringList{"--ecart", "60"};
        QTest::newRow("receiver rate beyond 50 %") << QStringList{"--recepteur", "30000"};
        // Either a receiver rate or a mismatch is accepted alone, but giving both is refused.
        QTest::newRow("receiver rate and mismatch") << QStringList{"--recepteur", "9615", "--ecart", "1"};
        QTest::newRow("mismatch with three decimals") << QStringList{"--ecart", "1,125"};
        QTest::newRow("unknown option") << QStringList{"--vitesse", "3"};
        QTest::newRow("option without its value") << QStringList{"--donnees"};
        QTest::newRow("two texts") << QStringList{"un", "deux"};
        QTest::newRow("negative cable") << QStringList{"--cable=-2"};
        QTest::newRow("rise time and slew rate") << QStringList{"--montee", "1", "--pente", "3"};
    }

    void refusesAsTheCommandDoes() {
        QFETCH(QStringList, options);
        const auto parsed = atelier::parseStartOptions(QStringList{"quarnel-atelier"} + options);
        QVERIFY(std::holds_alternative<atelier::StartError>(parsed));
        const QString line = std::get<atelier::StartError>(parsed).line();
        // The command needs a text to get as far; two texts carry their own.
        const QStringList text = options.contains("un") ? QStringList{} : QStringList{"a"};
        const TrameRun trame = runTrame(text + options);
        // Status 2 shows the command refused its arguments rather than failing to start, since
        // runTrame gives -1 until the process reports.
        QCOMPARE(trame.status, 2);
        QString expected = trame.errors;
        // The two messages may differ only in the program name before " : ". For example,
        // "quarnel-trame : option inconnue…" must match "quarnel-atelier : option inconnue…".
        expected.replace("quarnel-trame : ", "quarnel-atelier : ");
        QCOMPARE(line, expected);
    }

    void helpListsTheFormatOptions() {
        const auto parsed = atelier::parseStartOptions({"quarnel-atelier", "--help"});
        QVERIFY(std::holds_alternative<atelier::StartHelp>(parsed));
        const QString help = std::get<atelier::StartHelp>(parsed).text;
        const QString trameHelp = QString::fromUtf8(runTrame({"--help"}).output);
        for (const char* option : {"--debit N", "--tension V", "--hex", "--ecart P"}) {
            // For "--debit N", lineWith returns the command's help line for that option. It must
            // appear unchanged somewhere in the atelier's help.
            const QString line = lineWith(trameHelp, QLatin1String(option));
            QVERIFY2(!line.isEmpty(), option);
            QVERIFY2(help.contains(line), option);
        }
        // The command's output-format option must not be offered by the atelier.
        QVERIFY(!help.contains("--format"));
    }

    void noTextKeepsTheDefaultText() {
        const auto parsed = atelier::parseStartOptions({"quarnel-atelier", "--debit", "300"});
        QVERIFY(std::holds_alternative<AtelierState>(parsed));
        // Compared with a default-constructed state's text rather than a fixed string, so changing
        // the default text cannot break this test.
        QCOMPARE(std::get<AtelierState>(parsed).text, AtelierState{}.text);
    }

    // The parser's own words change with Qt's translations: the refusals must not. Hand-written,
    // since the command parses before it has any translation to load. Last: the translations
    // stay loaded.
    void refusalsStayWithQtInFrench_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("a value missing at the end")
            << QStringList{"a", "--donnees"}
            << "l'option « --donnees » attend une valeur (voir --help)";
        QTest::newRow("a short option's value missing")
            << QStringList{"-h=2"} << "l'option « -h » ne prend pas de valeur (voir --help)";
        // The switch's value is refused even though valid options and a text follow it.
        QTest::newRow("a switch given a value, an option after it")
            << QStringList{"--hex=oui", "--debit", "300", "41"}
            << "l'option « --hex » ne prend pas de valeur (voir --help)";
        // "--debit=" supplies an empty value, so the refusal comes from the integer check and
        // quotes the empty value between the guillemets.
        QTest::newRow("an empty value is a value")
            << QStringList{"--hex", "--debit=", "41"}
            << "--debit : «  » n'est pas un nombre entier (débit en bit/s de 1 à 10000000)";
        QTest::newRow("unknown") << QStringList{"--vitesse", "3"}
                                 << "option inconnue : --vitesse (voir --help)";
        QTest::newRow("unknown short") << QStringList{"-x"} << "option inconnue : -x (voir --help)";
    }

    void refusalsStayWithQtInFrench() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        // Fails with the package name when loading Qt's French translations does not succeed.
        QVERIFY2(platform::loadQtFrench(*QCoreApplication::instance()),
                 "Qt's French translations are not installed (qt6-translations-l10n)");
        // The parser does speak French now: otherwise this test would prove nothing.
        QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Missing value after '%1'."),
                 QStringLiteral("Valeur manquante après \"%1\"."));
        const auto parsed = atelier::parseStartOptions(QStringList{"quarnel-atelier"} + options);
        QVERIFY(std::holds_alternative<atelier::StartError>(parsed));
        // Only the message part is compared, not line(), so the program name plays no part in
        // these rows.
        QCOMPARE(std::get<atelier::StartError>(parsed).message, message);
    }

private:
    // Returns the untrimmed first line whose trimmed text starts with the option and a space.
    // Requiring the space stops "--hex" from matching a longer option name. Returns an empty
    // string when no line matches.
    static QString lineWith(const QString& text, const QString& start) {
        for (const QString& line : text.split('\n'))
            if (line.trimmed().startsWith(start + ' '))
                return line;
        return {};
    }
};

// QTEST_MAIN creates the application object that the French-translation slot reaches through
// QCoreApplication::instance().
QTEST_MAIN(StartOptionsTest)
#include "start_options_test.moc"
