#include "atelier_window.h"

#include "picture_files.h"
#include "resource_paths.h"

#include <QApplication>
#include <QHashSeed>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    // The same bytes as quarnel-trame in every PDF saved: Qt orders a PDF's fonts by hash.
    QHashSeed::setDeterministicGlobalSeed();
    QApplication application(argc, argv);
    // The main window's dial: the menu's icon, and the one the window shows.
    QApplication::setWindowIcon(QPixmap::fromImage(
        quarnel::resources::readPicture(quarnel::resources::applicationIcon)));
    quarnel::atelier::AtelierWindow window;
    // A projector's screen, 1280 × 720 or so, is given whole to the window.
    const QSize available = window.screen()->availableSize();
    if (available.width() <= 1366 || available.height() <= 800)
        window.showMaximized();
    else
        window.show();
    return application.exec();
}
