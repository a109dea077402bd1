/*
 * Turns the command's arguments into a TrameRequest, or into a help, version or usage-error
 * outcome with its text. parseArguments registers every option group; requestFrom then reads them
 * in a fixed order. That order is frame options, sample rate, scope screen, output path, receiver
 * and physical line, faults, exercises, tolerance, port and capture, and last the output kind with
 * the checks that tie task, file and format together. Each reader throws BadValue, which
 * parseArguments turns into a usage error. A task other than a text's frames must come without a
 * text, while the frames task needs exactly one.
 */
#include "trame_options.h"

#include "exercise_set.h"
#include "frame_options.h"
#include "port_options.h"
#include "scope_options.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace quarnel::trame {

namespace {

// The command's own options; the help lists them around the options both programs take.
constexpr std::array kFileOptions{
    OptionSpec{"frequence", "HZ", "échantillons par seconde du CSV (100 par bit)"},
    OptionSpec{"debut-a-droite", "", "dessine le début de la trame à droite, comme la fenêtre"},
    OptionSpec{"format", "F",
               "svg, pdf, png, vcd, csv, csv-fr ou json (selon l'extension, sinon vcd)"},
    kReceiverRateOption,
};

// Options of the capture task alone; without --capture, captureFrom refuses --voie.
constexpr std::array kCaptureOptions{
    OptionSpec{"capture", "FICHIER",
               "lit une capture de la ligne (CSV d'oscilloscope ou d'analyseur logique, VCD, "
               "session sigrok .sr) : niveaux, débit, format, trames"},
    OptionSpec{"voie", "V",
               "voie de la capture à lire, par son numéro ou son nom (la première "
               "qui porte une ligne série)"},
};

// Options that shape the sent frames (verdicts, faults, a break) or ask for an exercise sheet;
// faultsFrom, exercisesFrom and requestFrom read them.
constexpr std::array kWorkOptions{
    OptionSpec{"verdict", "", "écrit ce que le récepteur lit, une ligne par trame"},
    OptionSpec{"tolerance", "", "écrit l'écart de débit que le format supporte"},
    OptionSpec{"inverser", "N,M", "bits envoyés inversés : 0 à 8 (données) ou P (parité)"},
    OptionSpec{"trame", "K", "numéro de la trame qui porte les erreurs (toutes)"},
    OptionSpec{"stop-faux", "", "envoie le bit de stop à l'espace (0)"},
    OptionSpec{"pause-ligne", "N",
               "après la dernière trame, ligne tenue à l'espace (break), en bits, de 1 à 1000"},
    OptionSpec{"exercice", "N", "écrit une feuille de N exercices (PDF), de 1 à 100"},
    kSeedOption,
    OptionSpec{"formats", "LISTE", "formats des exercices, comme 8E1,7O2,8N1.5 (8E1)"},
    OptionSpec{"sortes", "LISTE",
               "sortes d'exercices, à tour de rôle : caractere, dessin, parite, duree, debit, "
               "format, recepteur (caractere,dessin,parite)"},
    OptionSpec{"caracteres", "TEXTE",
               "caractères des exercices ; \\r, \\n, \\t, \\0, \\xHH, \\\\ (les lettres a à w)"},
};

// The groups appear in the order parseArguments registers them, with -o first and -h and --version
// last, so the help follows the parser's own order.
QString helpText() {
    QString text = QStringLiteral(
        "Usage : quarnel-trame [options] TEXTE\n"
        "        quarnel-trame --tolerance [options]\n"
        "        quarnel-trame --exercice N [options] -o FEUILLE.pdf\n"
        "        quarnel-trame --port PORT [--repeter MS] [options] TEXTE\n"
        "        quarnel-trame --port PORT --ecouter [--duree S] [options]\n"
        "        quarnel-trame --capture FICHIER [--voie V] [options] [-o FICHIER]\n"
        "Écrit les trames série d'un texte : document (SVG, PDF, PNG) ou fichier pour les\n"
        "analyseurs logiques (VCD), les tableurs (CSV) et WaveDrom (JSON), ou les envoie sur\n"
        "un port série et lit ce qui y arrive.\n"
        "TEXTE vaut - pour lire l'entrée standard. Un fichier VCD, CSV ou JSON qui ferait plus\n"
        "de 2 Gio est refusé avant d'écrire quoi que ce soit.\n\n"
        "Options :\n");
    text += helpLine(QStringLiteral("-o FICHIER"),
                     QStringLiteral("fichier à écrire, - pour la sortie standard (-)"));
    for (const OptionSpec& option : frameOptions())
        text += helpLine(option);
    for (const OptionSpec& option : kFileOptions)
        text += helpLine(option);
    for (const OptionSpec& option : kScopeOptions)
        text += helpLine(option);
    text += helpLine(mismatchOption());
    for (const OptionSpec& option : physicalOptions())
        text += helpLine(option);
    for (const OptionSpec& option : kWorkOptions)
        text += helpLine(option);
    for (const OptionSpec& option : portOptions())
        text += helpLine(option);
    for (const OptionSpec& option : kCaptureOptions)
        text += helpLine(option);
    text += helpLine(QStringLiteral("-h, --help"), QStringLiteral("affiche cette aide"));
    text += helpLine(QStringLiteral("--version"), QStringLiteral("affiche la version"));
    text +=
        QStringLiteral("\nCode de sortie : 0 si tout va bien (aussi après Ctrl+C pendant\n"
                       "--repeter ou --ecouter), 1 pour une entrée incorrecte, une sortie qui\n"
                       "n'a pas pu être écrite ou un port série en défaut, 2 pour une ligne de\n"
                       "commande incorrecte ou une capture illisible.\n");
    return text;
}

// The match is exact and case-sensitive. outputKind lowercases an extension before calling this,
// but the value of --format is taken as typed, so "SVG" is unknown there.
std::optional<OutputKind> kindNamed(const QString& name) {
    static const std::pair<const char*, OutputKind> kinds[] = {
        {"svg", OutputKind::Svg},       {"pdf", OutputKind::Pdf}, {"png", OutputKind::Png},
        {"vcd", OutputKind::Vcd},       {"csv", OutputKind::Csv}, {"csv-fr", OutputKind::CsvFrench},
        {"json", OutputKind::WaveJson},
    };
    for (const auto& [text, kind] : kinds)
        if (name == QLatin1String(text))
            return kind;
    return std::nullopt;
}

// --format always wins over the extension. Without it, "-" and a path with no extension give VCD,
// and a known extension gives its kind. Any other extension is refused rather than guessed.
// Example: "trame.PNG" gives Png, "trame" gives Vcd, and "trame.txt" throws.
OutputKind outputKind(const QCommandLineParser& parser, const QString& path) {
    if (parser.isSet(QStringLiteral("format"))) {
        const QString name = parser.value(QStringLiteral("format"));
        if (const auto kind = kindNamed(name))
            return *kind;
        throw BadValue{QStringLiteral("--format : valeur %1 inconnue ; valeurs possibles : "
                                      "svg, pdf, png, vcd, csv, csv-fr, json")
                           .arg(quoted(name))};
    }
    const QString suffix =
        path == QLatin1String("-") ? QString() : QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        return OutputKind::Vcd;
    if (const auto kind = kindNamed(suffix))
        return *kind;
    throw BadValue{QStringLiteral("-o : l'extension %1 ne dit pas quel format écrire ; "
                                  "choisissez-le avec --format")
                       .arg(quoted(QLatin1Char('.') + suffix))};
}

// "3,P": data bits by weight and the parity bit, sent flipped.
void flippedBits(const QString& given, const frame::FrameFormat& format,
                 frame::FrameFaults& faults) {
    // The text of the valid bits, made ahead for the error message. With 7 data bits and a parity,
    // it names bits 0 to 6 and P.
    const bool hasParity = format.parity != frame::Parity::None;
    const QString bits = QStringLiteral("une trame de %1 bits de données a les bits 0 à %2%3")
                             .arg(format.dataBits)
                             .arg(format.dataBits - 1)
                             .arg(hasParity ? QStringLiteral(" et P") : QString());
    for (const QString& word : given.split(QLatin1Char(','))) {
        const QString bit = word.trimmed();
        // "P" is taken in either case, and only when the format has a parity bit.
        if (bit.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
            if (!hasParity)
                throw BadValue{QStringLiteral(
                    "--inverser : la trame n'a pas de bit de parité (--parite aucune)")};
            faults.flippedParity = true;
            continue;
        }
        bool ok = false;
        const int weight = bit.toInt(&ok);
        // toInt fails on an empty word, so a trailing comma as in "3," is refused. Bits are ORed
        // into any already set. Example: "0,3,P" with 8 data bits gives flippedData 0b1001 and
        // flippedParity. A bit named twice just sets the same mask bit again.
        if (!ok || weight < 0 || weight >= format.dataBits)
            throw BadValue{
                QStringLiteral("--inverser : le bit %1 n'existe pas ; %2").arg(quoted(bit), bits)};
        faults.flippedData = static_cast<std::uint16_t>(faults.flippedData | (1u << weight));
    }
}

void faultsFrom(const QCommandLineParser& parser, TrameRequest& request) {
    frame::LineTiming& timing = request.timing;
    if (parser.isSet(QStringLiteral("inverser")))
        flippedBits(parser.value(QStringLiteral("inverser")), request.format, timing.faults);
    // Set before the --trame check, so that --stop-faux alone satisfies faults.any().
    timing.faults.falseStop = parser.isSet(QStringLiteral("stop-faux"));
    if (parser.isSet(QStringLiteral("trame"))) {
        if (!timing.faults.any())
            throw BadValue{
                QStringLiteral("--trame dit quelle trame porte les erreurs : donnez aussi "
                               "--inverser ou --stop-faux")};
        // The number is given from 1 and stored from 0: --trame 3 makes faultyFrame 2. Without
        // --trame, faultyFrame keeps its default.
        timing.faultyFrame =
            wholeNumber(QStringLiteral("trame"), parser.value(QStringLiteral("trame")), 1,
                        1'000'000'000, QStringLiteral("numéro de trame à partir de 1")) -
            1;
    }
    // The upper bound is frame::kMaxBreak, in bit times.
    if (parser.isSet(QStringLiteral("pause-ligne")))
        timing.breakBits = static_cast<std::uint32_t>(
            wholeNumber(QStringLiteral("pause-ligne"), parser.value(QStringLiteral("pause-ligne")),
                        1, frame::kMaxBreak, QStringLiteral("de 1 à 1000 temps de bit")));
}

// "8E1", "7O2", "8N1.5": data bits, parity letter, stop bits.
frame::FrameFormat exerciseFormat(const QString& given, const frame::FrameFormat& base) {
    // Starts as a copy of base, so the fields the word does not name keep the values of the frame
    // options. Upper-casing makes the parity letter case-insensitive. The first character gives
    // the data bits, the second the parity and the rest the stop bits. Example: "8n1.5" becomes
    // "8N1.5", which is 8 data bits, Parity::None and stop "1.5".
    frame::FrameFormat format = base;
    const QString word = given.trimmed().toUpper();
    const QString stop = word.mid(2);
    const auto bad = [&] {
        return BadValue{
            QStringLiteral("--formats : %1 n'est pas un format comme 8E1, 7O2 ou 8N1.5 "
                           "(bits de données 5 à 9 ; parité N, E, O, M ou S ; stop 1, 1.5 ou 2)")
                .arg(quoted(given.trimmed()))};
    };
    // Example: "8E" has only two characters and "4N1" starts below 5, so both are refused.
    if (word.size() < 3 || word[0] < QLatin1Char('5') || word[0] > QLatin1Char('9'))
        throw bad();
    format.dataBits = word[0].digitValue();
    static const std::pair<char, frame::Parity> parities[] = {{'N', frame::Parity::None},
                                                              {'E', frame::Parity::Even},
                                                              {'O', frame::Parity::Odd},
                                                              {'M', frame::Parity::Mark},
                                                              {'S', frame::Parity::Space}};
    const auto parity = std::find_if(std::begin(parities), std::end(parities), [&](const auto& p) {
        return word[1] == QLatin1Char(p.first);
    });
    if (parity == std::end(parities))
        throw bad();
    format.parity = parity->second;
    // Stop bits are kept in half bits: "1" gives 2, "1.5" or "1,5" gives 3, and "2" gives 4.
    // Anything else is refused.
    if (stop == QLatin1String("1"))
        format.stopHalfBits = 2;
    else if (stop == QLatin1String("1.5") || stop == QLatin1String("1,5"))
        format.stopHalfBits = 3;
    else if (stop == QLatin1String("2"))
        format.stopHalfBits = 4;
    else
        throw bad();
    return format;
}

// "duree,debit": the kinds of exercise, in the order the sheet takes them in turn.
std::vector<frame::ExerciseKind> exerciseKinds(const QString& given) {
    static const std::pair<const char*, frame::ExerciseKind> kinds[] = {
        {"caractere", frame::ExerciseKind::ReadFrame}, {"dessin", frame::ExerciseKind::DrawFrame},
        {"parite", frame::ExerciseKind::CheckParity},  {"duree", frame::ExerciseKind::Duration},
        {"debit", frame::ExerciseKind::Rate},          {"format", frame::ExerciseKind::Format},
        {"recepteur", frame::ExerciseKind::Receiver},
    };
    std::vector<frame::ExerciseKind> found;
    // Each name is trimmed and matched exactly. Order and repeats are kept, so "duree,duree,debit"
    // gives three kinds in that order. An empty name, as after a trailing comma, is refused.
    for (const QString& word : given.split(QLatin1Char(','))) {
        const QString name = word.trimmed();
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) {
            return name == QLatin1String(k.first);
        });
        if (kind == std::end(kinds))
            throw BadValue{QStringLiteral("--sortes : %1 n'est pas une sorte d'exercice ; sortes "
                                          "possibles : caractere, dessin, parite, duree, debit, "
                                          "format, recepteur")
                               .arg(quoted(name))};
        found.push_back(kind->second);
    }
    return found;
}

