/*
 * Draws a seeded sheet of serial-line exercises and works out each answer, and names the
 * characters and formats the sheet shows. makeChosenExercises checks the formats and characters,
 * then cycles through the chosen kinds. Every format, character, fault and case is drawn through
 * drawBelow from one std::mt19937_64, so the same seed, count and choice draw the same sheet. Each
 * kind has its own builder, and most end in answered, which lays out the frame bits and what the
 * receiver makes of them. The naming helpers turn a code into printed or control text, and
 * parseCharacters reads a user's set back into codes.
 */
#include "exercise_set.h"

#include "hex_text.h"
#include "line_reading.h"
#include "line_timeline.h"
#include "number_text.h"
#include "text_values.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quarnel::frame {

// Rejection sampling throws back the 2^64 mod n lowest draws, which leaves a whole number of
// copies of 0..n-1. With n = 3, 2^64 mod 3 is 1, so only a draw of 0 is redrawn.
std::uint64_t drawBelow(std::mt19937_64& random, std::uint64_t n) {
    if (n == 0)
        throw std::invalid_argument("drawBelow: empty range");
    // Draws past the last whole multiple of n are thrown back, so that every result is as likely.
    const std::uint64_t rejected = (0 - n) % n; // 2^64 mod n
    std::uint64_t x = random();
    while (x < rejected)
        x = random();
    return x % n;
}

// Fills one exercise's answer from the value and the faults sent: the frame bits, the code, the
// data bits as '0'/'1' in frame order, and the indices of flipped data bits. It also records the
// value the receiver reads, which is the sent value with flippedData's bits inverted.
Exercise answered(ExerciseKind kind, const FrameFormat& format, std::uint16_t value,
                  const FrameFaults& faults) {
    Exercise e;
    e.kind = kind;
    e.format = format;
    e.value = value;
    e.faults = faults;
    e.bits = frameBits(value, format, faults);
    e.code = frameCode(value, format.dataBits);
    e.character = static_cast<char>(value);
    for (const FrameBit& bit : e.bits)
        if (bit.role == BitRole::Data)
            e.lineBits.push_back(bit.mark ? '1' : '0');
    for (int k = 0; k < format.dataBits; ++k)
        if ((faults.flippedData >> k) & 1u)
            e.flipped.push_back(k);
    e.receivedValue = static_cast<std::uint16_t>(value ^ faults.flippedData);
    // The receiver recomputes the parity of what it read and compares it with the bit it got.
    const auto sent = parityBit(value, format.dataBits, format.parity);
    const auto expected = parityBit(e.receivedValue, format.dataBits, format.parity);
    const bool parityFlipped = faults.flippedParity;
    // With no parity bit (sent is empty) there is nothing to check, so the parity holds. Otherwise
    // the received parity bit is the sent one, inverted when flippedParity is set, and it must
    // equal the recomputed one. Example: 'A' (0x41) in even parity sends 0. Flipping data bit 0
    // gives 0x40, whose even parity is 1, so the check fails. Flipping two bits keeps it holding.
    e.parityHolds = !sent || (*sent != parityFlipped) == *expected;
    return e;
}

// Example at 9600 bit/s with 8 data bits, no parity and stopHalfBits 2: a frame is 1 + 8 + 0 + 1 =
// 10 bits. That gives 960 characters a second, 7680 useful bits a second and 80 % useful. Stop
// bits count in halves, so 3 half bits add 1.5.
DurationAnswer durations(const FrameFormat& format, std::uint64_t characters) {
    DurationAnswer d;
    const double rate = format.bitRate;
    const bool parity = format.parity != Parity::None;
    d.bitSeconds = 1 / rate;
    d.frameBits = 1 + format.dataBits + (parity ? 1 : 0) + format.stopHalfBits / 2.0;
    d.frameSeconds = d.frameBits / rate;
    // Frames back to back: the line never rests between two.
    d.messageSeconds = static_cast<double>(characters) * d.frameBits / rate;
    d.charactersPerSecond = rate / d.frameBits;
    d.usefulBitsPerSecond = d.charactersPerSecond * format.dataBits;
    d.usefulPercent = 100.0 * format.dataBits / d.frameBits;
    return d;
}

