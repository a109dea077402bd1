/*
 * Turns UTF-8 text into the frame values an encoding gives, or parses hexadecimal values separated
 * by whitespace or commas, and builds the French messages for what fails. decode is the single
 * UTF-8 reader behind validation, quoting and encoding; it rejects overlong forms, surrogates and
 * code points past U+10FFFF, naming the byte where a character breaks. Every value is checked
 * against the frame's data bits, and each failure throws InputError.
 */
#include "text_values.h"

#include "hex_text.h"
#include "number_text.h"

#include <charconv>
#include <optional>

namespace quarnel::frame {

namespace {

std::string bitsOfData(int dataBits) {
    return integerText(dataBits) + " bits de données";
}

// The UTF-8 character that begins at `begin`: its code point and where the next begins, or where
// it is broken.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t next = 0;
    std::optional<std::size_t> badByte;
};

Decoded decode(std::string_view text, std::size_t begin) {
    // The caller must give begin < text.size().
    const auto lead = static_cast<unsigned char>(text[begin]);
    if (lead < 0x80)
        return {lead, begin + 1, std::nullopt};
    // The lead byte gives the length; leads below C2, which include continuation bytes, and above
    // F4 are rejected, as is a character cut off by the text's end.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || begin + length > text.size())
        return {0, 0, begin};
    // The lead keeps its low 7 − length bits: "é" is C3 A9, C3 & 0x1F = 3, then (3 << 6) | 0x29 =
    // 0xE9.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[begin + k]);
        // The character's first byte is named: "caf\xE9 au lait" has a Latin-1 é, not a bad
        // space.
        if ((next & 0xC0) != 0x80)
            return {0, 0, begin};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Shortest form only, and neither surrogates nor beyond U+10FFFF.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < least[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0, begin};
    return {codePoint, begin + length, std::nullopt};
}

[[noreturn]] void badUtf8(std::string_view text, std::size_t at) {
    throw InputError(invalidUtf8Message("le texte", text, at));
}

} // namespace

std::string invalidUtf8Message(std::string_view what, std::string_view text, std::size_t at) {
    // The position is 1-based: a bad byte at index 3 reads position 4.
    return std::string(what) + " n'est pas en UTF-8 valide (octet 0x" +
           hexDigits(static_cast<unsigned char>(text[at]), 2) + " à la position " +
           integerText(at + 1) + ")";
}

std::optional<std::size_t> invalidUtf8At(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode(text, at);
        if (decoded.badByte)
            return decoded.badByte;
        at = decoded.next;
    }
    return std::nullopt;
}

std::string quotedWord(std::string_view word) {
    std::string shown = "« ";
    for (std::size_t at = 0; at < word.size();) {
        const Decoded decoded = decode(word, at);
        // A broken byte is shown alone as \xHH and the scan goes on at the next byte, so quoting
        // never throws on bad UTF-8.
        const std::size_t end = decoded.badByte ? at + 1 : decoded.next;
        const bool control = decoded.codePoint < 0x20 || decoded.codePoint == 0x7F;
        if (decoded.badByte || control)
            shown += "\\x" + hexDigits(static_cast<unsigned char>(word[at]), 2);
        else
            shown += word.substr(at, end - at);
        at = end;
    }
    return shown + " »";
}

std::string characterName(char32_t codePoint, std::string_view utf8) {
    // Six hex digits past U+FFFF, four otherwise: U+1F600, U+00E9.
    std::string code = "(U+" + hexDigits(codePoint, codePoint > 0xFFFF ? 6 : 4) + ")";
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    return control ? code : "« " + std::string(utf8) + " » " + code;
}

namespace detail {

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const Decoded decoded = decode(text, at);
    if (decoded.badByte)
        badUtf8(text, *decoded.badByte);
    at = decoded.next;
    return decoded.codePoint;
}

std::vector<std::uint16_t> encodeCharacter(char32_t codePoint, std::string_view utf8,
                                           TextEncoding encoding, int dataBits) {
    std::vector<std::uint16_t> values;
    switch (encoding) {
    case TextEncoding::Utf8:
        // UTF-8 sends each byte of the character as its own frame: "é" gives 0xC3 then 0xA9.
        for (char byte : utf8)
            values.push_back(static_cast<unsigned char>(byte));
        break;
    case TextEncoding::Latin1:
        if (codePoint > 0xFF)
            throw InputError(characterName(codePoint, utf8) + " n'existe pas en ISO-8859-1");
        values.push_back(static_cast<std::uint16_t>(codePoint));
        break;
    case TextEncoding::Ascii:
        if (codePoint > 0x7F)
            throw InputError(characterName(codePoint, utf8) + " n'existe pas en ASCII");
        values.push_back(static_cast<std::uint16_t>(codePoint));
        break;
    }
    // Checked after encoding: with 7 data bits, Latin-1 "é" (0xE9) fails, since 0xE9 >> 7 is 1.
    for (std::uint16_t value : values)
        if (value >> dataBits != 0)
            throw InputError(characterName(codePoint, utf8) + " ne tient pas sur " +
                             bitsOfData(dataBits));
    return values;
}

} // namespace detail

std::vector<std::uint16_t> textValues(std::string_view utf8Text, TextEncoding encoding,
                                      int dataBits) {
    if (utf8Text.empty())
        throw InputError("le texte est vide : il n'y a rien à envoyer");
    std::vector<std::uint16_t> values;
    // A UTF-8 text has at most one frame per byte: one allocation for the whole text.
    values.reserve(utf8Text.size());
    forEachCharacter(utf8Text, encoding, dataBits, [&](const EncodedCharacter& character) {
        values.insert(values.end(), character.values.begin(), character.values.end());
    });
    return values;
}

std::vector<std::uint16_t> hexValues(std::string_view text, int dataBits) {
    std::vector<std::uint16_t> values;
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
    };
    for (std::size_t at = 0; at < text.size();) {
        if (isSpace(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end]))
            ++end;
        const std::string_view word = text.substr(at, end - at);
        std::string_view digits = word;
        // The 0x prefix is stripped only when a digit follows, so "0x" alone is parsed, stops at
        // the x and is not a number.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
            digits.remove_prefix(2);
        unsigned value = 0;
        const auto [stop, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        const bool whole = error == std::errc() && stop == digits.data() + digits.size();
        // A number past unsigned and a whole value wider than the data bits share the "does not
        // fit" message: "1FF" with 8 data bits gives 0x1FF >> 8 = 1.
        if (error == std::errc::result_out_of_range || (whole && value >> dataBits != 0))
            throw InputError("la valeur " + quotedWord(word) + " ne tient pas sur " +
                             bitsOfData(dataBits));
        // A sign or trailing letters, as in "-1" or "4G", leave the word not whole.
        if (!whole)
            throw InputError(quotedWord(word) + " n'est pas un nombre hexadécimal");
        values.push_back(static_cast<std::uint16_t>(value));
        at = end;
    }
    // Text of separators only, or empty, gives no value.
    if (values.empty())
        throw InputError("aucune valeur hexadécimale : il n'y a rien à envoyer");
    return values;
}

} // namespace quarnel::frame
