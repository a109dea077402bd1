#pragma once

#include "atelier_state.h"
#include "scope_screen.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarnel::atelier {

// A capture of the line opened in the atelier: its trace for the scope's screen, and the state
// that draws the ideal line of the same bytes in the format found, beside it.
struct OpenedCapture {
    QString path;
    document::CapturedLine line; // after the first start edge: trace, frames, readings
    AtelierState state;
    QString text;      // the bytes read, as the text panel shows them (hexadecimal)
    QStringList found; // "débit : 9615 bit/s ± 5, soit 9600 + 0,16 %", "format : 8N1 (…)"
};

// Reads the capture at `path` with the command's own library (its layout by its content, the
// levels, the rate, the format, the frames) and makes the state that shows it, from `current`
// for what the capture does not say. Throws capture::CaptureError with the French reason.
OpenedCapture openCapture(const QString& path, const AtelierState& current);

} // namespace quarnel::atelier
