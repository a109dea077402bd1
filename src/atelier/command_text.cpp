/*
 * Builds the quarnel-trame command line that reproduces an atelier state, and can put it on the
 * clipboard. commandText makes the frame request, counts the text's frames when the model accepts
 * the text, writes the state's options, then the scope output or right-to-left start, the errors
 * of the first faulty frame, the line break and the text, and quotes each word for a POSIX shell.
 * When frames carry different errors, the result's note names the ones the command leaves out.
 */
#include "command_text.h"

#include "frame_document.h"
#include "hex_text.h"
#include "start_options.h"
#include "state_request.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

namespace quarnel::atelier {

namespace {

// A frame index counted from 0, with the errors it carries.
struct FaultyFrame {
    std::size_t index;
    frame::FrameFaults faults;
};

// The frames that carry errors, in order. Without the text's frame count (a text the frames
// cannot carry) the frames are those the errors name.
std::vector<FaultyFrame> faultyFrames(const frame::LineTiming& timing,
                                      std::optional<std::size_t> frames) {
    std::vector<FaultyFrame> found;
    // With the count known, each frame index below it is asked through faultsOf.
    if (frames) {
        for (std::size_t i = 0; i < *frames; ++i)
            if (const frame::FrameFaults faults = timing.faultsOf(i); faults.any())
                found.push_back({i, faults});
        return found;
    }
    // Without it, the candidates are the single faulty frame and each frame with errors of its
    // own; sort and unique keep each index once, in order.
    std::vector<std::size_t> named;
    if (timing.faults.any() && timing.faultyFrame != frame::kNoFrame)
        named.push_back(timing.faultyFrame);
    for (const auto& [index, faults] : timing.faultsByFrame)
        named.push_back(index);
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (std::size_t index : named)
        if (const frame::FrameFaults faults = timing.faultsOf(index); faults.any())
            found.push_back({index, faults});
    return found;
}

// Two frames count as alike when their flipped data bits, flipped parity and false stop all match.
bool sameFaults(const frame::FrameFaults& a, const frame::FrameFaults& b) {
    return a.flippedData == b.flippedData && a.flippedParity == b.flippedParity &&
           a.falseStop == b.falseStop;
}

// "--inverser 0,3,P --stop-faux"
QStringList faultWords(const frame::FrameFaults& faults, int dataBits) {
    QStringList words;
    QStringList bits;
    // Bit weights count from 0: flippedData 0b1001 with a parity flip gives "--inverser 0,3,P".
    for (int weight = 0; weight < dataBits; ++weight)
        if (faults.flippedData & (1u << weight))
            bits << QString::number(weight);
    if (faults.flippedParity)
        bits << QStringLiteral("P");
    if (!bits.isEmpty())
        words << QStringLiteral("--inverser") << bits.join(QLatin1Char(','));
    if (faults.falseStop)
        words << QStringLiteral("--stop-faux");
    return words;
}

// "2, 3 et 5"
QString otherFrames(const std::vector<FaultyFrame>& faulty) {
    // The first faulty frame is the one the command keeps, so the list starts at the second:
    // indices 0, 1, 2, 4 give "2, 3 et 5".
    QStringList numbers;
    for (std::size_t i = 1; i < faulty.size(); ++i)
        numbers << QString::number(faulty[i].index + 1);
    // A single other frame needs no "et".
    if (numbers.size() == 1)
        return numbers.first();
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

} // namespace

QString hexText(const std::vector<std::uint16_t>& values) {
    QStringList words;
    for (std::uint16_t value : values)
        words << QString::fromStdString(frame::hexDigits(value, 2));
    return words.join(QLatin1Char(' '));
}

QString shellWord(const QString& word) {
    // Words made only of these characters stay bare; any other word is wrapped in single quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // A quote cannot be escaped inside single quotes, so each one closes them, adds an escaped
    // quote and reopens them: l'été becomes 'l'\''été'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

CommandText commandText(const AtelierState& state) {
    const frame::FrameRequest request = frameRequest(state);
    const std::string text = state.text.toStdString();
    std::optional<std::size_t> frames;
    std::vector<std::uint16_t> values;
    try {
        // A refused text leaves frames unset, which makes the faulty frames those the errors name
        // and keeps dashAlone false.
        values = document::frameValues(request, text);
        frames = values.size();
    } catch (const frame::InputError&) {
        // The command refuses such a text as the atelier does: it is written all the same.
    }

    QStringList words{QStringLiteral("quarnel-trame")};
    // The command reads "-" as its standard input: that text is sent as its values instead.
    const bool dashAlone = !request.hex && state.text == QLatin1String("-") && frames;
    // Switches, and values that start with a dash, go through argumentText; other values follow
    // "--name" as a separate word.
    for (const OptionArgument& option : stateOptions(state)) {
        if (option.isSwitch)
            words << argumentText(option);
        else if (option.value.startsWith(QLatin1Char('-'))) // a negative --ecart
            words << argumentText(option);
        else
            words << QStringLiteral("--") + option.name << option.value;
    }
    if (dashAlone)
        words << QStringLiteral("--hex");
    // The scope (its options are the state's) draws time from left to right, and only into a
    // document.
    if (request.scope)
        words << QStringLiteral("-o") << QStringLiteral("oscilloscope.pdf");
    else if (request.beginAtRight)
        words << QStringLiteral("--debut-a-droite");

    CommandText result;
    const std::vector<FaultyFrame> faulty = faultyFrames(request.timing, frames);
    if (!faulty.empty()) {
        // Only when every frame of the text carries the same errors does the command put them in
        // all frames, by leaving out --trame.
        const bool everyFrameAlike =
            frames && faulty.size() == *frames &&
            std::all_of(faulty.begin(), faulty.end(), [&](const FaultyFrame& f) {
                return sameFaults(f.faults, faulty.front().faults);
            });
        words << faultWords(faulty.front().faults, request.format.dataBits);
        if (!everyFrameAlike)
            words << QStringLiteral("--trame") << QString::number(faulty.front().index + 1);
        if (faulty.size() > 1 && !everyFrameAlike)
            result.note =
                QStringLiteral("La commande ne met des erreurs que dans une trame : elle a celles de "
                               "la trame %1, pas celles %2 %3.")
                    .arg(faulty.front().index + 1)
                    .arg(faulty.size() > 2 ? QStringLiteral("des trames")
                                           : QStringLiteral("de la trame"),
                         otherFrames(faulty));
    }
    // A break before the frames is written as its count of bits.
    if (request.timing.breakBits > 0)
        words << QStringLiteral("--pause-ligne") << QString::number(request.timing.breakBits);

    // A text of "-" alone, accepted by the model, is replaced by its values in hex, which the
    // --hex added above makes the command read back.
    QString textWord = dashAlone ? hexText(values) : state.text;
    if (textWord.startsWith(QLatin1Char('-')))
        words << QStringLiteral("--"); // a text, not an option
    words << textWord;

    QStringList shellWords;
    for (const QString& word : words)
        shellWords << shellWord(word);
    result.command = shellWords.join(QLatin1Char(' '));
    return result;
}

CommandText copyCommand(const AtelierState& state) {
    CommandText text = commandText(state);
    // The command goes on the application's clipboard; the note is only returned, for the caller
    // to show.
    QGuiApplication::clipboard()->setText(text.command);
    return text;
}

} // namespace quarnel::atelier
