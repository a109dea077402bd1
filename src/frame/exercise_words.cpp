/*
 * Turns a worked Exercise into the French words of a sheet and its answer key: titles and
 * headings, the statement a pupil reads, the worked answer one line a step, the boxes to fill in,
 * and how much of the frame each kind shows. The answer builders do no solving. They only word the
 * fields the exercise already carries (bits, receivedValue, duration, rate, receiver), so those
 * must be filled before an exercise is worded. exerciseCells and receiverInstants share the same
 * idle lead of kIdleHalfBits, so the receiver's readings fall on the cells drawn. rateScope and
 * rateAnswer place the frame's edges at the same instants, so the worked measurement matches the
 * screen.
 */
#include "exercise_words.h"

#include "french_number.h"
#include "number_text.h"
#include "time_labels.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quarnel::frame {

namespace {

// The line at rest drawn before and after each frame, in half bits.
constexpr std::uint64_t kIdleHalfBits = 2;
// A reading to a tenth of a division at each of the two edges measured.
constexpr double kReadingDivisions = 0.1;

std::string number(std::uint64_t value) {
    return integerText(value);
}

// The separator goes only between parts, never before the first: {"0","1"} with " " gives "0 1",
// and an empty list gives an empty string.
std::string join(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? between : "") + parts[i];
    return text;
}

std::string levelName(bool mark) {
    return mark ? "1" : "0";
}

// " « b »" for a character a reader can see, " (CR, retour chariot)" for one without a printed
// form.
std::string shownCharacter(std::uint16_t value) {
    // A character with no printed form relies on controlName for its name, so the pupil sees "
    // (CR, retour chariot)" rather than an empty pair of quotes.
    if (const std::string shown = printedCharacter(value); !shown.empty())
        return " « " + shown + " »";
    return " (" + controlName(value) + ")";
}

// " « b »" for what a receiver read when it is printable ASCII: a byte garbled by flipped bits
// is not named.
std::string readCharacter(unsigned value) {
    // Only 0x20 to 0x7E are named. A byte garbled into the Latin-1 upper half or a control code
    // shows as its code alone.
    return value >= 0x20 && value < 0x7F ? " « " + std::string(1, static_cast<char>(value)) + " »"
                                         : std::string();
}

// "« b »", or "CR (retour chariot, 0x0D)": a character named where a sentence asks for it.
std::string namedCharacter(std::uint16_t value) {
    // Falls back to characterName, which carries the hex code as well. Callers that print e.code
    // beside it use controlName instead, so the code is not repeated.
    if (const std::string shown = printedCharacter(value); !shown.empty())
        return "« " + shown + " »";
    return characterName(value);
}

// A figure with four significant digits, decimal comma: "104,2", "1,146", "6982".
std::string figure(double value) {
    // magnitude is the power of ten of the leading digit, and the 1e-12 nudge keeps an exact power
    // such as 1000 from landing a hair under 3. The decimals are 3 − magnitude, clamped to 0..6:
    // 104.17 gives 1 decimal ("104,2"), 1.1458 gives 3 ("1,146"), and 6982 gives 0. From 10 000 up
    // the clamp at 0 shows five or more digits. Zero or a negative value takes magnitude 0 and so
    // 3 decimals.
    const int magnitude = value > 0 ? static_cast<int>(std::floor(std::log10(value) + 1e-12)) : 0;
    return frenchNumber(value, std::clamp(3 - magnitude, 0, 6));
}

// A time in the unit that keeps it between 1 and 1000: "104,2 µs", "77,92 ms", "3,438 s".
std::string timeText(double seconds) {
    // 104.17e-6 s is under 1e-3, so it is shown as 104,2 µs. 0.07792 s is under 1, so it is shown
    // as 77,92 ms.
    if (seconds < 1e-3)
        return figure(seconds * 1e6) + " µs";
    if (seconds < 1)
        return figure(seconds * 1e3) + " ms";
    return figure(seconds) + " s";
}

// "9 600", "117 647": a rate to the bit per second.
std::string rateText(double rate) {
    return frenchNumber(rate, 0);
}

