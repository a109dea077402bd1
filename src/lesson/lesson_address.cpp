/*
 * Turns a lesson's state into the key=value fields of a page address, and reads such an address
 * back into a state. lessonAddress starts with the version field, percent-escapes each value, and
 * writes only the settings that differ from a default-built LessonState; the text is always
 * written. readLessonAddress splits the address on '&' and '=', unescapes keys and values, and
 * passes the pairs to readFields. readFields checks each pair against its word table or numeric
 * range and throws BadLink at the first failure; that exception is caught once, at the top, and
 * becomes the default lesson with a French message. Fields are applied in the order they appear,
 * so a repeated key overrides the earlier one.
 */
#include "lesson_address.h"

#include "french_number.h"
#include "hex_text.h"
#include "number_text.h"
#include "option_words.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

namespace quarnel::lesson {

namespace {

using frame::integerText;
using frame::shortestNumber;

// The address's own version: a link written by a later page is refused rather than half read.
constexpr int kVersion = 1;

// Word-to-value table used both for reading (word) and for writing (wordOf), so a line end that is
// written out reads back as the same value.
constexpr std::pair<const char*, LineEnd> kLineEndWords[] = {
    {"lf", LineEnd::Lf}, {"crlf", LineEnd::CrLf}, {"cr", LineEnd::Cr}};

// What is wrong with a link, in the words of its message.
struct BadLink : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// These are the RFC 3986 unreserved characters, which escaped keeps as they are.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Percent-escapes every byte outside the unreserved set, except ':' and ',', which stay readable
// because the flips list uses them as separators. unescaped decodes any '%XX', so escaped and
// unescaped forms both read back. Each byte of a multi-byte UTF-8 character gets its own escape.
std::string escaped(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (unreserved(c) || c == ':' || c == ',') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Writes the high nibble, then the low nibble, in upper-case hex: '&' (0x26) becomes
            // '%26' and a space (0x20) becomes '%20'.
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// Decodes '%XX' sequences into single bytes and passes every other character through unchanged, so
// a '+' stays a '+' and is not read as a space.
std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text. With '%4' at the end, i + 2 equals the size, both
        // values are -1, and the escape is refused. A negative value from hexDigitValue is also
        // treated as a bad digit.
        const int high = i + 2 < text.size() ? frame::hexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? frame::hexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw BadLink("un caractère mal écrit (« %" + std::string(text.substr(i + 1, 2)) + " »)");
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits just read; the loop's ++i then moves on to the next character.
        i += 2;
    }
    return out;
}

// Looks up a word by exact, case-sensitive match. An unknown word throws a message that quotes
// both the key and the value.
template <typename Value, std::size_t N>
Value word(const std::string& key, const std::string& given,
           const std::pair<const char*, Value> (&words)[N]) {
    for (const auto& [name, value] : words)
        if (given == name)
            return value;
    throw BadLink("« " + key + " » ne prend pas la valeur « " + given + " »");
}

// Reverse lookup used when writing an address. A value that is not in the table gives an empty
// string.
template <typename Value, std::size_t N>
std::string wordOf(const std::pair<const char*, Value> (&words)[N], Value value) {
    for (const auto& [name, each] : words)
        if (each == value)
            return name;
    return {};
}

// A range's bound as a message writes it: "10000000", "-10", "0,01".
std::string bound(double value) {
    // Whole numbers below 1e15 in size are printed as integers; the limit keeps the cast to long
    // long within range. Any other value goes through frenchNumber, which writes it with a decimal
    // comma.
    return value == std::floor(value) && std::abs(value) < 1e15
               ? integerText(static_cast<long long>(value))
               : frame::frenchNumber(value);
}

// Parses a decimal number, taking either a comma or a point as the separator, so '2,5' and '2.5'
// both give 2.5. The message quotes the text as given, before the comma is replaced.
double number(const std::string& key, const std::string& given, double least, double most) {
    std::string text = given;
    for (char& c : text)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    errno = 0;
    // errno is cleared first, so only strtod's own range error is seen. An empty text skips strtod
    // and gives NaN, which the check below refuses.
    const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so '5x' is refused. Overflow, infinity, NaN and values
    // outside [least, most] are refused too, with the range named in the message.
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(value) ||
        value < least || value > most)
        throw BadLink("« " + key + " » vaut « " + given + " », hors de " + bound(least) + " à " +
                      bound(most));
    return value;
}

