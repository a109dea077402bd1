#include "bit_rate.h"

#include <algorithm>
#include <cmath>

namespace quarnel::capture {

namespace {

// A frame has at most 12 bits between its start edge and its last edge: start, 9 data
// bits, parity, and the stop bit's edge. Longer pulses are idle time or a break.
constexpr double kLongestPulseBits = 12.5;
// A pulse is a whole number of bits when it is within this fraction of a bit of one, beyond
// what the sampling step blurs: room for edges that rise and fall at different speeds, not
// for a pulse of 6 bits taken for one of 7.
constexpr double kWholeTolerance = 0.12;

struct Pulse {
    double seconds;
    bool mark;
    std::size_t change; // the change that begins it
};

// How far a pulse lies from a whole number of bits, in bits, and that number.
struct Fit {
    long bits;
    double off;
};

Fit fitPulse(double seconds, double bit) {
    const double exact = seconds / bit;
    const long bits = std::lround(exact);
    return {bits, std::abs(exact - static_cast<double>(bits))};
}

} // namespace

std::uint32_t nearestStandardRate(double bitsPerSecond) {
    static constexpr std::uint32_t kRates[] = {
        50,     75,     110,     134,     150,     200,     300,     600,    1200,   1800,
        2400,   4800,   7200,    9600,    14400,   19200,   28800,   31250,  38400,  56000,
        57600,  74880,  76800,   115200,  128000,  230400,  250000,  256000, 460800, 500000,
        576000, 921600, 1000000, 1152000, 1500000, 2000000, 3000000, 4000000};
    std::uint32_t best = kRates[0];
    for (std::uint32_t rate : kRates)
        if (std::abs(std::log(bitsPerSecond / rate)) < std::abs(std::log(bitsPerSecond / best)))
            best = rate;
    return best;
}

std::optional<FoundRate> findRate(const LevelledLine& line) {
    // The pulses between two changes; the first and last are cut by the capture's ends.
    std::vector<Pulse> pulses;
    for (std::size_t k = 1; k + 1 < line.changes.size(); ++k)
        pulses.push_back(
            {line.changes[k + 1].seconds - line.changes[k].seconds, line.changes[k].mark, k});
    if (pulses.empty())
        return std::nullopt;
    const double sample = line.sampleSeconds;

    // Candidates: each short pulse split into 1 to 12 bits, the longest bit first.
    std::vector<double> candidates;
    const double shortest =
        std::min_element(pulses.begin(), pulses.end(), [](const Pulse& a, const Pulse& b) {
            return a.seconds < b.seconds;
        })->seconds;
    for (const Pulse& pulse : pulses)
        if (pulse.seconds <= kLongestPulseBits * shortest)
            for (int bits = 1; bits <= 12; ++bits)
                if (pulse.seconds / bits > 2 * sample)
                    candidates.push_back(pulse.seconds / bits);
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    std::vector<double> distinct;
    for (double c : candidates)
        if (distinct.empty() || c < distinct.back() * 0.99)
            distinct.push_back(c);

    // A bit time fits when every pulse at space inside a frame (a start bit and the zeros
    // after it) is a whole number of bits, no pulse is much shorter than a bit, and most
    // pulses at mark are whole too (those that end a frame may carry idle time). Of those
    // that fit, the largest whose pulses lie about as close to whole bits as the closest
    // fit's: a grid of half bits fits as well, only twice as loosely, and a wrong grid that
    // passes the tolerance leaves its pulses farther from whole bits.
    struct Candidate {
        double bit;
        double spread; // the whole pulses' distance to their bits, in bits, root mean square
    };
    std::vector<Candidate> fitting;
    for (double candidate : distinct) {
        const double tolerance = kWholeTolerance + 1.5 * sample / candidate;
        std::size_t spaceInside = 0, markInside = 0, markWhole = 0;
        std::vector<std::pair<double, long>> whole; // seconds, bits
        bool fits = true;
        for (const Pulse& pulse : pulses) {
            if (pulse.seconds > kLongestPulseBits * candidate)
                continue;
            const Fit fit = fitPulse(pulse.seconds, candidate);
            if (pulse.seconds < (1 - tolerance) * candidate) {
                fits = false;
                break;
            }
            if (!pulse.mark) {
                ++spaceInside;
                if (fit.off > tolerance) {
                    fits = false;
                    break;
                }
                whole.emplace_back(pulse.seconds, fit.bits);
            } else {
                ++markInside;
                if (fit.off <= tolerance) {
                    ++markWhole;
                    whole.emplace_back(pulse.seconds, fit.bits);
                }
            }
        }
        if (!fits || spaceInside == 0 || 2 * markWhole < markInside)
            continue;
        // The bit that suits these whole pulses best (least squares), then how far they lie
        // from it: a candidate taken from one pulse carries that pulse's own error.
        double sum = 0, squares = 0;
        for (const auto& [seconds, bits] : whole) {
            sum += seconds * static_cast<double>(bits);
            squares += static_cast<double>(bits) * static_cast<double>(bits);
        }
        const double refined = sum / squares;
        double offs = 0;
        for (const auto& [seconds, bits] : whole) {
            const double off = seconds / refined - static_cast<double>(bits);
            offs += off * off;
        }
        fitting.push_back({candidate, std::sqrt(offs / static_cast<double>(whole.size()))});
    }
    if (fitting.empty())
        return std::nullopt;
    double closest = fitting.front().spread;
    for (const Candidate& c : fitting)
        closest = std::min(closest, c.spread);
    double bit = 0;
    for (const Candidate& c : fitting)
        // Below half a sample the spreads tell nothing apart: sampling alone gives that.
        if (c.spread <= 1.5 * closest + 0.01 + 0.5 * sample / c.bit) {
            bit = c.bit;
            break;
        }
    if (bit == 0)
        return std::nullopt;

    // Bursts of edges on one grid: a pulse that is no whole number of bits, or too long for
    // a frame, ends one. Each edge gets its place on the grid in bits from the burst's first.
    struct Edge {
        double seconds;
        double place;
        bool rising; // to mark
        std::size_t burst;
    };
    std::vector<Edge> edges;
    std::size_t burst = 0;
    double place = 0;
    std::size_t wholePulses = 0;
    long shortestBits = 1000, longestBits = 0;
    const double tolerance = kWholeTolerance + 1.5 * sample / bit;
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        const Pulse& pulse = pulses[i];
        const Fit fit = fitPulse(pulse.seconds, bit);
        const bool whole = pulse.seconds <= kLongestPulseBits * bit && fit.off <= tolerance;
        const LevelChange& begin = line.changes[pulse.change];
        if (edges.empty() || edges.back().burst != burst)
            edges.push_back({begin.seconds, 0, begin.mark, burst});
        if (whole) {
            place += static_cast<double>(fit.bits);
            const LevelChange& end = line.changes[pulse.change + 1];
            edges.push_back({end.seconds, place, end.mark, burst});
            ++wholePulses;
            shortestBits = std::min(shortestBits, fit.bits);
            longestBits = std::max(longestBits, fit.bits);
        } else {
            ++burst;
            place = 0;
        }
    }
    if (wholePulses < 3)
        return std::nullopt;