std::string signedPercent(double percent, int decimals) {
    // Only a positive value gets an explicit "+". Zero gets no sign, and a negative value keeps
    // whatever sign frenchNumber writes.
    return (percent > 0 ? "+" : "") + frenchNumber(percent, decimals) + " %";
}

std::string withoutSign(std::string text) {
    // Strips every plus and minus sign anywhere in the text, not only a leading one, to give a
    // magnitude.
    std::erase(text, '+');
    std::erase(text, '-');
    return text;
}

// b(n-1) ... b0 in groups of four from b0: "0110 0010", "111 0111".
std::string binaryFromTop(unsigned value, int bits) {
    // A space follows each bit whose weight is a positive multiple of four, so the groups are
    // counted from b0. 0x77 over 7 bits gives "111 0111", and bits above `bits` are ignored.
    std::string text;
    for (int k = bits - 1; k >= 0; --k) {
        text += (value >> k) & 1u ? '1' : '0';
        if (k > 0 && k % 4 == 0)
            text += ' ';
    }
    return text;
}

std::string wholeOrTenths(double value) {
    // A frame of 11 bits prints as "11", and one with 1.5 stop bits prints as "10,5".
    return frenchNumber(value, value == std::floor(value) ? 0 : 1);
}

// "start 0, données 0 1 0 0 0 1 1 0 (b0 d'abord), parité 1, stop 1": the cells as sent.
std::string sentCells(const Exercise& e) {
    // Data levels are collected in the order of e.bits, which is line order, so MSB-first frames
    // list b7 first. Start and idle cells are skipped because the start is always written "0".
    // With no parity cell, `parity` stays empty and the parity part is left out.
    std::vector<std::string> data, stop;
    std::string parity;
    for (const FrameBit& bit : e.bits) {
        if (bit.role == BitRole::Data)
            data.push_back(levelName(bit.mark));
        else if (bit.role == BitRole::Parity)
            parity = levelName(bit.mark);
        else if (bit.role == BitRole::Stop)
            stop.push_back(levelName(bit.mark));
    }
    // The label names the first bit sent: "b0" for LSB first, else the top bit, for example "b7"
    // with 8 data bits.
    const bool lsbFirst = e.format.order == BitOrder::LsbFirst;
    std::string text = "start 0, données " + join(data, " ") + " (" +
                       (lsbFirst ? std::string("b0") : "b" + number(e.format.dataBits - 1)) +
                       " d'abord)";
    if (!parity.empty())
        text += ", parité " + parity;
    text += ", stop " + join(stop, " ");
    // Three half bits is the only stop length given a note, because 1.5 does not show in a list of
    // levels.
    if (e.format.stopHalfBits == 3)
        text += " (1,5 bit)";
    return text;
}

std::string topBit(const Exercise& e) {
    return "b" + number(e.format.dataBits - 1) + " … b0";
}

std::string flippedNames(const Exercise& e) {
    std::vector<std::string> names;
    // Follows the order of e.flipped, for example "b1 et b5".
    for (int k : e.flipped)
        names.push_back("b" + number(k));
    return join(names, " et ");
}

std::string evenOrOdd(int count) {
    return count % 2 == 0 ? "pair" : "impair";
}

// What the parity bit says of the bits read, worked as a pupil would.
std::string parityReasoning(const Exercise& e) {
    // The ones are counted in receivedValue, which includes the flips, and not in the value sent.
    // The parity bit is read from the cell as sent: 0x62 read with parity bit 1 gives 3 + 1 = 4,
    // "pair". The verdict word comes from e.parityHolds and is not recomputed from this count.
    const int ones = std::popcount(static_cast<unsigned>(e.receivedValue));
    int parityBit = 0;
    for (const FrameBit& bit : e.bits)
        if (bit.role == BitRole::Parity)
            parityBit = bit.mark ? 1 : 0;
    const int total = ones + parityBit;
    // Anything other than Even is worded as odd parity.
    const bool even = e.format.parity == Parity::Even;
    return number(ones) + " bits à 1 dans les données et le bit de parité à " + number(parityBit) +
           " : " + number(total) + " bits à 1, un nombre " + evenOrOdd(total) + " ; la parité " +
           (even ? "paire" : "impaire") + " est " + (e.parityHolds ? "juste" : "fausse") + ".";
}