// Runs the same checks as number, then refuses a fractional value: '9600' passes and '9600,5' is
// refused. Every caller passes a lower bound of 0 or more.
std::uint32_t whole(const std::string& key, const std::string& given, double least, double most) {
    const double value = number(key, given, least, most);
    if (value != std::floor(value))
        throw BadLink("« " + key + " » vaut « " + given + " », qui n'est pas un nombre entier");
    return static_cast<std::uint32_t>(value);
}

// "2:3,2:P,5:stop": frame 2's b3 and parity bit flipped, frame 5's stop bits sent as space.
std::map<std::size_t, frame::FrameFaults> flips(const std::string& given) {
    // The link counts frames from 1, but the map keys them from 0. Several items for the same
    // frame merge into one FrameFaults, so '2:3,2:P' sets bit 3 and the parity flag on key 1.
    std::map<std::size_t, frame::FrameFaults> faults;
    std::size_t at = 0;
    // Loops while at ≤ size, so the last item is read whether or not a comma follows it. An empty
    // item, from a trailing comma or ',,', has no colon and throws.
    while (at <= given.size()) {
        std::size_t end = given.find(',', at);
        if (end == std::string::npos)
            end = given.size();
        const std::string item = given.substr(at, end - at);
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos)
            throw BadLink("« inverser » attend trame:bit, pas « " + item + " »");
        // The lower bound of 1 keeps frameNumber - 1 from wrapping below zero.
        const std::size_t frameNumber = whole("inverser", item.substr(0, colon), 1, 1e7);
        const std::string bit = item.substr(colon + 1);
        frame::FrameFaults& frame = faults[frameNumber - 1];
        if (bit == "P")
            frame.flippedParity = true;
        else if (bit == "stop")
            frame.falseStop = true;
        else
            frame.flippedData = static_cast<std::uint16_t>(
                frame.flippedData | (1u << whole("inverser", bit, 0, frame::kMaxDataBits - 1)));
        // end + 1 steps past the comma. After the last item it equals size + 1, which ends the
        // loop.
        at = end + 1;
    }
    return faults;
}

// Writes faults in the form flips reads: frames in ascending key order and counted from 1, then
// each frame's data bits from low to high, then P, then stop. Reading the text back gives the same
// map.
std::string flipsText(const std::map<std::size_t, frame::FrameFaults>& faults) {
    std::string text;
    const auto add = [&](std::size_t frame, const std::string& bit) {
        if (!text.empty())
            text += ',';
        text += integerText(frame + 1) + ":" + bit;
    };
    for (const auto& [frame, fault] : faults) {
        for (int k = 0; k < frame::kMaxDataBits; ++k)
            if ((fault.flippedData >> k) & 1u)
                add(frame, integerText(k));
        if (fault.flippedParity)
            add(frame, "P");
        if (fault.falseStop)
            add(frame, "stop");
    }
    return text;
}

