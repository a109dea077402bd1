#pragma once

#include "atelier_state.h"

#include <QString>
#include <optional>

namespace quarnel::atelier {

// The atelier as it was left: its text, format, encoding, pause and receiver mismatch, kept in
// the desktop's usual place ($XDG_CONFIG_HOME/quarnel/quarnel-atelier.ini, settings_file.h). Bits
// flipped by hand and the break are the lesson of the moment: they are not kept.

// How the window was shown, kept beside the lesson: the teacher finds the room's settings again.
struct ViewSettings {
    bool presentation = false;
    bool fullScreen = false;
    double textScale = 1;
    // Bits across the line's view at the desk and in presentation mode; 0: as the view chooses.
    double deskBits = 0;
    double presentationBits = 0;
    QString port;   // the serial port last chosen
    int loopMs = 0; // the loop's period; 0: the panel's own

    bool operator==(const ViewSettings&) const = default;
};

// A value that is missing or that the start options would refuse keeps its default; a file
// that cannot be read, or is set aside (settingsSetAside), gives the defaults.
AtelierState loadSettings();
ViewSettings loadViewSettings();

// None once the file is in place; else why it is not, in French.
std::optional<QString> saveSettings(const AtelierState& state, const ViewSettings& view = {});

} // namespace quarnel::atelier
