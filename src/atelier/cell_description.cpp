/*
 * Puts a placed bit cell into French words: with its frame, value and time span for the status
 * line, and with its frame, value and inversion for a screen reader. Both look the cell up with
 * at, so an index past the cells throws std::out_of_range, and both name a cell outside any frame
 * by its role alone.
 */
#include "cell_description.h"

#include "drawing.h"

namespace quarnel::atelier {

namespace {

// The cell's name as a sentence reads it: "b3", "parité", "start".
QString spokenName(const frame::FrameBit& bit) {
    switch (bit.role) {
    case frame::BitRole::Idle:
        // An idle cell at space level is a line break; at mark level it is the line at rest.
        return bit.mark ? QStringLiteral("repos") : QStringLiteral("break");
    case frame::BitRole::Start:
        return QStringLiteral("start");
    case frame::BitRole::Data:
        return QStringLiteral("b%1").arg(bit.dataIndex);
    case frame::BitRole::Parity:
        return QStringLiteral("parité");
    case frame::BitRole::Stop:
        return QStringLiteral("stop");
    }
    // A role outside the cases above gets an empty name.
    return {};
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// "de 364,6 à 416,7 µs", in ms from 10 ms on so that a long line keeps short figures.
QString timeSpan(double startHalfBits, double endHalfBits, std::uint32_t rate) {
    // Half-bit counts become microseconds: at 9600 bit/s, 7 half-bits is 7 × 1e6 / 19200 ≈ 364.6
    // µs.
    const double start = startHalfBits * 1e6 / (2.0 * rate);
    const double end = endHalfBits * 1e6 / (2.0 * rate);
    // From 10,000 µs on, both ends are written in ms with three decimals, so 12,500 µs reads
    // "12,500 ms".
    if (end >= 10'000)
        return QStringLiteral("de %1 à %2 ms")
            .arg(document::frenchDecimal(start / 1000, 3), document::frenchDecimal(end / 1000, 3));
    return QStringLiteral("de %1 à %2 µs")
        .arg(document::frenchDecimal(start, 1), document::frenchDecimal(end, 1));
}

} // namespace

QString cellStatus(const document::HandoutContent& content, std::size_t cell) {
    const frame::PlacedBit& placed = content.cells.at(cell);
    // Frames count from 0 and are shown from 1; a cell outside a frame starts the sentence, so its
    // name is capitalised.
    const QString name = placed.frame == frame::kNoFrame
                             ? capitalised(spokenName(placed.bit))
                             : QStringLiteral("Trame %1, %2").arg(placed.frame + 1).arg(spokenName(placed.bit));
    const auto start = static_cast<double>(placed.startHalfBits);
    return QStringLiteral("%1 = %2, %3")
        .arg(name, placed.bit.mark ? QStringLiteral("1") : QStringLiteral("0"),
             timeSpan(start, start + static_cast<double>(placed.bit.halfBits),
                      content.format.bitRate));
}

QString cellAccessibleName(const document::HandoutContent& content, std::size_t cell) {
    const frame::PlacedBit& placed = content.cells.at(cell);
    const QString name = placed.frame == frame::kNoFrame
                             ? spokenName(placed.bit)
                             : QStringLiteral("trame %1, %2").arg(placed.frame + 1).arg(spokenName(placed.bit));
    // An inverted cell gets ", inversé" after its value; the time span is left to the status line.
    return QStringLiteral("%1 : %2%3")
        .arg(name, placed.bit.mark ? QStringLiteral("1") : QStringLiteral("0"),
             placed.bit.altered ? QStringLiteral(", inversé") : QString());
}

} // namespace quarnel::atelier
