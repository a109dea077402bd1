/*
 * Turns a value change dump into a table of rows. The declarations before $enddefinitions make a
 * channel for each 1-bit wire or reg and for each real, and every later word is read as a
 * timestamp, a value change or a dollar keyword. Changes update a vector of current values, one
 * per channel. When a later timestamp arrives after a change, those values are appended as one row
 * at the instant that just ended, so a row holds the values in force from that instant on. The
 * timescale turns integer timestamps into seconds, and checks after the last line refuse
 * incomplete files.
 */
#include "vcd_reader.h"

#include "text_fields.h"

#include <cmath>
#include <map>

namespace quarnel::capture {

namespace {

// The words of a line, split on spaces and tabs.
template <typename Visit> void forEachWord(std::string_view line, Visit&& visit) {
    // Runs of spaces and tabs are skipped before each word, so no empty word is ever visited: "
    // #10\t1!" visits "#10" and "1!".
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > at)
            visit(line.substr(at, end - at));
        at = end;
    }
}

// "1 ns", "10us", "100 ps" in seconds.
double timescaleSeconds(const std::string& written) {
    // quantity must give a positive number of seconds: "10us" gives 1e-5, while "0 ns" or an
    // unknown unit throws.
    if (const auto seconds = quantity(written, "s"); seconds && *seconds > 0)
        return *seconds;
    throw CaptureError("le VCD a une unité de temps illisible : « " + written + " »");
}

} // namespace

