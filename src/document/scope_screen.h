#pragma once

#include "scope_trace.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace quarnel::document {

// A line as an oscilloscope shows it, the screen's content worked by the frame model.
using frame::cellTrace;
using frame::kScopeColumns;
using frame::kScopeRows;
using frame::levelTrace;
using frame::ScopePoint;
using frame::ScopeScreen;
using frame::ScopeSegment;
using frame::scopeScreen;
using frame::triggerSeconds;
using frame::voltsAt;
using frame::CapturedLine;
using frame::ScopeFrameMark;

// The screen, the trace, the trigger mark; nothing that names a bit or a time, but for the
// frames and readings laid over a captured trace when the screen has them.
void drawScopeScreen(QPainter& painter, const QRectF& screen, const ScopeScreen& scope);

// "20 µs/div     2 V/div     déclenchement : front montant, en T", as a scope shows its
// settings, written in a band under the screen.
void drawScopeSettings(QPainter& painter, const QRectF& band, const ScopeScreen& scope);

// "20 µs/div", "2 V/div": the settings as the scope prints them.
QString timePerDivText(double secondsPerDiv);
QString voltsPerDivText(double voltsPerDiv);

// What a cursor reads, two decimals in the unit that suits: "52,08 µs", "19,20 kHz", "-5,00 V".
QString timeReading(double seconds);
QString frequencyReading(double hertz);
QString voltsReading(double volts);

} // namespace quarnel::document
