/*
 * Reads the command line the same way for every quarnel program. CommandLine keeps the arguments
 * as QStrings, with a mark in place of any argument that is not UTF-8 and its bytes kept beside
 * it. addOptions and helpLine build the parser and the help from the same OptionSpec tables.
 * parseError turns Qt's parse failures into French messages. choice, wholeNumber, decimal and
 * refuseWithout check single values and throw BadValue.
 */
#include "option_values.h"

#include "text_values.h"

#include <QRegularExpression>
#include <cmath>

namespace quarnel::trame {

namespace {

// An argument that is not UTF-8 stands in the list as this mark and its number: a noncharacter,
// which no keyboard types and no UTF-8 argument carries.
constexpr char16_t kUndecodableMark = 0xFDD0;

} // namespace

// Each argument is checked as bytes for UTF-8. A bad one becomes the mark followed by its index:
// the argument at index 2 stands as U+FDD0 then « 2 », which differs from every other mark, and
// its bytes are kept with it.
CommandLine::CommandLine(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        const std::string given = argv[i];
        if (!frame::invalidUtf8At(given)) {
            arguments_ << QString::fromUtf8(given.data(), qsizetype(given.size()));
            continue;
        }
        const QString mark = QChar(kUndecodableMark) + QString::number(i);
        arguments_ << mark;
        undecodable_.emplace_back(mark, given);
    }
}

// An argument found among the marks gives back its kept bytes; any other gives its own UTF-8
// encoding.
std::string CommandLine::bytes(const QString& argument) const {
    for (const auto& [mark, given] : undecodable_)
        if (mark == argument)
            return given;
    return argument.toStdString();
}

// Compares by mark, so the text is passed over only when it is itself one of the marks. The first
// other undecodable argument is reported with the place of its first bad byte.
std::optional<QString> CommandLine::undecodable(const QString& text) const {
    for (const auto& [mark, given] : undecodable_)
        if (mark != text)
            return QStringLiteral("%1 ; écrivez les arguments en UTF-8, comme le terminal")
                .arg(QString::fromStdString(
                    frame::invalidUtf8Message("l'argument " + frame::quotedWord(given), given,
                                              *frame::invalidUtf8At(given))));
    return std::nullopt;
}

// Going through bytes checks a marked text as the raw bytes it came as, not as its mark, which is
// valid UTF-8.
std::optional<QString> CommandLine::undecodableText(const QString& text) const {
    const std::string given = bytes(text);
    if (const std::optional<std::size_t> at = frame::invalidUtf8At(given))
        return QString::fromStdString(frame::invalidUtf8Message("le texte", given, *at));
    return std::nullopt;
}

QString quoted(const QString& text) {
    return QStringLiteral("« %1 »").arg(text);
}

// Each option gets no description, since the help is written from the same table by helpLine. An
// empty valueName makes the option a switch that takes no value.
void addOptions(QCommandLineParser& parser, std::span<const OptionSpec> options) {
    for (const OptionSpec& option : options)
        parser.addOption(QCommandLineOption(QStringList{QLatin1String(option.name)}, QString(),
                                            QLatin1String(option.valueName)));
}

QString helpLine(const QString& left, const QString& help) {
    // The field width -24 pads the left part with spaces on its right up to 24 characters; a
    // longer left part is kept whole and pushes the help along.
    return QStringLiteral("  %1 %2\n").arg(left, -24).arg(help);
}

QString helpLine(const OptionSpec& option) {
    QString left = QStringLiteral("--") + QLatin1String(option.name);
    // Tests for an empty valueName, which marks a switch shown bare: « --hex » but « --debit N ».
    if (*option.valueName)
        left += QLatin1Char(' ') + QLatin1String(option.valueName);
    return helpLine(left, QString::fromUtf8(option.help));
}

// No message when the parse succeeds. Unknown options are named from unknownOptionNames, with one
// dash for a one-letter name, « -o », and two otherwise.
std::optional<QString> parseError(QCommandLineParser& parser, const QStringList& arguments) {
    if (parser.parse(arguments))
        return std::nullopt;
    const auto dashed = [](const QString& name) {
        return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    };
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QStringLiteral("option inconnue : %1 (voir --help)").arg(dashed(unknown.first()));
    // The parser's other refusals are a switch given a value ("--help=3") and a value missing
    // after the last option. It words them in English, or in French once Qt's translations
    // are loaded: which option it was comes from what it found instead. A switch keeps no
    // value, so "--name=…" found with none is the switch given one.
    const QStringList found = parser.optionNames();
    // The scan skips the program name and stops at « -- », after which no argument is an option.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || !argument.contains(QLatin1Char('=')))
            continue;
        const QString name = argument.section(QLatin1Char('='), 0, 0)
                                 .remove(0, argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (found.contains(name) && parser.values(name).isEmpty())
            return QStringLiteral("l'option %1 ne prend pas de valeur (voir --help)")
                .arg(quoted(dashed(name)));
    }
    // Otherwise the last option found is taken to be the one missing its value: « --debit » at the
    // end of the line is named. With no option found, the last argument is quoted as it stands.
    return QStringLiteral("l'option %1 attend une valeur (voir --help)")
        .arg(quoted(found.isEmpty() ? arguments.last() : dashed(found.last())));
}

QString tooManyTextsMessage(qsizetype given) {
    return QStringLiteral(
               "un seul texte est attendu, %1 sont donnés ; mettez le texte entre guillemets")
        .arg(given);
}

BadValue wholeNumberRefusal(const QString& option, const QString& given, const QString& what) {
    // Digits too many for any integer are a number all the same: too large, not unreadable.
    static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?[0-9]+\\s*$"));
    // The pattern allows a sign and spaces around it, so « 99999999999999999999 » is called out of
    // range while « 12a » is called not a whole number.
    if (digits.match(given).hasMatch())
        return {QStringLiteral("--%1 : %2 est hors limites (%3)").arg(option, quoted(given), what)};
    return {QStringLiteral("--%1 : %2 n'est pas un nombre entier (%3)")
                .arg(option, quoted(given), what)};
}

std::uint64_t wholeNumber(const QString& option, const QString& given, std::uint64_t least,
                          std::uint64_t most, const QString& what) {
    bool ok = false;
    const qlonglong value = given.toLongLong(&ok);
    // value < least is tested first, so a negative never reaches the unsigned cast. A number past
    // the largest qlonglong fails toLongLong and is then called out of range by
    // wholeNumberRefusal.
    if (!ok || value < static_cast<qlonglong>(least) || static_cast<std::uint64_t>(value) > most)
        throw wholeNumberRefusal(option, given, what);
    return static_cast<std::uint64_t>(value);
}

std::optional<double> decimal(QString given) {
    // The comma becomes a point before parsing, so « 2,5 » reads as 2.5; a result that is not
    // finite gives no value.
    given.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = given.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

void refuseWithout(const QCommandLineParser& parser, std::initializer_list<const char*> options,
                   const QString& partner) {
    // Only the first option given is named.
    for (const char* option : options)
        if (parser.isSet(QLatin1String(option)))
            throw BadValue{QStringLiteral("--%1 va avec %2").arg(QLatin1String(option), partner)};
}

} // namespace quarnel::trame
