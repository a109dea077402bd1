/*
 * Recognises CSV exports from oscilloscopes and logic analysers by looking at their first lines,
 * and describes how to read each one. Every recogniser checks the header lines of one export
 * style. On a match it returns a CsvLayout: the number of header lines, the separator and decimal
 * point, and either a time column or a start and step for a fixed grid, with one CsvColumn per
 * channel and its scale. recogniseCsv runs every recogniser on the same lines and keeps every
 * match. It then orders the matches by confidence, highest first, so the generic plainWithTime
 * fallback comes after any match for a specific instrument.
 */
#include "csv_layout.h"
#include "text_fields.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace quarnel::capture {

namespace {

using Lines = std::vector<std::string_view>;

// Trailing empty fields are dropped, but one field always remains, so "X,CH1,Start,Increment,"
// gives four fields and a blank line gives one empty field.
std::vector<std::string_view> fieldsOf(std::string_view line, char separator = ',') {
    std::vector<std::string_view> fields;
    splitFields(line, separator, fields);
    // Some instruments end every line with a separator.
    while (fields.size() > 1 && fields.back().empty())
        fields.pop_back();
    return fields;
}

// An index past the end gives an empty view, so recognisers can test a column that may not exist
// without checking bounds: field(units, 5) on three fields gives "".
std::string_view field(const std::vector<std::string_view>& fields, std::size_t i) {
    return i < fields.size() ? fields[i] : std::string_view();
}

// The line whose first field is `key`, from `from` on.
std::optional<std::size_t> lineWithKey(const Lines& lines, std::string_view key,
                                       std::size_t from = 0, char separator = ',') {
    // Each line is split again on every call; the first match at or after `from` wins.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (sameWord(field(fieldsOf(lines[i], separator), 0), key))
            return i;
    return std::nullopt;
}

// "CH1(V)" gives "CH1", "X(CH1)" gives "CH1", "Channel 1 (V)" gives "Channel 1".
std::string channelName(std::string_view header) {
    // With no '(' the whole trimmed header is the name. An unclosed parenthesis makes `inside` run
    // to the end, so "X(CH1" gives "CH1".
    header = trimmed(header);
    const auto open = header.find('(');
    if (open == std::string_view::npos)
        return std::string(header);
    const auto close = header.find(')', open);
    const std::string_view before = trimmed(header.substr(0, open));
    const std::string_view inside = header.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    if (before.size() <= 1) // "X(CH1)": the name is inside
        return std::string(inside);
    return std::string(before);
}

// The unit written in a header's parentheses: "CH1(V)" gives "V".
std::string_view unitOf(std::string_view header) {
    // Takes the first '(' and the last ')', so "Time (s)" gives "s". With no pair, or with ')'
    // before '(', the result is empty, and voltScale turns that into 1.
    const auto open = header.find('(');
    const auto close = header.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {};
    return trimmed(header.substr(open + 1, close - open - 1));
}

// Volts per unit written in a header: 1 when none is written.
double voltScale(std::string_view unit) {
    // A unit that prefixScale cannot read also falls back to 1, leaving the values unscaled.
    if (unit.empty())
        return 1;
    return prefixScale(unit, "V").value_or(1);
}

// The scale multiplies every number read from this column in readCsvRows; hexPod stays unset, so
// the column is read as a plain number.
CsvColumn analog(std::size_t column, std::string name, double scale = 1) {
    CsvColumn c;
    c.column = column;
    c.name = std::move(name);
    c.scale = scale;
    return c;
}

// Rigol DS1000Z / MSO1000Z: X,CH1,...,Start,Increment, / Sequence,Volt,...,start,increment
std::optional<RecognisedLayout> rigolZ(const Lines& lines) {
    // Has no time column: samples sit on a grid built from the Start and Increment values in the
    // second line.
    if (lines.size() < 2)
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    const auto units = fieldsOf(lines[1]);
    if (!sameWord(field(head, 0), "X") || !sameWord(field(units, 0), "Sequence"))
        return std::nullopt;
    const auto startAt = std::find_if(head.begin(), head.end(),
                                      [](std::string_view f) { return sameWord(f, "Start"); });
    // "Increment" must come right after "Start", because the two values are read from adjacent
    // columns.
    if (startAt == head.end() || startAt + 1 == head.end() || !sameWord(startAt[1], "Increment"))
        return std::nullopt;
    const auto startIndex = static_cast<std::size_t>(startAt - head.begin());
    // Under "Start" and "Increment", or else the line's last two fields.
    auto start = readNumber(field(units, startIndex));
    auto step = readNumber(field(units, startIndex + 1));
    // If the fields under the headers do not parse, the last two fields of the line are tried. At
    // least three fields are needed so that "Sequence" is never taken as the start.
    if ((!start || !step) && units.size() >= 3) {
        start = readNumber(units[units.size() - 2]);
        step = readNumber(units.back());
    }
    // The negated test also rejects a NaN step, and a zero or negative step would give no usable
    // grid.
    if (!start || !step || !(*step > 0))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Rigol DS1000Z";
    layout.headerLines = 2;
    layout.start = *start;
    layout.step = *step;
    // Only the columns between "X" and "Start" are channels; "Start" and "Increment" carry no
    // samples.
    for (std::size_t i = 1; i < startIndex; ++i) {
        const std::string_view name = head[i];
        // "D7-D0": a logic pod written as one byte in hexadecimal.
        if (name.size() >= 4 && (name[0] == 'D' || name[0] == 'd') && name.find('-') != name.npos) {
            const auto low = wholeNumber(name.substr(name.find_last_of("Dd") + 1), 56);
            CsvColumn pod;
            pod.column = i;
            pod.hexPod = true;
            pod.firstBit = low ? static_cast<int>(*low) : 0;
            layout.columns.push_back(pod);
            layout.name = "Rigol MSO1000Z";
        } else {
            layout.columns.push_back(analog(i, std::string(name)));
        }
    }
    // A header with nothing between "X" and "Start" gives no channels, so it is not a match.
    if (layout.columns.empty())
        return std::nullopt;
    return RecognisedLayout{95, layout};
}

// Rigol DS1000E: Time,X(CH1), / Second,Volt,
std::optional<RecognisedLayout> rigolE(const Lines& lines) {
    if (lines.size() < 2)
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    const auto units = fieldsOf(lines[1]);
    // The second header must start with "X(". This keeps this style apart from other exports whose
    // first line starts with "Time".
    if (!sameWord(field(head, 0), "Time") || !sameWord(field(units, 0), "Second") ||
        head.size() < 2 || !startsWithWord(head[1], "X("))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Rigol DS1000E";
    layout.headerLines = 2;
    layout.timeColumn = 0;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, channelName(head[i]), voltScale(field(units, i))));
    return RecognisedLayout{90, layout};
}

