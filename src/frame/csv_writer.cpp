#include "french_number.h"
#include "line_writers.h"
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace quarnel::frame {

namespace {

__extension__ typedef unsigned __int128 Wide;

// Decimals enough that two neighbouring sample times never print alike.
int timeDecimals(std::uint64_t sampleRate) {
    int decimals = 1;
    for (std::uint64_t step = 10; step < sampleRate && decimals < 15; step *= 10)
        ++decimals;
    return decimals + 2;
}

// First sample index n with n / sampleRate ≥ h / (2 × bitRate).
std::uint64_t firstSampleAt(std::uint64_t halfBits, std::uint64_t sampleRate,
                            std::uint32_t bitRate) {
    const Wide numerator = static_cast<Wide>(halfBits) * sampleRate;
    const Wide denominator = 2 * static_cast<Wide>(bitRate);
    return static_cast<std::uint64_t>((numerator + denominator - 1) / denominator);
}

// Samples go through one buffer so that the stream sees few large writes. finish() writes the
// last of them: a destructor may not, since a stream whose device failed throws.
class SampleWriter {
public:
    SampleWriter(std::ostream& out, std::uint64_t sampleRate, CsvDialect dialect)
        : out_(out), sampleRate_(static_cast<double>(sampleRate)),
          decimals_(timeDecimals(sampleRate)), french_(dialect == CsvDialect::French) {}

    void finish() { flush(); }

    void write(std::uint64_t n, std::string_view rest) {
        if (buffer_.size() > kFlushAt)
            flush();
        char time[64];
        char* const end = detail::fixedChars(time, time + sizeof time,
                                             static_cast<double>(n) / sampleRate_, decimals_);
        if (french_) {
            for (char* c = time; c != end; ++c)
                if (*c == '.')
                    *c = ',';
            buffer_ += '"';
        }
        buffer_.append(time, end);
        buffer_.append(rest);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    void flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

    std::ostream& out_;
    double sampleRate_;
    int decimals_;
    bool french_;
    std::string buffer_;
};

} // namespace

void writeCsv(std::ostream& out, std::span<const std::uint16_t> values, const FrameFormat& format,
              const LineTiming& timing, std::uint64_t sampleRate, CsvDialect dialect,
              const std::optional<PhysicalLine>& physical) {
    const bool french = dialect == CsvDialect::French;
    // A French spreadsheet's import also splits on commas unless told otherwise: every French
    // field is quoted, so that no decimal comma can cut a number in two.
    const std::string quote = french ? "\"" : "";
    const std::string separator = quote + (french ? ';' : ',') + quote;
    out << quote << "temps (s)" << separator << "tension (V)" << separator << "TxD" << quote
        << '\n';
    const auto volts = [&](double value) {
        return french ? frenchNumber(value) : shortestNumber(value);
    };
    // Both levels' column text is the same on every sample: made once, the time's closing
    // quote included (the writer opens it).
    const std::string markRest =
        separator + volts(format.levels.markVolts()) + separator + "1" + quote + '\n';
    const std::string spaceRest =
        separator + volts(format.levels.spaceVolts()) + separator + "0" + quote + '\n';
    SampleWriter samples(out, sampleRate, dialect);
    if (physical) {
        const double rate = static_cast<double>(sampleRate);
        std::string rest;
        forEachPhysicalSample(
            values, format, timing, *physical,
            [&](std::uint64_t halfBits) {
                return firstSampleAt(halfBits, sampleRate, format.bitRate);
            },
            [&](std::uint64_t n) { return static_cast<double>(n) / rate; },
            [&](std::uint64_t n, double volts, bool mark) {
                std::string text = fixedNumber(volts, kPhysicalVoltsDecimals);
                if (french)
                    std::replace(text.begin(), text.end(), '.', ',');
                rest = separator + text + separator + (mark ? "1" : "0") + quote + '\n';
                samples.write(n, rest);
            });
    } else {
        forEachLevelRun(
            values, format, timing, [&](std::uint64_t start, std::uint64_t end, bool mark) {
                const std::uint64_t last = firstSampleAt(end, sampleRate, format.bitRate);
                for (std::uint64_t n = firstSampleAt(start, sampleRate, format.bitRate); n < last;
                     ++n)
                    samples.write(n, mark ? markRest : spaceRest);
            });
    }
    samples.finish();
}

std::uint64_t csvBytesAtMost(std::size_t frames, const FrameFormat& format,
                             const LineTiming& timing, std::uint64_t sampleRate, CsvDialect dialect,
                             const std::optional<PhysicalLine>& physical) {
    constexpr std::uint64_t kHeaderAtMost = 64;
    // In 128 bits: a long text at a high sample rate counts more rows than 64 bits hold.
    const Wide halfBits = lineHalfBits(frames, format, timing);
    const Wide samples =
        (halfBits * sampleRate + 2 * Wide{format.bitRate} - 1) / (2 * Wide{format.bitRate});
    // The last time written is the longest: its whole seconds, the point, the decimals.
    const Wide seconds = samples / sampleRate;
    std::uint64_t secondsDigits = 1;
    for (Wide tens = 10; tens <= seconds; tens *= 10)
        ++secondsDigits;
    const std::uint64_t timeBytes = secondsDigits + 1 + timeDecimals(sampleRate);
    const std::uint64_t voltsBytes =
        physical ? kPhysicalVoltsBytesAtMost
                 : std::max(shortestNumber(format.levels.markVolts()).size(),
                            shortestNumber(format.levels.spaceVolts()).size());
    const std::uint64_t quotes = dialect == CsvDialect::French ? 6 : 0;
    const std::uint64_t rowBytes =
        timeBytes + 1 + voltsBytes + 1 + 1 + 1 + quotes; // separators, bit, '\n'
    const Wide bytes = kHeaderAtMost + samples * rowBytes;
    return bytes > std::numeric_limits<std::uint64_t>::max()
               ? std::numeric_limits<std::uint64_t>::max()
               : static_cast<std::uint64_t>(bytes);
}

} // namespace quarnel::frame
