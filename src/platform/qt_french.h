#pragma once

class QCoreApplication;

namespace quarnel::platform {

// Qt's own dialogs (print, print preview, files, message boxes) in French, from the system's
// translations of Qt; without them installed, they stay in English and nothing else changes.
// False when they could not be loaded.
bool loadQtFrench(QCoreApplication& application);

} // namespace quarnel::platform
