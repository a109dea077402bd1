#pragma once

#include "frame_request.h"
#include "option_values.h"

#include <QCommandLineParser>
#include <QStringList>
#include <array>

namespace quarnel::trame {

// The handouts drawn as an oscilloscope's screen, and that screen's settings.
inline constexpr std::array kScopeOptions{
    OptionSpec{"ecran", "E", "documents dessinés en trames ou en oscilloscope (trames)"},
    OptionSpec{"temps-div", "T",
               "oscilloscope : temps par division, 1-2-5, comme 20us, 0,5ms (toute la ligne)"},
    OptionSpec{"volts-div", "V",
               "oscilloscope : volts par division, 1-2-5, comme 2, 0,5 (les deux niveaux)"},
    OptionSpec{"declenchement", "DIV",
               "oscilloscope : place du front de start, en divisions de 0 à 10 (1)"},
    OptionSpec{"decalage", "DIV",
               "oscilloscope : écran avancé le long de la ligne, en divisions (0)"},
};

// The scope's settings that those options give, into request.scope; the settings without
// --ecran oscilloscope are refused. Throws BadValue.
void readScopeOptions(const QCommandLineParser& parser, frame::FrameRequest& request);

// "--ecran oscilloscope --temps-div 20us": the options that give these settings back, the
// chosen ones (a step of 0) and those at their defaults left out.
QStringList scopeOptionWords(const frame::ScopeSettings& settings);

} // namespace quarnel::trame
