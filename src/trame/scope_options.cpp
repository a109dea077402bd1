/*
 * Reads the oscilloscope screen options from the parsed command line into a request, and turns
 * those settings back into option words. Times and volts are read as a number, with a dot or comma
 * decimal and an optional unit, then brought to the base unit and checked against the 1-2-5 steps
 * between the limits. The trigger place and the shift are plain division counts up to a bound. The
 * way back writes each value with commas for decimal points, so a printed command reads the same
 * settings again. Any refused value throws BadValue.
 */
#include "scope_options.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <span>

namespace quarnel::trame {

namespace {

// A unit's spelling as typed and its size in the base unit, seconds or volts.
struct Unit {
    const char* name;
    double size;
};

// Largest first: a time is written back in the first unit where it is whole, "us" before "µs".
constexpr Unit kTimeUnits[]{{"s", 1}, {"ms", 1e-3}, {"us", 1e-6}, {"µs", 1e-6}, {"ns", 1e-9}};
// The empty spelling lets a bare number be taken as volts.
constexpr Unit kVoltUnits[]{{"", 1}, {"V", 1}, {"mV", 1e-3}};
constexpr Unit kBareNumber[]{{"", 1}};

// A number and its unit, the unit one of `units` ("" for a bare number); the value in the
// base unit, or none.
std::optional<double> withUnit(const QString& given, std::span<const Unit> units) {
    // Built once. It takes digits with an optional dot or comma fraction, then letters that may
    // include µ, with spaces allowed around and between them. A sign or an exponent fails the
    // match, so the function returns none. Example: "0,5 ms" gives "0,5" and "ms".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*([a-zA-Zµ]*)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(given);
    if (!match.hasMatch())
        return std::nullopt;
    // Units are compared case-sensitively, so "MS" matches nothing. Example: "0,5ms" against
    // kTimeUnits gives 0.5 × 1e-3 = 0.0005 s. If decimal yields none, no unit can match and the
    // result is none.
    const std::optional<double> number = decimal(match.captured(1));
    for (const Unit& unit : units)
        if (number && match.captured(2) == QString::fromUtf8(unit.name))
            return *number * unit.size;
    return std::nullopt;
}

// A 1-2-5 step between the limits, or BadValue naming `what`.
double step(const QString& option, const QString& given, std::optional<double> value, double least,
            double most, const QString& what) {
    // A missing value, or a result of 0 from matchingStep, is treated as no step, and the option
    // is refused with `what` as the hint.
    const double found =
        value ? frame::matchingStep(*value, frame::oneTwoFiveSteps(least, most)) : 0;
    if (found == 0)
        throw BadValue{QStringLiteral("--%1 : %2 n'est pas un pas 1-2-5 d'oscilloscope (%3)")
                           .arg(option, quoted(given), what)};
    return found;
}

// Accepts a decimal from 0 to `most`, both ends included; the bound in the message is printed
// without decimals.
double divisions(const QString& option, const QString& given, double most) {
    const std::optional<double> value = decimal(given);
    if (!value || *value < 0 || *value > most)
        throw BadValue{QStringLiteral("--%1 : %2 n'est pas un nombre de divisions de 0 à %3")
                           .arg(option, quoted(given), QString::number(most, 'f', 0))};
    return *value;
}

// "20us", "0,5ms", "2": a number as the options take it back, in the largest unit where it is
// whole.
QString numberWord(double value, std::span<const Unit> units) {
    for (const Unit& unit : units) {
        const double inUnit = value / unit.size;
        // The 1e-9 margin keeps a value a hair under 1 in its unit, such as 0.9999999999, in that
        // unit. The last unit is a fallback, so a value smaller than every unit is still written.
        // Example: 2e-5 s gives 2e-5 in s and 0.02 in ms, then 20 in us, so "20us". "µs" has the
        // same size as "us" and comes after it, so it is never chosen. Six significant digits are
        // kept.
        if (inUnit >= 1 - 1e-9 || unit.size == units.back().size)
            return QString::number(inUnit, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')) +
                   QString::fromUtf8(unit.name);
    }
    return {};
}

// "2,25", "9170000123": a place in divisions as given, every digit kept, so that the command
// copied shows the very screen.
QString exactNumber(double value) {
    // to_chars in fixed form with no precision writes the shortest digits that read back to the
    // same double. Example: 2.25 becomes "2,25".
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(digits, end.ptr - digits)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

void readScopeOptions(const QCommandLineParser& parser, frame::FrameRequest& request) {
    const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    const auto value = [&](const char* name) { return parser.value(QLatin1String(name)); };
    // The scope screen is chosen only when --ecran is given as "oscilloscope". With "trames" or no
    // --ecran, the request is left untouched, and any of the screen's settings given is refused.
    const bool scope = isSet("ecran") && choice<bool>(QStringLiteral("ecran"), value("ecran"),
                                                      {{"trames", false}, {"oscilloscope", true}});
    if (!scope) {
        refuseWithout(parser, {"temps-div", "volts-div", "declenchement", "decalage"},
                      QStringLiteral("--ecran oscilloscope"));
        return;
    }
    // Settings that are not given keep the defaults of ScopeSettings. request.scope is assigned
    // only at the end, so a throw leaves it as it was.
    frame::ScopeSettings settings;
    if (isSet("temps-div"))
        settings.secondsPerDiv =
            step(QStringLiteral("temps-div"), value("temps-div"),
                 withUnit(value("temps-div"), kTimeUnits), frame::kLeastSecondsPerDiv,
                 frame::kMostSecondsPerDiv,
                 QStringLiteral("de 10ns à 10s, l'unité collée ou non : 20us, 0,5ms, 1s"));
    if (isSet("volts-div"))
        settings.voltsPerDiv =
            step(QStringLiteral("volts-div"), value("volts-div"),
                 withUnit(value("volts-div"), kVoltUnits), frame::kLeastVoltsPerDiv,
                 frame::kMostVoltsPerDiv, QStringLiteral("de 0,01 à 50 V : 0,5, 2, 5V"));
    // The trigger place may go from 0 up to kScopeColumns divisions.
    if (isSet("declenchement"))
        settings.triggerDiv = divisions(QStringLiteral("declenchement"), value("declenchement"),
                                        frame::kScopeColumns);
    if (isSet("decalage"))
        settings.shiftDivs =
            divisions(QStringLiteral("decalage"), value("decalage"), frame::kMostShiftDivs);
    request.scope = settings;
}

// --ecran oscilloscope always leads. A step of 0 or below is left out. The trigger and the shift
// are written only when they differ from a default-constructed ScopeSettings.
QStringList scopeOptionWords(const frame::ScopeSettings& settings) {
    const frame::ScopeSettings defaults;
    QStringList words{QStringLiteral("--ecran"), QStringLiteral("oscilloscope")};
    if (settings.secondsPerDiv > 0)
        words << QStringLiteral("--temps-div") << numberWord(settings.secondsPerDiv, kTimeUnits);
    if (settings.voltsPerDiv > 0)
        words << QStringLiteral("--volts-div") << numberWord(settings.voltsPerDiv, kBareNumber);
    if (settings.triggerDiv != defaults.triggerDiv)
        words << QStringLiteral("--declenchement") << exactNumber(settings.triggerDiv);
    if (settings.shiftDivs != defaults.shiftDivs)
        words << QStringLiteral("--decalage") << exactNumber(settings.shiftDivs);
    return words;
}

} // namespace quarnel::trame