namespace {

// Messages a class sends. Sentences are ASCII, so that they fit 7 data bits.
constexpr std::uint64_t kCharacterCounts[] = {100, 250, 500, 1000, 2000, 5000};
struct FileCase {
    const char* name;
    std::uint64_t bytes;
};
constexpr FileCase kFiles[] = {
    {"mesures.csv (2 Kio)", 2048},
    {"programme.hex (16 Kio)", 16384},
    {"journal.txt (10 ko)", 10000},
    {"photo.jpg (50 Kio)", 51200},
};
const char* const kSentences[] = {
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
    "AT+CSQ\r\n",
    "T=21.5;H=48\r\n",
};

// Real senders: three crystals a UART divides; 16 MHz and 8 MHz cannot make every rate.
const SenderCase kSenders[] = {
    {115200, 16'000'000, 8 * 17, "un AVR à 16 MHz en double vitesse (U2X = 1, UBRR = 16)"},
    {57600, 16'000'000, 16 * 17, "un AVR à 16 MHz (UBRR = 16)"},
    {9600, 16'000'000, 16 * 104, "un AVR à 16 MHz (UBRR = 103)"},
    {115200, 8'000'000, 8 * 9, "un AVR à 8 MHz en double vitesse (U2X = 1, UBRR = 8)"},
    {9600, 18'432'000, 16 * 120, "un quartz de 18,432 MHz (diviseur 120)"},
    {19200, 18'432'000, 16 * 60, "un quartz de 18,432 MHz (diviseur 60)"},
    {38400, 18'432'000, 16 * 30, "un quartz de 18,432 MHz (diviseur 30)"},
    {4800, 18'432'000, 16 * 240, "un quartz de 18,432 MHz (diviseur 240)"},
};

// Mismatches in hundredths of a percent: some within what a receiver bears, some beyond.
constexpr int kMismatches[] = {-1000, -600, -400, -200, 200, 400, 600, 1000};

// Copies base, so the rate and levels stay, and sets only the frame's shape. stopHalfBits 2 is one
// stop bit, 3 is one and a half, and 4 is two.
FrameFormat withShape(const FrameFormat& base, int dataBits, Parity parity, int stopHalfBits) {
    FrameFormat f = base;
    f.dataBits = dataBits;
    f.parity = parity;
    f.stopHalfBits = stopHalfBits;
    return f;
}

// The line of frames back to back, one character a half bit: what a format exercise shows.
std::string lineOf(const FrameFormat& format, const std::vector<std::uint16_t>& values) {
    std::string line;
    for (std::uint16_t v : values)
        for (const FrameBit& bit : frameBits(v, format))
            line.append(bit.halfBits, bit.mark ? '1' : '0');
    return line;
}

// Picks a standard rate and a message: a count of characters, a sentence whose length is its
// character count, or a file whose bytes are its characters. Only the message's length reaches
// durations.
Exercise duration(const FrameFormat& base, std::mt19937_64& random) {
    Exercise e;
    e.kind = ExerciseKind::Duration;
    e.format = base;
    e.format.bitRate = kStandardRates[drawBelow(random, std::size(kStandardRates))];
    // A file's bytes need 8 data bits.
    const std::uint64_t kinds = base.dataBits >= 8 ? 3 : 2;
    const std::uint64_t kind = drawBelow(random, kinds);
    Message& m = e.message;
    if (kind == 0) {
        m.kind = Message::Kind::Characters;
        m.characters = kCharacterCounts[drawBelow(random, std::size(kCharacterCounts))];
    } else if (kind == 1) {
        m.kind = Message::Kind::Sentence;
        m.sentence = kSentences[drawBelow(random, std::size(kSentences))];
        m.characters = m.sentence.size();
    } else {
        m.kind = Message::Kind::File;
        const FileCase& file = kFiles[drawBelow(random, std::size(kFiles))];
        m.fileName = file.name;
        m.characters = file.bytes;
    }
    e.duration = durations(e.format, m.characters);
    return e;
}

Exercise rateExercise(const FrameFormat& base, std::uint16_t value, std::mt19937_64& random) {
    const SenderCase& sender = kSenders[drawBelow(random, std::size(kSenders))];
    FrameFormat format = base;
    format.bitRate = sender.nominalRate;
    Exercise e = answered(ExerciseKind::Rate, format, value);
    e.rate.sender = sender;
    e.rate.actualRate = static_cast<double>(sender.clockHz) / static_cast<double>(sender.divisor);
    e.rate.deviationPercent = 100.0 * (e.rate.actualRate - sender.nominalRate) / sender.nominalRate;
    return e;
}

} // namespace

