/*
 * Turns a request's frame values into a file of the chosen kind. Handouts (SVG, PDF, PNG) are
 * drawn from a HandoutContent that handoutContent gathers, including what a receiver reads back
 * from the line. Streamed files (VCD, CSV, WaveJSON) are written through a DeviceStreamBuffer into
 * a std::ostream. checkHandoutSize and checkOutputSize refuse oversized output before anything is
 * written. The latter uses the bound from outputBytesAtMost, which writeFrameDocument also uses to
 * scale progress for streamed files. Progress is always reported as a fraction clamped to 1.
 */
#include "frame_document.h"

#include "french_number.h"
#include "handout_files.h"
#include "line_reading.h"
#include "line_writers.h"
#include "number_text.h"
#include "output_file.h"
#include "receiver.h"
#include "vector_state.h"

#include <algorithm>
#include <ostream>

namespace quarnel::document {

namespace {

// "9,3 Tio": a size as the refusal gives it, in binary units like the input's limit.
std::string sizeText(std::uint64_t bytes) {
    // Each pass divides by 1024 and moves up one unit, but never past "Eio". For example, 1536
    // bytes becomes 1.5 "Kio", shown with one decimal, while 500 bytes stays "500 octets" with no
    // decimal.
    static constexpr const char* units[] = {"octets", "Kio", "Mio", "Gio", "Tio", "Pio", "Eio"};
    double size = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (size >= 1024 && unit + 1 < std::size(units)) {
        size /= 1024;
        ++unit;
    }
    return frame::frenchNumberUpTo(size, unit == 0 ? 0 : 1) + " " + units[unit];
}

} // namespace

HandoutContent handoutContent(const frame::FrameRequest& request, const std::string& text,
                              const std::vector<std::uint16_t>& values, const Progress& progress) {
    // Cleared before the model's arithmetic runs, as handout.h explains for physicalVolts.
    system::clearUpperVectorState();
    HandoutContent content;
    // Hex input is shown as its values with runs of spaces joined, under "Valeurs". Text is shown
    // inside guillemets exactly as given.
    const QString shown =
        request.hex ? QStringLiteral("Valeurs %1").arg(QString::fromStdString(text).simplified())
                    : QStringLiteral("« %1 »").arg(QString::fromStdString(text));
    content.title = shown;
    content.formatLine = QString::fromStdString(frame::describe(request.format));
    content.levels = QString::fromStdString(frame::describeLevels(request.format.levels));
    content.format = request.format;
    // Cells are kept in the order they are placed on the line. HandoutLayout takes the end of the
    // last cell as the end of the line.
    frame::forEachPlacedBit(
        values, request.format, request.timing,
        [&](const frame::PlacedBit& placed) { content.cells.push_back(placed); });
    content.values = values;
    for (const std::string& label : frame::frameLabels(request, text, values))
        content.frameLabels << QString::fromStdString(label);
    content.beginAtRight = request.beginAtRight;
    content.physical = request.physical;
    content.scope = request.scope;
    // Errors sent on purpose, and a physical line, are shown with what a receiver at the
    // sender's rate makes of them.
    const bool errorsSent = request.timing.anyFault() || request.timing.breakBits > 0;
    if (request.receiver || errorsSent || request.physical) {
        // With no receiver asked for, the reader runs at the format's own bit rate.
        content.receiverRate =
            request.receiver.value_or(frame::ReceiverRate{request.format.bitRate, 1});
        // Reading the line is the long part (a noisy physical line draws at every tick): its
        // progress is where the receiver stands on the line.
        const double lineEnd =
            static_cast<double>(frame::lineHalfBits(values.size(), request.format, request.timing));
        frame::readLine(
            values, request.format, request.timing, *content.receiverRate, request.encoding,
            request.physical,
            [&](const frame::Reading& reading) {
                // The three lists grow together, one entry per reading, so the index of a received
                // frame also finds its sent frame and its verdict (see sentValue).
                content.received.push_back(reading.frame);
                content.sentFrames.push_back(reading.sentFrame);
                content.verdicts << QString::fromStdString(reading.verdict);
            },
            progress ? [&](double halfBits) { progress(std::min(1.0, halfBits / lineEnd)); }
                     : std::function<void(double)>());
    }
    return content;
}

void checkHandoutSize(frame::OutputKind kind, std::size_t frames) {
    // Only handouts have a frame limit; streamed files are limited by their size in
    // checkOutputSize.
    if (frame::isHandout(kind) && frames > frame::kMaxHandoutFrames)
        throw frame::InputError("le texte fait " + std::to_string(frames) +
                                " trames ; un document en dessine au plus " +
                                std::to_string(frame::kMaxHandoutFrames) +
                                " (les formats vcd, csv et json n'ont pas cette limite)");
}

std::uint64_t outputBytesAtMost(const frame::FrameRequest& request, frame::OutputKind kind,
                                std::size_t frames) {
    switch (kind) {
    case frame::OutputKind::Vcd:
        return frame::vcdBytesAtMost(frames, request.format, request.timing, request.physical);
    case frame::OutputKind::Csv:
    case frame::OutputKind::CsvFrench:
        return frame::csvBytesAtMost(frames, request.format, request.timing, request.sampleRate,
                                     kind == frame::OutputKind::Csv ? frame::CsvDialect::Point
                                                                    : frame::CsvDialect::French,
                                     request.physical);
    case frame::OutputKind::WaveJson:
        return frame::waveJsonBytesAtMost(frames, request.format, request.timing);
    // Handouts give 0, so checkOutputSize never refuses them.
    default:
        return 0;
    }
}

void checkOutputSize(const frame::FrameRequest& request, frame::OutputKind kind,
                     std::size_t frames) {
    const std::uint64_t bytes = outputBytesAtMost(request, kind, frames);
    if (bytes <= frame::kMaxOutputBytes)
        return;
    const bool csv = kind == frame::OutputKind::Csv || kind == frame::OutputKind::CsvFrench;
    // CSV size grows with the sample rate, so for CSV, lowering the rate is offered as a remedy
    // alongside shortening the text.
    const std::string remedy =
        csv ? "baissez --frequence ou raccourcissez le texte" : "raccourcissez le texte";
    std::string size = sizeText(bytes);
    std::string limit = sizeText(frame::kMaxOutputBytes);
    // Just above the limit, both round to "2 Gio": the bytes tell them apart.
    if (size == limit) {
        size = std::to_string(bytes) + " octets";
        limit += " (" + std::to_string(frame::kMaxOutputBytes) + " octets)";
    }
    throw OutputError("le fichier ferait jusqu'à " + size + ", plus que la limite de " + limit +
                      " ; rien n'a été écrit : " + remedy);
}

void writeFrameDocument(const frame::FrameRequest& request, frame::OutputKind kind,
                        const std::string& text, const std::vector<std::uint16_t>& values,
                        QIODevice& device, const Progress& progress) {
    system::clearUpperVectorState();
    // A handout is built whole in memory and then drawn. SVG and PDF are chosen by name, and any
    // other handout kind becomes a PNG.
    if (frame::isHandout(kind)) {
        const HandoutContent content = handoutContent(request, text, values, progress);
        if (kind == frame::OutputKind::Svg)
            writeSvg(content, device);
        else if (kind == frame::OutputKind::Pdf)
            writePdf(content, device);
        else
            writePng(content, device);
        return;
    }
    // The bytes written against the most the file can hold tell how far a stream has gone.
    const double bytesAtMost = static_cast<double>(outputBytesAtMost(request, kind, values.size()));
    // The share of the bound written so far is reported, clamped to 1 because the bound is a
    // maximum and may be above the bytes actually written.
    DeviceStreamBuffer buffer(device, progress ? [&](std::uint64_t written) {
        progress(std::min(1.0, static_cast<double>(written) / bytesAtMost));
    } : std::function<void(std::uint64_t)>());
    std::ostream out(&buffer);
    // The buffer's OutputError, handed on: a full disk stops the writer at once.
    out.exceptions(std::ios::badbit);
    const std::string title = frame::describe(request.format);
    switch (kind) {
    case frame::OutputKind::Vcd:
        frame::writeVcd(out, values, request.format, request.timing, title, request.physical);
        break;
    case frame::OutputKind::Csv:
    case frame::OutputKind::CsvFrench:
        frame::writeCsv(out, values, request.format, request.timing, request.sampleRate,
                        kind == frame::OutputKind::Csv ? frame::CsvDialect::Point
                                                       : frame::CsvDialect::French,
                        request.physical);
        break;
    case frame::OutputKind::WaveJson: {
        // WaveJSON also names each frame with its label, so the labels are worked out again here.
        frame::writeWaveJson(out, values, request.format, request.timing, title,
                             frame::frameLabels(request, text, values));
        break;
    }
    default:
        break;
    }
    // Sends the bytes still held in the buffer to the device before returning. With badbit set on
    // the stream, a failure during this last write also throws.
    out.flush();
}

} // namespace quarnel::document
