#pragma once

class QFileDialog;

namespace quarnel::atelier {

// Makes a file dialog the atelier's: Qt's own (a test can drive it), in French, and naming
// files' types and icons by their names alone. Reading a file to learn its type would block
// on /proc/kmsg or a pipe and freeze the window.
void prepareSaveDialog(QFileDialog& dialog);

} // namespace quarnel::atelier
