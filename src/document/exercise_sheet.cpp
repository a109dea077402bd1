#include "exercise_sheet.h"

#include "drawing.h"
#include "exercise_set.h"
#include "number_text.h"
#include "receiver_marks.h"
#include "scope_screen.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

namespace quarnel::document {

namespace {

using frame::BitRole;
using frame::Exercise;
using frame::ExerciseKind;
using frame::FrameBit;
using document::ScopeScreen;
using document::ScopeSegment;

// Page geometry, in points: A4 portrait, three exercises a page, one of each kind.
constexpr QSizeF kA4Portrait{595, 842};
constexpr double kMargin = 40;
constexpr double kHeaderHeight = 48;
constexpr double kAxisWidth = 40; // voltage labels left of the grid
constexpr double kTimeBand = 12;  // time labels under the grid
constexpr double kCellHeight = 24;
constexpr double kReceiverBand = 14; // what a receiver read, under the cells
constexpr double kExercisePlot = 78;
constexpr double kAnswerPlot = 40;
constexpr double kExerciseGap = 18;
constexpr double kAnswerGap = 10;
// The line at rest drawn before and after each frame, in half bits.
constexpr std::uint64_t kIdleHalfBits = 2;

// Lighter than a handout's: squared paper to draw on.
const QColor kGrid(215, 215, 215);
const QColor kFineGrid(238, 238, 238);

const QString kSheetTitle = QStringLiteral("Exercices : la trame série");

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString kindTitle(ExerciseKind kind) {
    switch (kind) {
    case ExerciseKind::ReadFrame:
        return QStringLiteral("Quel caractère ?");
    case ExerciseKind::DrawFrame:
        return QStringLiteral("Dessinez la trame");
    case ExerciseKind::CheckParity:
        return QStringLiteral("La parité est-elle juste ?");
    case ExerciseKind::Duration:
        return QStringLiteral("Combien de temps ?");
    case ExerciseKind::Rate:
        return QStringLiteral("Quel débit ?");
    case ExerciseKind::Format:
        return QStringLiteral("Quel format ?");
    case ExerciseKind::Receiver:
        return QStringLiteral("Que lit le récepteur ?");
    }
    return {};
}

// " « b »" for a character a reader can see, " (CR, retour chariot)" for one without a printed
// form.
QString shownCharacter(unsigned value) {
    const auto v = static_cast<std::uint16_t>(value);
    if (const std::string shown = frame::printedCharacter(v); !shown.empty())
        return QStringLiteral(" « %1 »").arg(qs(shown));
    return QStringLiteral(" (%1)").arg(qs(frame::controlName(v)));
}

// " « b »" for what a receiver read when it is printable ASCII: a byte garbled by flipped bits
// is not named.
QString readCharacter(unsigned value) {
    return value >= 0x20 && value < 0x7F
               ? QStringLiteral(" « %1 »").arg(QChar(static_cast<char16_t>(value)))
               : QString();
}

// "« b »", or "CR (retour chariot, 0x0D)": a character named where a sentence asks for it.
QString namedCharacter(unsigned value) {
    const auto v = static_cast<std::uint16_t>(value);
    if (const std::string shown = frame::printedCharacter(v); !shown.empty())
        return QStringLiteral("« %1 »").arg(qs(shown));
    return qs(frame::characterName(v));
}

// A figure with four significant digits, decimal comma: "104,2", "1,146", "6982".
QString figure(double value) {
    const int magnitude = value > 0 ? static_cast<int>(std::floor(std::log10(value) + 1e-12)) : 0;
    return frenchDecimal(value, std::clamp(3 - magnitude, 0, 6));
}

// A time in the unit that keeps it between 1 and 1000: "104,2 µs", "77,92 ms", "3,438 s".
QString timeText(double seconds) {
    if (seconds < 1e-3)
        return figure(seconds * 1e6) + QStringLiteral(" µs");
    if (seconds < 1)
        return figure(seconds * 1e3) + QStringLiteral(" ms");
    return figure(seconds) + QStringLiteral(" s");
}

// "9 600", "117 647": a rate to the bit per second.
QString rateText(double rate) {
    return frenchDecimal(rate, 0);
}

QString signedPercent(double percent, int decimals) {
    return (percent > 0 ? QStringLiteral("+") : QString()) + frenchDecimal(percent, decimals) +
           QStringLiteral(" %");
}

// b(n-1) ... b0 in groups of four from b0: "0110 0010", "111 0111".
QString binaryFromTop(unsigned value, int bits) {
    QString text;
    for (int k = bits - 1; k >= 0; --k) {
        text += (value >> k) & 1u ? QLatin1Char('1') : QLatin1Char('0');
        if (k > 0 && k % 4 == 0)
            text += QLatin1Char(' ');
    }
    return text;
}

// "start 0, données 0 1 0 0 0 1 1 0 (b0 d'abord), parité 1, stop 1": the cells as sent.
QString sentCells(const Exercise& e) {
    QStringList data;
    QString parity;
    QStringList stop;
    for (const FrameBit& bit : e.bits) {
        const QString level = bit.mark ? QStringLiteral("1") : QStringLiteral("0");
        if (bit.role == BitRole::Data)
            data << level;
        else if (bit.role == BitRole::Parity)
            parity = level;
        else if (bit.role == BitRole::Stop)
            stop << level;
    }
    const bool lsbFirst = e.format.order == frame::BitOrder::LsbFirst;
    QString text = QStringLiteral("start 0, données %1 (%2 d'abord)")
                       .arg(data.join(QLatin1Char(' ')),
                            lsbFirst ? QStringLiteral("b0")
                                     : QStringLiteral("b%1").arg(e.format.dataBits - 1));
    if (!parity.isEmpty())
        text += QStringLiteral(", parité ") + parity;
    text += QStringLiteral(", stop ") + stop.join(QLatin1Char(' '));
    if (e.format.stopHalfBits == 3)
        text += QStringLiteral(" (1,5 bit)");
    return text;
}

QString formatTag(const frame::FrameFormat& format) {
    return QStringLiteral("%1, %2 bit/s").arg(qs(frame::shortName(format))).arg(format.bitRate);
}

QString topBit(const Exercise& e) {
    return QStringLiteral("b%1 … b0").arg(e.format.dataBits - 1);
}

QString flippedNames(const Exercise& e) {
    QStringList names;
    for (int k : e.flipped)
        names << QStringLiteral("b%1").arg(k);
    return names.join(QStringLiteral(" et "));
}

// What the parity bit says of the bits read, worked as a pupil would.
QString parityReasoning(const Exercise& e) {
    const int ones = std::popcount(static_cast<unsigned>(e.receivedValue));
    int parityBit = 0;
    for (const FrameBit& bit : e.bits)
        if (bit.role == BitRole::Parity)
            parityBit = bit.mark ? 1 : 0;
    const int total = ones + parityBit;
    const bool even = e.format.parity == frame::Parity::Even;
    return QStringLiteral("%1 bits à 1 dans les données et le bit de parité à %2 : %3 bits à 1, un "
                          "nombre %4 ; "
                          "la parité %5 est %6.")
        .arg(ones)
        .arg(parityBit)
        .arg(total)
        .arg(total % 2 == 0 ? QStringLiteral("pair") : QStringLiteral("impair"))
        .arg(even ? QStringLiteral("paire") : QStringLiteral("impaire"))
        .arg(e.parityHolds ? QStringLiteral("juste") : QStringLiteral("fausse"));
}

// The message of a duration exercise, as the sheet says it.
QString messageText(const frame::Message& m) {
    switch (m.kind) {
    case frame::Message::Kind::Characters:
        return QStringLiteral("un message de %1 caractères").arg(m.characters);
    case frame::Message::Kind::File:
        return QStringLiteral("le fichier %1, soit %2 octets")
            .arg(qs(m.fileName))
            .arg(m.characters);
    case frame::Message::Kind::Sentence: {
        QString shown = qs(m.sentence);
        shown.replace(QStringLiteral("\r\n"), QString());
        return QStringLiteral("la ligne « %1 » suivie de CR LF (%2 caractères en tout)")
            .arg(shown)
            .arg(m.characters);
    }
    }
    return {};
}

// "1 start + 8 données + 1 parité + 1 stop = 11 bits"
QString frameBitsSum(const frame::FrameFormat& f) {
    QString text = QStringLiteral("1 start + %1 données").arg(f.dataBits);
    if (f.parity != frame::Parity::None)
        text += QStringLiteral(" + 1 parité");
    text +=
        QStringLiteral(" + %1 stop")
            .arg(f.stopHalfBits == 3 ? QStringLiteral("1,5") : QString::number(f.stopHalfBits / 2));
    const double bits = frame::durations(f, 1).frameBits;
    return text +
           QStringLiteral(" = %1 bits").arg(frenchDecimal(bits, bits == std::floor(bits) ? 0 : 1));
}

// Where the rate exercise's frame changes level, in the sender's bits after the start edge.
std::vector<std::pair<double, bool>> edgesInBits(const Exercise& e) {
    std::vector<std::pair<double, bool>> edges;
    double at = 0;
    bool level = true;
    for (const FrameBit& bit : e.bits) {
        if (bit.mark != level)
            edges.emplace_back(at, bit.mark);
        level = bit.mark;
        at += static_cast<double>(bit.halfBits) / 2;
    }
    return edges;
}

ScopeScreen scopeOf(const Exercise& e) {
    std::vector<ScopeSegment> line{{0, true}}; // the line at rest until the start bit
    double at = 0;
    for (const FrameBit& bit : e.bits) {
        line.push_back(ScopeSegment{at / e.rate.actualRate, bit.mark});
        at += static_cast<double>(bit.halfBits) / 2;
    }
    line.push_back(ScopeSegment{at / e.rate.actualRate, true});
    return scopeScreen(levelTrace(line, e.format.levels), e.format.levels);
}

// A reading to a tenth of a division at each of the two edges measured.
constexpr double kReadingDivisions = 0.1;

// The receiver's instants, in the sender's bits after the start edge.
double receiverBitsAfterStart(const Exercise& e, std::uint64_t tick) {
    const frame::LineTiming timing;
    return (frame::halfBitsAtTick(tick, e.format.bitRate, e.receiver.rate) -
            2.0 * timing.idleBefore) /
           2;
}

QString levelName(bool mark) {
    return mark ? QStringLiteral("1") : QStringLiteral("0");
}

QString instructions(const Exercise& e) {
    // The order matters to a pupil who draws or reads the bits: said when it is not the usual one.
    const QString format =
        qs(frame::describe(e.format)) + (e.format.order == frame::BitOrder::MsbFirst
                                             ? QStringLiteral(", bit de poids fort d'abord")
                                             : QString());
    switch (e.kind) {
    case ExerciseKind::ReadFrame:
        return QStringLiteral(
                   "Cette trame a été envoyée en %1. Écrivez la valeur de chaque bit dans sa case, "
                   "puis le code hexadécimal du caractère et le caractère.")
            .arg(format);
    case ExerciseKind::DrawFrame:
        return QStringLiteral(
                   "Dessinez la trame du caractère %1 envoyée en %2 : la ligne est au repos "
                   "jusqu'au bit de start, qui commence à %3 µs ; finissez par la ligne au repos.")
            .arg(namedCharacter(e.value), format, frenchDecimal(1e6 / e.format.bitRate, 1));
    case ExerciseKind::CheckParity:
        return QStringLiteral(
                   "Un récepteur a lu cette trame, envoyée en %1. Écrivez la valeur de chaque bit, "
                   "l'octet lu, et dites si la parité est juste.")
            .arg(format);
    case ExerciseKind::Duration:
        return QStringLiteral("On envoie %1 en %2, les trames à la suite, sans repos. Calculez la "
                              "durée d'un bit "
                              "(µs), d'une trame et du message (ms ou s), le débit utile en "
                              "caractères par seconde "
                              "et en bits utiles par seconde, et la part de la ligne qui porte des "
                              "données (%).")
            .arg(messageText(e.message), format);
    case ExerciseKind::Rate:
        return QStringLiteral(
                   "Un émetteur envoie le caractère %1 (%2) en %3, bit de poids %4 d'abord. "
                   "L'oscilloscope montre la ligne, déclenché sur le front du bit de start. "
                   "Mesurez "
                   "la durée d'un bit, donnez le débit normalisé le plus proche et l'écart du "
                   "débit "
                   "réel en %.")
            .arg(namedCharacter(e.value), qs(e.code), qs(frame::shortName(e.format)),
                 e.format.order == frame::BitOrder::MsbFirst ? QStringLiteral("fort")
                                                             : QStringLiteral("faible"));
    case ExerciseKind::Format: {
        QStringList sent;
        for (std::uint16_t v : e.values)
            sent << namedCharacter(v) + QStringLiteral(" = ") + qs(frame::frameCode(v, 8));
        return QStringLiteral(
                   "Ces %1 trames se suivent sans repos, à %2 bit/s, bit de poids %3 d'abord ; "
                   "elles "
                   "portent %4. Trouvez le nombre de bits de données, la parité (paire, impaire ou "
                   "aucune) et le nombre de bits de stop.")
            .arg(e.values.size())
            .arg(e.format.bitRate)
            .arg(e.format.order == frame::BitOrder::MsbFirst ? QStringLiteral("fort")
                                                             : QStringLiteral("faible"))
            .arg(sent.join(QStringLiteral(", ")));
    }
    case ExerciseKind::Receiver:
        return QStringLiteral(
                   "Un émetteur envoie %1 (%2) en %3. Le récepteur est réglé %4 trop %5 : %6 "
                   "bit/s. "
                   "Son horloge bat 16 fois par bit ; il voit le front de start au plus 1/16 de "
                   "bit "
                   "après, puis lit la ligne au milieu de chacun de ses propres bits (start, "
                   "données, "
                   "parité, stop). Marquez ses instants de lecture, écrivez ce qu'il lit sous "
                   "chaque "
                   "bit, l'octet lu, et dites si la parité et le bit de stop sont justes.")
            .arg(namedCharacter(e.value), qs(e.code), format,
                 signedPercent(e.receiver.mismatchHundredths / 100.0, 0)
                     .remove(QLatin1Char('+'))
                     .remove(QLatin1Char('-')),
                 e.receiver.mismatchHundredths > 0 ? QStringLiteral("rapide")
                                                   : QStringLiteral("lent"),
                 figure(e.receiver.rate.bitsPerSecond()));
    }
    return {};
}

QStringList durationAnswer(const Exercise& e) {
    const frame::DurationAnswer& d = e.duration;
    const QString bits = frenchDecimal(d.frameBits, d.frameBits == std::floor(d.frameBits) ? 0 : 1);
    return {
        QStringLiteral("Tbit = 1 / %1 = %2.").arg(e.format.bitRate).arg(timeText(d.bitSeconds)),
        QStringLiteral("Trame : %1 ; Ttrame = %2 × %3 = %4.")
            .arg(frameBitsSum(e.format), bits, timeText(d.bitSeconds), timeText(d.frameSeconds)),
        QStringLiteral("Tmessage = %1 × %2 = %3.")
            .arg(e.message.characters)
            .arg(timeText(d.frameSeconds), timeText(d.messageSeconds)),
        QStringLiteral("Débit utile = %1 / %2 = %3 caractères/s ; %3 × %4 = %5 bits utiles/s.")
            .arg(e.format.bitRate)
            .arg(bits, figure(d.charactersPerSecond))
            .arg(e.format.dataBits)
            .arg(figure(d.usefulBitsPerSecond)),
        QStringLiteral("Part utile = %1 / %2 = %3 % de la ligne porte des données.")
            .arg(e.format.dataBits)
            .arg(bits, figure(d.usefulPercent)),
    };
}

QStringList rateAnswer(const Exercise& e) {
    const ScopeScreen scope = scopeOf(e);
    const double lastBits = edgesInBits(e).back().first;
    const double spanSeconds = lastBits / e.rate.actualRate;
    const double spanDivs = spanSeconds / scope.secondsPerDiv;
    const double bitSeconds = 1 / e.rate.actualRate;
    const double precision = 100 * kReadingDivisions / spanDivs;
    const frame::SenderCase& sender = e.rate.sender;
    const bool seen = std::abs(e.rate.deviationPercent) > precision;
    return {
        QStringLiteral(
            "Du front de start au dernier front de la trame : %1 bits, %2 div × %3 = %4 ; "
            "Tbit = %4 / %1 = %5.")
            .arg(frenchDecimal(lastBits, 0), frenchDecimal(spanDivs, 2),
                 timePerDivText(scope.secondsPerDiv).remove(QStringLiteral("/div")),
                 timeText(spanSeconds), timeText(bitSeconds)),
        QStringLiteral(
            "Débit = 1 / Tbit = %1 bit/s : le débit normalisé le plus proche est %2 bit/s ; "
            "écart = (%1 − %2) / %2 = %3.")
            .arg(rateText(e.rate.actualRate), rateText(sender.nominalRate),
                 signedPercent(e.rate.deviationPercent, 2)),
        QStringLiteral("Lu à ±%1 division près sur %2 div, le débit est connu à ±%3 : %4")
            .arg(frenchDecimal(kReadingDivisions, 1), frenchDecimal(spanDivs, 1),
                 signedPercent(precision, 1).remove(QLatin1Char('+')))
            .arg(e.rate.deviationPercent == 0 ? QStringLiteral("l'émetteur est juste.")
                 : seen                       ? QStringLiteral("l'écart se voit.")
                        : QStringLiteral("l'écart ne se voit pas à la lecture.")),
        QStringLiteral("L'émetteur : %1, %2 / %3 = %4 bit/s.")
            .arg(QString::fromUtf8(sender.description),
                 rateText(static_cast<double>(sender.clockHz)), QString::number(sender.divisor),
                 rateText(e.rate.actualRate)),
    };
}

QStringList formatAnswer(const Exercise& e) {
    const frame::FrameFormat& f = e.format;
    QStringList lines{QStringLiteral("D'un front de start au suivant : %1.").arg(frameBitsSum(f))};
    for (std::uint16_t v : e.values) {
        const int ones = std::popcount(static_cast<unsigned>(v));
        QString line = QStringLiteral("%1 = %2 = %3 : %4 bits à 1")
                           .arg(namedCharacter(v), qs(frame::frameCode(v, f.dataBits)),
                                binaryFromTop(v, f.dataBits))
                           .arg(ones);
        if (const auto p = frame::parityBit(v, f.dataBits, f.parity))
            line += QStringLiteral(", bit de parité %1 : %2 bits à 1, un nombre %3.")
                        .arg(*p ? 1 : 0)
                        .arg(ones + (*p ? 1 : 0))
                        .arg((ones + (*p ? 1 : 0)) % 2 == 0 ? QStringLiteral("pair")
                                                            : QStringLiteral("impair"));
        else
            line += QStringLiteral(" ; après b%1 vient le stop.").arg(f.dataBits - 1);
        lines << line;
    }
    lines
        << QStringLiteral("Format : %1 (%2).").arg(qs(frame::shortName(f)), qs(frame::describe(f)));
    return lines;
}

QStringList receiverAnswer(const Exercise& e) {
    const frame::ReceivedFrame& r = e.receiver.frame;
    QStringList instants;
    for (const frame::ReceiverSample& sample : r.samples)
        instants << frenchDecimal(receiverBitsAfterStart(e, sample.tick), 2);
    QStringList data;
    QString parity;
    QString stop;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        const bool mark = r.samples[i].mark;
        const auto k = static_cast<int>(i);
        if (k == 0)
            continue;
        if (k <= e.format.dataBits)
            data << levelName(mark);
        else if (e.format.parity != frame::Parity::None && k == e.format.dataBits + 1)
            parity = levelName(mark);
        else
            stop = levelName(mark);
    }
    const double receiverBit = 1e6 / e.receiver.rate.bitsPerSecond();
    QString read = QStringLiteral("Lu : start 0, données %1").arg(data.join(QLatin1Char(' ')));
    if (!parity.isEmpty())
        read += QStringLiteral(", parité ") + parity;
    read +=
        QStringLiteral(", stop %1 : %2%3")
            .arg(stop, qs(frame::frameCode(r.value, e.format.dataBits)), readCharacter(r.value));
    if (r.parityHolds)
        read +=
            *r.parityHolds ? QStringLiteral(", parité juste") : QStringLiteral(", parité fausse");
    read += r.stopFound ? QStringLiteral(", bit de stop présent.")
                        : QStringLiteral(", bit de stop absent (erreur de trame).");
    return {
        QStringLiteral(
            "Le bit du récepteur dure %1 µs, celui de l'émetteur %2 µs. Ses lectures, en bits de "
            "l'émetteur après le front de start : %3.")
            .arg(figure(receiverBit), figure(1e6 / e.format.bitRate),
                 instants.join(QStringLiteral(" · "))),
        read,
        e.receiver.readRight
            ? QStringLiteral("Le récepteur lit juste : chaque lecture tombe dans le bon bit.")
            : QStringLiteral("Le récepteur lit faux : l'écart a fait glisser ses lectures dans un "
                             "bit voisin."),
    };
}

QStringList answerLines(const Exercise& e) {
    const QString code = qs(e.code);
    switch (e.kind) {
    case ExerciseKind::ReadFrame:
        return {QStringLiteral("Trame : ") + sentCells(e) + QLatin1Char('.'),
                QStringLiteral("%1 = %2 = %3 : le caractère%4.")
                    .arg(topBit(e), binaryFromTop(e.value, e.format.dataBits), code,
                         shownCharacter(e.value))};
    case ExerciseKind::DrawFrame:
        return {QStringLiteral("%1 = %2 : %3 = %4.")
                    .arg(frame::printedCharacter(e.value).empty() ? qs(frame::controlName(e.value))
                                                                  : namedCharacter(e.value))
                    .arg(code, topBit(e), binaryFromTop(e.value, e.format.dataBits)),
                QStringLiteral("Trame : ") + sentCells(e) + QLatin1Char('.')};
    case ExerciseKind::CheckParity: {
        const QString read = qs(frame::frameCode(e.receivedValue, e.format.dataBits));
        QString sent = QStringLiteral("Envoyé : %1%2, ").arg(code, shownCharacter(e.value));
        switch (e.flipped.size()) {
        case 0:
            sent += QStringLiteral("aucun bit inversé : la trame est arrivée juste.");
            break;
        case 1:
            sent += QStringLiteral("%1 inversé : une erreur, et la parité la voit.")
                        .arg(flippedNames(e));
            break;
        default:
            sent += QStringLiteral("%1 inversés : deux erreurs, et la parité ne les voit pas.")
                        .arg(flippedNames(e));
            break;
        }
        return {QStringLiteral("Trame : ") + sentCells(e) + QLatin1Char('.'),
                QStringLiteral("Lu : %1 = %2 = %3%4. ")
                        .arg(topBit(e), binaryFromTop(e.receivedValue, e.format.dataBits), read,
                             readCharacter(e.receivedValue)) +
                    parityReasoning(e),
                sent};
    }
    case ExerciseKind::Duration:
        return durationAnswer(e);
    case ExerciseKind::Rate:
        return rateAnswer(e);
    case ExerciseKind::Format:
        return formatAnswer(e);
    case ExerciseKind::Receiver:
        return receiverAnswer(e);
    }
    return {};
}

struct Cell {
    FrameBit bit;
    std::uint64_t start; // half bits from the left of the grid
};

// The frame with the line at rest before and after it.
std::vector<Cell> lineCells(const Exercise& e) {
    std::vector<Cell> cells;
    std::uint64_t at = 0;
    const auto add = [&](const FrameBit& bit) {
        cells.push_back(Cell{bit, at});
        at += bit.halfBits;
    };
    add(FrameBit{BitRole::Idle, -1, true, kIdleHalfBits, false});
    for (const FrameBit& bit : e.bits)
        add(bit);
    add(FrameBit{BitRole::Idle, -1, true,
                 e.kind == ExerciseKind::Receiver ? 3 * kIdleHalfBits : kIdleHalfBits, false});
    return cells;
}

// How much of the frame a drawing shows.
enum class FrameView {
    Blank,      // the grid, and the line at rest before the frame
    CurveOnly,  // the curve, no box: nothing says where a frame ends
    Unlabelled, // the curve, and an empty box under each bit
    Named,      // the curve, and each box named but its value left to write
    Answered,   // the curve, each box named and its value
};

double frameDrawingHeight(double plotHeight, FrameView view) {
    return plotHeight + kTimeBand +
           (view == FrameView::Blank || view == FrameView::CurveOnly ? 0 : kCellHeight);
}

// A frame on a grid of half bits and volts, with microseconds under each bit boundary.
void drawFrame(QPainter& painter, const QRectF& area, double plotHeight, const Exercise& e,
               FrameView view, bool receiver) {
    const std::vector<Cell> cells = lineCells(e);
    const std::uint64_t halfBits = cells.back().start + cells.back().bit.halfBits;
    const QRectF plot(area.left() + kAxisWidth, area.top(), area.width() - kAxisWidth, plotHeight);
    const auto xAt = [&](double half) {
        return plot.left() + half / static_cast<double>(halfBits) * plot.width();
    };

    const frame::LineLevels& levels = e.format.levels;
    const double low = std::min({levels.markVolts(), levels.spaceVolts(), 0.0});
    const double high = std::max({levels.markVolts(), levels.spaceVolts(), 0.0});
    const double step = niceStep((high - low) / 10);
    const double bottomVolts = low - step;
    const double topVolts = high + step;
    const auto yAt = [&](double volts) {
        return plot.bottom() - (volts - bottomVolts) / (topVolts - bottomVolts) * plot.height();
    };
    const auto levelY = [&](bool mark) {
        return yAt(mark ? levels.markVolts() : levels.spaceVolts());
    };

    // Squared paper: a line every half bit and every volt step, the bits and the labelled
    // volts darker.
    for (std::uint64_t h = 0; h <= halfBits; ++h) {
        painter.setPen(QPen(h % 2 == 0 ? kGrid : kFineGrid, 0.5));
        painter.drawLine(QPointF(xAt(static_cast<double>(h)), plot.top()),
                         QPointF(xAt(static_cast<double>(h)), plot.bottom()));
    }
    const double labelStep = niceStep((high - low) / 2);
    painter.setFont(pageFont(8));
    for (int i = 0; bottomVolts + i * step <= topVolts + 1e-9; ++i) {
        const double v = bottomVolts + i * step;
        const bool labelled = std::abs(std::remainder(v, labelStep)) < 1e-9;
        painter.setPen(QPen(std::abs(v) < 1e-9 ? kBoundary : labelled ? kGrid : kFineGrid, 0.5));
        painter.drawLine(QPointF(plot.left(), yAt(v)), QPointF(plot.right(), yAt(v)));
        if (labelled) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(area.left(), yAt(v) - 6, kAxisWidth - 5, 12),
                             Qt::AlignRight | Qt::AlignVCenter,
                             (v > 1e-9 ? QStringLiteral("+") : QString()) +
                                 frenchDecimal(v, decimalsFor(labelStep)) + QStringLiteral(" V"));
        }
    }
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawRect(plot);

    // Microseconds at the bit boundaries, as many as fit side by side.
    const double bitMicroseconds = 1e6 / e.format.bitRate;
    const int decimals = bitMicroseconds >= 100 ? 0 : bitMicroseconds >= 10 ? 1 : 2;
    const std::uint64_t bits = halfBits / 2;
    const QFontMetricsF metrics(painter.font());
    const double widest = metrics.horizontalAdvance(
        frenchDecimal(static_cast<double>(bits) * bitMicroseconds, decimals));
    const auto every = static_cast<std::uint64_t>(std::ceil((widest + 4) / (xAt(2) - xAt(0))));
    painter.setPen(Qt::black);
    for (std::uint64_t k = 0; k <= bits; k += every) {
        const double x = xAt(static_cast<double>(2 * k));
        painter.drawText(QRectF(x - 30, plot.bottom(), 60, kTimeBand), Qt::AlignCenter,
                         frenchDecimal(static_cast<double>(k) * bitMicroseconds, decimals));
    }

    QPainterPath curve;
    for (const Cell& cell : cells) {
        if (view == FrameView::Blank && cell.start > 0)
            break;
        const double y = levelY(cell.bit.mark);
        const double x0 = xAt(static_cast<double>(cell.start));
        if (cell.start == 0)
            curve.moveTo(x0, y);
        else
            curve.lineTo(x0, y);
        curve.lineTo(xAt(static_cast<double>(cell.start + cell.bit.halfBits)), y);
    }
    painter.setPen(QPen(kCurve, 1.6));
    painter.drawPath(curve);
    if (view == FrameView::Blank || view == FrameView::CurveOnly)
        return;

    const double cellTop = plot.bottom() + kTimeBand;
    for (const Cell& cell : cells) {
        const bool idle = cell.bit.role == BitRole::Idle;
        if (idle && view != FrameView::Answered)
            continue;
        const QRectF box(xAt(static_cast<double>(cell.start)), cellTop,
                         xAt(static_cast<double>(cell.start + cell.bit.halfBits)) -
                             xAt(static_cast<double>(cell.start)),
                         kCellHeight);
        painter.setPen(QPen(kBoundary, 0.6));
        painter.setBrush(idle ? kIdleFill : QColor(255, 255, 255));
        painter.drawRect(box);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        if (view == FrameView::Named || view == FrameView::Answered) {
            // Narrow cells (three frames side by side) take a smaller name.
            painter.setFont(pageFont(box.width() < 18 ? 6 : 7));
            painter.drawText(box.adjusted(0, 1, 0, -kCellHeight / 2), Qt::AlignCenter,
                             qs(frame::bitName(cell.bit)));
        }
        if (view == FrameView::Answered) {
            painter.setFont(pageFont(9, true));
            painter.drawText(box.adjusted(0, kCellHeight / 2 - 1, 0, -1), Qt::AlignCenter,
                             cell.bit.mark ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    if (!receiver)
        return;
    // The receiver's readings, on the curve, with what each read in a band under the cells.
    const double bandTop = cellTop + kCellHeight + 2;
    for (const frame::ReceiverSample& sample : e.receiver.frame.samples) {
        const double at =
            2 * receiverBitsAfterStart(e, sample.tick) + static_cast<double>(kIdleHalfBits);
        drawReceiverReading(painter, xAt(at), levelY(sample.mark), bandTop, kReceiverBand,
                            sample.mark);
    }
}

// Lays a block out from top to bottom: measures it without a painter, draws it with one, so
// that the page breaks and the drawing can never disagree.
class Flow {
public:
    Flow(QPainter* painter, double top) : painter_(painter), top_(top) {}

    double top() const { return top_; }

    // Text wrapped at the page's width.
    void text(const QFont& font, const QString& text) {
        const QRectF box(kMargin, top_, kA4Portrait.width() - 2 * kMargin, 1000);
        const QRectF used = QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap, text);
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(box, Qt::TextWordWrap, text);
        }
        top_ += used.height() + 2;
    }

    void frame(double plotHeight, const Exercise& e, FrameView view, bool receiver = false) {
        const double height =
            frameDrawingHeight(plotHeight, view) + (receiver ? kReceiverBand + 4 : 0);
        if (painter_)
            drawFrame(*painter_, QRectF(kMargin, top_, kA4Portrait.width() - 2 * kMargin, height),
                      plotHeight, e, view, receiver);
        top_ += height;
    }

    // The oscilloscope's screen, its settings written under it.
    void scope(const ScopeScreen& screen) {
        constexpr double div = 36;
        const QRectF box(kMargin + 40, top_ + 10, div * kScopeColumns, div * kScopeRows);
        if (painter_) {
            drawScopeScreen(*painter_, box, screen);
            drawScopeSettings(*painter_, QRectF(box.left(), box.bottom() + 4, box.width(), 14),
                              screen);
        }
        top_ += box.height() + 10 + 20;
    }

    // Labels, each followed by a box to write in; a label with a width of 0 is a tick box.
    void answerBoxes(const std::vector<std::pair<QString, double>>& boxes) {
        constexpr double height = 18;
        if (painter_) {
            painter_->setFont(pageFont(10));
            double x = kMargin;
            for (const auto& [label, width] : boxes) {
                const double labelWidth = QFontMetricsF(painter_->font()).horizontalAdvance(label);
                painter_->setPen(Qt::black);
                painter_->drawText(QRectF(x, top_, labelWidth + 2, height),
                                   Qt::AlignLeft | Qt::AlignVCenter, label);
                x += labelWidth + 6;
                const double boxWidth = width > 0 ? width : 11;
                const double boxHeight = width > 0 ? height : 11;
                painter_->setPen(QPen(Qt::black, 0.7));
                painter_->drawRect(QRectF(x, top_ + (height - boxHeight) / 2, boxWidth, boxHeight));
                x += boxWidth + 18;
            }
        }
        top_ += height;
    }

    void space(double height) { top_ += height; }

private:
    QPainter* painter_;
    double top_;
};

