#pragma once

#include "handout.h"

#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace quarnel::document {

inline constexpr double LineStrip_kPlotHeight = 52;

// Where a stretch of the line goes: the half bits from `startHalfBits` to `endHalfBits`, the
// first of them at `plotLeft` (at `plotRight` when the line is drawn from the right), at
// `pointsPerHalfBit`, in a band whose top is `top`.
struct StripPlace {
    double startHalfBits = 0;
    double endHalfBits = 0;
    double plotLeft = 0;
    double plotRight = 0;
    double pointsPerHalfBit = 1;
    double top = 0;
    double plotHeight = LineStrip_kPlotHeight; // the curve's band; a screen stretches it
    bool beginAtRight = false;
    // Time labels with their unit (µs or ms, whichever the step reads best in); the handouts
    // say "temps en µs" once in their subtitle instead.
    bool unitOnLabels = false;
    // Room right of the plot where a time label may still reach.
    double rightRoom = 0;

    double xAt(double halfBits) const;
    double halfBitsAt(double x) const;
};

// One stretch of the line as every program draws it: each frame's character and code over it,
// the curve on a grid of its two levels and of time, the bit cells named with their value (sent
// wrong on purpose in red), and the receiver's reading under them. Handout pages, exercise
// answers and the atelier's screen all draw through here, so what a class saw is what it gets
// on paper. Units are the painter's: points on a page, pixels scaled by the text size on screen.
class LineStrip {
public:
    // The voltage labels, left of the plot.
    static constexpr double kAxisWidth = 48;

    explicit LineStrip(const HandoutContent& content); // kept by reference
    // The narrowest cell that still shows its name "Start".
    static double narrowestNamedCell();
    // The band's height: with the receiver's readings and verdicts when it has some.
    double height(double plotHeight = LineStrip_kPlotHeight) const;
    void render(QPainter& painter, const StripPlace& place) const;
    // Where the curve is drawn at a voltage, and the frame it is drawn in.
    double levelY(double volts, const StripPlace& place) const;
    QRectF plotRect(const StripPlace& place) const;
    // Where the receiver's dot of a sample in sight is drawn: on the level it read, or on the
    // physical line's voltage at its instant (worked out once for every dot in sight).
    std::function<double(const frame::ReceiverSample&)>
    receiverDotsY(const StripPlace& place) const;

    // The cell whose box (its name and value under the curve) holds a point, and that box; a
    // cell is an index into content.cells.
    std::optional<std::size_t> cellAt(const StripPlace& place, QPointF point) const;
    QRectF cellRect(const StripPlace& place, std::size_t cell) const;
    // The frames' spans on the line, in half bits.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& frameSpans() const {
        return frameSpans_;
    }

private:
    // The cells that reach into [start, end), as indices into content.cells.
    std::pair<std::size_t, std::size_t> cellsBetween(double start, double end) const;
    void renderReceiver(QPainter& painter, const StripPlace& place, double top,
                        const std::function<double(const frame::ReceiverSample&)>& dotY) const;
    void renderVoltage(QPainter& painter, const StripPlace& place, const QRectF& plot,
                       bool dense) const;

    const HandoutContent& content_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> frameSpans_;
};

} // namespace quarnel::document
