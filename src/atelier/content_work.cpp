#include "content_work.h"

#include "frame_document.h"
#include "line_timeline.h"

namespace quarnel::atelier {

namespace {

// Microseconds of work, measured on the 2-core machine this was written on and rounded up: per
// frame (its cells, its label, its verdict line) and per bit, by how the line is received.
constexpr double kPerFrame = 3;
constexpr double kPerBitAsSent = 0.2;
constexpr double kPerBitPhysical = 3;
constexpr double kPerBitNoisy = 10; // noise that may cross a threshold is drawn at every tick
constexpr double kNoisyVolts = 0.5;
// Half a frame: what is left goes to drawing.
constexpr double kQuickMicroseconds = 8000;

} // namespace

bool quickContent(const frame::FrameRequest& request, std::size_t frames) {
    const double bits =
        static_cast<double>(frame::lineHalfBits(frames, request.format, request.timing)) / 2;
    const double perBit = !request.physical                            ? kPerBitAsSent
                          : request.physical->noiseVolts > kNoisyVolts ? kPerBitNoisy
                                                                       : kPerBitPhysical;
    return kPerFrame * static_cast<double>(frames) + perBit * bits < kQuickMicroseconds;
}

ContentWork::ContentWork(QObject* parent) : QObject(parent) {}

void ContentWork::ask(const frame::FrameRequest& request, const std::string& text,
                      std::vector<std::uint16_t> values, Ready ready) {
    using Content = std::shared_ptr<const document::HandoutContent>;
    const bool quick = quickContent(request, values.size());
    std::function<Content(const document::Progress&)> job =
        [request, text, values = std::move(values)](const document::Progress& progress) {
            return std::make_shared<const document::HandoutContent>(
                document::handoutContent(request, text, values, progress));
        };
    if (quick) {
        work_.cancel();
        ready(job({}));
        return;
    }
    work_.start<Content>(QStringLiteral("Calcul des trames"), std::move(job), std::move(ready));
}

} // namespace quarnel::atelier