// Newer Rigols: Time(s),CH1(V),CH2(V)
std::optional<RecognisedLayout> rigolTime(const Lines& lines) {
    if (lines.empty())
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    if (!sameWord(field(head, 0), "Time(s)") || head.size() < 2)
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Rigol";
    layout.headerLines = 1;
    layout.timeColumn = 0;
    for (std::size_t i = 1; i < head.size(); ++i) {
        // If any column after the time does not start with CH or D, the whole style is rejected,
        // so the file falls through to other recognisers such as plainWithTime.
        if (!startsWithWord(head[i], "CH") && !startsWithWord(head[i], "D"))
            return std::nullopt;
        layout.columns.push_back(analog(i, channelName(head[i]), voltScale(unitOf(head[i]))));
    }
    return RecognisedLayout{90, layout};
}

// Siglent SDS1000X-E, the scope's own file: Source,CH1 / Second,Volt
std::optional<RecognisedLayout> siglentScope(const Lines& lines) {
    if (lines.size() < 2)
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    const auto units = fieldsOf(lines[1]);
    if (!sameWord(field(head, 0), "Source") || !sameWord(field(units, 0), "Second") ||
        head.size() < 2)
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Siglent SDS1000X-E";
    layout.headerLines = 2;
    layout.timeColumn = 0;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, std::string(head[i]), voltScale(field(units, i))));
    return RecognisedLayout{90, layout};
}

// Siglent's converter: Record Length,Analog:N / Sample Rate,… / … / Second,Volt
std::optional<RecognisedLayout> siglentConverter(const Lines& lines) {
    if (lines.empty())
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    if (!sameWord(field(head, 0), "Record Length") || !startsWithWord(field(head, 1), "Analog"))
        return std::nullopt;
    // The units line is searched for from the first line on, and the data starts right after it,
    // however many key lines come before.
    const auto units = lineWithKey(lines, "Second");
    if (!units)
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Siglent (convertisseur)";
    layout.headerLines = *units + 1;
    layout.timeColumn = 0;
    std::string name = "CH1";
    // The first channel's name is the text before ':' in the second field of the "Vertical Scale"
    // line; "C2:1.00V" gives "C2". Without that line the name stays "CH1".
    if (const auto scale = lineWithKey(lines, "Vertical Scale")) {
        const std::string_view written = field(fieldsOf(lines[*scale]), 1);
        name = std::string(trimmed(written.substr(0, written.find(':'))));
    }
    const auto unitFields = fieldsOf(lines[*units]);
    for (std::size_t i = 1; i < unitFields.size(); ++i)
        layout.columns.push_back(
            analog(i, i == 1 ? name : "voie " + std::to_string(i), voltScale(unitFields[i])));
    return RecognisedLayout{90, layout};
}

