#include "line_levels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarnel::capture {

namespace {

constexpr int kBins = 1024;

struct Side {
    double median = 0;
    double spread = 0; // standard deviation around the side's mean
    std::size_t count = 0;
    std::size_t overRange = 0; // infinite values: the instrument's range exceeded
    double extreme = 0;        // the finite value farthest from the middle
};

// The median and spread of the finite values on one side of `middle`, through a histogram
// so that a million samples cost two passes.
std::array<Side, 2> sides(const std::vector<float>& values, double low, double high,
                          double middle) {
    std::array<std::vector<std::size_t>, 2> histogram{std::vector<std::size_t>(kBins),
                                                      std::vector<std::size_t>(kBins)};
    std::array<double, 2> sum{}, squares{};
    std::array<Side, 2> result{};
    const double width = (high - low) / kBins;
    for (float v : values) {
        if (std::isinf(v)) {
            ++result[v > 0 ? 1 : 0].overRange;
            continue;
        }
        const int side = v >= middle ? 1 : 0;
        if (result[side].count == 0 ||
            (side == 1 ? v > result[side].extreme : v < result[side].extreme))
            result[side].extreme = v;
        const int bin = std::clamp(static_cast<int>((v - low) / width), 0, kBins - 1);
        ++histogram[side][static_cast<std::size_t>(bin)];
        sum[side] += v;
        squares[side] += static_cast<double>(v) * v;
        ++result[side].count;
    }
    for (int side = 0; side < 2; ++side) {
        Side& s = result[side];
        if (s.count == 0)
            continue;
        // Mostly over range: the level lies beyond what was measured, at least at the range's
        // edge; what was measured on that side is the edges crossing it.
        if (s.overRange > s.count) {
            s.median = s.extreme;
            continue;
        }
        const double mean = sum[side] / static_cast<double>(s.count);
        s.spread =
            std::sqrt(std::max(0.0, squares[side] / static_cast<double>(s.count) - mean * mean));
        std::size_t seen = 0;
        for (int bin = 0; bin < kBins; ++bin) {
            seen += histogram[side][static_cast<std::size_t>(bin)];
            if (2 * seen >= s.count) {
                s.median = low + (bin + 0.5) * width;
                break;
            }
        }
    }
    return result;
}

} // namespace

std::optional<LevelledLine> levelLine(const Capture& capture, std::size_t channel, IdleLevel idle) {
    const std::vector<float>& values = capture.channels.at(channel).values;
    LevelledLine line;
    line.logic = capture.channels[channel].logic;
    line.holdsAfterEnd = capture.holdsUntilNext;
    line.endSeconds = capture.endSeconds();
    line.sampleSeconds = capture.holdsUntilNext ? 0
                                                : (capture.endSeconds() - capture.secondsAt(0)) /
                                                      static_cast<double>(capture.rows - 1);
    double low = INFINITY, high = -INFINITY;
    for (float v : values)
        if (std::isfinite(v)) {
            low = std::min(low, static_cast<double>(v));
            high = std::max(high, static_cast<double>(v));
        }
    if (!(high > low))
        return std::nullopt;
    if (line.logic) {
        line.lowVolts = 0;
        line.highVolts = 1;
        line.fallingThreshold = line.risingThreshold = 0.5;
    } else {
        // Two means, then each side's median: overshoot, ringing and slow edges pull a mean
        // but hardly a median.
        double middle = (low + high) / 2;
        std::array<Side, 2> found{};
        for (int round = 0; round < 4; ++round) {
            found = sides(values, low, high, middle);
            if (found[0].count == 0 || found[1].count == 0)
                return std::nullopt;
            middle = (found[0].median + found[1].median) / 2;
        }
        const double swing = found[1].median - found[0].median;
        const double noise = std::max(found[0].spread, found[1].spread);
        // Noise alone splits into two halves whose medians stand about one spread apart; a
        // line's two levels stand many spreads apart.
        if (!(swing > 4 * noise))
            return std::nullopt;
        line.lowVolts = found[0].median;
        line.highVolts = found[1].median;
        line.lowOverRange = found[0].overRange > found[0].count;
        line.highOverRange = found[1].overRange > found[1].count;
        const double hysteresis = std::clamp(3 * noise, 0.15 * swing, 0.35 * swing);
        line.fallingThreshold = middle - hysteresis;
        line.risingThreshold = middle + hysteresis;
    }
    const double middle = (line.lowVolts + line.highVolts) / 2;

    // Threshold with hysteresis; a change is placed where the line last crossed the middle
    // before the threshold confirmed it, between two samples on a straight line.
    std::vector<LevelChange> changes; // `mark` holds "high" until the idle level is known
    const std::size_t rows = capture.rows;
    bool isHigh = values[0] >= middle;
    changes.push_back({capture.secondsAt(0), isHigh});
    std::size_t lastOtherSide = 0; // the last sample on the side of the middle held now
    for (std::size_t i = 0; i < rows; ++i) {
        const double v = values[i];
        if (std::isnan(v))
            continue;
        if ((v >= middle) == isHigh)
            lastOtherSide = i;
        const bool crossed = isHigh ? v < line.fallingThreshold : v > line.risingThreshold;
        if (!crossed)
            continue;
        isHigh = !isHigh;
        double at = capture.secondsAt(i);
        if (!capture.holdsUntilNext) {
            // Between lastOtherSide (old side) and the sample after it (new side).
            const std::size_t a = lastOtherSide;
            const std::size_t b = std::min(a + 1, i);
            const double va = values[a], vb = values[b];
            const double ta = capture.secondsAt(a), tb = capture.secondsAt(b);
            at = (std::isfinite(va) && std::isfinite(vb) && va != vb)
                     ? ta + (middle - va) / (vb - va) * (tb - ta)
                     : tb;
            at = std::clamp(at, ta, tb);
        }
        changes.push_back({at, isHigh});
        lastOtherSide = i;
    }

    // The idle level is the one a capture begins and ends with, when both agree (time before
    // the trigger, the line at rest after the last frame); otherwise the one the line holds
    // longest at a stretch. A given one overrides it.
    if (idle == IdleLevel::Found) {
        double longest[2] = {0, 0};
        for (std::size_t k = 0; k < changes.size(); ++k) {
            const double end = k + 1 < changes.size() ? changes[k + 1].seconds : line.endSeconds;
            double& best = longest[changes[k].mark ? 1 : 0];
            best = std::max(best, end - changes[k].seconds);
        }
        line.idleHigh = changes.front().mark == changes.back().mark ? changes.front().mark
                                                                    : longest[1] >= longest[0];
    } else {
        line.idleHigh = idle == IdleLevel::High;
    }
    for (LevelChange& change : changes)
        change.mark = change.mark == line.idleHigh;
    line.changes = std::move(changes);
    const bool bipolar = line.lowVolts < -1.5 && line.highVolts > 1.5;
    line.kind = line.idleHigh ? frame::LevelKind::Ttl
                : bipolar     ? frame::LevelKind::Rs232
                              : frame::LevelKind::TtlInverted;
    return line;
}

} // namespace quarnel::capture
