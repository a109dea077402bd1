#pragma once

#include "frame_format.h"

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace quarnel::document {

// A line as an oscilloscope shows it: a graticule of 10 × 8 divisions, a time base and a
// vertical scale in 1-2-5 steps, the trigger on the first falling edge at a fixed place.
inline constexpr int kScopeColumns = 10;
inline constexpr int kScopeRows = 8;
inline constexpr double kScopeTriggerDiv = 1; // divisions from the left edge

// A level held from `seconds` (after the trigger) until the next segment.
struct ScopeSegment {
    double seconds;
    bool mark;
};

struct ScopeScreen {
    std::vector<ScopeSegment> line; // the first segment starts at 0, the trigger
    frame::LineLevels levels;
    double secondsPerDiv = 1;
    double voltsPerDiv = 1;
    double zeroDiv = 0; // divisions of 0 V above the screen's centre line
};

// The time base that shows `lastEdgeSeconds` after the trigger on the screen, the vertical
// scale that shows both levels, 0 V centred for RS-232 and low for TTL.
ScopeScreen scopeScreen(std::vector<ScopeSegment> line, const frame::LineLevels& levels,
                        double lastEdgeSeconds);

// The screen, the trace, the trigger mark; nothing that names a bit or a time.
void drawScopeScreen(QPainter& painter, const QRectF& screen, const ScopeScreen& scope);

// "20 µs/div", "2 V/div": the settings as the scope prints them.
QString timePerDivText(double secondsPerDiv);
QString voltsPerDivText(double voltsPerDiv);

} // namespace quarnel::document