// The message of a duration exercise, as the sheet says it.
std::string messageText(const Message& m) {
    switch (m.kind) {
    case Message::Kind::Characters:
        return "un message de " + number(m.characters) + " caractères";
    case Message::Kind::File:
        return "le fichier " + m.fileName + ", soit " + number(m.characters) + " octets";
    case Message::Kind::Sentence: {
        // Each "\r\n" is removed from the shown line because the text then says "suivie de CR LF"
        // once. The character count still comes from m.characters.
        std::string shown = m.sentence;
        for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;)
            shown.erase(at, 2);
        return "la ligne « " + shown + " » suivie de CR LF (" + number(m.characters) +
               " caractères en tout)";
    }
    }
    // Reached only for a kind outside the enumeration.
    return {};
}

// "1 start + 8 données + 1 parité + 1 stop = 11 bits"
std::string frameBitsSum(const FrameFormat& f) {
    // 8E1 gives "1 start + 8 données + 1 parité + 1 stop = 11 bits". The stop count is
    // stopHalfBits / 2 in integer division (2 → 1, 4 → 2), and 3 half bits is spelled "1,5".
    std::string text = "1 start + " + number(f.dataBits) + " données";
    if (f.parity != Parity::None)
        text += " + 1 parité";
    text +=
        " + " + (f.stopHalfBits == 3 ? std::string("1,5") : number(f.stopHalfBits / 2)) + " stop";
    // The total is taken from durations() for one character, so the sum shown and the figures of
    // the duration answer come from the same count.
    return text + " = " + wholeOrTenths(durations(f, 1).frameBits) + " bits";
}

std::string strongOrWeak(const FrameFormat& format) {
    return format.order == BitOrder::MsbFirst ? "fort" : "faible";
}

// The receiver's instants, in the sender's bits after the start edge.
double receiverBitsAfterStart(const Exercise& e, std::uint64_t tick) {
    // The tick is turned into half bits of the sender's rate. The idle lead is removed
    // (idleBefore, doubled into half bits) and the result halved, so 0 is the start edge and 0.5
    // is the middle of the start bit.
    const LineTiming timing;
    return (halfBitsAtTick(tick, e.format.bitRate, e.receiver.rate) - 2.0 * timing.idleBefore) / 2;
}

// The last edge of the rate exercise's frame, in the sender's bits after the start edge.
double lastEdgeBits(const Exercise& e) {
    // The line starts at rest (mark) and each change of level records where the new cell begins,
    // in bits. For 'b' (0x62) in 8N1, LSB first, the edges fall at 0, 2, 3, 6, 8 and 9, so the
    // answer is 9. The end of the stop bit is no edge, because the line stays at mark.
    double at = 0, last = 0;
    bool level = true;
    for (const FrameBit& bit : e.bits) {
        if (bit.mark != level)
            last = at;
        level = bit.mark;
        at += static_cast<double>(bit.halfBits) / 2;
    }
    return last;
}

std::vector<std::string> durationAnswer(const Exercise& e) {
    const DurationAnswer& d = e.duration;
    // Worked once and used in both the frame-time line and the ratio lines, so "11" or "10,5"
    // reads the same in each.
    const std::string bits = wholeOrTenths(d.frameBits);
    return {
        "Tbit = 1 / " + number(e.format.bitRate) + " = " + timeText(d.bitSeconds) + ".",
        "Trame : " + frameBitsSum(e.format) + " ; Ttrame = " + bits + " × " +
            timeText(d.bitSeconds) + " = " + timeText(d.frameSeconds) + ".",
        "Tmessage = " + number(e.message.characters) + " × " + timeText(d.frameSeconds) + " = " +
            timeText(d.messageSeconds) + ".",
        "Débit utile = " + number(e.format.bitRate) + " / " + bits + " = " +
            figure(d.charactersPerSecond) + " caractères/s ; " + figure(d.charactersPerSecond) +
            " × " + number(e.format.dataBits) + " = " + figure(d.usefulBitsPerSecond) +
            " bits utiles/s.",
        "Part utile = " + number(e.format.dataBits) + " / " + bits + " = " +
            figure(d.usefulPercent) + " % de la ligne porte des données.",
    };
}

