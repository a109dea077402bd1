/*
 * Turns a rate typed into a field into bits per second, and writes the French sentence shown when
 * it is refused. typedRate strips the three kinds of space before parsing; rateRefusal only checks
 * whether anything but spaces and tabs was typed.
 */
#include "typed_rate.h"

#include "frame_format.h"
#include "number_text.h"

#include <charconv>

namespace quarnel::frame {

std::optional<std::uint32_t> typedRate(const std::string& utf8) {
    std::string digits;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == ' ')
            continue;
        // U+00A0 is two bytes in UTF-8: ++i here plus the loop's ++i skips both.
        if (utf8.compare(i, 2, "\xC2\xA0") == 0) { // no-break space
            ++i;
            continue;
        }
        if (utf8.compare(i, 3, "\xE2\x80\xAF") == 0) { // narrow no-break space
            i += 2;
            continue;
        }
        digits += utf8[i];
    }
    std::uint64_t rate = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rate);
    // A sign, letter or stray byte left in digits makes from_chars fail or stop early, so end
    // falls short and the text is refused; "115 200" parses as 115200.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || rate < 1 ||
        rate > kMaxBitRate)
        return std::nullopt;
    return static_cast<std::uint32_t>(rate);
}

std::string rateRefusal(const std::string& typed, std::uint32_t kept) {
    const bool blank = typed.find_first_not_of(" \t") == std::string::npos;
    return blank ? "donnez un débit de 1 à 10 000 000 bit/s ; " + integerText(kept) + " bit/s gardé"
                 : "débit « " + typed + " » refusé : un débit est un nombre entier de 1 à "
                   "10 000 000 bit/s ; " + integerText(kept) + " bit/s gardé";
}

} // namespace quarnel::frame