void exercisesFrom(const QCommandLineParser& parser, TrameRequest& request) {
    ExerciseRequest& exercises = request.exercises;
    const bool seed = parser.isSet(QStringLiteral("graine"));
    const bool formats = parser.isSet(QStringLiteral("formats"));
    // Without --exercice, the sheet's own options are refused, and --graine is accepted only
    // together with --bruit.
    if (!parser.isSet(QStringLiteral("exercice"))) {
        refuseWithout(parser, {"formats", "sortes", "caracteres"}, QStringLiteral("--exercice N"));
        if (seed && !parser.isSet(QStringLiteral("bruit")))
            throw BadValue{QStringLiteral("--graine va avec --exercice N ou --bruit V")};
        return;
    }
    request.task = TrameRequest::Task::Exercises;
    // Characters of the teacher's own are checked against the formats below, one by one.
    const bool ownCharacters = parser.isSet(QStringLiteral("caracteres"));
    // Read from 1 to kMaxExercises; setting the task above already rules out --tolerance later.
    exercises.count = static_cast<int>(
        wholeNumber(QStringLiteral("exercice"), parser.value(QStringLiteral("exercice")), 1,
                    kMaxExercises, QStringLiteral("de 1 à 100 exercices")));
    if (seed)
        exercises.seed = seedNumber(parser.value(QStringLiteral("graine")));
    // Without characters of the teacher's own, a format below frame::kExerciseMinDataBits data
    // bits is refused as soon as it is read, since the default letters need that many.
    if (formats) {
        for (const QString& word :
             parser.value(QStringLiteral("formats")).split(QLatin1Char(','))) {
            exercises.formats.push_back(exerciseFormat(word, request.format));
            if (!ownCharacters && exercises.formats.back().dataBits < frame::kExerciseMinDataBits)
                throw BadValue{
                    QStringLiteral("--formats : %1 a %2 bits de données ; les lettres a à w "
                                   "(0x61 à 0x77) en demandent au moins 7")
                        .arg(quoted(word.trimmed()))
                        .arg(exercises.formats.back().dataBits)};
        }
    } else {
        // Without --formats, the format of the frame options is the sheet's only format, under the
        // same data-bits rule.
        if (!ownCharacters && request.format.dataBits < frame::kExerciseMinDataBits)
            throw BadValue{
                QStringLiteral(
                    "--exercice : %1 bits de données ne suffisent pas ; les lettres a à w "
                    "(0x61 à 0x77) en demandent au moins 7")
                    .arg(request.format.dataBits)};
        exercises.formats.push_back(request.format);
    }
    if (parser.isSet(QStringLiteral("sortes")))
        exercises.kinds = exerciseKinds(parser.value(QStringLiteral("sortes")));
    if (parser.isSet(QStringLiteral("caracteres"))) {
        // parseCharacters reports a refused text with std::invalid_argument; its message is passed
        // on under the option's name.
        try {
            exercises.characters =
                frame::parseCharacters(parser.value(QStringLiteral("caracteres")).toStdString());
        } catch (const std::invalid_argument& bad) {
            throw BadValue{QStringLiteral("--caracteres : ") + QString::fromStdString(bad.what())};
        }
        // Every character must fit every format, and shifting right by the data bits leaves any
        // bits that would not fit. Example: 0x61 with 5 data bits gives 0x61 >> 5 = 3, so it is
        // refused.
        for (const frame::FrameFormat& format : exercises.formats)
            for (std::uint16_t value : exercises.characters)
                if (value >> format.dataBits)
                    throw BadValue{
                        QStringLiteral("--caracteres : %1 ne tient pas sur %2 bits de données "
                                       "(format %3)")
                            .arg(QString::fromStdString(frame::characterName(value)))
                            .arg(format.dataBits)
                            .arg(QString::fromStdString(frame::shortName(format)))};
    }
    // A parity exercise needs at least one even or odd format; None, Mark and Space do not count.
    // The kinds checked are those set by --sortes, or the default when it is not given.
    const bool parityAsked = std::find(exercises.kinds.begin(), exercises.kinds.end(),
                                       frame::ExerciseKind::CheckParity) != exercises.kinds.end();
    const bool parityShows = std::any_of(
        exercises.formats.begin(), exercises.formats.end(), [](const frame::FrameFormat& f) {
            return f.parity == frame::Parity::Even || f.parity == frame::Parity::Odd;
        });
    if (parityAsked && !parityShows)
        throw BadValue{QStringLiteral("--sortes parite : aucun format n'a de parité paire ou "
                                      "impaire, où un bit inversé se verrait")};
}

