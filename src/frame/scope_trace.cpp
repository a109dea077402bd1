/*
 * Builds what an oscilloscope screen holds for a line and the French words it prints. Cells become
 * level segments, then a polyline of points in seconds after the trigger, the start of the first
 * cell at space. scopeScreen picks the time base and vertical scale that settings leave at 0;
 * lineScope then, for a physical line, replaces the ideal trace with sampled voltages placed by
 * that screen's time base, so the scales always come from the ideal trace. Cursor readings
 * interpolate on whichever trace the screen holds.
 */
#include "scope_trace.h"

#include "time_labels.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace quarnel::frame {

namespace {

// "52,08 µs": two decimals in the first unit, largest first, that the value reaches.
std::string reading(double value, std::initializer_list<std::pair<double, const char*>> units) {
    // The last unit is the fallback: a value below every larger unit, zero included, is divided by
    // it, so 3e-10 s falls through s, ms and µs and reads 0.3 ns.
    const auto& smallest = *(units.end() - 1);
    for (const auto& [size, unit] : units)
        if (std::abs(value) >= size * (1 - 1e-9) || size == smallest.first)
            return frenchDecimal(value / size, 2) + " " + unit;
    return {};
}

// The instant after which the trace keeps its last level: where the auto time base ends.
double lastChange(const std::vector<ScopePoint>& trace) {
    // Walks back to the last point whose voltage differs from the final one; the point after it is
    // where the last level begins. For [(0, -5), (1e-4, -5), (1e-4, 5)] it finds i = 1 and returns
    // 1e-4. A trace of one level, or an empty one, gives 0, which scopeScreen takes as no change.
    for (std::size_t i = trace.size(); i-- > 0;)
        if (trace[i].volts != trace.back().volts)
            return trace[i + 1].seconds;
    return 0;
}

// A physical line is acquired as a scope does: this many samples a division, across the
// screen alone, whatever the length of the line.
constexpr int kSamplesPerDivision = 200;

// The trace of a physical line over the screen's span, at the same trigger as the ideal line's
// (the start of the first fall), then the line's end so that the screen can be moved there.
std::vector<ScopePoint> physicalTrace(const std::vector<PlacedBit>& cells, const FrameFormat& format,
                                      const PhysicalLine& physical, const ScopeScreen& scope) {
    const std::vector<ScopePoint>& ideal = scope.trace;
    const double trigger = triggerSeconds(cells, format);
    // 200 samples per division over 10 columns: 2000 intervals, 2001 instants with both edges,
    // however long the line is.
    const int samples = kSamplesPerDivision * kScopeColumns;
    const double left = scope.secondsAtLeft();
    const double step = scope.secondsPerDiv / kSamplesPerDivision;
    std::vector<double> seconds;
    seconds.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i)
        seconds.push_back(trigger + left + i * step);
    const std::vector<double> volts = voltsAt(cells, format, physical, seconds);
    std::vector<ScopePoint> trace;
    trace.reserve(seconds.size() + 1);
    for (std::size_t i = 0; i < seconds.size(); ++i)
        trace.push_back({seconds[i] - trigger, volts[i]});
    // The ideal trace's last point is appended when it lies beyond the sampled span, so the
    // trace's time range reaches the line's end; between the last sample and it voltsAt draws a
    // straight line.
    if (!ideal.empty() && ideal.back().seconds > trace.back().seconds)
        trace.push_back(ideal.back());
    return trace;
}

} // namespace

std::vector<ScopePoint> levelTrace(const std::vector<ScopeSegment>& line, const LineLevels& levels) {
    const auto volts = [&](bool mark) { return mark ? levels.markVolts() : levels.spaceVolts(); };
    std::vector<ScopePoint> trace;
    // Each segment after the first gives two points at its instant, the old level then the new,
    // drawing a vertical edge: TTL segments (0, mark), (1e-4, space) give (0, mark V), (1e-4, mark
    // V), (1e-4, space V).
    trace.reserve(2 * line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0)
            trace.push_back({line[i].seconds, volts(line[i - 1].mark)});
        trace.push_back({line[i].seconds, volts(line[i].mark)});
    }
    return trace;
}

double triggerSeconds(const std::vector<PlacedBit>& cells, const FrameFormat& format) {
    const auto space = std::find_if(cells.begin(), cells.end(),
                                    [](const PlacedBit& placed) { return !placed.bit.mark; });
    // Half bits to seconds: 20 half bits at 9600 bit/s are 20 / 19200 ≈ 1.042 ms.
    return space == cells.end() ? 0
                                : static_cast<double>(space->startHalfBits) / (2.0 * format.bitRate);
}

std::vector<ScopePoint> cellTrace(const std::vector<PlacedBit>& cells, const FrameFormat& format) {
    const double secondsPerHalfBit = 1.0 / (2.0 * format.bitRate);
    const double trigger = triggerSeconds(cells, format);
    std::vector<ScopeSegment> line;
    for (const PlacedBit& placed : cells)
        if (line.empty() || line.back().mark != placed.bit.mark)
            line.push_back({static_cast<double>(placed.startHalfBits) * secondsPerHalfBit - trigger,
                            placed.bit.mark});
    return levelTrace(line, format.levels);
}

