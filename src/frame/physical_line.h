#pragma once

#include "frame_format.h"
#include "line_timeline.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarnel::frame {

// The line as a wire carries it, for a class to see why a receiver reads the middle of a bit:
// the driver's edges take time, the cable rounds them, noise is added, and the receiver's input
// turns the voltage back into levels through thresholds with hysteresis.

// How the driver's edge is given: its rise time, or its slew rate.
enum class EdgeGiven { RiseTime, SlewRate };

// The largest values the programs take: far beyond any real line, small enough that every
// figure stays an ordinary number.
inline constexpr double kMaxEdgeMicroseconds = 1e6;
inline constexpr double kMaxSlewVoltsPerMicrosecond = 1e6;
inline constexpr double kMaxCableMicroseconds = 1e6;
inline constexpr double kMaxNoiseVolts = 100;

struct PhysicalLine {
    // The driver moves linearly toward each new level at a fixed slew rate, turning back from
    // where it is when the level changes mid-edge, as a slew-limited driver does. Given as the
    // rise time in µs from 10 % to 90 % of the swing (so a whole edge lasts rise / 0,8), or as
    // the slew rate in V/µs (a real RS-232 driver stays under 30 V/µs). 0: an instant edge.
    EdgeGiven edgeGiven = EdgeGiven::RiseTime;
    double edge = 0;
    double cableMicroseconds = 0; // the cable as an RC low-pass of time constant τ; 0: none
    double noiseVolts = 0;        // RMS of the Gaussian noise at the receiver's input
    std::uint64_t seed = 0;       // the same seed gives the same noise

    bool operator==(const PhysicalLine&) const = default;
};

// "ligne physique : montée 2 µs, câble τ 20 µs, bruit 0,5 V eff. (graine 3)", as a handout
// names it.
std::string describePhysical(const PhysicalLine& physical);

// Noise holds one value for each 1/16 of a bit: one per receiver tick at the sender's rate,
// whoever reads the line and however often.
inline constexpr std::uint64_t kNoiseCellsPerBit = 16;

// The standard normal value of noise cell `cell` for `seed`: splitmix64 and Box–Muller, written
// here so that every standard library gives the same line.
double standardNoise(std::uint64_t seed, std::uint64_t cell);

// The driver's slew rate in V/s on these levels; infinite for an instant edge.
double slewVoltsPerSecond(const PhysicalLine& physical, const LineLevels& levels);

// The receiver's input: above `highVolts` it reads one level, below `lowVolts` the other,
// between them the level it read last. RS-232: above +3 V space, below -3 V mark; TTL: above
// 2 V high, below 0,8 V low, high being mark (space on inverted TTL).
struct InputThresholds {
    double lowVolts;
    double highVolts;
    bool markIsHigh;
};
InputThresholds inputThresholds(LevelKind kind);
bool readsMark(const InputThresholds& thresholds, double volts, bool lastMark);

// The line's voltage read forward in time. The driver's output is linear by pieces, and the
// cable's answer to each piece is worked in closed form from its state at the piece's start,
// so no error piles up along the line. Before the line begins it has always been idle.
class LineVoltage {
public:
    LineVoltage(const FrameFormat& format, const PhysicalLine& physical);

    // From `seconds` on the driver heads for the level `mark`.
    void drive(double seconds, bool mark);
    // The voltage at `seconds`, noise included; never earlier than the last call.
    double volts(double seconds);
    // What the input reads at `seconds` after reading `lastMark`: readsMark of volts(seconds),
    // the noise drawn only where it could change the reading.
    bool reads(const InputThresholds& thresholds, double seconds, bool lastMark);

private:
    void advance(double seconds);
    double noiseAt(double seconds) const;

    double markVolts_, spaceVolts_;
    double slew_;     // V/s
    double tau_;      // s
    double noiseRms_; // V
    std::uint64_t seed_;
    double cellsPerSecond_;
    double now_ = 0;
    double target_;
    double driver_;
    double cable_;
};

// The physical line read at instants numbered forward: indexAt(halfBits) is the first index at
// or after a half-bit boundary. read(line, index) for every index up to the line's end, in
// order, the line driven along the runs as it goes.
template <typename IndexAt, typename Read>
void forEachPhysicalIndex(std::span<const std::uint16_t> values, const FrameFormat& format,
                          const LineTiming& timing, const PhysicalLine& physical,
                          IndexAt&& indexAt, Read&& read) {
    LineVoltage line(format, physical);
    const double secondsPerHalfBit = 0.5 / format.bitRate;
    forEachLevelRun(values, format, timing,
                    [&](std::uint64_t start, std::uint64_t end, bool level) {
                        line.drive(static_cast<double>(start) * secondsPerHalfBit, level);
                        const std::uint64_t last = indexAt(end);
                        for (std::uint64_t i = indexAt(start); i < last; ++i)
                            read(line, i);
                    });
}

// visit(index, volts, mark) at every index, secondsAt(index) being its time and mark what the
// receiver's input reads there; the hysteresis follows these instants.
template <typename IndexAt, typename SecondsAt, typename Visit>
void forEachPhysicalSample(std::span<const std::uint16_t> values, const FrameFormat& format,
                           const LineTiming& timing, const PhysicalLine& physical,
                           IndexAt&& indexAt, SecondsAt&& secondsAt, Visit&& visit) {
    const InputThresholds thresholds = inputThresholds(format.levels.kind);
    bool mark = true;
    forEachPhysicalIndex(values, format, timing, physical, indexAt,
                         [&](LineVoltage& line, std::uint64_t i) {
                             const double volts = line.volts(secondsAt(i));
                             mark = readsMark(thresholds, volts, mark);
                             visit(i, volts, mark);
                         });
}

// The same levels for a reader that needs no voltage: visit(index, mark).
template <typename IndexAt, typename SecondsAt, typename Visit>
void forEachPhysicalReading(std::span<const std::uint16_t> values, const FrameFormat& format,
                            const LineTiming& timing, const PhysicalLine& physical,
                            IndexAt&& indexAt, SecondsAt&& secondsAt, Visit&& visit) {
    const InputThresholds thresholds = inputThresholds(format.levels.kind);
    bool mark = true;
    forEachPhysicalIndex(values, format, timing, physical, indexAt,
                         [&](LineVoltage& line, std::uint64_t i) {
                             mark = line.reads(thresholds, secondsAt(i), mark);
                             visit(i, mark);
                         });
}

// The voltage at each of `seconds`, in increasing order, on the line whose cells are given in
// order as forEachPlacedBit gives them: for a drawing of the line or a scope's trace, in one
// walk over the cells. Before the first cell and after the last the line is idle.
std::vector<double> voltsAt(std::span<const PlacedBit> cells, const FrameFormat& format,
                            const PhysicalLine& physical, std::span<const double> seconds);

} // namespace quarnel::frame
