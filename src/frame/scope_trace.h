#pragma once

#include "frame_format.h"
#include "line_timeline.h"
#include "physical_line.h"
#include "scope_settings.h"

#include <string>
#include <vector>

namespace quarnel::frame {

// A line as an oscilloscope shows it: a graticule of 10 × 8 divisions, a time base and a
// vertical scale in 1-2-5 steps, the trigger on the first start bit's edge at a chosen place.
// What the screen holds and what it reads; drawing it is each surface's own.

// The line's voltage at an instant, in seconds after the trigger.
struct ScopePoint {
    double seconds;
    double volts;
};

// A level held from `seconds` (after the trigger) until the next segment.
struct ScopeSegment {
    double seconds;
    bool mark;
};

// What the screen draws. The trace is a polyline in time order: two points at one instant
// draw a vertical edge, and the line holds its first level before the first point and its
// last one after the last. Any model of the line (ideal levels, a cable's slopes) gives one.
// A frame read on a captured line, laid over its trace: its span after the trigger, its
// character, whether the receiver found it right.
struct ScopeFrameMark {
    double startSeconds;
    double endSeconds;
    std::string label;
    bool right;
};

// A captured line: its trace, and, for a class to compare, the frames the receiver read on it
// and the instants it read them (seconds after the trigger). Empty: no capture.
struct CapturedLine {
    std::vector<ScopePoint> trace;
    std::vector<ScopeFrameMark> frames;
    std::vector<double> readings;
};

struct ScopeScreen {
    std::vector<ScopePoint> trace;
    double secondsPerDiv = 1;
    double voltsPerDiv = 1;
    double zeroDiv = 0; // divisions of 0 V above the screen's centre line
    double triggerDiv = ScopeSettings().triggerDiv;
    double shiftDivs = 0;
    // The start bit's edge, where the scope triggers, rises in volts on RS-232 and falls on TTL.
    bool triggerRises = false;
    // Laid over a captured trace: the frames read on it and the receiver's instants.
    std::vector<ScopeFrameMark> frames;
    std::vector<double> readings;

    double secondsAtLeft() const { return (shiftDivs - triggerDiv) * secondsPerDiv; }
};

// Ideal levels: vertical edges between the segments, the first level held before them.
std::vector<ScopePoint> levelTrace(const std::vector<ScopeSegment>& line, const LineLevels& levels);

// Where the scope triggers on a line's cells: the start of the first cell at space, in seconds
// from the line's beginning; 0 on a line that never leaves mark.
double triggerSeconds(const std::vector<PlacedBit>& cells, const FrameFormat& format);

// The cells of a line (as forEachPlacedBit places them, flipped bits included) as ideal
// levels, the time counted from the trigger.
std::vector<ScopePoint> cellTrace(const std::vector<PlacedBit>& cells, const FrameFormat& format);

// The trace's voltage at an instant: between two points on the straight line that joins them,
// on a vertical edge the level after it.
double voltsAt(const std::vector<ScopePoint>& trace, double seconds);

// The screen with the settings given; a step of 0 is chosen: the time base that shows the last
// change of the trace on the screen, the vertical scale that shows both levels, 0 V centred
// for RS-232 and low for TTL.
ScopeScreen scopeScreen(std::vector<ScopePoint> trace, const LineLevels& levels,
                        const ScopeSettings& settings = {});

// The screen that a line's cells give with these settings, a physical line's voltage when
// there is one: the same for a handout, the atelier and the page.
ScopeScreen lineScope(const std::vector<PlacedBit>& cells, const FrameFormat& format,
                      const std::optional<PhysicalLine>& physical, const ScopeSettings& settings);

// "20 µs/div", "2 V/div": the settings as the scope prints them.
std::string timePerDivText(double secondsPerDiv);
std::string voltsPerDivText(double voltsPerDiv);
// What the scope writes under its screen, "20 µs/div     2 V/div     déclenchement : front
// montant, en T", in pieces for a screen too narrow for the line: the scales, the trigger, and
// the trigger's edge alone ("front montant, en T").
struct ScopeSettingsWords {
    std::string scales;
    std::string trigger;
    std::string edge;

    std::string line() const { return scales + "     " + trigger; }
};
ScopeSettingsWords scopeSettingsWords(const ScopeScreen& scope);

// What a cursor reads, two decimals in the unit that suits: "52,08 µs", "19,20 kHz", "-5,00 V".
std::string timeReading(double seconds);
std::string frequencyReading(double hertz);
std::string voltsReading(double volts);

// What the two cursors read, standing `firstDiv` and `secondDiv` divisions from the screen's
// left edge: "t1 = 52,08 µs ; V1 = -5,00 V", the same for t2, and "Δt = 52,08 µs ; 1/Δt =
// 19,20 kHz" ("—" for no span).
struct CursorReadings {
    std::string first;
    std::string second;
    std::string span;
};
CursorReadings cursorReadings(const ScopeScreen& scope, double firstDiv, double secondDiv);

} // namespace quarnel::frame
