/*
 * Reads a sigrok session archive in one pass over its zip entries. The metadata entry must come
 * before any data. It creates the channels: logic probes first, in their listed order, then analog
 * channels in index order, with analogChannel mapping sigrok's analog index to a position in
 * capture.channels. Logic chunks are split into unitsize-byte little-endian words whose probe bits
 * become values of 0 or 1. Analog chunks are little-endian float32 values for one channel. Chunks
 * must come numbered from 1, in order for each kind and each analog channel, and at the end every
 * channel is cut to the shortest one's length.
 */
#include "session_reader.h"

#include "text_fields.h"
#include "zip_entries.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace quarnel::capture {

namespace {

// unitSize stays 1 when the metadata does not give it.
struct Metadata {
    double sampleRate = 0;
    std::size_t unitSize = 1;
    std::vector<std::pair<int, std::string>> probes; // bit number from 1, name
    std::map<int, std::string> analog;               // channel index, name
};

// The size is checked after each 4 KiB piece, so the text may pass 1 MiB by less than one piece
// before the error.
std::string entryText(ZipEntries& zip) {
    std::string text;
    char piece[4096];
    while (const std::size_t got = zip.read(piece, sizeof piece)) {
        text.append(piece, got);
        if (text.size() > (1u << 20))
            throw CaptureError("les métadonnées de la session sigrok dépassent 1 Mio");
    }
    return text;
}

// "samplerate=1 MHz", "probe1=rx", "unitsize=1", "analog9=CH1".
Metadata readMetadata(const std::string& text) {
    Metadata metadata;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = trimmed(std::string_view(text).substr(at, end - at));
        at = end + 1;
        // Lines without '=' and unknown keys are skipped; a repeated samplerate or unitsize keeps
        // its last value, while each probe line adds an entry.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "samplerate") {
            // quantity applies the unit prefix, so "1 MHz" gives 1e6; an unreadable rate becomes 0
            // and fails the check below.
            metadata.sampleRate = quantity(value, "Hz").value_or(0);
        } else if (key == "unitsize") {
            // An unreadable unitsize, or one over 1000, becomes 0, which the range check below
            // refuses.
            metadata.unitSize = static_cast<std::size_t>(wholeNumber(value, 1000).value_or(0));
        } else if (key.starts_with("probe")) {
            // Probe numbers run from 1 to 64, one per bit of the widest 8-byte unit; "probe0" and
            // names with no number are dropped.
            if (const auto n = wholeNumber(key.substr(5), 64); n && *n >= 1)
                metadata.probes.emplace_back(static_cast<int>(*n), std::string(value));
        } else if (key.starts_with("analog")) {
            // The map keeps analog channels sorted by index, and that order becomes their order
            // among the channels.
            if (const auto n = wholeNumber(key.substr(6), 1000))
                metadata.analog[static_cast<int>(*n)] = std::string(value);
        }
    }
    if (!(metadata.sampleRate > 0))
        throw CaptureError("la session sigrok ne donne pas sa fréquence d'échantillonnage "
                           "(samplerate dans metadata)");
    if (metadata.unitSize < 1 || metadata.unitSize > 8)
        throw CaptureError("la session sigrok a une taille d'échantillon (unitsize) de " +
                           std::to_string(metadata.unitSize) + " octets ; de 1 à 8 sont lus");
    // With unitsize 1, probe 9 is refused, because its bit lies outside every sample.
    for (const auto& [bit, name] : metadata.probes)
        if (static_cast<std::size_t>(bit) > 8 * metadata.unitSize)
            throw CaptureError("la session sigrok nomme la sonde " + std::to_string(bit) +
                               " quand ses échantillons n'ont que " +
                               std::to_string(8 * metadata.unitSize) + " bits");
    return metadata;
}

// "logic-1-3" gives 3; "analog-1-9-2" gives {9, 2}.
std::vector<int> numbersAfter(const std::string& name, std::string_view prefix) {
    std::vector<int> numbers;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    while (!rest.empty()) {
        const auto dash = rest.find('-');
        const auto n = wholeNumber(rest.substr(0, dash), 1'000'000'000);
        if (!n)
            return {};
        numbers.push_back(static_cast<int>(*n));
        if (dash == std::string_view::npos)
            break;
        rest.remove_prefix(dash + 1);
    }
    return numbers;
}

} // namespace

