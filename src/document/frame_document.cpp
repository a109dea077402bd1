#include "frame_document.h"

#include "french_number.h"
#include "handout_files.h"
#include "line_reading.h"
#include "line_writers.h"
#include "number_text.h"
#include "output_file.h"

#include <ostream>

namespace quarnel::document {

namespace {

// "9,3 Tio": a size as the refusal gives it, in binary units like the input's limit.
std::string sizeText(std::uint64_t bytes) {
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
                              const std::vector<std::uint16_t>& values) {
    HandoutContent content;
    const QString shown =
        request.hex ? QStringLiteral("Valeurs %1").arg(QString::fromStdString(text).simplified())
                    : QStringLiteral("« %1 »").arg(QString::fromStdString(text));
    content.title = shown;
    content.formatLine = QString::fromStdString(frame::describe(request.format));
    content.levels = QString::fromStdString(frame::describeLevels(request.format.levels));
    content.format = request.format;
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
        content.receiverRate =
            request.receiver.value_or(frame::ReceiverRate{request.format.bitRate, 1});
        frame::readLine(values, request.format, request.timing, *content.receiverRate,
                        request.encoding, request.physical, [&](const frame::Reading& reading) {
                            content.received.push_back(reading.frame);
                            content.sentFrames.push_back(reading.sentFrame);
                            content.verdicts << QString::fromStdString(reading.verdict);
                        });
    }
    return content;
}

void checkHandoutSize(frame::OutputKind kind, std::size_t frames) {
    if (frame::isHandout(kind) && frames > frame::kMaxHandoutFrames)
        throw frame::InputError("le texte fait " + std::to_string(frames) +
                                " trames ; un document en dessine au plus " +
                                std::to_string(frame::kMaxHandoutFrames) +
                                " (les formats vcd, csv et json n'ont pas cette limite)");
}

void checkOutputSize(const frame::FrameRequest& request, frame::OutputKind kind, std::size_t frames) {
    std::uint64_t bytes = 0;
    std::string remedy = "raccourcissez le texte";
    switch (kind) {
    case frame::OutputKind::Vcd:
        bytes = frame::vcdBytesAtMost(frames, request.format, request.timing, request.physical);
        break;
    case frame::OutputKind::Csv:
    case frame::OutputKind::CsvFrench:
        bytes = frame::csvBytesAtMost(frames, request.format, request.timing, request.sampleRate,
                                      kind == frame::OutputKind::Csv ? frame::CsvDialect::Point
                                                                     : frame::CsvDialect::French,
                                      request.physical);
        remedy = "baissez --frequence ou raccourcissez le texte";
        break;
    case frame::OutputKind::WaveJson:
        bytes = frame::waveJsonBytesAtMost(frames, request.format, request.timing);
        break;
    default:
        return;
    }
    if (bytes > frame::kMaxOutputBytes)
        throw OutputError("le fichier ferait jusqu'à " + sizeText(bytes) +
                           ", plus que la limite de " + sizeText(frame::kMaxOutputBytes) +
                           " ; rien n'a été écrit : " + remedy);
}

void writeFrameDocument(const frame::FrameRequest& request, frame::OutputKind kind,
                        const std::string& text, const std::vector<std::uint16_t>& values,
                        QIODevice& device) {
    if (frame::isHandout(kind)) {
        const HandoutContent content = handoutContent(request, text, values);
        if (kind == frame::OutputKind::Svg)
            writeSvg(content, device);
        else if (kind == frame::OutputKind::Pdf)
            writePdf(content, device);
        else
            writePng(content, device);
        return;
    }
    DeviceStreamBuffer buffer(device);
    std::ostream out(&buffer);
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
        frame::writeWaveJson(out, values, request.format, request.timing, title,
                             frame::frameLabels(request, text, values));
        break;
    }
    default:
        break;
    }
    out.flush();
    if (!out)
        throw OutputError("l'écriture a échoué (disque plein ?) ; rien n'a été écrit");
}

} // namespace quarnel::document
