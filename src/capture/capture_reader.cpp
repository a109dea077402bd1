/*
 * Recognises a capture file's layout from its first bytes and hands the file to the matching
 * reader. readCapture reads up to kHeadBytes of head, then tests in a fixed order. A head with the
 * zip signature goes to the session reader. A NUL byte is refused. A VCD-looking head goes to the
 * VCD reader. Otherwise the CSV recognisers judge the first lines, and the surest layout reads the
 * rows. In each case the head is passed on together with the rest of the stream. guessLayouts runs
 * the same tests without reading further and ranks every match by confidence.
 */
#include "capture_reader.h"

#include "csv_layout.h"
#include "line_source.h"
#include "session_reader.h"
#include "text_fields.h"
#include "vcd_reader.h"

#include <algorithm>
#include <functional>

namespace quarnel::capture {

namespace {

// Bytes looked at to recognise a layout: headers are a few dozen lines at most.
constexpr std::size_t kHeadBytes = 64 << 10;
// Only this many lines go to the CSV recognisers, however long the head is.
constexpr std::size_t kHeadLines = 64;

bool isZip(const std::string& head) {
    return head.starts_with(std::string_view("PK\x03\x04", 4));
}

bool isVcd(const std::string& head) {
    // After trimming, the text must start with '$' and hold one of three declaration keywords
    // anywhere in the head, not only on its first line.
    const std::string_view text = trimmed(head);
    return text.starts_with('$') &&
           (text.find("$var") != text.npos || text.find("$timescale") != text.npos ||
            text.find("$enddefinitions") != text.npos);
}

// The head's complete lines, a byte order mark dropped.
std::vector<std::string_view> firstLines(const std::string& head, bool whole) {
    std::vector<std::string_view> lines;
    std::string_view rest(head);
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    while (lines.size() < kHeadLines) {
        const auto end = rest.find('\n');
        // With `whole` false the head was cut at kHeadBytes, so text after the last newline may be
        // a partial line and is dropped. When the head is the whole file, its unterminated last
        // line is kept.
        if (end == std::string_view::npos) {
            if (whole && !rest.empty())
                lines.push_back(trimmed(rest));
            break;
        }
        std::string_view line = rest.substr(0, end);
        // A CRLF ending is cut to the same line a LF file gives, so recognisers see both alike.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        rest.remove_prefix(end + 1);
    }
    return lines;
}

std::string expected() {
    return "un CSV d'oscilloscope (Rigol, Siglent, Keysight, Tektronix, PicoScope, Digilent, "
           "Hantek, OWON, GW Instek), un CSV d'analyseur logique (Saleae, ou une colonne de "
           "temps puis des voies), un VCD ou une session sigrok (.sr)";
}

std::string firstLineShown(const std::string& head) {
    const auto lines = firstLines(head, true);
    if (lines.empty())
        return "";
    // At most 60 characters are quoted, and none at all if they hold a control byte other than
    // tab, so no raw control byte reaches the error message.
    const std::string_view line = lines.front().substr(0, 60);
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return "";
    return " ; sa première ligne : « " + std::string(line) +
           (lines.front().size() > 60 ? "…" : "") + " »";
}

} // namespace

std::vector<LayoutGuess> guessLayouts(const std::string& head) {
    std::vector<LayoutGuess> guesses;
    if (isZip(head))
        guesses.push_back({"sigrok (.sr)", 100});
    if (isVcd(head))
        guesses.push_back({"VCD", 90});
    // A head with a NUL byte is kept from the CSV recognisers, while zip and VCD guesses still
    // stand.
    if (head.find('\0') == std::string::npos)
        for (const RecognisedLayout& found :
             recogniseCsv(firstLines(head, head.size() < kHeadBytes)))
            guesses.push_back({found.layout.name, found.confidence});
    // A stable sort keeps the order zip, VCD, CSV among guesses of equal confidence.
    std::stable_sort(guesses.begin(), guesses.end(),
                     [](const auto& a, const auto& b) { return a.confidence > b.confidence; });
    return guesses;
}

Capture readCapture(std::istream& in) {
    std::string head = readHead(in, kHeadBytes);
    if (head.empty())
        throw CaptureError("le fichier est vide ; attendu : " + expected());
    if (isZip(head))
        return readSession(std::move(head), in);
    // The zip test comes first because a session file is binary and would otherwise be refused
    // here.
    if (head.find('\0') != std::string::npos)
        throw CaptureError("le fichier n'est pas du texte ni une session sigrok ; attendu : " +
                           expected());
    if (isVcd(head)) {
        LineSource lines(std::move(head), in);
        return readVcd(lines);
    }
    // `head.size() < kHeadBytes` tells whether the head is the whole file, which decides whether
    // its unterminated last line counts.
    const auto recognised = recogniseCsv(firstLines(head, head.size() < kHeadBytes));
    if (recognised.empty())
        throw CaptureError("format de capture inconnu" + firstLineShown(head) +
                           " ; attendu : " + expected());
    const CsvLayout layout = recognised.front().layout;
    // firstLines dropped the byte order mark only from its view. It is erased from the head itself
    // so the row reader's first header line does not carry it.
    if (head.starts_with("\xEF\xBB\xBF"))
        head.erase(0, 3);
    LineSource lines(std::move(head), in);
    return readCsvRows(lines, layout);
}

} // namespace quarnel::capture
