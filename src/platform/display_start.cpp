/*
 * Replaces Qt's message handler for as long as a DisplayStart object lives. Non-fatal messages are
 * held in a list. A fatal message writes a French reason to standard error and ends the program
 * with status 1. The destructor restores the previous handler and passes the held messages to it
 * through qt_message_output, in the order they came.
 */
#include "display_start.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quarnel::platform {

namespace {

// Set by the constructor and read by the handler, which cannot receive it as an argument; it
// starts the error line.
const char* startingProgram = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldMessages;

// Names the first likely reason it finds in the environment. A QT_QPA_PLATFORM other than xcb or
// wayland comes first; otherwise DISPLAY, then WAYLAND_DISPLAY, is quoted, or its absence is
// reported.
std::string whyNoDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return "la plateforme d'affichage « " + platform.toStdString() +
               " » n'a pas pu démarrer (variable QT_QPA_PLATFORM)";
    QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return "aucun affichage n'a été trouvé (la variable DISPLAY est vide) : lancez le "
               "programme depuis une session graphique";
    return "l'affichage « " + display.toStdString() +
           " » ne répond pas : lancez le programme depuis une session graphique ouverte";
}

void sayNoDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages.emplace_back(type, message);
        return;
    }
    const std::string line = std::string(startingProgram) + " : " + whyNoDisplay() + "\n";
    // write and _Exit bypass stdio buffers, atexit handlers and static destructors, so nothing
    // else runs after the fatal message.
    [[maybe_unused]] const auto written = ::write(2, line.data(), line.size());
    std::_Exit(1);
}

} // namespace

DisplayStart::DisplayStart(const char* program) {
    startingProgram = program;
    previous_ = qInstallMessageHandler(sayNoDisplay);
}

DisplayStart::~DisplayStart() {
    qInstallMessageHandler(previous_);
    // std::exchange empties the list before replaying it, so each held message is said once.
    for (const auto& [type, message] : std::exchange(heldMessages, {}))
        qt_message_output(type, QMessageLogContext(), message);
}

} // namespace quarnel::platform