// A new seed when none was given: printed on the sheet, it gives the same sheet again.
std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

class ExerciseSheet {
public:
    explicit ExerciseSheet(frame::ExerciseSet set) : set_(std::move(set)) {
        const double bottom = kA4Portrait.height() - kMargin;
        const auto place = [&](bool answer) {
            pages_.emplace_back();
            double top = kMargin + kHeaderHeight;
            for (std::size_t i = 0; i < set_.exercises.size(); ++i) {
                const Block block{answer, i};
                Flow measure(nullptr, top);
                layBlock(measure, block);
                if (measure.top() > bottom && !pages_.back().empty()) {
                    pages_.emplace_back();
                    top = kMargin + kHeaderHeight;
                    measure = Flow(nullptr, top);
                    layBlock(measure, block);
                }
                pages_.back().push_back(block);
                top = measure.top();
            }
        };
        place(false);
        firstAnswerPage_ = static_cast<int>(pages_.size());
        place(true); // the answers begin on a page of their own
    }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    QString title() const { return kSheetTitle + QStringLiteral(" (graine %1)").arg(set_.seed); }

    void render(QPainter& painter, int page) const {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.fillRect(QRectF(QPointF(0, 0), kA4Portrait), Qt::white);
        const double width = kA4Portrait.width() - 2 * kMargin;
        const bool answers = page >= firstAnswerPage_;
        painter.setPen(Qt::black);
        painter.setFont(pageFont(16, true));
        painter.drawText(QRectF(kMargin, kMargin, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                         answers ? QStringLiteral("Corrigé") : kSheetTitle);
        painter.setFont(pageFont(9));
        painter.drawText(
            QRectF(kMargin, kMargin, width, 22), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("graine %1 · page %2/%3").arg(set_.seed).arg(page + 1).arg(pageCount()));
        painter.setFont(pageFont(10));
        painter.drawText(
            QRectF(kMargin, kMargin + 24, width, 16), Qt::AlignLeft | Qt::AlignVCenter,
            answers ? QStringLiteral("Les réponses des exercices de la feuille de graine %1.")
                          .arg(set_.seed)
                    : QStringLiteral("Nom : ………………………………………    Classe : ……………    Date : ……………"));
        painter.setPen(QPen(kBoundary, 0.6));
        painter.drawLine(QPointF(kMargin, kMargin + kHeaderHeight - 6),
                         QPointF(kMargin + width, kMargin + kHeaderHeight - 6));

        Flow flow(&painter, kMargin + kHeaderHeight);
        for (const Block& block : pages_[static_cast<std::size_t>(page)])
            layBlock(flow, block);
        painter.restore();
    }

private:
    struct Block {
        bool answer;
        std::size_t index;
    };

    void layBlock(Flow& flow, const Block& block) const {
        const Exercise& e = set_.exercises[block.index];
        const QString heading =
            QStringLiteral("Exercice %1 — %2").arg(block.index + 1).arg(kindTitle(e.kind));
        if (block.answer) {
            flow.text(pageFont(11, true),
                      heading + QStringLiteral(" (") + formatTag(e.format) + QLatin1Char(')'));
            for (const QString& line : answerLines(e))
                flow.text(pageFont(10), line);
            if (e.kind == ExerciseKind::DrawFrame || e.kind == ExerciseKind::Format ||
                e.kind == ExerciseKind::Receiver) {
                flow.space(4);
                flow.frame(kAnswerPlot, e, FrameView::Answered, e.kind == ExerciseKind::Receiver);
            }
            flow.space(kAnswerGap);
            return;
        }
        flow.text(pageFont(12, true), heading);
        flow.text(pageFont(10), instructions(e));
        if (e.kind == ExerciseKind::Rate)
            flow.text(pageFont(9),
                      qs(frame::describeLevels(e.format.levels)) + QStringLiteral("."));
        else if (e.kind != ExerciseKind::Duration)
            flow.text(pageFont(9), qs(frame::describeLevels(e.format.levels)) +
                                       QStringLiteral(" ; temps en µs."));
        flow.space(4);
        switch (e.kind) {
        case ExerciseKind::ReadFrame:
            flow.frame(kExercisePlot, e, FrameView::Unlabelled);
            flow.space(6);
            flow.answerBoxes(
                {{QStringLiteral("Code hexadécimal :"), 70}, {QStringLiteral("Caractère :"), 40}});
            break;
        case ExerciseKind::DrawFrame:
            flow.frame(kExercisePlot + kCellHeight, e, FrameView::Blank);
            flow.space(6);
            if (e.format.parity == frame::Parity::None)
                flow.answerBoxes({{QStringLiteral("Code hexadécimal :"), 70}});
            else
                flow.answerBoxes({{QStringLiteral("Code hexadécimal :"), 70},
                                  {QStringLiteral("Bit de parité :"), 30}});
            break;
        case ExerciseKind::CheckParity:
            flow.frame(kExercisePlot, e, FrameView::Named);
            flow.space(6);
            flow.answerBoxes({{QStringLiteral("Octet lu :"), 70},
                              {QStringLiteral("Parité juste"), 0},
                              {QStringLiteral("Parité fausse"), 0}});
            break;
        case ExerciseKind::Duration:
            flow.answerBoxes({{QStringLiteral("Tbit :"), 80},
                              {QStringLiteral("Ttrame :"), 80},
                              {QStringLiteral("Tmessage :"), 80}});
            flow.space(6);
            flow.answerBoxes({{QStringLiteral("caractères/s :"), 70},
                              {QStringLiteral("bits utiles/s :"), 70},
                              {QStringLiteral("part utile :"), 50}});
            break;
        case ExerciseKind::Rate:
            flow.scope(scopeOf(e));
            flow.answerBoxes({{QStringLiteral("Tbit :"), 80},
                              {QStringLiteral("Débit :"), 80},
                              {QStringLiteral("Écart :"), 60}});
            break;
        case ExerciseKind::Format:
            flow.frame(kExercisePlot, e, FrameView::CurveOnly);
            flow.space(6);
            flow.answerBoxes({{QStringLiteral("Bits de données :"), 40},
                              {QStringLiteral("Parité :"), 70},
                              {QStringLiteral("Bits de stop :"), 40}});
            break;
        case ExerciseKind::Receiver:
            flow.frame(kExercisePlot, e, FrameView::Named);
            flow.space(6);
            flow.answerBoxes({{QStringLiteral("Octet lu :"), 70},
                              {QStringLiteral("Parité juste"), 0},
                              {QStringLiteral("Stop présent"), 0}});
            break;
        }
        flow.space(kExerciseGap);
    }

    frame::ExerciseSet set_;
    std::vector<std::vector<Block>> pages_;
    int firstAnswerPage_ = 0;
};

} // namespace

void writeExerciseSheet(const frame::ExerciseRequest& request, QIODevice& device) {
    const ExerciseSheet sheet(frame::makeChosenExercises(
        request.count, request.seed ? *request.seed : freshSeed(),
        frame::ExerciseChoice{request.formats, request.kinds, request.characters}));
    writePdfPages(device, sheet.title(), QPageLayout::Portrait, sheet.pageCount(),
                  [&](QPainter& painter, int page) { sheet.render(painter, page); });
}

} // namespace quarnel::document