std::vector<std::string> rateAnswer(const Exercise& e) {
    // The span runs from the start edge to the last edge at the actual rate: 9 bits at 117 647
    // bit/s is 76,5 µs. At 10 µs/div that is 7,65 div. A tenth of a division on 7,65 div gives a
    // precision of about 1,31 %. A deviation of +2,12 % from 115 200 is above it, so the deviation
    // is seen.
    const ScopeScreen scope = rateScope(e);
    const double lastBits = lastEdgeBits(e);
    const double spanSeconds = lastBits / e.rate.actualRate;
    const double spanDivs = spanSeconds / scope.secondsPerDiv;
    const double bitSeconds = 1 / e.rate.actualRate;
    const double precision = 100 * kReadingDivisions / spanDivs;
    const SenderCase& sender = e.rate.sender;
    const bool seen = std::abs(e.rate.deviationPercent) > precision;
    std::string perDiv = timePerDivText(scope.secondsPerDiv);
    // The "/div" is cut so the product reads "7,65 div × 10 µs". The text of timePerDivText must
    // contain "/div", or erase at npos throws std::out_of_range.
    perDiv.erase(perDiv.find("/div"), 4);
    const std::string span = timeText(spanSeconds);
    const std::string bits = frenchNumber(lastBits, 0);
    const std::string actual = rateText(e.rate.actualRate);
    const std::string nominal = rateText(sender.nominalRate);
    // A deviation of exactly 0 is checked before `seen`, so an exact sender is never described as
    // a deviation that cannot be read.
    return {
        "Du front de start au dernier front de la trame : " + bits + " bits, " +
            frenchNumber(spanDivs, 2) + " div × " + perDiv + " = " + span + " ; Tbit = " + span +
            " / " + bits + " = " + timeText(bitSeconds) + ".",
        "Débit = 1 / Tbit = " + actual + " bit/s : le débit normalisé le plus proche est " +
            nominal + " bit/s ; écart = (" + actual + " − " + nominal + ") / " + nominal + " = " +
            signedPercent(e.rate.deviationPercent, 2) + ".",
        "Lu à ±" + frenchNumber(kReadingDivisions, 1) + " division près sur " +
            frenchNumber(spanDivs, 1) + " div, le débit est connu à ±" +
            withoutSign(signedPercent(precision, 1)) + " : " +
            (e.rate.deviationPercent == 0 ? "l'émetteur est juste."
             : seen                       ? "l'écart se voit."
                                          : "l'écart ne se voit pas à la lecture."),
        "L'émetteur : " + std::string(sender.description) + ", " +
            rateText(static_cast<double>(sender.clockHz)) + " / " + number(sender.divisor) + " = " +
            actual + " bit/s.",
    };
}

std::vector<std::string> formatAnswer(const Exercise& e) {
    // Each character is worked in the format's own data bits. With no parity, the clue is that the
    // stop follows the top data bit.
    const FrameFormat& f = e.format;
    std::vector<std::string> lines{"D'un front de start au suivant : " + frameBitsSum(f) + "."};
    for (std::uint16_t v : e.values) {
        const int ones = std::popcount(static_cast<unsigned>(v));
        std::string line = namedCharacter(v) + " = " + frameCode(v, f.dataBits) + " = " +
                           binaryFromTop(v, f.dataBits) + " : " + number(ones) + " bits à 1";
        if (const auto p = parityBit(v, f.dataBits, f.parity)) {
            const int total = ones + (*p ? 1 : 0);
            line += ", bit de parité " + levelName(*p) + " : " + number(total) +
                    " bits à 1, un nombre " + evenOrOdd(total) + ".";
        } else {
            line += " ; après b" + number(f.dataBits - 1) + " vient le stop.";
        }
        lines.push_back(line);
    }
    lines.push_back("Format : " + shortName(f) + " (" + describe(f) + ").");
    return lines;
}

