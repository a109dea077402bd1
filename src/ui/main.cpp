/*
 * Starts the window program. A --help or -h anywhere among the arguments prints the French usage
 * before any display is looked for, and exits with 1 if standard output refused it, else 0.
 * Otherwise a DisplayStart is held only while the Application is built, then the program's windows
 * are shown and the event loop runs; the exit code is 0 whatever exec returns.
 */
#include "application.h"
#include "display_start.h"
#include "program_windows.h"
#include "standard_streams.h"

#include <cstring>
#include <optional>

namespace {

// The window takes no options; --help is answered before any display is looked for.
constexpr char kHelp[] =
    "Usage : quarnel\n"
    "Choisissez une lettre minuscule : la fenêtre montre son code ASCII en hexadécimal, sa\n"
    "valeur binaire, son bit de parité paire et la trame RS-232 qui l'envoie (19200 bit/s).\n"
    "Le programme ne prend pas d'autre option que celle-ci.\n\n"
    "Options :\n"
    "  -h, --help  affiche cette aide\n";

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const auto failure = quarnel::system::writeStandardOutput(kHelp);
            if (failure)
                quarnel::system::writeAll(2, "quarnel : " + *failure + "\n");
            return failure ? 1 : 0;
        }
    // Made in an optional so that reset can end it right after the application is built, while the
    // application lives on.
    std::optional<quarnel::platform::DisplayStart> displayStart(std::in_place, "quarnel");
    quarnel::Application application(argc, argv);
    displayStart.reset();
    quarnel::ProgramWindows windows;
    windows.show();
    application.exec();
    return 0;
}