// Keysight / Agilent InfiniiVision: [points/segment = N] / x-axis,1,2 / second,Volt,Volt
std::optional<RecognisedLayout> keysight(const Lines& lines) {
    std::size_t first = 0;
    std::optional<std::size_t> segment;
    // The optional "points/segment" line moves the header down by one. The count is read after
    // '='; with no '=' the whole line is parsed instead.
    if (!lines.empty() && startsWithWord(lines[0], "points/segment")) {
        const auto equals = lines[0].find('=');
        if (const auto n = wholeNumber(lines[0].substr(equals == lines[0].npos ? 0 : equals + 1),
                                       std::numeric_limits<int>::max()))
            segment = static_cast<std::size_t>(*n);
        first = 1;
    }
    if (lines.size() < first + 2)
        return std::nullopt;
    const auto head = fieldsOf(lines[first]);
    const auto units = fieldsOf(lines[first + 1]);
    if (!sameWord(field(head, 0), "x-axis") || !sameWord(field(units, 0), "second"))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Keysight InfiniiVision";
    layout.headerLines = first + 2;
    layout.timeColumn = 0;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(
            analog(i, "voie " + std::string(head[i]), voltScale(field(units, i))));
    // mostRows makes readCsvRows stop after this many rows, so only the first segment is read.
    if (segment && *segment > 0) {
        layout.mostRows = segment;
        layout.notes.push_back("mémoire segmentée : seul le premier segment est lu (" +
                               std::to_string(*segment) + " points)");
    }
    return RecognisedLayout{95, layout};
}

// Tektronix TDS/TBS1000(B): metadata in columns 1–2, samples in columns 4–5 of every row, a
// second channel six columns to the right.
std::optional<RecognisedLayout> tektronixTds(const Lines& lines) {
    if (lines.empty())
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    // Numbers in fields 3 and 4 of the first line show that samples start on the same line as the
    // metadata.
    if (!sameWord(field(head, 0), "Record Length") || !readNumber(field(head, 3)) ||
        !readNumber(field(head, 4)))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Tektronix TDS/TBS1000";
    layout.timeColumn = 3;
    const auto source = lineWithKey(lines, "Source");
    const auto sourceFields = source ? fieldsOf(lines[*source]) : std::vector<std::string_view>{};
    const auto units = lineWithKey(lines, "Vertical Units");
    const auto unitFields = units ? fieldsOf(lines[*units]) : std::vector<std::string_view>{};
    // Channel blocks are six columns apart: block 0 has its sample at column 4, block 1 at column
    // 10. The loop stops at the first block whose sample column is missing or not a number.
    for (std::size_t block = 0; block * 6 + 4 < head.size(); ++block) {
        if (!readNumber(field(head, block * 6 + 4)))
            break;
        // The name and the unit are both taken from the block's column 1 of the "Source" and
        // "Vertical Units" lines; "CH" plus the block number is used when the name is empty.
        std::string name(field(sourceFields, block * 6 + 1));
        if (name.empty())
            name = "CH" + std::to_string(block + 1);
        layout.columns.push_back(
            analog(block * 6 + 4, name, voltScale(field(unitFields, block * 6 + 1))));
    }
    return RecognisedLayout{90, layout};
}

// Tektronix TBS1000C / TBS2000 / MDO: a Model,… key/value block, then TIME,CH1
std::optional<RecognisedLayout> tektronixKeyed(const Lines& lines) {
    if (lines.empty() || !sameWord(field(fieldsOf(lines[0]), 0), "Model"))
        return std::nullopt;
    // The data header is the first line starting with "TIME", and every line above it is treated
    // as key/value metadata.
    const auto header = lineWithKey(lines, "TIME");
    if (!header)
        return std::nullopt;
    const auto head = fieldsOf(lines[*header]);
    CsvLayout layout;
    layout.name = "Tektronix TBS/MDO";
    layout.headerLines = *header + 1;
    layout.timeColumn = 0;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, std::string(head[i])));
    return RecognisedLayout{90, layout};
}

