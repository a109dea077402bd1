#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quarnel::trame {

// How the programs of quarnel read their command lines: one vocabulary of values and one
// French wording of what is wrong with them, whichever program is given them.

// The command line as the programs read it, program name first. An argument that is not valid
// UTF-8 cannot become a QString without losing bytes: it stands in the list as a mark that
// nobody types, its bytes kept, so that the text is refused as the same bytes on standard input
// are, and any other argument by name, never sent or opened mangled.
class CommandLine {
public:
    CommandLine(int argc, char** argv);
    const QStringList& arguments() const { return arguments_; }
    // The bytes given for an argument of the list.
    std::string bytes(const QString& argument) const;
    // The refusal of the first argument that is not UTF-8, other than `text` (the text to
    // send, which the frame model refuses itself with the byte's place); none when all are.
    std::optional<QString> undecodable(const QString& text) const;
    // The frame model's refusal of the text when its bytes are not UTF-8, for a program that
    // takes the text as a QString.
    std::optional<QString> undecodableText(const QString& text) const;

private:
    QStringList arguments_;
    std::vector<std::pair<QString, std::string>> undecodable_; // mark, bytes
};

// One line of an option table: the parser's option and the help's line.
struct OptionSpec {
    const char* name;
    const char* valueName; // empty for a switch
    const char* help;
};

// An option's value that is not one the option accepts; the message is French.
struct BadValue {
    QString message;
};

QString quoted(const QString& text); // « text »

void addOptions(QCommandLineParser& parser, std::span<const OptionSpec> options);

// "  --debit N                 débit en bit/s..." as the help lists an option.
QString helpLine(const QString& left, const QString& help);
QString helpLine(const OptionSpec& option);

// Parses the arguments (program name first) with the parser's options; the French message for
// an unknown option or an option without its value.
std::optional<QString> parseError(QCommandLineParser& parser, const QStringList& arguments);

// "un seul texte est attendu, 2 sont donnés ; ..."
QString tooManyTextsMessage(qsizetype given);

// One of a fixed set of names. Throws BadValue listing the names.
template <typename Value, std::size_t Extent>
Value choice(const QString& option, const QString& given,
             std::span<const std::pair<const char*, Value>, Extent> choices) {
    QStringList names;
    for (const auto& [name, value] : choices) {
        if (given == QLatin1String(name))
            return value;
        names << QLatin1String(name);
    }
    throw BadValue{QStringLiteral("--%1 : valeur %2 inconnue ; valeurs possibles : %3")
                       .arg(option, quoted(given), names.join(QStringLiteral(", ")))};
}

template <typename Value>
Value choice(const QString& option, const QString& given,
             std::initializer_list<std::pair<const char*, Value>> choices) {
    return choice(option, given, std::span(choices.begin(), choices.size()));
}

// The name of `value` among `choices`, as the option takes it.
template <typename Value, std::size_t Extent>
QString choiceName(std::span<const std::pair<const char*, Value>, Extent> choices, Value value) {
    for (const auto& [name, each] : choices)
        if (each == value)
            return QLatin1String(name);
    return {};
}

// The refusal of a value that is not a whole number between the limits `what` states.
BadValue wholeNumberRefusal(const QString& option, const QString& given, const QString& what);

// A whole number from least to most; `what` says the range in the message. Throws BadValue.
std::uint64_t wholeNumber(const QString& option, const QString& given, std::uint64_t least,
                          std::uint64_t most, const QString& what);

// Throws BadValue for the first of `options` given: they go only with `partner`
// ("--port PORT").
void refuseWithout(const QCommandLineParser& parser, std::initializer_list<const char*> options,
                   const QString& partner);

// A finite decimal number, with a point or a comma: "nan" and "inf" are no figure of a line.
std::optional<double> decimal(QString given);

} // namespace quarnel::trame