std::vector<std::string> receiverAnswer(const Exercise& e) {
    // samples[0] is the start reading and is skipped when wording. For 8E1, samples 1 to 8 are
    // data, sample 9 is parity and sample 10 is stop. Any sample past the parity is taken as stop,
    // and the last one wins.
    const ReceivedFrame& r = e.receiver.frame;
    std::vector<std::string> instants, data;
    for (const ReceiverSample& sample : r.samples)
        instants.push_back(frenchNumber(receiverBitsAfterStart(e, sample.tick), 2));
    std::string parity, stop;
    for (std::size_t i = 1; i < r.samples.size(); ++i) {
        const bool mark = r.samples[i].mark;
        const auto k = static_cast<int>(i);
        if (k <= e.format.dataBits)
            data.push_back(levelName(mark));
        else if (e.format.parity != Parity::None && k == e.format.dataBits + 1)
            parity = levelName(mark);
        else
            stop = levelName(mark);
    }
    // The receiver's bit in µs, set beside the sender's bit, shows how far each reading drifts per
    // bit.
    const double receiverBit = 1e6 / e.receiver.rate.bitsPerSecond();
    std::string read = "Lu : start 0, données " + join(data, " ");
    if (!parity.empty())
        read += ", parité " + parity;
    read +=
        ", stop " + stop + " : " + frameCode(r.value, e.format.dataBits) + readCharacter(r.value);
    // parityHolds is empty for a format without parity, and then nothing is said of parity.
    if (r.parityHolds)
        read += *r.parityHolds ? ", parité juste" : ", parité fausse";
    read += r.stopFound ? ", bit de stop présent." : ", bit de stop absent (erreur de trame).";
    return {
        "Le bit du récepteur dure " + figure(receiverBit) + " µs, celui de l'émetteur " +
            figure(1e6 / e.format.bitRate) +
            " µs. Ses lectures, en bits de l'émetteur après le front de start : " +
            join(instants, " · ") + ".",
        read,
        e.receiver.readRight
            ? "Le récepteur lit juste : chaque lecture tombe dans le bon bit."
            : "Le récepteur lit faux : l'écart a fait glisser ses lectures dans un bit voisin.",
    };
}

} // namespace

std::string exerciseTitle(ExerciseKind kind) {
    switch (kind) {
    case ExerciseKind::ReadFrame:
        return "Quel caractère ?";
    case ExerciseKind::DrawFrame:
        return "Dessinez la trame";
    case ExerciseKind::CheckParity:
        return "La parité est-elle juste ?";
    case ExerciseKind::Duration:
        return "Combien de temps ?";
    case ExerciseKind::Rate:
        return "Quel débit ?";
    case ExerciseKind::Format:
        return "Quel format ?";
    case ExerciseKind::Receiver:
        return "Que lit le récepteur ?";
    }
    // Reached only for a kind outside the enumeration.
    return {};
}

std::string exerciseHeading(std::size_t number, ExerciseKind kind) {
    return "Exercice " + integerText(number) + " — " + exerciseTitle(kind);
}

std::string answerHeading(std::size_t number, const Exercise& exercise) {
    return exerciseHeading(number, exercise.kind) + " (" + shortName(exercise.format) + ", " +
           integerText(exercise.format.bitRate) + " bit/s)";
}

std::string seedWords(std::uint64_t seed) {
    return "graine " + integerText(seed);
}

std::string sheetPageLine(std::uint64_t seed, int page, int pages) {
    return seedWords(seed) + " · page " + integerText(page) + "/" + integerText(pages);
}

std::string answersIntro(std::uint64_t seed) {
    return "Les réponses des exercices de la feuille de graine " + integerText(seed) + ".";
}