// Receives one frame of value with the receiver's rate off by mismatchHundredths hundredths of a
// percent, so 200 is 2 %. It keeps the first reading that has samples, since later calls find
// r.frame filled and leave it, and records whether that reading gives value back.
Exercise receiverAnswered(const FrameFormat& format, std::uint16_t value, int mismatchHundredths) {
    Exercise e = answered(ExerciseKind::Receiver, format, value);
    ReceiverAnswer& r = e.receiver;
    r.mismatchHundredths = mismatchHundredths;
    r.rate = ReceiverRate::fromMismatch(format.bitRate, r.mismatchHundredths);
    const std::uint16_t values[] = {value};
    receive(values, format, LineTiming{}, r.rate, [&](const ReceivedFrame& frame) {
        if (r.frame.samples.empty())
            r.frame = frame;
    });
    r.readRight = readRight(r.frame, value);
    return e;
}

namespace {

Exercise receiverExercise(const FrameFormat& format, std::uint16_t value, std::mt19937_64& random) {
    return receiverAnswered(format, value, kMismatches[drawBelow(random, std::size(kMismatches))]);
}

} // namespace

// Built once on the first call and shared afterwards. The eight shapes keep a default
// FrameFormat's other fields; formatExercise copies only their shape onto its own base.
const std::vector<FrameFormat>& commonFormats() {
    static const std::vector<FrameFormat> formats = [] {
        const FrameFormat base;
        return std::vector<FrameFormat>{
            withShape(base, 8, Parity::None, 2), withShape(base, 8, Parity::Even, 2),
            withShape(base, 8, Parity::Odd, 2),  withShape(base, 7, Parity::Even, 2),
            withShape(base, 7, Parity::Odd, 2),  withShape(base, 8, Parity::None, 4),
            withShape(base, 7, Parity::Even, 4), withShape(base, 7, Parity::None, 4),
        };
    }();
    return formats;
}

// True when no other shape can carry every value and send the very same half-bit line. The shapes
// tried are every data width from kMinDataBits to kMaxDataBits, three parities, and stops of 1,
// 1.5 and 2 bits. A shape too narrow for some value is skipped, since it could not send that
// value.
bool formatIsUnique(const FrameFormat& format, const std::vector<std::uint16_t>& values) {
    const std::string line = lineOf(format, values);
    for (int data = kMinDataBits; data <= kMaxDataBits; ++data)
        for (Parity parity : {Parity::None, Parity::Even, Parity::Odd})
            for (int stop : {2, 3, 4}) {
                const FrameFormat other = withShape(format, data, parity, stop);
                if (data == format.dataBits && parity == format.parity &&
                    stop == format.stopHalfBits)
                    continue;
                const bool fits = std::all_of(values.begin(), values.end(),
                                              [&](std::uint16_t v) { return (v >> data) == 0; });
                if (fits && lineOf(other, values) == line)
                    return false;
            }
    return true;
}