Capture readSession(std::string head, std::istream& rest) {
    ZipEntries zip(std::move(head), rest);
    Capture capture;
    capture.layout = "sigrok (.sr)";
    std::optional<Metadata> metadata;
    std::size_t logicChannels = 0;
    int nextLogicChunk = 1;
    std::map<int, std::size_t> analogChannel; // sigrok's index, ours
    std::map<int, int> nextAnalogChunk;
    std::string name;
    std::vector<char> bytes(1 << 16);
    std::string carried;

    // The running total over all channels, recomputed before each read is stored, so the limit
    // check below sees every value already kept.
    auto stored = [&] {
        std::size_t values = 0;
        for (const CaptureChannel& channel : capture.channels)
            values += channel.values.size();
        return values;
    };
    while (zip.next(name)) {
        if (name == "metadata") {
            metadata = readMetadata(entryText(zip));
            for (const auto& [bit, probe] : metadata->probes)
                capture.channels.push_back({probe, true, {}});
            logicChannels = capture.channels.size();
            for (const auto& [index, channelName] : metadata->analog) {
                analogChannel[index] = capture.channels.size();
                capture.channels.push_back({channelName, false, {}});
            }
            continue;
        }
        const bool logic = name.starts_with("logic-1-");
        const bool analog = name.starts_with("analog-1-");
        if (!logic && !analog)
            continue;
        if (!metadata)
            throw CaptureError("la session sigrok range ses données avant « metadata » : "
                               "l'archive n'est pas lisible en un passage");
        const std::vector<int> numbers = numbersAfter(name, logic ? "logic-1-" : "analog-1-");
        if (numbers.size() != (logic ? 1u : 2u))
            throw CaptureError("l'entrée « " + name + " » de la session sigrok est mal nommée");
        // A counter read through nextAnalogChunk starts at 0 from the map and is raised to 1 on
        // first use, so chunk 1 is expected first for each analog channel.
        int& expected = logic ? nextLogicChunk : nextAnalogChunk[numbers[0]];
        if (expected == 0)
            expected = 1;
        if (numbers.back() != expected)
            throw CaptureError("la session sigrok range le morceau « " + name +
                               " » hors de son ordre");
        ++expected;
        std::size_t target = 0;
        if (analog) {
            const auto found = analogChannel.find(numbers[0]);
            if (found == analogChannel.end())
                throw CaptureError("l'entrée « " + name +
                                   " » parle d'une voie analogique que metadata ne nomme pas");
            target = found->second;
        }
        const std::size_t unit = logic ? metadata->unitSize : 4;
        carried.clear();
        while (const std::size_t got = zip.read(bytes.data(), bytes.size())) {
            carried.append(bytes.data(), got);
            // Only whole samples are decoded, and the remainder stays in carried for the next
            // read: with unitsize 2 and 65537 bytes, 32768 samples are read and one byte waits.
            const std::size_t whole = carried.size() / unit * unit;
            // The check counts what this read would add, one value per logic channel per sample,
            // before any of it is stored.
            if (stored() + whole / unit * (logic ? logicChannels : 1) > kMaxStoredValues)
                throw CaptureError("la capture dépasse " + std::to_string(kMaxStoredValues >> 20) +
                                   " millions de valeurs : enregistrez moins de points ou "
                                   "moins de voies");
            for (std::size_t at = 0; at < whole; at += unit) {
                const auto* sample = reinterpret_cast<const unsigned char*>(carried.data() + at);
                if (logic) {
                    std::uint64_t word = 0;
                    // The last byte is shifted in first, so with unitsize 2 the bytes 0x34 0x12
                    // give the word 0x1234.
                    for (std::size_t b = unit; b-- > 0;)
                        word = (word << 8) | sample[b];
                    for (std::size_t p = 0; p < logicChannels; ++p) {
                        const int bit = metadata->probes[p].first - 1;
                        capture.channels[p].values.push_back(
                            static_cast<float>((word >> bit) & 1u));
                    }
                } else {
                    // The same little-endian assembly gives the float's bit pattern on any host
                    // byte order; memcpy then reinterprets it as a float.
                    std::uint32_t word = 0;
                    for (int b = 3; b >= 0; --b)
                        word = (word << 8) | sample[b];
                    float value;
                    std::memcpy(&value, &word, sizeof value);
                    capture.channels[target].values.push_back(value);
                }
            }
            carried.erase(0, whole);
        }
    }
    // Reached when the archive held no metadata and no data entry, since data before metadata
    // throws earlier.
    if (!metadata)
        throw CaptureError("la session sigrok (.sr) n'a pas d'entrée « metadata »");
    // Every channel as long as the shortest: sigrok writes them the same length.
    std::size_t rows = capture.channels.empty() ? 0 : capture.channels.front().values.size();
    for (const CaptureChannel& channel : capture.channels)
        rows = std::min(rows, channel.values.size());
    // The longer channels lose their trailing samples, so every channel has the same row count.
    for (CaptureChannel& channel : capture.channels)
        channel.values.resize(rows);
    if (rows < 2)
        throw CaptureError(rows == 0 ? "la session sigrok n'a aucun échantillon"
                                     : "la session sigrok n'a qu'un échantillon : il en faut au "
                                       "moins deux pour voir la ligne changer");
    capture.rows = rows;
    capture.start = 0;
    // Samples are evenly spaced from time 0: a 1 MHz rate gives a step of 1 µs.
    capture.step = 1.0 / metadata->sampleRate;
    return capture;
}

} // namespace quarnel::capture