// --capture: a file to read instead of a text to send. The format's options given fix what
// they name; the rest is found in the capture.
void captureFrom(const QCommandLineParser& parser, TrameRequest& request) {
    if (!parser.isSet(QStringLiteral("capture"))) {
        refuseWithout(parser, {"voie"}, QStringLiteral("--capture FICHIER"));
        return;
    }
    // The first of these options found set is named in the error; they describe a line being made,
    // not one measured.
    for (const char* option :
         {"tolerance", "exercice",       "port",  "recepteur",   "ecart",  "verdict",
          "inverser",  "stop-faux",      "trame", "pause-ligne", "montee", "pente",
          "cable",     "bruit",          "hex",   "encodage",    "pause",  "tension",
          "frequence", "debut-a-droite", "graine"})
        if (parser.isSet(QLatin1String(option)))
            throw BadValue{QStringLiteral("--%1 ne s'applique pas à une capture : --capture lit "
                                          "la ligne telle qu'elle a été mesurée")
                               .arg(QLatin1String(option))};
    request.task = TrameRequest::Task::Capture;
    request.capturePath = parser.value(QStringLiteral("capture"));
    if (request.capturePath.isEmpty())
        throw BadValue{QStringLiteral("--capture : le nom du fichier est vide")};
    // An unset --voie gives an empty channel.
    request.channel = parser.value(QStringLiteral("voie"));
    capture::CaptureSettings& settings = request.captureSettings;
    const frame::FrameFormat& format = request.format;
    const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    // Each copy is guarded by isSet, because request.format also holds defaults for options not
    // given. Copying those defaults would fix values that the capture is left to supply.
    if (isSet("debit"))
        settings.bitsPerSecond = format.bitRate;
    if (isSet("donnees"))
        settings.format.dataBits = format.dataBits;
    if (isSet("parite"))
        settings.format.parity = format.parity;
    if (isSet("stop"))
        settings.format.stopHalfBits = format.stopHalfBits;
    if (isSet("ordre"))
        settings.format.order = format.order;
    if (isSet("niveaux"))
        settings.levels = format.levels.kind;
    // With neither -o nor --format, the capture is reported rather than written; requestFrom
    // weighs this against the output kind.
    request.captureReport = !parser.isSet(QStringLiteral("o")) && !isSet("format");
}

