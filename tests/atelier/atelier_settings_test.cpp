// The atelier's settings kept in a private XDG_CONFIG_HOME: read back as saved, and a file
// of garbage or of values out of range gives the defaults.
#include "atelier_settings.h"
#include "settings_file.h"
#include "start_options.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quarnel;
using atelier::AtelierState;

namespace {

QTemporaryDir* configHome = nullptr;

QString settingsPath() {
    return configHome->filePath("quarnel/quarnel-atelier.ini");
}

void writeSettingsFile(const QByteArray& bytes) {
    QDir().mkpath(configHome->filePath("quarnel"));
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The start options that give a state: compares every field the settings keep at once.
QStringList optionsOf(const AtelierState& state) {
    QStringList words{state.text};
    for (const atelier::OptionArgument& option : atelier::stateOptions(state))
        words << atelier::argumentText(option);
    return words;
}

} // namespace

class AtelierSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void savedStateReadsBack() {
        AtelierState state;
        state.text = QStringLiteral("L'été ; « 1,5 » = \\n");
        state.request.format = {9600,
                                7,
                                frame::Parity::Odd,
                                4,
                                frame::BitOrder::MsbFirst,
                                {frame::LevelKind::Rs232, 12.5}};
        state.request.encoding = frame::TextEncoding::Latin1;
        state.request.timing.pause = 4;
        state.mismatchHundredths = -250;
        frame::PhysicalLine physical;
        physical.edge = 1.5;
        physical.noiseVolts = 0.5;
        physical.seed = 77;
        state.request.physical = physical;
        state.request.scope = frame::ScopeSettings{200e-6, 0, 1.5, 0}; // the scope's tab shown
        // Bits flipped by hand and the break are not kept.
        state.request.timing.faultsByFrame[0].flippedData = 1;
        state.request.timing.breakBits = 12;
        QCOMPARE(atelier::saveSettings(state), std::nullopt);
        QVERIFY(QFile::exists(settingsPath()));

        const AtelierState read = atelier::loadSettings();
        QCOMPARE(optionsOf(read), optionsOf(state));
        QVERIFY(read.request.timing.faultsByFrame.empty());
        QCOMPARE(read.request.timing.breakBits, 0u);

        AtelierState hex;
        hex.text = QStringLiteral("41 0D");
        hex.request.hex = true;
        hex.request.format.levels = {frame::LevelKind::TtlInverted, 3.3};
        QCOMPARE(atelier::saveSettings(hex), std::nullopt);
        QCOMPARE(optionsOf(atelier::loadSettings()), optionsOf(hex));
    }

    // How the window was shown comes back as it was left; values it could not have written
    // keep their defaults, each on its own.
    void viewSettingsReadBack() {
        atelier::ViewSettings view;
        view.presentation = true;
        view.fullScreen = true;
        view.textScale = 2.25;
        view.deskBits = 37.5;
        view.presentationBits = 13;
        view.port = QStringLiteral("/dev/ttyUSB0");
        view.loopMs = 250;
        atelier::saveSettings(AtelierState{}, view);
        QVERIFY(atelier::loadViewSettings() == view);

        writeSettingsFile("[affichage]\npresentation=peut-etre\ntaille-texte=9\nbits-vus=-4\n"
                          "periode-boucle=0\nport=/dev/ttyACM0\nplein-ecran=true\n");
        atelier::ViewSettings expected;
        expected.port = QStringLiteral("/dev/ttyACM0");
        expected.fullScreen = true;
        QVERIFY(atelier::loadViewSettings() == expected);
    }

    void unreadableValuesGiveTheDefaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected"); // the options that stand
        QTest::newRow("out of range")
            << QByteArray("debit=0\ndonnees=12\nstop=3\ntension=40\necart=75\npause=-1\n")
            << QStringList{AtelierState{}.text};
        QTest::newRow("unknown names")
            << QByteArray(
                   "parite=paires\nniveaux=cmos\nencodage=utf-16\nordre=milieu\nhex=peut-etre\n")
            << QStringList{AtelierState{}.text};
        QTest::newRow("a bad value beside good ones")
            << QByteArray("texte=Oui\ndebit=9600\ndonnees=huit\nniveaux=ttl\ntension=12\n")
            << QStringList{"Oui", "--debit=9600", "--niveaux=ttl"};
        QTest::newRow("a list where a number goes")
            << QByteArray("debit=1, 2\n") << QStringList{AtelierState{}.text};
    }

    void unreadableValuesGiveTheDefaults() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        writeSettingsFile(file);
        QCOMPARE(optionsOf(atelier::loadSettings()), expected);
    }

    // A file far larger than the atelier writes (a megabyte of text) is set aside unread, and
    // said so: read, it took seconds and hundreds of megabytes before its text was cut anyway.
    // The largest the atelier writes, 10 000 characters of three bytes each, still reads.
    void aFileFarLargerThanTheAtelierWritesIsSetAside() {
        AtelierState largest;
        largest.text = QString(10'000, QChar(0x20AC)); // €
        QVERIFY(!atelier::saveSettings(largest));
        QCOMPARE(atelier::settingsSetAside(settingsPath()), QString());
        QCOMPARE(atelier::loadSettings().text, largest.text);

        writeSettingsFile("texte=" + QByteArray(1 << 20, 'a') + "\ndebit=9600\n");
        const QString notice = atelier::settingsSetAside(settingsPath());
        QVERIFY2(notice.startsWith(
                     QStringLiteral("Les réglages gardés (%1) font 1024 Kio").arg(settingsPath())),
                 qPrintable(notice));
        QCOMPARE(optionsOf(atelier::loadSettings()), optionsOf(AtelierState{}));
    }

    void randomBytesGiveTheDefaults() {
        QRandomGenerator random(20261213);
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes(4096, '\0');
            for (char& byte : bytes)
                byte = static_cast<char>(random.bounded(256));
            writeSettingsFile(bytes);
            QCOMPARE(optionsOf(atelier::loadSettings()), optionsOf(AtelierState{}));
        }
    }
};

int main(int argc, char** argv) {
    // QSettings finds its folder once per process: the private one is set before anything.
    QTemporaryDir home;
    configHome = &home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication application(argc, argv);
    AtelierSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "atelier_settings_test.moc"
