#include "option_values.h"

namespace quarnel::trame {

QString quoted(const QString& text) {
    return QStringLiteral("« %1 »").arg(text);
}

void addOptions(QCommandLineParser& parser, std::span<const OptionSpec> options) {
    for (const OptionSpec& option : options)
        parser.addOption(QCommandLineOption(QStringList{QLatin1String(option.name)}, QString(),
                                            QLatin1String(option.valueName)));
}

QString helpLine(const QString& left, const QString& help) {
    return QStringLiteral("  %1 %2\n").arg(left, -24).arg(help);
}

QString helpLine(const OptionSpec& option) {
    QString left = QStringLiteral("--") + QLatin1String(option.name);
    if (*option.valueName)
        left += QLatin1Char(' ') + QLatin1String(option.valueName);
    return helpLine(left, QString::fromUtf8(option.help));
}

std::optional<QString> parseError(QCommandLineParser& parser, const QStringList& arguments) {
    if (parser.parse(arguments))
        return std::nullopt;
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QStringLiteral("option inconnue : %1%2 (voir --help)")
            .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                 unknown.first());
    // The parser's other refusal is an option given without its value; its English
    // message names the option between single quotes.
    const QString error = parser.errorText();
    const qsizetype open = error.indexOf(QLatin1Char('\''));
    const qsizetype close = error.indexOf(QLatin1Char('\''), open + 1);
    const QString option =
        open >= 0 && close > open ? error.mid(open + 1, close - open - 1) : QString();
    return QStringLiteral("l'option %1 attend une valeur (voir --help)").arg(quoted(option));
}

QString tooManyTextsMessage(qsizetype given) {
    return QStringLiteral(
               "un seul texte est attendu, %1 sont donnés ; mettez le texte entre guillemets")
        .arg(given);
}

std::uint64_t wholeNumber(const QString& option, const QString& given, std::uint64_t least,
                          std::uint64_t most, const QString& what) {
    bool ok = false;
    const qlonglong value = given.toLongLong(&ok);
    if (!ok)
        throw BadValue{QStringLiteral("--%1 : %2 n'est pas un nombre entier (%3)")
                           .arg(option, quoted(given), what)};
    if (value < static_cast<qlonglong>(least) || static_cast<std::uint64_t>(value) > most)
        throw BadValue{
            QStringLiteral("--%1 : %2 est hors limites (%3)").arg(option, quoted(given), what)};
    return static_cast<std::uint64_t>(value);
}

std::optional<double> decimal(QString given) {
    given.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = given.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

void refuseWithout(const QCommandLineParser& parser, std::initializer_list<const char*> options,
                   const QString& partner) {
    for (const char* option : options)
        if (parser.isSet(QLatin1String(option)))
            throw BadValue{QStringLiteral("--%1 va avec %2").arg(QLatin1String(option), partner)};
}

} // namespace quarnel::trame
