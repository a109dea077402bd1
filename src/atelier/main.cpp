#include "atelier_settings.h"
#include "atelier_window.h"
#include "display_start.h"
#include "option_values.h"
#include "picture_files.h"
#include "qt_french.h"
#include "resource_paths.h"
#include "session_keeper.h"
#include "settings_file.h"
#include "standard_streams.h"
#include "start_options.h"

#include <QApplication>
#include <QHashSeed>
#include <QPixmap>
#include <QStatusBar>
#include <optional>

int main(int argc, char** argv) {
    quarnel::system::holdClosedStandardStreams();
    // The same bytes as quarnel-trame in every PDF saved: Qt orders a PDF's fonts by hash.
    QHashSeed::setDeterministicGlobalSeed();
    const quarnel::trame::CommandLine line(argc, argv);
    auto options = quarnel::atelier::parseStartOptions(line.arguments());
    if (auto* state = std::get_if<quarnel::atelier::AtelierState>(&options)) {
        // Bytes that are not UTF-8 are refused as the command refuses them, never mangled.
        if (const auto refusal = line.undecodableText(state->text))
            options = quarnel::atelier::StartError{*refusal};
        else if (const auto other = line.undecodable(state->text))
            options = quarnel::atelier::StartError{*other};
    }
    if (const auto* help = std::get_if<quarnel::atelier::StartHelp>(&options)) {
        const auto failure = quarnel::system::writeStandardOutput(help->text.toStdString());
        if (failure)
            quarnel::system::writeAll(2, "quarnel-atelier : " + *failure + "\n");
        return failure ? 1 : 0;
    }
    if (const auto* error = std::get_if<quarnel::atelier::StartError>(&options)) {
        quarnel::system::writeAll(2, error->line().toStdString());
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
    const std::optional<QString> settings = quarnel::atelier::settingsPath();
    const QString setAside = settings ? quarnel::atelier::settingsSetAside(*settings) : QString();
    window.setState(argc > 1 ? std::get<quarnel::atelier::AtelierState>(options)
                             : quarnel::atelier::loadSettings());
    // The room's settings (text size, presentation mode, zoom, port) are the teacher's either way.
    window.applyViewSettings(quarnel::atelier::loadViewSettings());
    const quarnel::atelier::SessionKeeper session(window);
    window.showForScreen();
    if (!setAside.isEmpty())
        window.statusBar()->showMessage(setAside, 60'000);
    return application.exec();
}
