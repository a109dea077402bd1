/*
 * Builds the widget application: the title comes from the program's path, the window icon from the
 * resources, and the window fonts and Qt's French translations are loaded. Quitting is tied to one
 * main window. The last window closing does not end the program, but an accepted close of the
 * window given to setMainWindow posts a quit event.
 */
#include "application.h"

#include "application_title.h"
#include "picture_files.h"
#include "qt_french.h"
#include "resource_paths.h"
#include "window_fonts.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>

namespace quarnel {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(applicationTitle(applicationFilePath())) {
    setWindowIcon(QPixmap::fromImage(resources::readPicture(resources::applicationIcon)));
    // Another window left open last must not end the program this way. eventFilter posts the quit
    // instead.
    setQuitOnLastWindowClosed(false);
    loadWindowFonts();
    platform::loadQtFrench(*this);
}

void Application::setMainWindow(QWidget* window) {
    // Only the first window given is watched: later calls return at once, so the filter is
    // installed once.
    if (mainWindow_)
        return;
    mainWindow_ = window;
    window->installEventFilter(this);
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    // Closing the main window ends the program, even while the help window is open.
    if (watched == mainWindow_ && event->type() == QEvent::Close && event->isAccepted())
        QCoreApplication::postEvent(this, new QEvent(QEvent::Quit));
    return QApplication::eventFilter(watched, event);
}

} // namespace quarnel
