/*
 * Turns the sending options that quarnel-trame and quarnel-atelier share into a frame format, a
 * physical line and a receiver rate. It also turns parity, levels and encoding values back into
 * the words the options take. The option tables give the parser its options and the help its
 * lines. The read functions then take a parser that has already parsed, and change only what was
 * given, leaving the request's defaults elsewhere. A refusal is thrown as a BadValue with a French
 * message at the first value found wrong.
 */
#include "frame_options.h"

#include "option_words.h"

#include <array>
#include <cmath>
#include <optional>

namespace quarnel::trame {

namespace {

// The words of --parite, --niveaux and --encodage, for reading them and for writing them back.
using frame::kEncodingWords;
using frame::kLevelsWords;
using frame::kParityWords;

// The ranges that these help lines state are checked again, separately, by the read functions
// below, through limits and messages of their own, so a changed limit is changed in both places.
constexpr std::array kFrameOptions{
    OptionSpec{"debit", "N", "débit en bit/s, de 1 à 10000000 (19200)"},
    OptionSpec{"donnees", "N", "bits de données, de 5 à 9 (8)"},
    OptionSpec{"parite", "P", "paire, impaire, aucune, marque ou espace (paire)"},
    OptionSpec{"stop", "N", "bits de stop : 1, 1.5 ou 2 (1)"},
    OptionSpec{"ordre", "O", "ordre des bits : lsb (poids faible d'abord) ou msb (lsb)"},
    OptionSpec{"niveaux", "L", "niveaux de la ligne : rs232, ttl ou ttl-inverse (rs232)"},
    OptionSpec{"tension", "V", "tension RS-232 de 3 à 25 V, ou niveau haut TTL 5 ou 3.3 (5)"},
    OptionSpec{"encodage", "E", "encodage du texte : utf-8, latin1 ou ascii (utf-8)"},
    OptionSpec{"hex", "", "le texte est une suite de valeurs hexadécimales (« 41 0D 0A »)"},
    OptionSpec{"pause", "N", "temps de repos entre deux trames, en bits, de 0 à 1000 (0)"},
};

// --graine is not in this table, as it is kSeedOption and also serves the exercise sheets;
// readPhysicalLine still reads it with these.
constexpr std::array kPhysicalOptions{
    OptionSpec{"montee", "US",
               "ligne physique : temps de montée du driver de 10 à 90 %, en µs (0 : instantané)"},
    OptionSpec{"pente", "V/US",
               "ligne physique : vitesse de montée du driver en V/µs, au lieu de --montee"},
    OptionSpec{"cable", "US", "ligne physique : constante de temps RC du câble, en µs (0)"},
    OptionSpec{"bruit", "V", "ligne physique : bruit gaussien, valeur efficace en V (0)"},
};

// Kept out of kFrameOptions, so a program offers it on its own; readReceiverRate refuses it
// together with --recepteur.
constexpr OptionSpec kMismatchOption{"ecart", "P",
                                     "écart du débit du récepteur en %, de -50 à +50 (0)"};

// --niveaux is read before --tension because the voltage accepted depends on the kind: RS-232
// takes any value from 3 to 25 V, the other kinds only 5 or 3.3. Without --niveaux the kind stays
// what a default LineLevels holds. Without --tension the voltage does too.
frame::LineLevels lineLevels(const QCommandLineParser& parser) {
    frame::LineLevels levels;
    if (parser.isSet(QStringLiteral("niveaux")))
        levels.kind = choice(QStringLiteral("niveaux"), parser.value(QStringLiteral("niveaux")),
                             std::span(kLevelsWords));
    if (!parser.isSet(QStringLiteral("tension")))
        return levels;
    const QString given = parser.value(QStringLiteral("tension"));
    // decimal takes a comma, so « 3,3 » reads as 3.3 and passes the TTL test, which compares
    // exactly with the double that the literal 3.3 gives.
    const auto volts = decimal(given);
    if (levels.kind == frame::LevelKind::Rs232) {
        if (!volts || *volts < 3.0 || *volts > 25.0)
            throw BadValue{
                QStringLiteral("--tension : %1 ne convient pas ; une tension RS-232 va de 3 à 25 V")
                    .arg(quoted(given))};
    } else if (!volts || (*volts != 5.0 && *volts != 3.3)) {
        throw BadValue{
            QStringLiteral("--tension : %1 ne convient pas ; le niveau haut TTL vaut 5 ou 3.3 V")
                .arg(quoted(given))};
    }
    levels.volts = *volts;
    return levels;
}

// A physical figure from 0 (or above 0) to `most`: NaN, infinities and negatives refused.
double physicalValue(const QCommandLineParser& parser, const char* option, double most,
                     bool zeroTaken, const QString& what) {
    // zeroTaken keeps 0 for the figures where it is allowed (rise time, cable, noise) and refuses
    // it for the slew rate: --bruit 0 gives 0, --pente 0 throws. NaN and infinities never reach
    // the range test, since decimal already turns them into no value.
    const QString given = parser.value(QLatin1String(option));
    const auto value = decimal(given);
    if (!value || *value < 0 || *value > most || (!zeroTaken && *value == 0))
        throw BadValue{QStringLiteral("--%1 : %2 ne convient pas ; %3")
                           .arg(QLatin1String(option), quoted(given), what)};
    return *value;
}

} // namespace

std::span<const OptionSpec> physicalOptions() {
    return kPhysicalOptions;
}

// Takes the whole unsigned 64-bit range, so it reads with toULongLong and not with wholeNumber,
// whose signed parse stops at the largest qlonglong.
std::uint64_t seedNumber(const QString& given) {
    bool ok = false;
    const qulonglong value = given.toULongLong(&ok);
    if (!ok)
        throw wholeNumberRefusal(QStringLiteral("graine"), given,
                                 QStringLiteral("de 0 à 18446744073709551615"));
    return value;
}

std::optional<frame::PhysicalLine> readPhysicalLine(const QCommandLineParser& parser) {
    const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    // --graine alone does not make the line physical: it is read only once one of the four figures
    // is given.
    if (!isSet("montee") && !isSet("pente") && !isSet("cable") && !isSet("bruit"))
        return std::nullopt;
    // Both give the driver's edge and share line.edge, so only one of them may be set.
    if (isSet("montee") && isSet("pente"))
        throw BadValue{QStringLiteral("--montee et --pente disent toutes deux la vitesse du "
                                      "driver : donnez l'une ou l'autre")};
    frame::PhysicalLine line;
    if (isSet("montee"))
        line.edge = physicalValue(parser, "montee", frame::kMaxEdgeMicroseconds, true,
                                  QStringLiteral("un temps de montée va de 0 à 1000000 µs"));
    // line.edge then holds V/µs instead of µs; edgeGiven tells which of the two it holds.
    if (isSet("pente")) {
        line.edgeGiven = frame::EdgeGiven::SlewRate;
        line.edge = physicalValue(parser, "pente", frame::kMaxSlewVoltsPerMicrosecond, false,
                                  QStringLiteral("une vitesse de montée va de plus de 0 à "
                                                 "1000000 V/µs (30 V/µs au plus en RS-232)"));
    }
    if (isSet("cable"))
        line.cableMicroseconds =
            physicalValue(parser, "cable", frame::kMaxCableMicroseconds, true,
                          QStringLiteral("la constante de temps du câble va de 0 à 1000000 µs"));
    if (isSet("bruit"))
        line.noiseVolts = physicalValue(parser, "bruit", frame::kMaxNoiseVolts, true,
                                        QStringLiteral("le bruit va de 0 à 100 V efficaces"));
    if (isSet("graine"))
        line.seed = seedNumber(parser.value(QStringLiteral("graine")));
    return line;
}

std::span<const OptionSpec> frameOptions() {
    return kFrameOptions;
}

const OptionSpec& mismatchOption() {
    return kMismatchOption;
}

// Only the options given change the request; the others keep what it held. There are two
// exceptions. format.levels is always replaced by lineLevels' result, which starts from a fresh
// LineLevels. hex is always written, false when --hex is absent.
void readFrameOptions(const QCommandLineParser& parser, frame::FrameRequest& request) {
    frame::FrameFormat& format = request.format;
    const auto value = [&](const char* name) { return parser.value(QLatin1String(name)); };
    const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    if (isSet("debit"))
        format.bitRate = static_cast<std::uint32_t>(
            wholeNumber(QStringLiteral("debit"), value("debit"), 1, frame::kMaxBitRate,
                        QStringLiteral("débit en bit/s de 1 à 10000000")));
    if (isSet("donnees"))
        format.dataBits = static_cast<int>(wholeNumber(QStringLiteral("donnees"), value("donnees"),
                                                       frame::kMinDataBits, frame::kMaxDataBits,
                                                       QStringLiteral("de 5 à 9 bits de données")));
    if (isSet("parite"))
        format.parity = choice(QStringLiteral("parite"), value("parite"), std::span(kParityWords));
    if (isSet("stop"))
        format.stopHalfBits = choice(QStringLiteral("stop"), value("stop"), std::span(frame::kStopWords));
    if (isSet("ordre"))
        format.order = choice(QStringLiteral("ordre"), value("ordre"), std::span(frame::kOrderWords));
    format.levels = lineLevels(parser);
    if (isSet("encodage"))
        request.encoding =
            choice(QStringLiteral("encodage"), value("encodage"), std::span(kEncodingWords));
    if (isSet("pause"))
        request.timing.pause = static_cast<std::uint32_t>(
            wholeNumber(QStringLiteral("pause"), value("pause"), 0, frame::kMaxPause,
                        QStringLiteral("de 0 à 1000 temps de bit")));
    request.hex = isSet("hex");
}

// A trailing % is dropped with the spaces around it, then the figure is read in hundredths: « -2,5
// % » becomes -2.5, then -250.
int mismatchHundredths(const QString& given) {
    QString text = given.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text = text.chopped(1).trimmed();
    const auto percent = decimal(text);
    // The product is tested for being finite again because a finite but huge figure such as 1e308
    // becomes infinite once multiplied by 100. More than two decimals leave a fraction above 1e-6
    // and are refused: 3.456 gives 345.6.
    const double hundredths = percent ? *percent * 100 : 0;
    if (!percent || !std::isfinite(hundredths) ||
        std::abs(hundredths - std::round(hundredths)) > 1e-6)
        throw BadValue{QStringLiteral("--ecart : %1 n'est pas un écart en %, comme 3, -2,5 ou +4 % "
                                      "(deux décimales au plus)")
                           .arg(quoted(given))};
    // The range comes after the form, so « 60 » is out of limits while « 60.001 » is refused as no
    // mismatch at all.
    if (std::abs(*percent) > kMaxMismatchPercent)
        throw BadValue{
            QStringLiteral("--ecart : %1 est hors limites (de -50 à +50 %)").arg(quoted(given))};
    // A product a hair off a whole number in doubles passes the 1e-6 test, and lround turns it
    // into that whole number.
    return static_cast<int>(std::lround(hundredths));
}

// --ecart becomes a rate through ReceiverRate::fromMismatch from the sender's rate; --recepteur is
// an absolute rate. With neither option there is no value, which the help words as the sender's
// rate.
std::optional<frame::ReceiverRate> readReceiverRate(const QCommandLineParser& parser,
                                                    std::uint32_t senderRate) {
    const bool byRate = parser.isSet(QStringLiteral("recepteur"));
    const bool byMismatch = parser.isSet(QStringLiteral("ecart"));
    if (byRate && byMismatch)
        throw BadValue{
            QStringLiteral("--recepteur et --ecart disent tous deux le débit du récepteur : "
                           "donnez l'un ou l'autre")};
    if (byMismatch)
        return frame::ReceiverRate::fromMismatch(
            senderRate, mismatchHundredths(parser.value(QStringLiteral("ecart"))));
    if (!byRate)
        return std::nullopt;
    const QString given = parser.value(QStringLiteral("recepteur"));
    const std::uint64_t rate =
        wholeNumber(QStringLiteral("recepteur"), given, 1, frame::kMaxBitRate,
                    QStringLiteral("débit en bit/s de 1 à 10000000"));
    // Keeps the rate within 50 % of the sender's without dividing. From 19200 bit/s, 2 × rate must
    // lie from 19200 to 57600, so 9600 to 28800 bit/s are taken, both ends included. The
    // right-hand product is widened to 64 bits before multiplying.
    if (2 * rate < senderRate || 2 * rate > 3 * std::uint64_t{senderRate})
        throw BadValue{QStringLiteral("--recepteur : %1 bit/s s'écarte de plus de 50 % du débit de "
                                      "l'émetteur (%2 bit/s)")
                           .arg(rate)
                           .arg(senderRate)};
    return frame::ReceiverRate{rate, 1};
}

// These read the same tables that choice reads, the other way round; choiceName gives an empty
// string for a value missing from its table.
QString parityWord(frame::Parity parity) {
    return choiceName(std::span(kParityWords), parity);
}

QString levelsWord(frame::LevelKind kind) {
    return choiceName(std::span(kLevelsWords), kind);
}

QString encodingWord(frame::TextEncoding encoding) {
    return choiceName(std::span(kEncodingWords), encoding);
}

} // namespace quarnel::trame
