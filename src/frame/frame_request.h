#pragma once

#include "exercise_set.h"
#include "frame_format.h"
#include "line_timeline.h"
#include "physical_line.h"
#include "receiver.h"
#include "scope_settings.h"
#include "text_values.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quarnel::frame {

// What a program asks of the frame model: the command from its options, the atelier from its
// controls. Both hand it to the same drawing and the same writers, so they give the same bytes.

enum class OutputKind { Svg, Pdf, Png, Vcd, Csv, CsvFrench, WaveJson };

inline bool isHandout(OutputKind kind) {
    return kind == OutputKind::Svg || kind == OutputKind::Pdf || kind == OutputKind::Png;
}

// Handouts draw each frame: a long text is refused rather than drawn on a hundred pages.
inline constexpr std::size_t kMaxHandoutFrames = 100;
// No reader a class uses opens more: a larger VCD, CSV or JSON only fills the disk.
inline constexpr std::uint64_t kMaxOutputBytes = std::uint64_t{2} << 30;

// A CSV samples each bit this many times unless told otherwise: enough for a reader to find
// every edge within a hundredth of a bit.
inline constexpr std::uint64_t kDefaultSamplesPerBit = 100;

inline std::uint64_t defaultSampleRate(const FrameFormat& format) {
    return kDefaultSamplesPerBit * format.bitRate;
}

// A text's frames: their format, their timing and errors, how the text becomes values, and
// the receiver that reads them back.
struct FrameRequest {
    FrameFormat format;
    LineTiming timing;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hex = false;          // the text is byte values in hexadecimal
    bool beginAtRight = false; // handouts draw the first bit at the right
    std::optional<ReceiverRate> receiver; // none: a receiver at the sender's rate
    std::uint64_t sampleRate = 0;         // CSV samples per second
    std::optional<PhysicalLine> physical; // none: ideal square edges, as sent
    // Handouts drawn as an oscilloscope shows the line; none: the frames' cells.
    std::optional<ScopeSettings> scope;

    bool operator==(const FrameRequest&) const = default;
};

// An exercise sheet: how many exercises, drawn from which seed, of which kinds, in which
// formats, on which characters.
struct ExerciseRequest {
    int count = 0;
    std::optional<std::uint64_t> seed; // none: a new seed, printed on the sheet
    std::vector<FrameFormat> formats;
    std::vector<ExerciseKind> kinds;        // none: the three kinds of the first sheets
    std::vector<std::uint16_t> characters;  // none: the letters a to w
};

} // namespace quarnel::frame
