#pragma once

#include "atelier_state.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quarnel::atelier {

// "Copier la commande": the quarnel-trame command line that sends the atelier's frames, for a
// terminal or a lab sheet.
struct CommandText {
    QString command; // one line for a POSIX shell, every word quoted where it needs to be
    QString note;    // empty, or French words on what the command leaves out
};

// Only the options that differ from the command's defaults; in the scope's view, its settings
// and a PDF to draw it in. The command puts its errors in
// one frame or in all: when frames carry different errors, the command has those of the first
// faulty frame and the note says the others' are not in it.
CommandText commandText(const AtelierState& state);

// The command on the clipboard; returns it, note included, for the window to show the note.
CommandText copyCommand(const AtelierState& state);

// "41 2D": values in hexadecimal as --hex and the text field read them.
QString hexText(const std::vector<std::uint16_t>& values);

// 'a b', 'l'\''été': a word a POSIX shell reads back as it is; plain words stay bare.
QString shellWord(const QString& word);

} // namespace quarnel::atelier
