#pragma once

#include "atelier_state.h"

#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace quarnel::atelier {

// quarnel-atelier [options] [TEXTE]: the format options of quarnel-trame, read by the same code,
// so that a command line gives the atelier the frames it gives the command.

// --help: the text to print on standard output, exit status 0.
struct StartHelp {
    QString text;
};

// A command line the atelier cannot take: print line() on standard error, exit status 2.
struct StartError {
    QString message; // French, without the program's name
    QString line() const { return QStringLiteral("quarnel-atelier : %1\n").arg(message); }
};

using StartOptions = std::variant<AtelierState, StartHelp, StartError>;

// The arguments, program name first. Without a text the state keeps its default text.
// Needs no application object.
StartOptions parseStartOptions(const QStringList& arguments);

// One option of a command line: "--debit" "9600"; a switch has no value.
struct OptionArgument {
    QString name; // without the dashes
    QString value;
    bool isSwitch = false;
};

// The options that give a state's format, encoding, hexadecimal switch, pause and receiver
// mismatch, in the order the help lists them: only those that differ from the defaults.
// parseStartOptions reads them back into the same state.
std::vector<OptionArgument> stateOptions(const AtelierState& state);

// A receiver rate's mismatch against the sender's, in hundredths of a percent, rounded: what
// the mismatch control shows for a rate of its own.
int mismatchOf(std::uint32_t receiverRate, std::uint32_t senderRate);

// "--debit=9600", "--hex": an option as one argument, whatever its value begins with.
QString argumentText(const OptionArgument& option);

} // namespace quarnel::atelier