    // Least squares: seconds = burst offset + place × bit + (rising ? lag : 0), the lag taking
    // up slow edges that rise and fall at different speeds.
    std::vector<double> meanSeconds(burst + 1), meanPlace(burst + 1), meanRising(burst + 1);
    std::vector<std::size_t> counts(burst + 1);
    for (const Edge& e : edges) {
        meanSeconds[e.burst] += e.seconds;
        meanPlace[e.burst] += e.place;
        meanRising[e.burst] += e.rising ? 1 : 0;
        ++counts[e.burst];
    }
    for (std::size_t b = 0; b <= burst; ++b)
        if (counts[b] > 0) {
            meanSeconds[b] /= static_cast<double>(counts[b]);
            meanPlace[b] /= static_cast<double>(counts[b]);
            meanRising[b] /= static_cast<double>(counts[b]);
        }
    double pp = 0, pr = 0, rr = 0, ps = 0, rs = 0;
    std::size_t used = 0, groups = 0;
    for (std::size_t b = 0; b <= burst; ++b)
        groups += counts[b] > 1 ? 1 : 0;
    for (const Edge& e : edges) {
        if (counts[e.burst] < 2)
            continue;
        const double p = e.place - meanPlace[e.burst];
        const double r = (e.rising ? 1 : 0) - meanRising[e.burst];
        const double s = e.seconds - meanSeconds[e.burst];
        pp += p * p;
        pr += p * r;
        rr += r * r;
        ps += p * s;
        rs += r * s;
        ++used;
    }
    const double determinant = pp * rr - pr * pr;
    const bool withLag = rr > 0 && determinant > 1e-9 * pp * rr;
    const double fitted = withLag ? (ps * rr - rs * pr) / determinant : ps / pp;
    const double lag = withLag ? (rs * pp - ps * pr) / determinant : 0;
    double squares = 0;
    for (const Edge& e : edges) {
        if (counts[e.burst] < 2)
            continue;
        const double residual = (e.seconds - meanSeconds[e.burst]) -
                                fitted * (e.place - meanPlace[e.burst]) -
                                lag * ((e.rising ? 1 : 0) - meanRising[e.burst]);
        squares += residual * residual;
    }
    const std::size_t parameters = groups + (withLag ? 2 : 1);
    // With too few edges left over, the sampling step bounds how well an edge is placed.
    const double spread = used > parameters + 2
                              ? std::sqrt(squares / static_cast<double>(used - parameters))
                              : std::max(sample, fitted * 0.01) / 2;
    const double bitError =
        std::max(spread, sample / 1000) / std::sqrt(withLag ? determinant / rr : pp);

    FoundRate found;
    found.bitsPerSecond = 1 / fitted;
    found.uncertainty = 2 * bitError / (fitted * fitted);
    found.standardRate = nearestStandardRate(found.bitsPerSecond);
    found.edges = used;
    found.pulsesAllAlike = shortestBits == longestBits;
    return found;
}

} // namespace quarnel::capture