double voltsAt(const std::vector<ScopePoint>& trace, double seconds) {
    if (trace.empty())
        return 0;
    // upper_bound finds the first point strictly after the instant; at a vertical edge both points
    // lie at or before it, so the level after the edge is returned.
    const auto after =
        std::upper_bound(trace.begin(), trace.end(), seconds,
                         [](double t, const ScopePoint& point) { return t < point.seconds; });
    if (after == trace.begin())
        return trace.front().volts;
    if (after == trace.end())
        return trace.back().volts;
    const ScopePoint& a = *(after - 1);
    const ScopePoint& b = *after;
    // a lies at or before the instant and b strictly after it, so the divisor is never zero.
    return a.volts + (b.volts - a.volts) * (seconds - a.seconds) / (b.seconds - a.seconds);
}

ScopeScreen scopeScreen(std::vector<ScopePoint> trace, const LineLevels& levels,
                        const ScopeSettings& settings) {
    ScopeScreen scope;
    scope.triggerDiv = settings.triggerDiv;
    scope.shiftDivs = settings.shiftDivs;
    scope.secondsPerDiv = settings.secondsPerDiv;
    if (scope.secondsPerDiv <= 0) {
        // The last change as far right as a 1-2-5 step allows, for the longest span to measure.
        const double end = lastChange(trace);
        // Divisions from the trigger to the right edge less half a division, at least half: with
        // the trigger at 1, 8.5, so a last change at 1 ms hands niceStep about 117.6 µs.
        const double divs = std::max(0.5, kScopeColumns - settings.triggerDiv - 0.5);
        scope.secondsPerDiv = end > 0 ? std::clamp(niceStep(end / divs), kLeastSecondsPerDiv,
                                                   kMostSecondsPerDiv)
                                      : 1e-3;
    }
    // The larger level's magnitude spans 3 divisions when the levels have opposite signs and 0 V
    // sits on the centre line, 5 when they share a sign and 0 V sits two divisions below it: ±5 V
    // hands niceStep about 1.67 V.
    const double highest = std::max(std::abs(levels.markVolts()), std::abs(levels.spaceVolts()));
    const bool bothSigns = levels.markVolts() * levels.spaceVolts() < 0;
    scope.voltsPerDiv = settings.voltsPerDiv > 0
                            ? settings.voltsPerDiv
                            : std::clamp(niceStep(highest / (bothSigns ? 3.0 : 5.0)),
                                         kLeastVoltsPerDiv, kMostVoltsPerDiv);
    scope.zeroDiv = bothSigns ? 0 : -2;
    // The start bit goes from mark to space, so the trigger rises when space is the higher
    // voltage.
    scope.triggerRises = levels.spaceVolts() > levels.markVolts();
    scope.trace = std::move(trace);
    return scope;
}

ScopeScreen lineScope(const std::vector<PlacedBit>& cells, const FrameFormat& format,
                      const std::optional<PhysicalLine>& physical, const ScopeSettings& settings) {
    ScopeScreen scope = scopeScreen(cellTrace(cells, format), format.levels, settings);
    // physicalTrace needs the settled time base and left edge to place its samples, so it runs
    // after scopeScreen.
    if (physical)
        scope.trace = physicalTrace(cells, format, *physical, scope);
    return scope;
}

std::string timePerDivText(double secondsPerDiv) {
    static constexpr std::pair<double, const char*> units[] = {
        {1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}};
    for (const auto& [size, unit] : units)
        if (secondsPerDiv >= size * (1 - 1e-9) || size == 1e-9) {
            const double value = secondsPerDiv / size;
            return frenchDecimal(value, decimalsFor(value)) + " " + unit + "/div";
        }
    return {};
}

std::string voltsPerDivText(double voltsPerDiv) {
    return frenchDecimal(voltsPerDiv, decimalsFor(voltsPerDiv)) + " V/div";
}

ScopeSettingsWords scopeSettingsWords(const ScopeScreen& scope) {
    ScopeSettingsWords words;
    words.scales = timePerDivText(scope.secondsPerDiv) + "     " + voltsPerDivText(scope.voltsPerDiv);
    words.edge = std::string("front ") + (scope.triggerRises ? "montant" : "descendant") + ", en T";
    words.trigger = "déclenchement : " + words.edge;
    return words;
}

std::string timeReading(double seconds) {
    return reading(seconds, {{1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}});
}

std::string frequencyReading(double hertz) {
    return reading(hertz, {{1e6, "MHz"}, {1e3, "kHz"}, {1, "Hz"}});
}

std::string voltsReading(double volts) {
    return frenchDecimal(volts, 2) + " V";
}

CursorReadings cursorReadings(const ScopeScreen& scope, double firstDiv, double secondDiv) {
    // Cursor positions, in divisions from the left edge, become seconds after the trigger, the
    // trace's own time frame.
    const double t1 = scope.secondsAtLeft() + firstDiv * scope.secondsPerDiv;
    const double t2 = scope.secondsAtLeft() + secondDiv * scope.secondsPerDiv;
    const double dt = t2 - t1;
    return {"t1 = " + timeReading(t1) + " ; V1 = " + voltsReading(voltsAt(scope.trace, t1)),
            "t2 = " + timeReading(t2) + " ; V2 = " + voltsReading(voltsAt(scope.trace, t2)),
            "Δt = " + timeReading(dt) + " ; 1/Δt = " +
                (dt == 0 ? std::string("—") : frequencyReading(1 / std::abs(dt)))};
}

} // namespace quarnel::frame
