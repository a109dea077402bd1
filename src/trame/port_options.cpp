/*
 * Reads --port and the options that have meaning only with it into a TrameRequest that the other
 * options have already filled. Without --port those options are refused. With it, the file's
 * options and those of the simulated line are refused, and no file is written. The task becomes
 * Listen for --ecouter; otherwise it is left as it was, with --repeter giving the interval between
 * sends.
 */
#include "port_options.h"

#include "trame_options.h"

#include <array>
#include <cmath>

namespace quarnel::trame {

namespace {

constexpr std::array kPortOptions{
    OptionSpec{"port", "PORT",
               "envoie le texte sur ce port série (/dev/ttyUSB0, /dev/ttyACM0) au lieu d'écrire un "
               "fichier"},
    OptionSpec{"repeter", "MS",
               "avec --port : renvoie le texte toutes les MS millisecondes, de 1 à 3600000, "
               "jusqu'à Ctrl+C"},
    OptionSpec{"ecouter", "",
               "avec --port : écrit une ligne par octet reçu, comme --verdict, jusqu'à Ctrl+C"},
    OptionSpec{"duree", "S", "avec --ecouter : écoute S secondes, de 0,1 à 86400"},
};

// A day; in milliseconds, 86400000, well inside an int.
constexpr double kLongestListenSeconds = 86400;

} // namespace

std::span<const OptionSpec> portOptions() {
    return kPortOptions;
}

void readPortOptions(const QCommandLineParser& parser, TrameRequest& request) {
    const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    if (!isSet("port")) {
        refuseWithout(parser, {"repeter", "ecouter", "duree"}, QStringLiteral("--port PORT"));
        return;
    }
    // An empty name, as « --port= » gives, is refused here; request.port is already set when a
    // later check throws.
    request.port = parser.value(QStringLiteral("port"));
    if (request.port.isEmpty())
        throw BadValue{QStringLiteral("--port : le nom du port est vide")};
    // A port carries the frames as the UART makes them, to a receiver of its own: the file's
    // options and the errors and timing of the drawn line have no meaning on it.
    for (const char* option :
         {"o", "format", "frequence", "debut-a-droite", "verdict", "tolerance", "exercice",
          "inverser", "trame", "stop-faux", "pause-ligne", "pause", "recepteur", "ecart"})
        if (isSet(option))
            throw BadValue{QStringLiteral("%1 ne va pas avec --port : sur un port, les trames "
                                          "partent telles que le circuit série les fait, sans "
                                          "fichier, récepteur simulé ni erreur volontaire")
                               .arg(QLatin1String(option[1] ? "--" : "-") + QLatin1String(option))};
    // Cleared only once every option that has no meaning on a port has been refused.
    request.writeFile = false;
    // Listening returns from this branch, so --repeter and --duree are dealt with for sending only
    // after it.
    if (isSet("ecouter")) {
        if (isSet("repeter"))
            throw BadValue{QStringLiteral("--repeter envoie et --ecouter reçoit : donnez l'un ou "
                                          "l'autre")};
        request.task = TrameRequest::Task::Listen;
        if (isSet("duree")) {
            const QString given = parser.value(QStringLiteral("duree"));
            const auto seconds = decimal(given);
            if (!seconds || *seconds < 0.1 || *seconds > kLongestListenSeconds)
                throw BadValue{QStringLiteral("--duree : %1 ne convient pas ; une durée d'écoute "
                                              "va de 0,1 à 86400 secondes")
                                   .arg(quoted(given))};
            // Seconds become rounded milliseconds: 0,1 gives 100 and 86400 gives 86400000.
            request.listenMs = static_cast<int>(std::lround(*seconds * 1000));
        }
        return;
    }
    // --duree is taken only when listening; on the sending path it is refused, naming --ecouter as
    // its partner.
    refuseWithout(parser, {"duree"}, QStringLiteral("--ecouter"));
    if (isSet("repeter"))
        request.repeatMs = static_cast<int>(
            wholeNumber(QStringLiteral("repeter"), parser.value(QStringLiteral("repeter")), 1,
                        3'600'000, QStringLiteral("de 1 à 3600000 millisecondes")));
}

} // namespace quarnel::trame
