#include "physical_line.h"

#include "french_number.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quarnel::frame {

namespace {

std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// In (0, 1]: 53 random bits, never 0, so that the logarithm below stays finite.
double unitInterval(std::uint64_t bits) {
    return static_cast<double>((bits >> 11) + 1) * 0x1.0p-53;
}

} // namespace

double standardNoise(std::uint64_t seed, std::uint64_t cell) {
    // Each cell's two uniforms come from its own index: any cell is drawn without the others.
    const std::uint64_t stream = splitmix64(seed);
    const double u1 = unitInterval(splitmix64(stream ^ (2 * cell)));
    const double u2 = unitInterval(splitmix64(stream ^ (2 * cell + 1)));
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

std::string describePhysical(const PhysicalLine& physical) {
    std::string text = "ligne physique : ";
    if (physical.edge <= 0)
        text += "fronts droits";
    else if (physical.edgeGiven == EdgeGiven::SlewRate)
        text += "pente " + frenchNumber(physical.edge) + " V/µs";
    else
        text += "montée " + frenchNumber(physical.edge) + " µs";
    if (physical.cableMicroseconds > 0)
        text += ", câble τ " + frenchNumber(physical.cableMicroseconds) + " µs";
    if (physical.noiseVolts > 0)
        text += ", bruit " + frenchNumber(physical.noiseVolts) + " V eff. (graine " +
                std::to_string(physical.seed) + ")";
    return text;
}

double slewVoltsPerSecond(const PhysicalLine& physical, const LineLevels& levels) {
    if (physical.edge <= 0)
        return std::numeric_limits<double>::infinity();
    if (physical.edgeGiven == EdgeGiven::SlewRate)
        return physical.edge * 1e6;
    // From 10 % to 90 % of the swing in the rise time.
    const double swing = std::abs(levels.markVolts() - levels.spaceVolts());
    return 0.8 * swing / (physical.edge * 1e-6);
}

InputThresholds inputThresholds(LevelKind kind) {
    switch (kind) {
    case LevelKind::Rs232:
        return {-3.0, 3.0, false};
    case LevelKind::Ttl:
        return {0.8, 2.0, true};
    case LevelKind::TtlInverted:
        return {0.8, 2.0, false};
    }
    return {-3.0, 3.0, false};
}

bool readsMark(const InputThresholds& thresholds, double volts, bool lastMark) {
    if (volts > thresholds.highVolts)
        return thresholds.markIsHigh;
    if (volts < thresholds.lowVolts)
        return !thresholds.markIsHigh;
    return lastMark;
}

LineVoltage::LineVoltage(const FrameFormat& format, const PhysicalLine& physical)
    : markVolts_(format.levels.markVolts()), spaceVolts_(format.levels.spaceVolts()),
      slew_(slewVoltsPerSecond(physical, format.levels)), tau_(physical.cableMicroseconds * 1e-6),
      noiseRms_(physical.noiseVolts), seed_(physical.seed),
      cellsPerSecond_(static_cast<double>(kNoiseCellsPerBit) * format.bitRate), target_(markVolts_),
      driver_(markVolts_), cable_(markVolts_) {}

void LineVoltage::drive(double seconds, bool mark) {
    advance(seconds);
    target_ = mark ? markVolts_ : spaceVolts_;
    if (std::isinf(slew_))
        driver_ = target_;
    // Without a cable the line is the driver's output, at the edge's instant too.
    if (tau_ <= 0)
        cable_ = driver_;
}

double LineVoltage::volts(double seconds) {
    advance(seconds);
    return noiseRms_ == 0 ? cable_ : cable_ + noiseAt(seconds);
}

bool LineVoltage::reads(const InputThresholds& thresholds, double seconds, bool lastMark) {
    advance(seconds);
    // Box–Muller from 53-bit uniforms stays within sqrt(-2 ln 2^-53) = 8,5717 RMS: where both
    // ends of that span read alike, so does every voltage between them.
    const double reach = 8.6 * noiseRms_;
    const bool below = readsMark(thresholds, cable_ - reach, lastMark);
    if (below == readsMark(thresholds, cable_ + reach, lastMark))
        return below;
    return readsMark(thresholds, cable_ + noiseAt(seconds), lastMark);
}

double LineVoltage::noiseAt(double seconds) const {
    // The nearest cell: the receiver's ticks at the sender's rate fall on cell centres, far from
    // where rounding could put them in a neighbour.
    const auto cell = static_cast<std::uint64_t>(std::llround(seconds * cellsPerSecond_));
    return noiseRms_ * standardNoise(seed_, cell);
}

void LineVoltage::advance(double seconds) {
    while (now_ < seconds) {
        // The driver's piece: a ramp at the slew rate until it reaches the level, then flat.
        double end = seconds;
        double slope = 0;
        double driverAtEnd = driver_;
        if (driver_ != target_) {
            const double reached = now_ + std::abs(target_ - driver_) / slew_;
            slope = target_ > driver_ ? slew_ : -slew_;
            if (reached <= seconds) {
                end = reached;
                driverAtEnd = target_;
            } else {
                driverAtEnd = driver_ + slope * (end - now_);
            }
        }
        if (tau_ <= 0) {
            cable_ = driverAtEnd;
        } else {
            // y' = (x - y) / τ with x linear of slope k: y = x - kτ + (y0 - x0 + kτ) e^(-t/τ).
            const double lag = slope * tau_;
            cable_ = driverAtEnd - lag + (cable_ - driver_ + lag) * std::exp(-(end - now_) / tau_);
        }
        driver_ = driverAtEnd;
        now_ = end;
    }
}

std::vector<double> voltsAt(std::span<const PlacedBit> cells, const FrameFormat& format,
                            const PhysicalLine& physical, std::span<const double> seconds) {
    std::vector<double> volts;
    volts.reserve(seconds.size());
    LineVoltage line(format, physical);
    const double secondsPerHalfBit = 0.5 / format.bitRate;
    const auto readBefore = [&](double until) {
        while (volts.size() < seconds.size() && seconds[volts.size()] < until)
            volts.push_back(line.volts(seconds[volts.size()]));
    };
    bool level = true;
    std::uint64_t lineEnd = 0;
    for (const PlacedBit& placed : cells) {
        lineEnd = placed.startHalfBits + placed.bit.halfBits;
        if (placed.bit.mark == level)
            continue;
        const double start = static_cast<double>(placed.startHalfBits) * secondsPerHalfBit;
        readBefore(start);
        // Nothing left to read: the cells after it change no voltage asked for.
        if (volts.size() == seconds.size())
            return volts;
        line.drive(start, placed.bit.mark);
        level = placed.bit.mark;
    }
    // After its end the line goes back to idle.
    readBefore(static_cast<double>(lineEnd) * secondsPerHalfBit);
    line.drive(static_cast<double>(lineEnd) * secondsPerHalfBit, true);
    readBefore(std::numeric_limits<double>::infinity());
    return volts;
}

} // namespace quarnel::frame