TrameRequest requestFrom(const QCommandLineParser& parser) {
    TrameRequest request;
    readFrameOptions(parser, request);
    const auto value = [&](const char* name) { return parser.value(QLatin1String(name)); };
    const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    // The default rate is derived from the format, so readFrameOptions must run first. --frequence
    // replaces it with a value from 1 to 4000000000 Hz.
    request.sampleRate = frame::defaultSampleRate(request.format);
    if (isSet("frequence"))
        request.sampleRate = wholeNumber(QStringLiteral("frequence"), value("frequence"), 1,
                                         4'000'000'000ull, QStringLiteral("de 1 à 4000000000 Hz"));
    request.beginAtRight = isSet("debut-a-droite");
    readScopeOptions(parser, request);
    // No -o means standard output, written "-"; an -o given with an empty name is refused.
    request.outputPath =
        parser.isSet(QStringLiteral("o")) ? parser.value(QStringLiteral("o")) : QStringLiteral("-");
    if (request.outputPath.isEmpty())
        throw BadValue{QStringLiteral("-o : le nom du fichier est vide")};
    // The receiver's rate is read against the format's bit rate, which is another reason the frame
    // options come first.
    request.receiver = readReceiverRate(parser, request.format.bitRate);
    request.physical = readPhysicalLine(parser);
    // Both run before the --tolerance check, because exercisesFrom sets Task::Exercises and the
    // two tasks are refused together.
    faultsFrom(parser, request);
    exercisesFrom(parser, request);
    if (isSet("tolerance")) {
        if (request.task == TrameRequest::Task::Exercises)
            throw BadValue{QStringLiteral(
                "--tolerance et --exercice sont deux travaux : donnez l'un ou l'autre")};
        request.task = TrameRequest::Task::Tolerance;
    }
    // A receiver and errors act on the frames of a text: a tolerance or a sheet has none.
    if (request.task != TrameRequest::Task::Frames)
        refuseWithout(parser,
                      {"recepteur", "ecart", "verdict", "inverser", "stop-faux", "trame",
                       "pause-ligne", "montee", "pente", "cable", "bruit"},
                      QStringLiteral("un texte à envoyer"));
    request.verdicts = isSet("verdict");
    // Verdicts take standard output, so an explicit "-o -" is refused. writeFile then records
    // whether the frames also go to a file named by -o.
    if (request.verdicts) {
        if (request.outputPath == QLatin1String("-") && parser.isSet(QStringLiteral("o")))
            throw BadValue{
                QStringLiteral("--verdict écrit sur la sortie standard : donnez à -o un fichier")};
        request.writeFile = parser.isSet(QStringLiteral("o"));
    }
    // The output kind is computed only after the port and capture options, from the final path, so
    // every task meets the same kind rules.
    readPortOptions(parser, request);
    captureFrom(parser, request);
    request.kind = outputKind(parser, request.outputPath);
    // A capture drawn on the scope screen needs a handout kind written to an -o file. Otherwise
    // the capture is either reported or written as csv or csv-fr. A capture returns here and skips
    // the checks that follow.
    if (request.task == TrameRequest::Task::Capture) {
        if (request.scope ? !isHandout(request.kind) || !parser.isSet(QStringLiteral("o"))
                          : !request.captureReport && request.kind != OutputKind::Csv &&
                                request.kind != OutputKind::CsvFrench)
            throw BadValue{QStringLiteral(
                "--capture écrit les trames lues en csv ou csv-fr, ou la trace mesurée avec "
                "--ecran oscilloscope -o FICHIER en svg, pdf ou png")};
        return request;
    }
    // The scope draws a text's line as a handout does, time running left to right.
    if (request.scope && (request.task != TrameRequest::Task::Frames || !request.writeFile ||
                          !isHandout(request.kind)))
        throw BadValue{QStringLiteral("--ecran oscilloscope dessine un document : donnez un "
                                      "texte et -o FICHIER en svg, pdf ou png")};
    // The scope screen draws time from left to right, so --debut-a-droite is refused with it.
    if (request.scope && request.beginAtRight)
        throw BadValue{QStringLiteral("--debut-a-droite va avec --ecran trames : l'oscilloscope "
                                      "montre le temps de gauche à droite")};
    // A sheet defaults to PDF only when neither --format nor -o chose a kind; otherwise the kind
    // chosen must be Pdf. Example: -o feuille.svg gives Svg and is refused. With no -o and no
    // --format, the kind is Pdf even though the path stays "-".
    if (request.task == TrameRequest::Task::Exercises) {
        if (!parser.isSet(QStringLiteral("format")) && !parser.isSet(QStringLiteral("o")))
            request.kind = OutputKind::Pdf;
        if (request.kind != OutputKind::Pdf)
            throw BadValue{QStringLiteral("--exercice écrit un PDF : donnez -o FEUILLE.pdf")};
    }
    return request;
}

// The option that asked for a task other than a text's frames.
QString taskOption(TrameRequest::Task task) {
    // Every task not listed, Exercises included, gives "exercice". parseArguments calls this only
    // for a task other than Frames.
    switch (task) {
    case TrameRequest::Task::Tolerance:
        return QStringLiteral("tolerance");
    case TrameRequest::Task::Listen:
        return QStringLiteral("ecouter");
    case TrameRequest::Task::Capture:
        return QStringLiteral("capture");
    default:
        return QStringLiteral("exercice");
    }
}

// A usage error carries an empty request and only the message.
ParsedArguments usageError(const QString& message) {
    return {ParsedArguments::Outcome::UsageError, {}, message};
}

} // namespace