// Applies each field to a default LessonState in order, throwing BadLink on an unknown key or a
// bad value. Checks that involve two fields run after the loop, so they hold whatever order the
// fields came in: the receiver rate against the bit rate, and the voltage against the level kind.
LessonState readFields(const std::vector<std::pair<std::string, std::string>>& fields) {
    LessonState state;
    frame::FrameFormat& format = state.request.format;
    for (const auto& [key, value] : fields) {
        if (key == "v") {
            // Versions up to kVersion are accepted, and a link without 'v' is read as this
            // version.
            if (whole(key, value, 1, 1e6) > kVersion)
                throw BadLink("il vient d'une version plus récente de la page");
        } else if (key == "texte") {
            state.text = value;
        } else if (key == "fin") {
            state.lineEnd = word(key, value, kLineEndWords);
        } else if (key == "hex") {
            state.request.hex = whole(key, value, 0, 1) == 1;
        } else if (key == "encodage") {
            state.request.encoding = word(key, value, frame::kEncodingWords);
        } else if (key == "debit") {
            format.bitRate = whole(key, value, 1, frame::kMaxBitRate);
        } else if (key == "donnees") {
            format.dataBits = static_cast<int>(whole(key, value, frame::kMinDataBits, frame::kMaxDataBits));
        } else if (key == "parite") {
            format.parity = word(key, value, frame::kParityWords);
        } else if (key == "stop") {
            format.stopHalfBits = word(key, value, frame::kStopWords);
        } else if (key == "ordre") {
            format.order = word(key, value, frame::kOrderWords);
        } else if (key == "niveaux") {
            format.levels.kind = word(key, value, frame::kLevelsWords);
        } else if (key == "tension") {
            format.levels.volts = number(key, value, 3, 25);
        } else if (key == "ecart") {
            // ecart is given in percent and stored in hundredths, rounded: '-3,97' becomes -397.
            // The accepted range is ±kMaxMismatchHundredths / 100, which is ±10.
            state.mismatchHundredths =
                static_cast<int>(std::lround(number(key, value, -kMaxMismatchHundredths / 100.0,
                                                    kMaxMismatchHundredths / 100.0) *
                                             100));
        } else if (key == "recepteur") {
            state.receiverRate = whole(key, value, 1, frame::kMaxBitRate);
        } else if (key == "inverser") {
            state.request.timing.faultsByFrame = flips(value);
        } else if (key == "break") {
            // The break length goes both into the state, which keeps it while the break is off,
            // and into the request's timing, so a link that carries 'break' turns the break on.
            state.breakLength = state.request.timing.breakBits = whole(key, value, 1, frame::kMaxBreak);
        } else if (key == "droite") {
            state.request.beginAtRight = whole(key, value, 0, 1) == 1;
        } else if (key == "ecran") {
            // The throw inside the conditional expression makes an unknown screen word fail like
            // any other bad value.
            state.screen = value == "oscilloscope" ? Screen::Scope
                           : value == "trames"     ? Screen::Frames
                                                   : throw BadLink("« ecran » ne prend pas la valeur « " + value + " »");
        } else if (key == "temps-div") {
            // The accepted range is widened by 0.1 % on each side so that a bound written with
            // rounding still reads. The value is then matched with matchingStep against the steps
            // that oneTwoFiveSteps builds between the bounds.
            state.scope.secondsPerDiv = frame::matchingStep(
                number(key, value, frame::kLeastSecondsPerDiv * 0.999, frame::kMostSecondsPerDiv * 1.001),
                frame::oneTwoFiveSteps(frame::kLeastSecondsPerDiv, frame::kMostSecondsPerDiv));
        } else if (key == "volts-div") {
            state.scope.voltsPerDiv = frame::matchingStep(
                number(key, value, frame::kLeastVoltsPerDiv * 0.999, frame::kMostVoltsPerDiv * 1.001),
                frame::oneTwoFiveSteps(frame::kLeastVoltsPerDiv, frame::kMostVoltsPerDiv));
        } else if (key == "declenchement") {
            state.scope.triggerDiv = number(key, value, 0, frame::kScopeColumns);
        } else if (key == "decalage") {
            state.scope.shiftDivs = number(key, value, 0, frame::kMostShiftDivs);
        } else if (key == "zoom") {
            state.halfBitsShown = number(key, value, 0, 1e12);
        } else if (key == "debut") {
            state.firstHalfBit = number(key, value, 0, 1e12);
        } else if (key == "presentation") {
            state.presentation = whole(key, value, 0, 1) == 1;
        } else {
            throw BadLink("« " + key + " » n'est pas un réglage de la page");
        }
    }
    // A receiver rate of its own stays within the field's range, 10 % either side.
    if (state.receiverRate != 0) {
        const double sender = format.bitRate;
        // The bounds are rounded inward and use the rate from 'debit' or the default rate. For
        // 19200 bit/s, the receiver rate must lie between 17280 and 21120.
        if (state.receiverRate < std::ceil(sender * 0.9) || state.receiverRate > std::floor(sender * 1.1))
            throw BadLink("« recepteur » est à plus de 10 % du débit");
        // The mismatch worked out from the two rates replaces any 'ecart' value, wherever that
        // field appeared in the link.
        state.mismatchHundredths = frame::mismatchHundredthsOf(state.receiverRate, format.bitRate);
    }
    // TTL levels are 5 or 3,3 V, as the format's list offers them.
    if (format.levels.kind != frame::LevelKind::Rs232 && format.levels.volts != 5.0 &&
        format.levels.volts != 3.3)
        throw BadLink("des niveaux TTL sont à 5 ou 3,3 V");
    return state;
}

} // namespace