std::string exerciseStatement(const Exercise& e) {
    // The order matters to a pupil who draws or reads the bits: said when it is not the usual one.
    const std::string format =
        describe(e.format) +
        (e.format.order == BitOrder::MsbFirst ? ", bit de poids fort d'abord" : "");
    switch (e.kind) {
    case ExerciseKind::ReadFrame:
        return "Cette trame a été envoyée en " + format +
               ". Écrivez la valeur de chaque bit dans sa case, puis le code hexadécimal du "
               "caractère et le caractère.";
    case ExerciseKind::DrawFrame:
        // The drawing leads with one bit of rest (kIdleHalfBits = 2 half bits), so the start
        // begins one bit time in: 104,2 µs at 9600 bit/s.
        return "Dessinez la trame du caractère " + namedCharacter(e.value) + " envoyée en " +
               format + " : la ligne est au repos jusqu'au bit de start, qui commence à " +
               frenchNumber(1e6 / e.format.bitRate, 1) + " µs ; finissez par la ligne au repos.";
    case ExerciseKind::CheckParity:
        return "Un récepteur a lu cette trame, envoyée en " + format +
               ". Écrivez la valeur de chaque bit, l'octet lu, et dites si la parité est juste.";
    case ExerciseKind::Duration:
        return "On envoie " + messageText(e.message) + " en " + format +
               ", les trames à la suite, sans repos. Calculez la durée d'un bit (µs), d'une trame "
               "et du message (ms ou s), le débit utile en caractères par seconde et en bits "
               "utiles par seconde, et la part de la ligne qui porte des données (%).";
    case ExerciseKind::Rate:
        return "Un émetteur envoie le caractère " + namedCharacter(e.value) + " (" + e.code +
               ") en " + shortName(e.format) + ", bit de poids " + strongOrWeak(e.format) +
               " d'abord. L'oscilloscope montre la ligne, déclenché sur le front du bit de start. "
               "Mesurez la durée d'un bit, donnez le débit normalisé le plus proche et l'écart du "
               "débit réel en %.";
    case ExerciseKind::Format: {
        std::vector<std::string> sent;
        // Each code is given in 8 bits whatever the format, because the data width is what the
        // pupil must find.
        for (std::uint16_t v : e.values)
            sent.push_back(namedCharacter(v) + " = " + frameCode(v, 8));
        return "Ces " + number(e.values.size()) + " trames se suivent sans repos, à " +
               number(e.format.bitRate) + " bit/s, bit de poids " + strongOrWeak(e.format) +
               " d'abord ; elles portent " + join(sent, ", ") +
               ". Trouvez le nombre de bits de données, la parité (paire, impaire ou aucune) et "
               "le nombre de bits de stop.";
    }
    case ExerciseKind::Receiver:
        // The sign of the mismatch is dropped from the percentage and carried by the word instead:
        // a positive value reads "rapide", anything else "lent".
        return "Un émetteur envoie " + namedCharacter(e.value) + " (" + e.code + ") en " + format +
               ". Le récepteur est réglé " +
               withoutSign(signedPercent(e.receiver.mismatchHundredths / 100.0, 0)) + " trop " +
               (e.receiver.mismatchHundredths > 0 ? "rapide" : "lent") + " : " +
               figure(e.receiver.rate.bitsPerSecond()) +
               " bit/s. Son horloge bat 16 fois par bit ; il voit le front de start au plus 1/16 "
               "de bit après, puis lit la ligne au milieu de chacun de ses propres bits (start, "
               "données, parité, stop). Marquez ses instants de lecture, écrivez ce qu'il lit "
               "sous chaque bit, l'octet lu, et dites si la parité et le bit de stop sont justes.";
    }
    return {};
}

std::string exerciseLevelsNote(const Exercise& e) {
    // A duration exercise draws no line, so it gets no note on levels. The rate exercise gets no
    // time unit, while every other kind adds "temps en µs".
    if (e.kind == ExerciseKind::Duration)
        return {};
    return describeLevels(e.format.levels) +
           (e.kind == ExerciseKind::Rate ? "." : " ; temps en µs.");
}

