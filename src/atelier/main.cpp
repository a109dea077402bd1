#include "atelier_settings.h"
#include "atelier_window.h"
#include "display_start.h"
#include "picture_files.h"
#include "qt_french.h"
#include "resource_paths.h"
#include "start_options.h"

#include <QApplication>
#include <QHashSeed>
#include <QPixmap>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // The same bytes as quarnel-trame in every PDF saved: Qt orders a PDF's fonts by hash.
    QHashSeed::setDeterministicGlobalSeed();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto options = quarnel::atelier::parseStartOptions(arguments);
    if (const auto* help = std::get_if<quarnel::atelier::StartHelp>(&options)) {
        std::fputs(help->text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<quarnel::atelier::StartError>(&options)) {
        std::fputs(error->line().toLocal8Bit().constData(), stderr);
        return 2;
    }

    std::optional<quarnel::platform::DisplayStart> displayStart(std::in_place, "quarnel-atelier");
    QApplication application(argc, argv);
    displayStart.reset();
    quarnel::platform::loadQtFrench(application);
    // The main window's dial: the menu's icon, and the one the window shows.
    QApplication::setWindowIcon(
        QPixmap::fromImage(quarnel::resources::readPicture(quarnel::resources::applicationIcon)));
    quarnel::atelier::AtelierWindow window;
    // A command line says what to show; without one, the teacher finds the last session.
    window.setState(argc > 1 ? std::get<quarnel::atelier::AtelierState>(options)
                             : quarnel::atelier::loadSettings());
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&window] { quarnel::atelier::saveSettings(window.state()); });
    window.showForScreen();
    return application.exec();
}