ParsedArguments parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // Options that follow the text are still read as options.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOption(
        QCommandLineOption(QStringList{QStringLiteral("o")}, QString(), QStringLiteral("FICHIER")));
    addOptions(parser, frameOptions());
    addOptions(parser, kFileOptions);
    addOptions(parser, kScopeOptions);
    // mismatchOption is a single OptionSpec, wrapped as a one-element span for addOptions.
    addOptions(parser, std::span(&mismatchOption(), 1));
    addOptions(parser, physicalOptions());
    addOptions(parser, kWorkOptions);
    addOptions(parser, portOptions());
    addOptions(parser, kCaptureOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("version")}));

    // Parse errors are checked before --help and --version, so an unknown option given with --help
    // is still a usage error.
    if (const auto error = parseError(parser, arguments))
        return usageError(*error);
    if (parser.isSet(QStringLiteral("help")))
        return {ParsedArguments::Outcome::Help, {}, helpText()};
    if (parser.isSet(QStringLiteral("version")))
        return {ParsedArguments::Outcome::Version,
                {},
                QStringLiteral("quarnel-trame " QUARNEL_VERSION "\n")};

    ParsedArguments parsed{ParsedArguments::Outcome::Run, {}, {}};
    try {
        // Every BadValue from requestFrom becomes a usage error with its message; no other
        // exception is caught here.
        parsed.request = requestFrom(parser);
    } catch (const BadValue& bad) {
        return usageError(bad.message);
    }
    const QStringList positional = parser.positionalArguments();
    // A text given to another task is refused, and the error names the first one.
    if (parsed.request.task != TrameRequest::Task::Frames) {
        if (!positional.isEmpty())
            return usageError(
                QStringLiteral("--%1 n'envoie pas de texte : retirez %2")
                    .arg(taskOption(parsed.request.task), quoted(positional.first())));
        return parsed;
    }
    // The frames task needs exactly one text; "-" is kept as given.
    if (positional.isEmpty())
        return usageError(QStringLiteral(
            "il manque le texte à envoyer (- pour lire l'entrée standard ; voir --help)"));
    if (positional.size() > 1)
        return usageError(tooManyTextsMessage(positional.size()));
    parsed.request.text = positional.first();
    return parsed;
}

} // namespace quarnel::trame
