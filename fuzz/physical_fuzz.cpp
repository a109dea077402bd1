// The physical line on any format, edge, cable, noise and seed: every voltage is a number;
// without noise the driver and the cable never leave the span of the two levels; square
// edges without noise read as the line sent; the receiver, at any rate, reads its samples in
// time order and finds no more frames than the line has room for; the CSV has the same rows
// with a physical line as without.
//
// Input: rate (4 bytes), data bits, parity, stop, levels, how the edge is given, the edge
// (2 bytes, hundredths of its unit), the cable (2 bytes, hundredths of a µs), the noise (1 byte,
// tenths of a volt), the seed (8 bytes), the receiver's mismatch (2 bytes, hundredths of a
// percent), then up to 16 bytes of values.
#include "fuzz_support.h"
#include "line_writers.h"
#include "physical_line.h"
#include "receiver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

using namespace quarnel::frame;
using namespace quarnel::fuzz;

namespace {

std::vector<ReceivedFrame> received(std::span<const std::uint16_t> values,
                                    const FrameFormat& format, ReceiverRate rate,
                                    const std::optional<PhysicalLine>& physical) {
    std::vector<ReceivedFrame> frames;
    receive(
        values, format, LineTiming{}, rate,
        [&](const ReceivedFrame& frame) { frames.push_back(frame); }, physical);
    return frames;
}

std::size_t csvRows(std::span<const std::uint16_t> values, const FrameFormat& format,
                    const std::optional<PhysicalLine>& physical) {
    std::ostringstream out;
    writeCsv(out, values, format, LineTiming{}, 4ull * format.bitRate, CsvDialect::Point,
             physical);
    const std::string text = out.str();
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    FrameFormat format;
    format.bitRate = 1 + input.unsignedValue<std::uint32_t>() % kMaxBitRate;
    format.dataBits = kMinDataBits + input.byte() % (kMaxDataBits - kMinDataBits + 1);
    format.parity = static_cast<Parity>(input.byte() % 5);
    format.stopHalfBits = 2 + input.byte() % 3;
    format.levels.kind = static_cast<LevelKind>(input.byte() % 3);
    format.levels.volts = format.levels.kind == LevelKind::Rs232 ? 12 : 3.3;
    PhysicalLine physical;
    physical.edgeGiven = input.byte() % 2 ? EdgeGiven::SlewRate : EdgeGiven::RiseTime;
    physical.edge = input.unsignedValue<std::uint16_t>() / 100.0;
    if (physical.edgeGiven == EdgeGiven::SlewRate && physical.edge == 0)
        physical.edge = 0.01; // the programs take no slew rate of 0
    physical.cableMicroseconds = input.unsignedValue<std::uint16_t>() / 100.0;
    physical.noiseVolts = input.byte() / 10.0;
    physical.seed = input.unsignedValue<std::uint64_t>();
    const int mismatch =
        static_cast<int>(input.unsignedValue<std::uint16_t>() % 10001) - 5000; // -50 % to +50 %
    std::vector<std::uint16_t> values;
    while (!input.atEnd() && values.size() < 16)
        values.push_back(static_cast<std::uint16_t>(input.byte() & ((1u << format.dataBits) - 1)));
    if (values.empty())
        return 0;

    // Voltages across the whole line and past its end, noise left out and then in.
    std::vector<PlacedBit> cells;
    forEachPlacedBit(values, format, LineTiming{},
                     [&](const PlacedBit& placed) { cells.push_back(placed); });
    const double lineSeconds =
        static_cast<double>(lineHalfBits(values.size(), format, LineTiming{})) /
        (2.0 * format.bitRate);
    std::vector<double> seconds;
    for (int i = 0; i <= 400; ++i)
        seconds.push_back(lineSeconds * 1.2 * i / 400);
    PhysicalLine quiet = physical;
    quiet.noiseVolts = 0;
    const double low = std::min(format.levels.markVolts(), format.levels.spaceVolts());
    const double high = std::max(format.levels.markVolts(), format.levels.spaceVolts());
    for (double volts : voltsAt(cells, format, quiet, seconds))
        FUZZ_CHECK(volts >= low - 1e-9 && volts <= high + 1e-9);
    for (double volts : voltsAt(cells, format, physical, seconds))
        FUZZ_CHECK(std::isfinite(volts));

    // Square edges without noise are the line sent, at the sender's rate.
    const ReceiverRate ownRate{format.bitRate, 1};
    const auto ideal = received(values, format, ownRate, std::nullopt);
    const auto square = received(values, format, ownRate, PhysicalLine{});
    FUZZ_CHECK(ideal.size() == square.size());
    for (std::size_t i = 0; i < ideal.size() && i < square.size(); ++i)
        FUZZ_CHECK(ideal[i].value == square[i].value &&
                   ideal[i].parityHolds == square[i].parityHolds &&
                   ideal[i].stopFound == square[i].stopFound);

    // Any rate: samples in time order, no more frames than the line has room for.
    const ReceiverRate rate = ReceiverRate::fromMismatch(format.bitRate, mismatch);
    std::optional<std::uint64_t> lastTick;
    const auto frames = received(values, format, rate, physical);
    for (const ReceivedFrame& frame : frames)
        for (const ReceiverSample& sample : frame.samples) {
            FUZZ_CHECK(!lastTick || sample.tick > *lastTick);
            lastTick = sample.tick;
        }
    FUZZ_CHECK(frames.size() <= lineHalfBits(values.size(), format, LineTiming{}) / 2 + 1);

    FUZZ_CHECK(csvRows(values, format, physical) == csvRows(values, format, std::nullopt));
    return 0;
}
