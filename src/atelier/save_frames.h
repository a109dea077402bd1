#pragma once

#include "atelier_state.h"
#include "frame_request.h"

#include <QString>
#include <optional>

class QWidget;

namespace quarnel::atelier {

// "Fichier › Enregistrer sous…": the frames written as quarnel-trame writes them with the same
// options, byte for byte.

struct SavedFile {
    QString path;                                  // a file, or a folder to open the dialog in
    frame::OutputKind kind = frame::OutputKind::Pdf; // the kind the dialog offers first
};

// Asks for a file: its extension says the kind (.svg .pdf .png .vcd .csv .json; a .csv is the
// French CSV when that kind is the one chosen), or the kind chosen adds its extension. Asks
// before replacing a file. An error is shown in a message box and nothing is written. Returns
// what was written, nothing when the user cancelled or an error was shown; pass it back next
// time to open the dialog where the user left it.
std::optional<SavedFile> saveFramesAs(QWidget* parent, const AtelierState& state,
                                      const SavedFile& last = {});

// The frames written to a file of the given kind, without asking. Throws frame::InputError or
// document::OutputError with a French message; nothing is written then.
void writeFrames(const AtelierState& state, frame::OutputKind kind, const QString& path);

} // namespace quarnel::atelier
