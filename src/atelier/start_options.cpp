/*
 * Turns the command line into a starting state, and a state back into a command line.
 * parseStartOptions registers the option tables of quarnel-trame and reads them into an
 * AtelierState. It returns that state, a help text or an error message. stateOptions goes the
 * other way and lists only the options whose values differ from a default FrameRequest, so a state
 * can be written out and parsed back. The mismatch stays in hundredths of a percent throughout,
 * and percentText writes it the way --ecart reads it.
 */
#include "start_options.h"

#include "frame_options.h"
#include "scope_options.h"

#include <QCommandLineParser>
#include <cmath>

namespace quarnel::atelier {

using trame::OptionSpec;

namespace {

// Built from the same option tables the parser registers, with --help added by hand at the end.
QString helpText() {
    QString text = QStringLiteral(
        "Usage : quarnel-atelier [options] [TEXTE]\n"
        "Ouvre l'atelier de la trame : les trames série d'un texte, à modifier à la souris et au\n"
        "clavier. Les options donnent le format de départ, comme celles de quarnel-trame.\n\n"
        "Options :\n");
    for (const OptionSpec& option : trame::frameOptions())
        text += trame::helpLine(option);
    text += trame::helpLine(trame::kReceiverRateOption);
    text += trame::helpLine(trame::mismatchOption());
    for (const OptionSpec& option : trame::physicalOptions())
        text += trame::helpLine(option);
    text += trame::helpLine(trame::kSeedOption);
    for (const OptionSpec& option : trame::kScopeOptions)
        text += trame::helpLine(option);
    text += trame::helpLine(QStringLiteral("-h, --help"), QStringLiteral("affiche cette aide"));
    return text;
}

// "-2.5" for -250: the mismatch as --ecart takes it, no more decimals than it needs.
QString percentText(int hundredths) {
    // Worked: -250 gives "-2.50", then "-2.5"; 300 gives "3.00", "3.", then "3"; 0 ends as "0".
    QString text = QString::number(hundredths / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

int mismatchOf(std::uint32_t receiverRate, std::uint32_t senderRate) {
    return frame::mismatchHundredthsOf(receiverRate, senderRate);
}

StartOptions parseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // Options after the text are still read as options, so "quarnel-atelier Bonjour --debit 9600"
    // sets the rate.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    trame::addOptions(parser, trame::frameOptions());
    trame::addOptions(parser, std::span(&trame::mismatchOption(), 1));
    trame::addOptions(parser, std::span(&trame::kReceiverRateOption, 1));
    trame::addOptions(parser, trame::physicalOptions());
    trame::addOptions(parser, std::span(&trame::kSeedOption, 1));
    trame::addOptions(parser, trame::kScopeOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // A parse error is reported before --help is looked at, so a bad line that also asks for help
    // still fails.
    if (const auto error = trame::parseError(parser, arguments))
        return StartError{*error};
    if (parser.isSet(QStringLiteral("help")))
        return StartHelp{helpText()};

    AtelierState state;
    try {
        // The order matters: the receiver's rate is read against the sender's rate, which the
        // frame options set first.
        trame::readFrameOptions(parser, state.request);
        const std::uint32_t senderRate = state.request.format.bitRate;
        state.request.receiver = trame::readReceiverRate(parser, senderRate);
        state.request.physical = trame::readPhysicalLine(parser);
        // "--ecran oscilloscope" opens on the scope's tab, with its settings.
        trame::readScopeOptions(parser, state.request);
        // --ecart sets the mismatch; a --recepteur read next overrides it, keeping its own rate
        // and the mismatch that rate gives.
        if (const QString ecart = QLatin1String(trame::mismatchOption().name); parser.isSet(ecart))
            state.mismatchHundredths = trame::mismatchHundredths(parser.value(ecart));
        if (parser.isSet(QLatin1String(trame::kReceiverRateOption.name))) {
            state.receiverRate = static_cast<std::uint32_t>(state.request.receiver->numerator);
            state.mismatchHundredths = mismatchOf(state.receiverRate, senderRate);
        }
    } catch (const trame::BadValue& bad) {
        // A value any reader refuses ends parsing with its message, and no part of the state is
        // returned.
        return StartError{bad.message};
    }
    const QStringList positional = parser.positionalArguments();
    // One text at most; two or more are refused with a message that counts them.
    if (positional.size() > 1)
        return StartError{trame::tooManyTextsMessage(positional.size())};
    if (!positional.isEmpty())
        state.text = positional.first();
    return state;
}

std::vector<OptionArgument> stateOptions(const AtelierState& state) {
    // A default request gives the values that a command line may leave out.
    const frame::FrameRequest defaults;
    const frame::FrameFormat& format = state.request.format;
    const frame::FrameFormat& usual = defaults.format;
    std::vector<OptionArgument> options;
    const auto add = [&](const char* name, const QString& value) {
        options.push_back({QLatin1String(name), value});
    };
    if (format.bitRate != usual.bitRate)
        add("debit", QString::number(format.bitRate));
    if (format.dataBits != usual.dataBits)
        add("donnees", QString::number(format.dataBits));
    if (format.parity != usual.parity)
        add("parite", trame::parityWord(format.parity));
    // stopHalfBits counts half bits: 3 is written "1.5", 2 and 4 as "1" and "2".
    if (format.stopHalfBits != usual.stopHalfBits)
        add("stop", format.stopHalfBits == 3 ? QStringLiteral("1.5")
                                             : QString::number(format.stopHalfBits / 2));
    if (format.order != usual.order)
        add("ordre", QStringLiteral("msb"));
    if (format.levels.kind != usual.levels.kind)
        add("niveaux", trame::levelsWord(format.levels.kind));
    // Fifteen significant digits rather than QString's default six, so a value such as 12.125 is
    // written whole.
    if (format.levels.volts != usual.levels.volts)
        add("tension", QString::number(format.levels.volts, 'g', 15));
    if (state.request.encoding != defaults.encoding)
        add("encodage", trame::encodingWord(state.request.encoding));
    if (state.request.hex)
        options.push_back({QStringLiteral("hex"), QString(), true});
    if (state.request.timing.pause != defaults.timing.pause)
        add("pause", QString::number(state.request.timing.pause));
    // A receiver's own rate comes first. Without one, the mismatch is written, even at zero when a
    // receiver was asked for, so "--ecart 0" survives the round trip.
    if (state.receiverRate != 0)
        add("recepteur", QString::number(state.receiverRate));
    else if (state.mismatchHundredths != 0 || state.request.receiver)
        add("ecart", percentText(state.mismatchHundredths));
    if (const auto& physical = state.request.physical) {
        // The edge always, so that a line with nothing else set is still physical; the seed
        // only with noise, which the command asks for.
        add(physical->edgeGiven == frame::EdgeGiven::SlewRate ? "pente" : "montee",
            QString::number(physical->edge, 'g', 15));
        if (physical->cableMicroseconds != 0)
            add("cable", QString::number(physical->cableMicroseconds, 'g', 15));
        if (physical->noiseVolts != 0) {
            add("bruit", QString::number(physical->noiseVolts, 'g', 15));
            add("graine", QString::number(physical->seed));
        }
    }
    if (const auto& scope = state.request.scope) {
        const QStringList words = trame::scopeOptionWords(*scope);
        // scopeOptionWords gives pairs such as "--ecran" then "oscilloscope"; the two dashes are
        // dropped and an unpaired last word is left out.
        for (qsizetype i = 0; i + 1 < words.size(); i += 2)
            options.push_back({words[i].mid(2), words[i + 1]});
    }
    return options;
}

// Joined with "=" so that a value beginning with a dash, such as a negative --ecart, is not taken
// for an option.
QString argumentText(const OptionArgument& option) {
    QString text = QStringLiteral("--") + option.name;
    if (!option.isSwitch)
        text += QLatin1Char('=') + option.value;
    return text;
}

} // namespace quarnel::atelier