namespace {

Exercise formatExercise(const FrameFormat& base, const std::vector<std::uint16_t>& characters,
                        std::mt19937_64& random) {
    // The candidates are the common shapes wide enough for every character, carrying base's other
    // fields. If none fits, drawBelow gets an empty range and throws.
    std::vector<FrameFormat> hidden;
    for (const FrameFormat& f : commonFormats())
        if (std::all_of(characters.begin(), characters.end(),
                        [&](std::uint16_t v) { return (v >> f.dataBits) == 0; }))
            hidden.push_back(withShape(base, f.dataBits, f.parity, f.stopHalfBits));
    // A few characters may leave two formats that send the same line: drawn again, a bounded
    // number of times so that a sheet always ends.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const FrameFormat& format = hidden[drawBelow(random, hidden.size())];
        // Two or three characters are drawn, and repeats are allowed.
        const std::uint64_t count = 2 + drawBelow(random, 2);
        std::vector<std::uint16_t> values;
        for (std::uint64_t i = 0; i < count; ++i)
            values.push_back(characters[drawBelow(random, characters.size())]);
        if (!formatIsUnique(format, values))
            continue;
        Exercise e = answered(ExerciseKind::Format, format, values.front());
        e.values = values;
        // answered lays out only the first value's frame, but the exercise shows all frames back
        // to back, so the bits are rebuilt here.
        e.bits.clear();
        for (std::uint16_t v : values)
            for (const FrameBit& bit : frameBits(v, format))
                e.bits.push_back(bit);
        return e;
    }
    throw InputError(
        "--sortes format : les caractères donnés n'ont pas assez de bits différents pour "
        "qu'un seul format les envoie ainsi ; donnez-en d'autres avec --caracteres");
}

} // namespace

ExerciseSet makeExercises(int count, std::uint64_t seed, const std::vector<FrameFormat>& formats) {
    return makeChosenExercises(count, seed, ExerciseChoice{formats, {}, {}});
}

// Checks come before any draw: every character must fit every format's data bits, or the call
// throws naming the first that does not. Formats with even or odd parity are kept apart as
// checkable, since only they let a flipped bit show.
ExerciseSet makeChosenExercises(int count, std::uint64_t seed, const ExerciseChoice& choice) {
    const std::vector<FrameFormat>& formats = choice.formats;
    if (formats.empty())
        throw std::invalid_argument("makeExercises: no format");
    std::vector<std::uint16_t> characters = choice.characters;
    // With no characters chosen, the letters kFirstLetter to kLastLetter are used.
    if (characters.empty())
        for (char c = kFirstLetter; c <= kLastLetter; ++c)
            characters.push_back(static_cast<std::uint16_t>(c));
    std::vector<FrameFormat> checkable;
    for (const FrameFormat& format : formats) {
        for (std::uint16_t v : characters)
            if ((v >> format.dataBits) != 0)
                throw std::invalid_argument(characterName(v) + " ne tient pas sur " +
                                            std::to_string(format.dataBits) +
                                            " bits de données (format " + shortName(format) + ")");
        if (format.parity == Parity::Even || format.parity == Parity::Odd)
            checkable.push_back(format);
    }
    // The default turn is reading, then drawing, then parity checking when some format allows it.
    // A chosen turn that asks for parity checks with no checkable format is refused.
    std::vector<ExerciseKind> turn = choice.kinds;
    if (turn.empty()) {
        turn = {ExerciseKind::ReadFrame, ExerciseKind::DrawFrame};
        if (!checkable.empty())
            turn.push_back(ExerciseKind::CheckParity);
    } else if (checkable.empty() &&
               std::find(turn.begin(), turn.end(), ExerciseKind::CheckParity) != turn.end()) {
        throw std::invalid_argument(
            "aucun format n'a de parité paire ou impaire, où un bit inversé se verrait");
    }

    ExerciseSet set;
    set.seed = seed;
    std::mt19937_64 random(seed);
    for (int i = 0; i < count; ++i) {
        // Kinds come round in turn order: with three kinds, the fourth exercise has the kind of
        // the first.
        const ExerciseKind kind = turn[static_cast<std::size_t>(i) % turn.size()];
        const std::vector<FrameFormat>& pool =
            kind == ExerciseKind::CheckParity ? checkable : formats;
        // Each seed's sheet depends on this order of draws: format, then character, then the
        // kind's own draws.
        const FrameFormat& format = pool[drawBelow(random, pool.size())];
        if (kind == ExerciseKind::Duration) {
            set.exercises.push_back(duration(format, random));
            continue;
        }
        if (kind == ExerciseKind::Format) {
            set.exercises.push_back(formatExercise(format, characters, random));
            continue;
        }
        const std::uint16_t value = characters[drawBelow(random, characters.size())];
        if (kind == ExerciseKind::Rate) {
            set.exercises.push_back(rateExercise(format, value, random));
            continue;
        }
        if (kind == ExerciseKind::Receiver) {
            set.exercises.push_back(receiverExercise(format, value, random));
            continue;
        }
        FrameFaults faults;
        if (kind == ExerciseKind::CheckParity) {
            const auto bits = static_cast<std::uint64_t>(format.dataBits);
            // Zero, one or two data bits are flipped, each count equally likely. One flip breaks
            // the parity, and two keep it.
            const std::uint64_t flips = drawBelow(random, 3);
            if (flips >= 1) {
                const std::uint64_t first = drawBelow(random, bits);
                faults.flippedData = static_cast<std::uint16_t>(1u << first);
                if (flips == 2) {
                    // The second among the bits left: never the first again.
                    std::uint64_t second = drawBelow(random, bits - 1);
                    // Drawing among bits - 1 and stepping past first keeps each other bit equally
                    // likely. With 7 bits and first = 3, a draw of 3 gives 4 and a draw of 2 stays
                    // 2.
                    if (second >= first)
                        ++second;
                    faults.flippedData =
                        static_cast<std::uint16_t>(faults.flippedData | (1u << second));
                }
            }
        }
        set.exercises.push_back(answered(kind, format, value, faults));
    }
    return set;
}

