#pragma once

#include "atelier_state.h"
#include "frame_document.h"
#include "frame_request.h"

#include <QString>
#include <optional>

class QWidget;

namespace quarnel::atelier {

class BackgroundWork;

// "Fichier › Enregistrer sous…": the frames written as quarnel-trame writes them with the same
// options, byte for byte.

struct SavedFile {
    QString path;                                    // a file, or a folder to open the dialog in
    frame::OutputKind kind = frame::OutputKind::Pdf; // the kind the dialog offers first
};

// Asks for a file: its extension says the kind (.svg .pdf .png .vcd .csv .json; a .csv is the
// French CSV when that kind is the one chosen), or the kind chosen adds its extension. Asks
// before replacing a file. An error is shown in a message box and nothing is written. Returns
// what was written, nothing when the user cancelled or an error was shown; pass it back next
// time to open the dialog where the user left it. A file long to write (hundreds of megabytes
// of CSV, a noisy physical line) is written by `work` beside the window when it is given: it is
// returned as soon as it is begun, and its error, if any, is shown when it comes.
std::optional<SavedFile> saveFramesAs(QWidget* parent, const AtelierState& state,
                                      const SavedFile& last = {}, BackgroundWork* work = nullptr);

// What saveFramesAs does once the file is chosen: the frames written to `target`, beside the
// window by `work` when they are long to write. False when an error was shown at once.
bool saveFrames(QWidget* parent, const AtelierState& state, const SavedFile& target,
                BackgroundWork* work);

// The frames written to a file of the given kind, without asking. Throws frame::InputError or
// document::OutputError with a French message; nothing is written then. `progress` is told how
// far the writing has gone, and may throw to stop it.
void writeFrames(const AtelierState& state, frame::OutputKind kind, const QString& path,
                 const document::Progress& progress = {});

} // namespace quarnel::atelier
