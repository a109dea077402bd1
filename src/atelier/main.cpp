#include "atelier_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    quarnel::atelier::AtelierWindow window;
    window.show();
    return application.exec();
}