// Examples: 8 bits, no parity and stopHalfBits 2 give "8N1"; 7 bits, even parity and 3 give
// "7E1.5". The letter is picked by the parity's integer value.
std::string shortName(const FrameFormat& format) {
    static constexpr char parities[] = {'N', 'E', 'O', 'M', 'S'};
    std::string name = integerText(format.dataBits);
    name.push_back(parities[static_cast<int>(format.parity)]);
    name += format.stopHalfBits == 3 ? "1.5" : integerText(format.stopHalfBits / 2);
    return name;
}

namespace {

// A value below 0x80 takes one byte, otherwise two UTF-8 bytes, which is enough up to 0x7FF: 0xE9
// gives 0xC3 0xA9.
std::string utf8(std::uint16_t value) {
    if (value < 0x80)
        return std::string(1, static_cast<char>(value));
    return {static_cast<char>(0xC0 | (value >> 6)), static_cast<char>(0x80 | (value & 0x3F))};
}

// The names a class uses for the control characters, by code.
const char* const kControlNames[32] = {
    "NUL, caractère nul",
    "SOH, début d'en-tête",
    "STX, début de texte",
    "ETX, fin de texte",
    "EOT, fin de transmission",
    "ENQ, demande",
    "ACK, accusé de réception",
    "BEL, sonnerie",
    "BS, retour arrière",
    "TAB, tabulation",
    "LF, saut de ligne",
    "VT, tabulation verticale",
    "FF, saut de page",
    "CR, retour chariot",
    "SO, hors code",
    "SI, en code",
    "DLE, échappement de transmission",
    "DC1, XON",
    "DC2, commande 2",
    "DC3, XOFF",
    "DC4, commande 4",
    "NAK, accusé négatif",
    "SYN, synchronisation",
    "ETB, fin de bloc",
    "CAN, annulation",
    "EM, fin de support",
    "SUB, substitution",
    "ESC, échappement",
    "FS, séparateur de fichiers",
    "GS, séparateur de groupes",
    "RS, séparateur d'enregistrements",
    "US, séparateur d'unités",
};

} // namespace

