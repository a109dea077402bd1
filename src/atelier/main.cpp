#include "atelier_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quarnel::atelier::AtelierWindow window;
    // A projector's screen, 1280 × 720 or so, is given whole to the window.
    const QSize available = window.screen()->availableSize();
    if (available.width() <= 1366 || available.height() <= 800)
        window.showMaximized();
    else
        window.show();
    return application.exec();
}
