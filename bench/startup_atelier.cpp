// quarnel-atelier's start-up, stopped after its window's first paint: the window is built and
// shown as the program's own entry does, maximised on a projector-sized screen.
#include "atelier_window.h"
#include "first_paint_exit.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quarnel::atelier::AtelierWindow window;
    quarnel::bench::FirstPaintExit firstPaint(&window);
    window.showForScreen();
    application.exec();
    return 0;
}