// Text is given only for codes that print a visible mark: 0x21 to 0x7E, and 0xA1 to 0xFF except
// 0xAD. Space, the controls, DEL, 0x80 to 0x9F, 0xA0 and 0xAD all give an empty text.
std::string printedCharacter(std::uint16_t value) {
    if ((value > 0x20 && value < 0x7F) || (value > 0xA0 && value <= 0xFF && value != 0xAD))
        return utf8(value);
    return {};
}

// Gives an empty text for a printed character. Otherwise it gives a control's class name below
// 0x20, a name of its own for space, DEL, 0xA0 and 0xAD, and the generic name for 0x80 to 0x9F and
// anything above 0xFF.
std::string controlName(std::uint16_t value) {
    if (!printedCharacter(value).empty())
        return {};
    if (value < 0x20)
        return kControlNames[value];
    if (value == 0x20)
        return "espace";
    if (value == 0x7F)
        return "DEL, effacement";
    if (value == 0xA0)
        return "espace insécable";
    if (value == 0xAD)
        return "trait d'union conditionnel";
    return "caractère de commande";
}

// A printed character is quoted in guillemets. Any other is named and followed by its eight-bit
// frame code.
std::string characterName(std::uint16_t value) {
    if (const std::string shown = printedCharacter(value); !shown.empty())
        return "« " + shown + " »";
    return controlName(value) + ", " + frameCode(value, 8);
}

std::vector<std::uint16_t> parseCharacters(const std::string& text) {
    std::vector<std::uint16_t> values;
    const auto add = [&](std::uint32_t v) {
        if (std::find(values.begin(), values.end(), v) == values.end())
            values.push_back(static_cast<std::uint16_t>(v));
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 1 >= text.size())
                throw std::invalid_argument(
                    "« \\ » seul à la fin ; écrivez « \\\\ » pour une barre oblique inverse");
            const char e = text[i + 1];
            const char* simple = "rntx0\\";
            if (e == 'x') {
                // A digit past the end counts as -1, so a short \x is refused just as a bad digit
                // is.
                const int high = i + 2 < text.size() ? hexDigitValue(text[i + 2]) : -1;
                const int low = i + 3 < text.size() ? hexDigitValue(text[i + 3]) : -1;
                if (high < 0 || low < 0)
                    throw std::invalid_argument(
                        "« " + text.substr(i, std::min<std::size_t>(4, text.size() - i)) +
                        " » : \\x attend deux chiffres hexadécimaux, comme \\x1B");
                add(static_cast<std::uint32_t>(high * 16 + low));
                i += 4;
                continue;
            }
            if (std::string(simple).find(e) == std::string::npos)
                throw std::invalid_argument(
                    "« \\" + std::string(1, e) +
                    " » n'est pas connu ; écrivez \\r, \\n, \\t, \\0, \\xHH ou \\\\");
            add(e == 'r' ? 0x0D : e == 'n' ? 0x0A : e == 't' ? 0x09 : e == '0' ? 0x00 : '\\');
            i += 2;
            continue;
        }
        // UTF-8: one byte below 0x80, two up to U+07FF; beyond Latin-1 is refused.
        if (c < 0x80) {
            add(c);
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            const std::uint32_t v =
                ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            // A two-byte form that decodes below 0x80 is refused, just as one above 0xFF is.
            if (v <= 0xFF && v >= 0x80) {
                add(v);
                i += 2;
                continue;
            }
        }
        // Before refusing, the lead byte's continuation bytes are gathered so that the message
        // quotes the whole character.
        std::size_t length = 1;
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        throw std::invalid_argument(
            "« " + text.substr(i, length) +
            " » n'existe pas en ISO-8859-1 (Latin-1) : les caractères vont de 0x00 à 0xFF");
    }
    if (values.empty())
        throw std::invalid_argument("l'ensemble des caractères est vide");
    return values;
}

} // namespace quarnel::frame
