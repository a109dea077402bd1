/*
 * Reads and writes the atelier's settings in an INI file. loadSettings replays each stored value
 * as a start option, one at a time on top of those already accepted, so a value the parser refuses
 * drops out while the rest stand; the stored text is then laid over the parsed state.
 * loadViewSettings reads its own group, keeping each default unless the stored value is well
 * formed and in range. saveSettings clears the file, writes the state's options and text at top
 * level and the view under its group, then commits.
 */
#include "atelier_settings.h"

#include "frame_options.h"
#include "scope_options.h"
#include "settings_file.h"
#include "start_options.h"

#include <QSettings>
#include <type_traits>

namespace quarnel::atelier {

namespace {

const QString kTextKey = QStringLiteral("texte");
// The view's settings live in a group of their own, apart from the start options' names.
const QString kViewGroup = QStringLiteral("affichage");

} // namespace

AtelierState loadSettings() {
    const std::optional<QString> path = settingsPath();
    // A non-empty answer from settingsSetAside means the file was set aside, so the defaults stand
    // as if there were no file.
    if (!path || !settingsSetAside(*path).isEmpty())
        return AtelierState{};
    QSettings settings(*path, QSettings::IniFormat);
    // Each value kept is read as the start option of its name, by the same rules, on top of
    // those read before it: one that the options refuse is left out, the others stand.
    const QStringList program{QStringLiteral("quarnel-atelier")};
    QStringList accepted;
    std::vector<trame::OptionSpec> options(trame::frameOptions().begin(),
                                           trame::frameOptions().end());
    // The vector's order is the order of replay: each option is tried against the arguments
    // accepted before it.
    options.push_back(trame::mismatchOption());
    options.push_back(trame::kReceiverRateOption);
    options.insert(options.end(), trame::physicalOptions().begin(), trame::physicalOptions().end());
    options.push_back(trame::kSeedOption);
    // --ecran first: the scope's settings are refused without it.
    options.insert(options.end(), trame::kScopeOptions.begin(), trame::kScopeOptions.end());
    for (const trame::OptionSpec& option : options) {
        const QString name = QLatin1String(option.name);
        const QVariant kept = settings.value(name);
        // Only string values are taken; a value QSettings reads back as anything else is skipped.
        if (!kept.isValid() || kept.typeId() != QMetaType::QString)
            continue;
        // An option with an empty value name is a switch: kept only as the text "true" and passed
        // without a value.
        const bool isSwitch = !*option.valueName;
        if (isSwitch && kept.toString() != QLatin1String("true"))
            continue;
        const QString argument = argumentText({name, kept.toString(), isSwitch});
        // Trial parse with the candidate appended: it joins accepted only if the whole list still
        // parses to a state.
        if (std::holds_alternative<AtelierState>(
                parseStartOptions(program + accepted + QStringList{argument})))
            accepted << argument;
    }
    AtelierState state = std::get<AtelierState>(parseStartOptions(program + accepted));
    if (const QVariant text = settings.value(kTextKey); text.typeId() == QMetaType::QString)
        state.text = text.toString();
    return state;
}

ViewSettings loadViewSettings() {
    ViewSettings view;
    const std::optional<QString> path = settingsPath();
    if (!path || !settingsSetAside(*path).isEmpty())
        return view;
    QSettings settings(*path, QSettings::IniFormat);
    settings.beginGroup(kViewGroup);
    // Each value only as the window could have written it; anything else keeps its default.
    const auto flag = [&](const char* key, bool& value) {
        const QString kept = settings.value(QLatin1String(key)).toString();
        if (kept == QLatin1String("true") || kept == QLatin1String("false"))
            value = kept == QLatin1String("true");
    };
    // Each value is converted to a double, range-checked, then cast to the field's type: "250" for
    // periode-boucle sets loopMs to 250, while "0" is below its least of 1 and keeps the default
    // 0.
    const auto number = [&](const char* key, double least, double most, auto& value) {
        bool ok = false;
        const double kept = settings.value(QLatin1String(key)).toString().toDouble(&ok);
        if (ok && kept >= least && kept <= most)
            value = static_cast<std::remove_reference_t<decltype(value)>>(kept);
    };
    flag("presentation", view.presentation);
    flag("plein-ecran", view.fullScreen);
    number("taille-texte", 1, 3, view.textScale);
    number("bits-vus", 0, 1e9, view.deskBits);
    number("bits-vus-presentation", 0, 1e9, view.presentationBits);
    number("periode-boucle", 1, 3'600'000, view.loopMs);
    if (const QVariant port = settings.value(QStringLiteral("port"));
        port.typeId() == QMetaType::QString && port.toString().size() <= 4096)
        view.port = port.toString();
    return view;
}

std::optional<QString> saveSettings(const AtelierState& state, const ViewSettings& view) {
    SettingsWriter file;
    QSettings& settings = file.settings();
    // Cleared first, so an option the state no longer sets does not linger from an earlier save.
    settings.clear();
    settings.setValue(kTextKey, state.text);
    for (const OptionArgument& option : stateOptions(state))
        settings.setValue(option.name, option.isSwitch ? QStringLiteral("true") : option.value);
    settings.beginGroup(kViewGroup);
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    settings.setValue(QStringLiteral("presentation"), flag(view.presentation));
    settings.setValue(QStringLiteral("plein-ecran"), flag(view.fullScreen));
    settings.setValue(QStringLiteral("taille-texte"), QString::number(view.textScale));
    settings.setValue(QStringLiteral("bits-vus"), QString::number(view.deskBits));
    settings.setValue(QStringLiteral("bits-vus-presentation"),
                      QString::number(view.presentationBits));
    // The port and the loop period are written only when set; on loading, their absence leaves the
    // defaults, an empty port and 0 for the panel's own period.
    if (!view.port.isEmpty())
        settings.setValue(QStringLiteral("port"), view.port);
    if (view.loopMs > 0)
        settings.setValue(QStringLiteral("periode-boucle"), QString::number(view.loopMs));
    settings.endGroup();
    return file.commit();
}

} // namespace quarnel::atelier