// GW Instek GDS: Memory Length,… / Sampling Period,… / Waveform Data, / values
std::optional<RecognisedLayout> gwInstek(const Lines& lines) {
    // No time column is set: samples sit on a grid whose step comes from "Sampling Period", and
    // channel columns start at 0.
    if (lines.empty() || !sameWord(field(fieldsOf(lines[0]), 0), "Memory Length"))
        return std::nullopt;
    const auto period = lineWithKey(lines, "Sampling Period");
    const auto data = lineWithKey(lines, "Waveform Data");
    if (!period || !data)
        return std::nullopt;
    const auto periodFields = fieldsOf(lines[*period]);
    const auto step = readNumber(field(periodFields, 1));
    if (!step || !(*step > 0))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "GW Instek GDS";
    layout.headerLines = *data + 1;
    layout.step = *step;
    const auto source = lineWithKey(lines, "Source");
    const auto sourceFields = source ? fieldsOf(lines[*source]) : std::vector<std::string_view>{};
    // There is one channel per value after the key. "Sampling Period,1e-6,1e-6," loses its
    // trailing empty field and gives two channels, at columns 0 and 1. There is never fewer than
    // one channel.
    const std::size_t channels = std::max<std::size_t>(1, periodFields.size() - 1);
    for (std::size_t i = 0; i < channels; ++i) {
        std::string name(field(sourceFields, i + 1));
        layout.columns.push_back(analog(i, name.empty() ? "CH" + std::to_string(i + 1) : name));
    }
    return RecognisedLayout{90, layout};
}

// PicoScope 6/7: Time,Channel A / (ms),(V) / blank; in French Temps;Voie A / (ms);(V), with
// a decimal comma.
std::optional<RecognisedLayout> picoScope(const Lines& lines) {
    if (lines.size() < 2)
        return std::nullopt;
    // A semicolon anywhere in the first line marks the French export, which writes its numbers
    // with a decimal comma.
    const char separator = lines[0].find(';') != std::string_view::npos ? ';' : ',';
    const auto head = fieldsOf(lines[0], separator);
    const auto units = fieldsOf(lines[1], separator);
    // The units line must cover every header column, and its first field must open with "(" so
    // that a time scale can be read from it.
    if (!(sameWord(field(head, 0), "Time") || sameWord(field(head, 0), "Temps")) ||
        head.size() < 2 || units.size() < head.size() || !startsWithWord(units[0], "("))
        return std::nullopt;
    const auto timeScale = prefixScale(units[0], "s");
    if (!timeScale)
        return std::nullopt;
    CsvLayout layout;
    layout.name = separator == ';' ? "PicoScope (français)" : "PicoScope";
    layout.separator = separator;
    layout.decimalPoint = separator == ';' ? ',' : '.';
    layout.headerLines = 2;
    layout.timeColumn = 0;
    layout.timeScale = *timeScale;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, std::string(head[i]), voltScale(units[i])));
    return RecognisedLayout{95, layout};
}

// Digilent WaveForms: #… lines, #Sample rate: …Hz, then Time (s),Channel 1 (V)
std::optional<RecognisedLayout> digilent(const Lines& lines) {
    if (lines.empty() || !lines[0].starts_with('#') ||
        !(containsWord(lines[0], "Digilent") || containsWord(lines[0], "WaveForms")))
        return std::nullopt;
    std::size_t header = 0;
    // Comment lines and blank lines are skipped to reach the data header; a file made only of them
    // is not a match.
    while (header < lines.size() &&
           (lines[header].starts_with('#') || trimmed(lines[header]).empty()))
        ++header;
    if (header == lines.size())
        return std::nullopt;
    // A tab in the header line selects tab separation; otherwise commas are used.
    const char separator = lines[header].find('\t') != std::string_view::npos ? '\t' : ',';
    const auto head = fieldsOf(lines[header], separator);
    if (!startsWithWord(field(head, 0), "Time"))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Digilent WaveForms";
    layout.separator = separator;
    layout.headerLines = header + 1;
    layout.timeColumn = 0;
    layout.timeScale = prefixScale(unitOf(head[0]), "s").value_or(1);
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, channelName(head[i]), voltScale(unitOf(head[i]))));
    return RecognisedLayout{95, layout};
}

// Hantek DSO5000: #timebase=…(ps),#voltbase=…(uV) / blank / seconds,millivolts
std::optional<RecognisedLayout> hantek(const Lines& lines) {
    // Only the "#timebase=" start is checked. The layout always has one channel at column 1,
    // scaled by 1e-3 as the header's millivolt column suggests.
    if (lines.empty() || !startsWithWord(lines[0], "#timebase="))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Hantek DSO5000";
    layout.headerLines = 1;
    layout.timeColumn = 0;
    layout.columns.push_back(analog(1, "CH1", 1e-3));
    return RecognisedLayout{95, layout};
}