Capture readVcd(LineSource& lines) {
    Capture capture;
    capture.layout = "VCD";
    capture.holdsUntilNext = true;
    // Zero until $timescale is read; if it is still zero after the last line, readVcd throws.
    double unit = 0;
    // std::less<> lets the string_view identifiers taken from each line be looked up without
    // building a string. An identifier declared twice keeps its first channel here.
    std::map<std::string, std::size_t, std::less<>> ids; // identifier, channel
    std::vector<std::string> declaration;
    std::string keyword;
    bool definitions = true;
    // One value per channel, in channel order: logic channels start at 1 and reals at 0 until
    // their first change.
    std::vector<float> current;
    // Set by any value change and cleared by each row pushed; timed becomes true at the first
    // timestamp and stays so.
    bool changed = false;
    bool timed = false;
    std::uint64_t now = 0;
    std::string_view line;
    std::size_t skipped = 0;

    auto pushRow = [&] {
        // The times column counts as one more value per row: with 3 channels, the 1000th row is
        // checked as 1000 × 4 values against the limit.
        if ((capture.rows + 1) * (current.size() + 1) > kMaxStoredValues)
            throw CaptureError("la capture dépasse " + std::to_string(kMaxStoredValues >> 20) +
                               " millions de valeurs : enregistrez moins de points ou moins de "
                               "voies");
        // now counts timescale units: with a unit of 1e-9, #250 stores 2.5e-7 s.
        capture.times.push_back(static_cast<double>(now) * unit);
        for (std::size_t c = 0; c < current.size(); ++c)
            capture.channels[c].values.push_back(current[c]);
        ++capture.rows;
        changed = false;
    };
    auto setValue = [&](std::string_view id, float value) {
        // A change to an identifier that was never declared as a channel changes nothing.
        const auto found = ids.find(id);
        if (found == ids.end())
            return;
        current[found->second] = value;
        changed = true;
    };
    auto where = [&] { return "VCD, ligne " + std::to_string(lines.lineNumber()) + " : "; };
    std::string pendingReal;     // "r1.5" waits for its identifier, the next word
    bool skipIdentifier = false; // a vector's value: its identifier follows, not read
    bool comment = false;

    while (lines.next(line)) {
        forEachWord(line, [&](std::string_view word) {
            // During the declarations each keyword group is gathered word by word, across lines:
            // the first word is the keyword, the others go into declaration until its $end.
            if (definitions || !keyword.empty()) {
                if (keyword.empty()) {
                    keyword = std::string(word);
                    declaration.clear();
                    return;
                }
                if (word != "$end") {
                    declaration.emplace_back(word);
                    return;
                }
                if (keyword == "$timescale") {
                    std::string written;
                    // The timescale may be split over words, as "1 ns", or written whole, as
                    // "1ns"; joining the parts gives "1ns" either way.
                    for (const std::string& part : declaration)
                        written += part;
                    unit = timescaleSeconds(written);
                } else if (keyword == "$var" && declaration.size() >= 4) {
                    const std::string& type = declaration[0];
                    const bool real = type == "real";
                    if ((type == "wire" || type == "reg") && declaration[1] == "1") {
                        ids.emplace(declaration[2], capture.channels.size());
                        capture.channels.push_back({declaration[3], true, {}});
                        current.push_back(1);
                    } else if (real) {
                        ids.emplace(declaration[2], capture.channels.size());
                        capture.channels.push_back({declaration[3], false, {}});
                        current.push_back(0);
                    } else {
                        ++skipped;
                    }
                } else if (keyword == "$enddefinitions") {
                    definitions = false;
                }
                keyword.clear();
                return;
            }
            // After the declarations, $comment hides every word up to its $end.
            if (comment) {
                comment = word != "$end";
                return;
            }
            if (skipIdentifier) {
                skipIdentifier = false;
                return;
            }
            // The word after a real's value is its identifier: "r1.5 %" sets the channel read
            // through "%" to 1.5.
            if (!pendingReal.empty()) {
                const auto value = readNumber(std::string_view(pendingReal).substr(1));
                if (!value)
                    throw CaptureError(where() + "« " + pendingReal + " » n'est pas un réel");
                setValue(word, storedValue(*value));
                pendingReal.clear();
                return;
            }
            // Words are never empty, so front() always has a character.
            const char first = word.front();
            if (first == '#') {
                const auto time = readNumber(word.substr(1));
                // Beyond 2^62 units no capture is that long; the count would overflow.
                if (!time || *time < 0 || *time != std::floor(*time) || *time > 0x1p62)
                    throw CaptureError(where() + "« " + std::string(word) +
                                       " » n'est pas un instant");
                const auto instant = static_cast<std::uint64_t>(*time);
                // Timestamps must not decrease. An equal one keeps gathering changes at the same
                // instant, and a later one first stores the instant that ended if anything changed
                // there: after earlier rows, "#10 1! #10 0% #20" pushes one row at 10 holding both
                // changes.
                if (timed && instant < now)
                    throw CaptureError(where() + "le temps recule (" + std::string(word) + ")");
                if (timed && instant > now && changed)
                    pushRow();
                // Changes written before the first timestamp are stored as a row at time 0.
                if (!timed && changed)
                    pushRow();
                now = instant;
                timed = true;
            } else if (first == '$') {
                // $dumpvars, $dumpon… and their $end frame value changes like any other.
                comment = word == "$comment";
            } else if (first == '0' || first == '1' || first == 'x' || first == 'X' ||
                       first == 'z' || first == 'Z') {
                // x and z leave the channel at its last 0 or 1.
                if (first == '0' || first == '1')
                    setValue(word.substr(1), first == '1' ? 1.0f : 0.0f);
            } else if (first == 'r' || first == 'R') {
                pendingReal = std::string(word);
            } else if (first == 'b' || first == 'B') {
                // A vector's value is skipped along with its identifier: "b1010 #" drops both
                // words.
                skipIdentifier = true;
            } else {
                throw CaptureError(where() + "« " + std::string(word) +
                                   " » n'est ni un instant ni un changement de valeur");
            }
        });
    }
    if (definitions)
        throw CaptureError("le VCD s'arrête avant $enddefinitions : il n'a pas de données");
    if (unit == 0)
        throw CaptureError("le VCD ne donne pas son unité de temps ($timescale)");
    if (capture.channels.empty())
        throw CaptureError("le VCD n'a aucune variable d'un bit ni réelle à lire");
    // The last instant written ends the capture, even with nothing changing there.
    if (changed || capture.rows == 0 || capture.times.back() < static_cast<double>(now) * unit)
        pushRow();
    if (capture.rows < 2)
        throw CaptureError("le VCD n'a qu'un instant : il en faut au moins deux pour voir la "
                           "ligne changer");
    if (skipped > 0)
        capture.notes.push_back(std::to_string(skipped) +
                                " variable(s) de plusieurs bits laissée(s) de côté");
    return capture;
}

} // namespace quarnel::capture
