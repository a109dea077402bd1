#pragma once

#include "frame_format.h"
#include "line_timeline.h"
#include "physical_line.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace quarnel::frame {

enum class CsvDialect {
    Point, // "," between columns, "." in numbers
    French // ";" between columns, "," in numbers, every field quoted: as French spreadsheets read
           // them
};

// A VCD's time unit: `name` as $timescale writes it ("100 ns"), and how many go in a second.
struct VcdTimescale {
    std::string_view name;
    std::uint64_t unitsPerSecond;
};

// The coarsest unit (1, 10 or 100 times a power of ten seconds) that still cuts a bit into at
// least 100: 100 to 999 units a bit. Readers such as PulseView take one sample per unit, so
// the file's memory follows the bits, not the rate, and every edge is within half a percent
// of a bit of its exact time.
VcdTimescale vcdTimescale(std::uint32_t bitRate);

// A physical line's voltage in the files, to the millivolt. Box–Muller noise stays within 8,6
// times its RMS, so with the largest noise taken a value is at most "-1000.000".
inline constexpr int kPhysicalVoltsDecimals = 3;
inline constexpr std::uint64_t kPhysicalVoltsBytesAtMost = 9;

// With a physical line the VCD samples the voltage this many times a bit: each noise value is
// seen twice and a rounded edge reads as a curve.
inline constexpr std::uint64_t kVcdPhysicalSamplesPerBit = 2 * kNoiseCellsPerBit;

// Value Change Dump at vcdTimescale(rate): a 1-bit wire TxD (1 = mark) and a real V_ligne in
// volts, an edge at each level change and a last time stamp at the end of the final idle.
// With a physical line V_ligne is its voltage to the millivolt, kVcdPhysicalSamplesPerBit times
// a bit, and TxD what the receiver's input thresholds read from it.
// VCD is ASCII: the comment's accents are dropped and any other character becomes '?'.
// Written as the line goes: memory does not grow with the text.
void writeVcd(std::ostream& out, std::span<const std::uint16_t> values, const FrameFormat& format,
              const LineTiming& timing, std::string_view comment,
              const std::optional<PhysicalLine>& physical = std::nullopt);

// At least as many bytes as writeVcd writes for a line of `frames` frames, worked out at once
// so that a file too large for any reader is refused before a byte is written.
std::uint64_t vcdBytesAtMost(std::size_t frames, const FrameFormat& format,
                             const LineTiming& timing,
                             const std::optional<PhysicalLine>& physical = std::nullopt);

// `text` (UTF-8) in ASCII: "données" becomes "donnees", a character with no plain letter '?'.
std::string asciiFolded(std::string_view text);

// At least as many bytes as writeCsv writes for a line of `frames` frames, worked out at once.
std::uint64_t csvBytesAtMost(std::size_t frames, const FrameFormat& format,
                             const LineTiming& timing, std::uint64_t sampleRate, CsvDialect dialect,
                             const std::optional<PhysicalLine>& physical = std::nullopt);

// One header line, then one sample every 1/sampleRate s from 0 to the end of the line: time in
// seconds, voltage, logic level (1 = mark). With a physical line the voltage is its own, to the
// millivolt, and the level what the receiver's input thresholds read from it. Written as the
// line goes.
void writeCsv(std::ostream& out, std::span<const std::uint16_t> values, const FrameFormat& format,
              const LineTiming& timing, std::uint64_t sampleRate, CsvDialect dialect,
              const std::optional<PhysicalLine>& physical = std::nullopt);

// WaveDrom's WaveJSON, one wave character per bit time (per half bit when there are 1.5 stop
// bits): a TxD lane written 0 or 1 where the level changes and '.' while it holds, a lane
// naming the bits and a lane naming the frames, `frameLabels[i]` for frame i (its code when
// there is none); time labels in µs, in ms when a bit lasts 1 ms or more, spaced so that they
// never overlap. Written as the line goes: memory does not grow with the text.
void writeWaveJson(std::ostream& out, std::span<const std::uint16_t> values,
                   const FrameFormat& format, const LineTiming& timing, std::string_view title,
                   std::span<const std::string> frameLabels = {});

// At least as many bytes as writeWaveJson writes for a line of `frames` frames, worked out at once.
std::uint64_t waveJsonBytesAtMost(std::size_t frames, const FrameFormat& format,
                                  const LineTiming& timing);

} // namespace quarnel::frame
