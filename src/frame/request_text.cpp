/*
 * Turns a request's text into the values its frames carry and a label per frame, reading it as
 * hexadecimal values or as characters in the chosen encoding as request.hex says; in text mode the
 * labels follow the characters again, so they match what frameValues gave.
 */
#include "request_text.h"

#include "number_text.h"

namespace quarnel::frame {

std::vector<std::uint16_t> frameValues(const FrameRequest& request, const std::string& text) {
    return request.hex ? hexValues(text, request.format.dataBits)
                       : textValues(text, request.encoding, request.format.dataBits);
}

std::vector<std::string> frameLabels(const FrameRequest& request, const std::string& text,
                                     const std::vector<std::uint16_t>& values) {
    std::vector<std::string> labels;
    labels.reserve(values.size());
    const int dataBits = request.format.dataBits;
    if (request.hex) {
        for (std::uint16_t value : values)
            labels.push_back(frameCode(value, dataBits));
        return labels;
    }
    forEachCharacter(text, request.encoding, dataBits, [&](const EncodedCharacter& character) {
        const char32_t c = character.codePoint;
        // C0 and C1 control characters get no quoted glyph, only their code.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        const std::string shown = control ? "" : "« " + std::string(character.utf8) + " » ";
        for (std::size_t k = 0; k < character.values.size(); ++k) {
            std::string label = shown + frameCode(character.values[k], dataBits);
            // Only a character split over several frames names its part: UTF-8 "é" gives two
            // labels, ending "(1/2)" and "(2/2)".
            if (character.values.size() > 1)
                label += " (" + integerText(k + 1) + "/" + integerText(character.values.size()) + ")";
            labels.push_back(std::move(label));
        }
    });
    return labels;
}

} // namespace quarnel::frame
