/*
 * Builds the French texts that describe a frame format and the line's voltages, and gives each
 * logic state its voltage. describe() joins the rate, data bits, parity words and stop-bit count.
 * describeLevels() reads the mark and space voltages from LineLevels and writes them with a sign
 * and a decimal comma.
 */
#include "frame_format.h"

#include "number_text.h"

namespace quarnel::frame {

double LineLevels::markVolts() const {
    switch (kind) {
    // Worked case: RS-232 at volts 5 gives mark -5 V and space +5 V, so the idle line sits
    // negative.
    case LevelKind::Rs232:
        return -volts;
    case LevelKind::Ttl:
        return volts;
    // Inverted TTL puts the idle mark level at 0 V, the reverse of plain TTL.
    case LevelKind::TtlInverted:
        return 0.0;
    }
    return 0.0;
}

double LineLevels::spaceVolts() const {
    switch (kind) {
    case LevelKind::Rs232:
        return volts;
    case LevelKind::Ttl:
        return 0.0;
    case LevelKind::TtlInverted:
        return volts;
    }
    return 0.0;
}

std::string frenchNumber(double value) {
    std::string text = shortestNumber(value);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

const char* parityWords(Parity parity) {
    switch (parity) {
    case Parity::None:
        return "sans parité";
    case Parity::Even:
        return "parité paire";
    case Parity::Odd:
        return "parité impaire";
    case Parity::Mark:
        return "parité marque";
    case Parity::Space:
        return "parité espace";
    }
    return "";
}

namespace {

// Only positive values get a "+"; zero and negatives rely on frenchNumber, so 0 reads "0 V".
std::string signedVolts(double value) {
    return (value > 0 ? "+" : "") + frenchNumber(value) + " V";
}

} // namespace

std::string describe(const FrameFormat& format) {
    std::string stop;
    switch (format.stopHalfBits) {
    case 2:
        stop = "1 bit de stop";
        break;
    case 3:
        stop = "1,5 bit de stop";
        break;
    // Whole stop bits: stopHalfBits 4 is halved by integer division to "2 bits de stop".
    default:
        stop = integerText(format.stopHalfBits / 2) + " bits de stop";
        break;
    }
    return integerText(format.bitRate) + " bit/s, " + integerText(format.dataBits) +
           " bits de données, " + parityWords(format.parity) + ", " + stop;
}

std::string describeLevels(const LineLevels& levels) {
    const char* name = levels.kind == LevelKind::Rs232 ? "RS-232"
                       : levels.kind == LevelKind::Ttl ? "TTL"
                                                       : "TTL inversé";
    // For RS-232 at 5 V: "RS-232 : repos et 1 à -5 V, 0 à +5 V".
    return std::string(name) + " : repos et 1 à " + signedVolts(levels.markVolts()) + ", 0 à " +
           signedVolts(levels.spaceVolts());
}

} // namespace quarnel::frame