// Writes 'v=1' first and 'texte' always, even when it equals the default. Every other setting is
// written only where it differs from a default LessonState, or from zero or false for the settings
// where 0 means none. A default lesson therefore gives 'v=1&texte=Bonjour'.
std::string lessonAddress(const LessonState& state) {
    const LessonState defaults;
    const frame::FrameFormat& format = state.request.format;
    const frame::FrameFormat& usual = defaults.request.format;
    std::string address = "v=" + integerText(kVersion);
    const auto add = [&](const char* key, const std::string& value) {
        address += std::string("&") + key + "=" + escaped(value);
    };
    add("texte", state.text);
    if (state.lineEnd != defaults.lineEnd)
        add("fin", wordOf(kLineEndWords, state.lineEnd));
    if (state.request.hex)
        add("hex", "1");
    if (state.request.encoding != defaults.request.encoding)
        add("encodage", wordOf(frame::kEncodingWords, state.request.encoding));
    if (format.bitRate != usual.bitRate)
        add("debit", integerText(format.bitRate));
    if (format.dataBits != usual.dataBits)
        add("donnees", integerText(format.dataBits));
    if (format.parity != usual.parity)
        add("parite", wordOf(frame::kParityWords, format.parity));
    if (format.stopHalfBits != usual.stopHalfBits)
        add("stop", wordOf(frame::kStopWords, format.stopHalfBits));
    if (format.order != usual.order)
        add("ordre", wordOf(frame::kOrderWords, format.order));
    if (format.levels.kind != usual.levels.kind)
        add("niveaux", wordOf(frame::kLevelsWords, format.levels.kind));
    if (format.levels.volts != usual.levels.volts)
        add("tension", shortestNumber(format.levels.volts));
    // Writes either an own receiver rate or 'ecart', never both, because reading works the
    // mismatch out from the rate.
    if (state.receiverRate != 0)
        add("recepteur", integerText(state.receiverRate));
    else if (state.mismatchHundredths != 0)
        add("ecart", shortestNumber(state.mismatchHundredths / 100.0));
    if (!state.request.timing.faultsByFrame.empty())
        add("inverser", flipsText(state.request.timing.faultsByFrame));
    // Only the request's breakBits is written. When the break is off, the breakLength kept in the
    // state is not carried in the link.
    if (state.request.timing.breakBits > 0)
        add("break", integerText(state.request.timing.breakBits));
    if (state.request.beginAtRight)
        add("droite", "1");
    if (state.screen == Screen::Scope)
        add("ecran", "oscilloscope");
    if (state.scope.secondsPerDiv > 0)
        add("temps-div", shortestNumber(state.scope.secondsPerDiv));
    if (state.scope.voltsPerDiv > 0)
        add("volts-div", shortestNumber(state.scope.voltsPerDiv));
    if (state.scope.triggerDiv != defaults.scope.triggerDiv)
        add("declenchement", shortestNumber(state.scope.triggerDiv));
    if (state.scope.shiftDivs != 0)
        add("decalage", shortestNumber(state.scope.shiftDivs));
    if (state.halfBitsShown > 0)
        add("zoom", shortestNumber(state.halfBitsShown));
    if (state.firstHalfBit > 0)
        add("debut", shortestNumber(state.firstHalfBit));
    if (state.presentation)
        add("presentation", "1");
    return address;
}

// Accepts an address with or without a leading '#'. Keys and values are unescaped only after the
// split, so an escaped '&' or '=' (%26, %3D) inside a value stays part of that value.
ReadAddress readLessonAddress(std::string_view address) {
    if (!address.empty() && address.front() == '#')
        address.remove_prefix(1);
    // An empty address gives a default state with an empty message, which is how a caller tells no
    // link apart from a bad one.
    if (address.empty())
        return {};
    try {
        std::vector<std::pair<std::string, std::string>> fields;
        std::size_t at = 0;
        while (at <= address.size()) {
            std::size_t end = address.find('&', at);
            if (end == std::string_view::npos)
                end = address.size();
            const std::string_view field = address.substr(at, end - at);
            at = end + 1;
            // Empty fields, from '&&' or a trailing '&', are skipped rather than refused.
            if (field.empty())
                continue;
            const std::size_t equals = field.find('=');
            if (equals == std::string_view::npos)
                throw BadLink("« " + unescaped(field) + " » n'a pas de valeur");
            fields.emplace_back(unescaped(field.substr(0, equals)), unescaped(field.substr(equals + 1)));
        }
        return {readFields(fields), {}};
    } catch (const BadLink& bad) {
        return {LessonState{}, std::string("Ce lien ne se lit pas : ") + bad.what() +
                                   ". La leçon par défaut est affichée."};
    }
}

} // namespace quarnel::lesson
