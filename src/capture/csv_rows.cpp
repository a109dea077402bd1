/*
 * Reads the data rows of a CSV into a Capture, following a CsvLayout from csv_layouts. First the
 * layout's columns become channels, with a hex pod giving eight logic channels. Then the header
 * lines are skipped and every non-blank row is split, checked and parsed, with times that must
 * never go back. At the end the timing is fixed: a grid from the first and last times, a start and
 * step from the layout, or one stored time per row. Any problem throws a CaptureError whose French
 * message names the line, shows the text and gives the layout's name.
 */
#include "csv_layout.h"
#include "text_fields.h"

#include <algorithm>
#include <cmath>

namespace quarnel::capture {

namespace {

// Quotes at most 40 characters of the text, adding an ellipsis when the text is longer.
std::string shown(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return "« " + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "…" : "") + " »";
}

std::string separatorName(char separator) {
    return separator == '\t' ? "une tabulation" : "« " + std::string(1, separator) + " »";
}

} // namespace

Capture readCsvRows(LineSource& lines, const CsvLayout& layout) {
    Capture capture;
    capture.layout = layout.name;
    capture.holdsUntilNext = layout.holdsUntilNext;
    capture.notes = layout.notes;
    // needed is one more than the highest column used, counting the time column. With no time
    // column it is at least 1.
    std::size_t needed = layout.timeColumn.value_or(0) + 1;
    for (const CsvColumn& column : layout.columns) {
        needed = std::max(needed, column.column + 1);
        // A pod becomes eight channels named from firstBit: a first bit of 8 gives D8 to D15.
        if (column.hexPod)
            for (int bit = 0; bit < 8; ++bit)
                capture.channels.push_back({"D" + std::to_string(column.firstBit + bit), true, {}});
        else
            capture.channels.push_back({column.name, false, {}});
    }
    // Times are stored per row only when the file has a time column and the rows are not on a
    // grid. Each stored time counts as two values against the limit.
    const bool ownTimes = layout.timeColumn && !layout.grid;
    const std::size_t perRow = capture.channels.size() + (ownTimes ? 2 : 0);

    std::string_view line;
    // If the source ends inside the header, the row loop reads nothing and the "aucun échantillon"
    // error is raised.
    for (std::size_t skipped = 0; skipped < layout.headerLines && lines.next(line); ++skipped) {
    }
    std::vector<std::string_view> fields;
    double firstTime = 0;
    double lastTime = 0;
    std::size_t lastLine = 0;
    while (lines.next(line)) {
        if (trimmed(line).empty())
            continue;
        // The row cap is checked before the row is parsed, so a row past the cap is never
        // validated.
        if (layout.mostRows && capture.rows == *layout.mostRows)
            break;
        const std::size_t number = lines.lineNumber();
        auto where = [&] { return "ligne " + std::to_string(number) + " : "; };
        splitFields(line, layout.separator, fields);
        // Empty trailing fields are removed only down to `needed`, so a row that ends with extra
        // separators is still accepted.
        while (fields.size() > needed && fields.back().empty())
            fields.pop_back();
        if (fields.size() < needed)
            throw CaptureError(where() + shown(line) + " a " + std::to_string(fields.size()) +
                               " champ(s) ; " + std::to_string(needed) +
                               " étaient attendus, séparés par " + separatorName(layout.separator) +
                               " (" + layout.name + ")");
        // The limit is checked before the row is stored, so the stored values never go past
        // kMaxStoredValues.
        if ((capture.rows + 1) * perRow > kMaxStoredValues)
            throw CaptureError("la capture dépasse " + std::to_string(kMaxStoredValues >> 20) +
                               " millions de valeurs : enregistrez moins de points ou moins de "
                               "voies");
        auto numberIn = [&](std::string_view text) {
            const auto value = readNumber(text, layout.decimalPoint);
            // NaN is rejected here. Infinities pass, and only the time gets a further finiteness
            // check.
            if (!value || std::isnan(*value))
                throw CaptureError(
                    where() + shown(text) + " n'est pas un nombre" +
                    (layout.decimalPoint == ',' ? " écrit avec une virgule décimale" : "") + " (" +
                    layout.name + ")");
            return *value;
        };
        if (layout.timeColumn) {
            const double time = numberIn(fields[*layout.timeColumn]) * layout.timeScale;
            if (!std::isfinite(time))
                throw CaptureError(where() + "le temps " + shown(fields[*layout.timeColumn]) +
                                   " n'est pas un instant");
            // Times may not decrease. Equal times are allowed on a grid but rejected when each row
            // keeps its own time.
            if (capture.rows == 0)
                firstTime = time;
            else if (time < lastTime)
                throw CaptureError(where() + "le temps recule (" +
                                   std::string(fields[*layout.timeColumn]) + " après la ligne " +
                                   std::to_string(lastLine) +
                                   ") ; les échantillons d'une capture se suivent dans le temps");
            else if (ownTimes && time == lastTime)
                throw CaptureError(where() + "le temps " + std::string(fields[*layout.timeColumn]) +
                                   " est celui de la ligne " + std::to_string(lastLine) +
                                   " ; chaque ligne d'une capture a son propre instant");
            lastTime = time;
            if (ownTimes)
                capture.times.push_back(time);
        }
        lastLine = number;
        std::size_t channel = 0;
        for (const CsvColumn& column : layout.columns) {
            const std::string_view text = fields[column.column];
            if (column.hexPod) {
                const auto byte = readHexByte(text);
                if (!byte)
                    throw CaptureError(where() + shown(text) +
                                       " n'est pas un octet en hexadécimal (sonde logique)");
                // Bit 0 of the byte goes to the pod's first channel: 0x05 sets D0 and D2 to 1 and
                // D1 to 0.
                for (int bit = 0; bit < 8; ++bit)
                    capture.channels[channel++].values.push_back(
                        static_cast<float>((*byte >> bit) & 1u));
            } else {
                capture.channels[channel++].values.push_back(
                    storedValue(numberIn(text) * column.scale));
            }
        }
        ++capture.rows;
    }
    // Two rows are the minimum, because a grid step is derived from the first and last times.
    if (capture.rows == 0)
        throw CaptureError("aucun échantillon après l'en-tête (" + layout.name +
                           ") : le fichier s'arrête avant la première ligne de valeurs");
    if (capture.rows == 1)
        throw CaptureError("un seul échantillon (" + layout.name +
                           ") : il en faut au moins deux pour voir la ligne changer");
    if (layout.timeColumn && layout.grid) {
        // Times may be rounded in the file (five figures on some scopes): the grid's step is
        // the span over the count.
        if (!(lastTime > firstTime))
            throw CaptureError("le temps ne change pas d'une ligne à l'autre (" + layout.name +
                               ") : le pas d'échantillonnage ne peut pas être trouvé");
        capture.start = firstTime;
        // With 1000 rows from 0 to 0.999 s, the step is 0.999 / 999 = 0.001 s.
        capture.step = (lastTime - firstTime) / static_cast<double>(capture.rows - 1);
    } else if (!layout.timeColumn) {
        capture.start = layout.start;
        capture.step = layout.step;
    }
    // Logic channels written as numbers: a channel of 0 and 1 only.
    for (CaptureChannel& channel : capture.channels)
        if (!channel.logic)
            channel.logic = std::all_of(channel.values.begin(), channel.values.end(),
                                        [](float v) { return v == 0.0f || v == 1.0f; });
    // Channels are returned in column order, with each pod expanded in place into its eight bits.
    return capture;
}

} // namespace quarnel::capture
