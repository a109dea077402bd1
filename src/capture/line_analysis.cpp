/*
 * Reads one channel of a capture as a serial line, or finds the first channel that is one.
 * analyseChannel runs its steps in order, each feeding the next: levelLine turns samples into mark
 * and space changes, findRate measures the bit rate, findFormat tries frame formats at the rate
 * used, and decodeLine reads the frames. Any step that finds nothing usable throws CaptureError
 * naming the channel. analyseCapture catches these errors channel by channel and gathers them into
 * one final error.
 */
#include "line_analysis.h"

#include "text_fields.h"

#include <algorithm>

namespace quarnel::capture {

namespace {

std::string channelList(const Capture& capture) {
    std::string list;
    for (std::size_t i = 0; i < capture.channels.size(); ++i)
        list +=
            (i == 0 ? "" : ", ") + std::to_string(i + 1) + " (" + capture.channels[i].name + ")";
    return list;
}

// With no kind given, levelLine finds the idle level itself; Ttl idles high and any other kind
// idles low.
IdleLevel idleOf(const std::optional<frame::LevelKind>& kind) {
    if (!kind)
        return IdleLevel::Found;
    return *kind == frame::LevelKind::Ttl ? IdleLevel::High : IdleLevel::Low;
}

} // namespace

// A name is tried before a number, so a channel called "2" wins over the second channel.
std::size_t channelNamed(const Capture& capture, std::string_view given) {
    given = trimmed(given);
    for (std::size_t i = 0; i < capture.channels.size(); ++i)
        if (sameWord(capture.channels[i].name, given))
            return i;
    // A number counts only when it is whole and from 1 to the channel count: with three channels
    // "2" gives index 1, while "0", "4" or "2.5" reach the error.
    if (const auto number = readNumber(given);
        number && *number >= 1 && *number <= static_cast<double>(capture.channels.size()) &&
        *number == static_cast<double>(static_cast<std::size_t>(*number)))
        return static_cast<std::size_t>(*number) - 1;
    throw CaptureError("--voie : la capture n'a pas de voie « " + std::string(given) +
                       " » ; ses voies : " + channelList(capture));
}

LineAnalysis analyseChannel(const Capture& capture, std::size_t channel,
                            const CaptureSettings& settings) {
    LineAnalysis analysis;
    analysis.channel = channel;
    const std::string name = "la voie " + capture.channels[channel].name;
    auto line = levelLine(capture, channel, idleOf(settings.levels));
    if (!line)
        throw CaptureError(name + " ne passe pas nettement d'un niveau à un autre : ce n'est pas "
                                  "une ligne série (ligne plate ou bruit seul)");
    analysis.line = std::move(*line);
    // The first change only marks the capture's start, so three entries mean two real edges; the
    // message counts edges, which is one less than the entries.
    if (analysis.line.changes.size() < 3)
        throw CaptureError(name + " ne change que " +
                           std::to_string(analysis.line.changes.size() - 1) +
                           " fois : la capture est trop courte pour y lire une trame");
    // The rate is measured even when one is given, so analysis.rate keeps the measured value
    // beside the one used.
    analysis.rate = findRate(analysis.line);
    if (settings.bitsPerSecond) {
        analysis.bitsPerSecond = *settings.bitsPerSecond;
        analysis.rateGiven = true;
    } else if (analysis.rate) {
        analysis.bitsPerSecond = analysis.rate->bitsPerSecond;
    } else {
        throw CaptureError(name + " a trop peu d'impulsions pour dire la durée d'un bit : la "
                                  "capture est trop courte ; donnez le débit avec --debit");
    }
    // The test is written negated so that a NaN rate fails it too.
    if (!(analysis.bitsPerSecond >= 1 && analysis.bitsPerSecond <= frame::kMaxBitRate))
        throw CaptureError(name + " change à un rythme hors des débits d'une ligne série (de 1 à "
                                  "10000000 bit/s)");
    analysis.format = findFormat(analysis.line, analysis.bitsPerSecond, settings.format);
    const FormatReading& best = analysis.format.fitting.front();
    if (best.frames == 0)
        throw CaptureError(name + " ne porte aucune trame lisible à " +
                           std::to_string(static_cast<long>(analysis.bitsPerSecond + 0.5)) +
                           " bit/s");
    analysis.chosen = best.format;
    analysis.chosen.stopHalfBits = analysis.format.stopHalfBits.front();
    // Rounded to nearest: 9599.7 bit/s becomes 9600.
    analysis.chosen.bitRate = static_cast<std::uint32_t>(analysis.bitsPerSecond + 0.5);
    analysis.chosen.levels.kind = analysis.line.kind;
    analysis.decoded = decodeLine(analysis.line, analysis.chosen, analysis.bitsPerSecond);
    return analysis;
}

LineAnalysis analyseCapture(const Capture& capture, std::optional<std::size_t> channel,
                            const CaptureSettings& settings) {
    if (channel)
        return analyseChannel(capture, *channel, settings);
    std::string reasons;
    for (std::size_t i = 0; i < capture.channels.size(); ++i) {
        try {
            // A channel is returned only when at least one of its best reading's frames is free of
            // error, except the last channel, which is returned whatever its errors; each channel
            // passed over adds an indented line to reasons.
            LineAnalysis analysis = analyseChannel(capture, i, settings);
            const FormatReading& best = analysis.format.fitting.front();
            // A channel whose every frame is wrong carries no serial line: try the next.
            if (best.errors < best.frames || i + 1 == capture.channels.size())
                return analysis;
            reasons += "\n  " + capture.channels[i].name + " : aucune trame sans erreur";
        } catch (const CaptureError& error) {
            reasons += "\n  " + std::string(error.what());
        }
    }
    throw CaptureError("aucune voie de la capture ne porte une ligne série :" + reasons);
}

} // namespace quarnel::capture