// OWON: … / Time interval :,0.40uS / blank / index,CH1_Voltage(mV)
std::optional<RecognisedLayout> owon(const Lines& lines) {
    std::optional<double> step;
    // Every "Time interval" line is read, so the last one in the given lines sets the step.
    for (std::string_view line : lines)
        if (startsWithWord(line, "Time interval"))
            step = quantity(field(fieldsOf(line), 1), "s");
    const auto header = lineWithKey(lines, "index");
    if (!step || !(*step > 0) || !header)
        return std::nullopt;
    const auto head = fieldsOf(lines[*header]);
    CsvLayout layout;
    layout.name = "OWON";
    layout.headerLines = *header + 1;
    layout.step = *step;
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string_view name = head[i];
        layout.columns.push_back(
            analog(i, std::string(name.substr(0, name.find('_'))), voltScale(unitOf(name))));
    }
    return RecognisedLayout{90, layout};
}

// Saleae Logic 2, digital: Time [s],Channel 0,… one row per change.
std::optional<RecognisedLayout> saleae(const Lines& lines) {
    if (lines.empty())
        return std::nullopt;
    const auto head = fieldsOf(lines[0]);
    if (!sameWord(field(head, 0), "Time [s]") || head.size() < 2)
        return std::nullopt;
    CsvLayout layout;
    layout.name = "Saleae Logic";
    layout.headerLines = 1;
    layout.timeColumn = 0;
    // Rows are not evenly spaced. Each row keeps its own time, and its values hold until the next
    // row.
    layout.grid = false;
    layout.holdsUntilNext = true;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, std::string(head[i])));
    return RecognisedLayout{90, layout};
}

// Any CSV whose first line names its columns and whose first column is time in seconds (ours
// among them): the rows keep their own times.
std::optional<RecognisedLayout> plainWithTime(const Lines& lines) {
    if (lines.size() < 2)
        return std::nullopt;
    char separator = ',';
    std::size_t most = 0;
    // Uses the separator that splits the first line into the most fields. The comparison is
    // strict, so a tie keeps the earlier candidate, with the comma first.
    for (char candidate : {',', ';', '\t'}) {
        const std::size_t count = fieldsOf(lines[0], candidate).size();
        if (count > most) {
            most = count;
            separator = candidate;
        }
    }
    const auto head = fieldsOf(lines[0], separator);
    // A first field that is a number means the file has no header line, so the fallback does not
    // apply.
    if (head.size() < 2 || readNumber(head[0]))
        return std::nullopt;
    const std::string_view time = head[0];
    if (!(containsWord(time, "time") || containsWord(time, "temps") || sameWord(time, "t") ||
          containsWord(time, "(s)") || sameWord(time, "s")))
        return std::nullopt;
    CsvLayout layout;
    layout.name = "CSV";
    layout.separator = separator;
    // A semicolon goes with the decimal comma of a French spreadsheet.
    layout.decimalPoint = separator == ';' ? ',' : '.';
    layout.headerLines = 1;
    layout.timeColumn = 0;
    layout.timeScale = prefixScale(unitOf(time), "s").value_or(1);
    layout.grid = false;
    for (std::size_t i = 1; i < head.size(); ++i)
        layout.columns.push_back(analog(i, channelName(head[i]), voltScale(unitOf(head[i]))));
    // This low confidence sorts the fallback behind any match for a specific instrument.
    return RecognisedLayout{10, layout};
}

// When two recognisers give the same confidence, their order in this table decides which comes
// first after the stable sort.
const std::function<std::optional<RecognisedLayout>(const Lines&)> kRecognisers[] = {
    rigolZ,   rigolE,       rigolTime,      siglentScope, siglentConverter,
    keysight, tektronixTds, tektronixKeyed, gwInstek,     picoScope,
    digilent, hantek,       owon,           saleae,       plainWithTime,
};

} // namespace

// Returns an empty vector when nothing matches; several layouts can be returned for the same
// lines.
std::vector<RecognisedLayout> recogniseCsv(const std::vector<std::string_view>& firstLines) {
    std::vector<RecognisedLayout> found;
    for (const auto& recognise : kRecognisers)
        if (auto layout = recognise(firstLines))
            found.push_back(std::move(*layout));
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.confidence > b.confidence; });
    return found;
}

} // namespace quarnel::capture