std::vector<std::string> answerLines(const Exercise& e) {
    switch (e.kind) {
    case ExerciseKind::ReadFrame:
        return {"Trame : " + sentCells(e) + ".",
                topBit(e) + " = " + binaryFromTop(e.value, e.format.dataBits) + " = " + e.code +
                    " : le caractère" + shownCharacter(e.value) + "."};
    case ExerciseKind::DrawFrame:
        // A non-printing character takes controlName here, because e.code follows at once and
        // characterName would repeat the hex code.
        return {
            (printedCharacter(e.value).empty() ? controlName(e.value) : namedCharacter(e.value)) +
                " = " + e.code + " : " + topBit(e) + " = " +
                binaryFromTop(e.value, e.format.dataBits) + ".",
            "Trame : " + sentCells(e) + "."};
    case ExerciseKind::CheckParity: {
        std::string sent = "Envoyé : " + e.code + shownCharacter(e.value) + ", ";
        // Zero flips, one flip, and any larger count fall into the third case, which is worded as
        // two errors that parity cannot see.
        switch (e.flipped.size()) {
        case 0:
            sent += "aucun bit inversé : la trame est arrivée juste.";
            break;
        case 1:
            sent += flippedNames(e) + " inversé : une erreur, et la parité la voit.";
            break;
        default:
            sent += flippedNames(e) + " inversés : deux erreurs, et la parité ne les voit pas.";
            break;
        }
        return {"Trame : " + sentCells(e) + ".",
                "Lu : " + topBit(e) + " = " + binaryFromTop(e.receivedValue, e.format.dataBits) +
                    " = " + frameCode(e.receivedValue, e.format.dataBits) +
                    readCharacter(e.receivedValue) + ". " + parityReasoning(e),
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

std::vector<std::vector<AnswerBox>> answerBoxes(const Exercise& e) {
    // A width of 0 makes a box to tick, so the CheckParity and Receiver verdicts are ticked, not
    // written. Duration alone takes two rows.
    switch (e.kind) {
    case ExerciseKind::ReadFrame:
        return {{{"Code hexadécimal :", 70}, {"Caractère :", 40}}};
    case ExerciseKind::DrawFrame:
        if (e.format.parity == Parity::None)
            return {{{"Code hexadécimal :", 70}}};
        return {{{"Code hexadécimal :", 70}, {"Bit de parité :", 30}}};
    case ExerciseKind::CheckParity:
        return {{{"Octet lu :", 70}, {"Parité juste", 0}, {"Parité fausse", 0}}};
    case ExerciseKind::Duration:
        return {{{"Tbit :", 80}, {"Ttrame :", 80}, {"Tmessage :", 80}},
                {{"caractères/s :", 70}, {"bits utiles/s :", 70}, {"part utile :", 50}}};
    case ExerciseKind::Rate:
        return {{{"Tbit :", 80}, {"Débit :", 80}, {"Écart :", 60}}};
    case ExerciseKind::Format:
        return {{{"Bits de données :", 40}, {"Parité :", 70}, {"Bits de stop :", 40}}};
    case ExerciseKind::Receiver:
        return {{{"Octet lu :", 70}, {"Parité juste", 0}, {"Stop présent", 0}}};
    }
    return {};
}

ExerciseDrawing statementDrawing(ExerciseKind kind) {
    // Answered is never returned here, since it is the answer's drawing and not the statement's.
    // Duration falls through to None.
    switch (kind) {
    case ExerciseKind::ReadFrame:
        return ExerciseDrawing::Unlabelled;
    case ExerciseKind::DrawFrame:
        return ExerciseDrawing::Blank;
    case ExerciseKind::CheckParity:
    case ExerciseKind::Receiver:
        return ExerciseDrawing::Named;
    case ExerciseKind::Format:
        return ExerciseDrawing::CurveOnly;
    case ExerciseKind::Rate:
        return ExerciseDrawing::Scope;
    case ExerciseKind::Duration:
        break;
    }
    return ExerciseDrawing::None;
}

bool answerDrawn(ExerciseKind kind) {
    return kind == ExerciseKind::DrawFrame || kind == ExerciseKind::Format ||
           kind == ExerciseKind::Receiver;
}

std::vector<ExerciseCell> exerciseCells(const Exercise& e) {
    std::vector<ExerciseCell> cells;
    // `at` accumulates half bits, so each cell starts where the previous cells end. With the lead
    // of 2 half bits, the start bit sits at 2.
    std::uint64_t at = 0;
    const auto add = [&](const FrameBit& bit) {
        cells.push_back(ExerciseCell{bit, at});
        at += bit.halfBits;
    };
    // The idle cells are built with the same values apart from their length.
    add(FrameBit{BitRole::Idle, -1, true, kIdleHalfBits, false});
    for (const FrameBit& bit : e.bits)
        add(bit);
    // A slow receiver reads past the frame's end: room for its last readings.
    add(FrameBit{BitRole::Idle, -1, true,
                 e.kind == ExerciseKind::Receiver ? 3 * kIdleHalfBits : kIdleHalfBits, false});
    return cells;
}

std::vector<double> receiverInstants(const Exercise& e) {
    std::vector<double> instants;
    // Converts bits after the start edge into half bits, then adds the same idle lead
    // exerciseCells draws. A reading 0.5 bit after the start edge lands at 1 + 2 = 3 half bits.
    for (const ReceiverSample& sample : e.receiver.frame.samples)
        instants.push_back(2 * receiverBitsAfterStart(e, sample.tick) +
                           static_cast<double>(kIdleHalfBits));
    return instants;
}

VoltGrid exerciseVoltGrid(const LineLevels& levels) {
    // 0 V is included in the range, so a line that never goes negative still has its zero on the
    // grid.
    const double low = std::min({levels.markVolts(), levels.spaceVolts(), 0.0});
    const double high = std::max({levels.markVolts(), levels.spaceVolts(), 0.0});
    // For ±12 V, the range of 24 over 10 gives 2.4, which niceStep turns into 5 V. The ends become
    // 5 × ceil(−17 / 5) = −15 and 5 × floor(17 / 5) = 15, and the 1e-9 terms keep exact multiples
    // from slipping a step.
    const double step = niceStep((high - low) / 10);
    // The ends on the step's multiples, so that 0 V and the labelled volts are lines of the
    // grid (±12 V has a step of 5 V), and no more than a step beyond the levels.
    VoltGrid grid{step * std::ceil((low - step) / step - 1e-9),
                  step * std::floor((high + step) / step + 1e-9), step, {}};
    // Labels every 1, 2 or 5 × 10ⁿ V, the largest such step a level reaches: ±5 V labelled at
    // the levels, ±12 V every 10 V (not 20 V, which would leave 0 V alone).
    const double extent = std::max(high, -low);
    // For ±12 V, the extent is 12 and the power is 10. Both 50 and 20 exceed 12, so labelStep
    // stays at 10. For ±5 V, 5 × 1 ≤ 5, so labelStep is 5.
    const double power = std::pow(10.0, std::floor(std::log10(extent)));
    double labelStep = power;
    for (double factor : {5.0, 2.0})
        if (factor * power <= extent * (1 + 1e-9)) {
            labelStep = factor * power;
            break;
        }
    // Each line is placed as bottom + i × step rather than by adding step each turn, so rounding
    // does not build up. std::remainder measures the distance to the nearest multiple on either
    // side, so −10 counts as well as +10.
    for (int i = 0; grid.bottom + i * step <= grid.top + 1e-9; ++i) {
        const double v = grid.bottom + i * step;
        if (std::abs(std::remainder(v, labelStep)) < 1e-9)
            grid.labels.push_back(
                {v, (v > 1e-9 ? "+" : "") + frenchNumber(v, decimalsFor(labelStep)) + " V"});
    }
    return grid;
}

std::string boundaryMicroseconds(const FrameFormat& format, std::uint64_t bits) {
    // 9600 bit/s gives 104,17 µs and 0 decimals, 19200 gives 52,08 and 1 decimal, and 115200 gives
    // 8,68 and 2 decimals. The boundary time is bits × that length.
    const double bitMicroseconds = 1e6 / format.bitRate;
    const int decimals = bitMicroseconds >= 100 ? 0 : bitMicroseconds >= 10 ? 1 : 2;
    return frenchNumber(static_cast<double>(bits) * bitMicroseconds, decimals);
}

ScopeScreen rateScope(const Exercise& e) {
    // The rest segment and the start bit both begin at time 0, so the trace opens on the falling
    // start edge the screen triggers on.
    std::vector<ScopeSegment> line{{0, true}}; // the line at rest until the start bit
    double at = 0;
    for (const FrameBit& bit : e.bits) {
        // Cells are placed in bits over the actual rate, exactly as lastEdgeBits counts them, so
        // the span worked in rateAnswer lines up with the edges on screen.
        line.push_back(ScopeSegment{at / e.rate.actualRate, bit.mark});
        at += static_cast<double>(bit.halfBits) / 2;
    }
    // After the stop, the line returns to rest (mark) until the screen ends.
    line.push_back(ScopeSegment{at / e.rate.actualRate, true});
    return scopeScreen(levelTrace(line, e.format.levels), e.format.levels);
}

} // namespace quarnel::frame
