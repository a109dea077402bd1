/*
 * Builds the French words that name a frame bit and describe it, both for the name a screen reader
 * speaks and for the caption of the bit on show. cellSpokenName builds on spokenBitName.
 * bitCaption writes its own text for each role, then adds the notes for a bit sent flipped and for
 * a bit read as the other level.
 */
#include "bit_words.h"

#include "number_text.h"

namespace quarnel::frame {

namespace {

std::string level(bool mark) {
    return mark ? "1" : "0";
}

} // namespace

std::string spokenBitName(const FrameBit& bit) {
    switch (bit.role) {
    case BitRole::Idle:
        // An idle cell at mark is rest, and an idle cell held at space is a break.
        return bit.mark ? "repos" : "break";
    case BitRole::Start:
        return "start";
    case BitRole::Data:
        return "b" + integerText(bit.dataIndex);
    case BitRole::Parity:
        return "parité";
    case BitRole::Stop:
        return "stop";
    }
    return "";
}

std::string cellSpokenName(const PlacedBit& placed) {
    std::string name = spokenBitName(placed.bit);
    // Frames count from zero here but are spoken from one, so frame 1 reads "trame 2".
    if (placed.frame != kNoFrame)
        name = "trame " + integerText(placed.frame + 1) + ", " + name;
    return name + " : " + level(placed.bit.mark) + (placed.bit.altered ? ", inversé" : "");
}

std::string bitCaption(const FrameBit& bit, const FrameFormat& format, std::optional<bool> read) {
    std::string caption;
    switch (bit.role) {
    case BitRole::Start:
        caption = "Start : " + level(bit.mark);
        break;
    case BitRole::Data:
        // The weight is 2 to the power of the data index, so b3 weighs 8.
        caption = bitName(bit) + " : donnée, poids " + integerText(1u << bit.dataIndex) + " → " +
                  level(bit.mark);
        break;
    case BitRole::Parity:
        caption = "P : " + std::string(parityWords(format.parity)) + " → " + level(bit.mark);
        break;
    case BitRole::Stop:
    case BitRole::Idle:
        caption = bitName(bit) + " → " + level(bit.mark);
        break;
    }
    // A break is the line held at space on purpose: it is no flipped bit.
    if (bit.altered && bit.role != BitRole::Idle)
        caption += ", inversé à l'envoi";
    if (read && *read != bit.mark)
        caption += " ; le récepteur a lu " + level(*read);
    return caption;
}

} // namespace quarnel::frame
