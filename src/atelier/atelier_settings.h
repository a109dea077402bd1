#pragma once

#include "atelier_state.h"

#include <QString>
#include <optional>

namespace quarnel::atelier {

// The atelier as it was left: its text, format, encoding, pause and receiver mismatch, kept in
// the desktop's usual place ($XDG_CONFIG_HOME/quarnel/quarnel-atelier.ini, settings_file.h). Bits
// flipped by hand and the break are the lesson of the moment: they are not kept.

// A value that is missing or that the start options would refuse keeps its default; a file
// that cannot be read, or is set aside (settingsSetAside), gives the defaults.
AtelierState loadSettings();

// None once the file is in place; else why it is not, in French.
std::optional<QString> saveSettings(const AtelierState& state);

} // namespace quarnel::atelier
