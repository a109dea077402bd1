#include "atelier_settings.h"

#include "frame_options.h"
#include "scope_options.h"
#include "settings_file.h"
#include "start_options.h"

#include <QSettings>

namespace quarnel::atelier {

namespace {

const QString kTextKey = QStringLiteral("texte");

} // namespace

AtelierState loadSettings() {
    const std::optional<QString> path = settingsPath();
    if (!path || !settingsSetAside(*path).isEmpty())
        return AtelierState{};
    QSettings settings(*path, QSettings::IniFormat);
    // Each value kept is read as the start option of its name, by the same rules, on top of
    // those read before it: one that the options refuse is left out, the others stand.
    const QStringList program{QStringLiteral("quarnel-atelier")};
    QStringList accepted;
    std::vector<trame::OptionSpec> options(trame::frameOptions().begin(),
                                           trame::frameOptions().end());
    options.push_back(trame::mismatchOption());
    options.push_back(trame::kReceiverRateOption);
    options.insert(options.end(), trame::physicalOptions().begin(), trame::physicalOptions().end());
    options.push_back(trame::kSeedOption);
    // --ecran first: the scope's settings are refused without it.
    options.insert(options.end(), trame::kScopeOptions.begin(), trame::kScopeOptions.end());
    for (const trame::OptionSpec& option : options) {
        const QString name = QLatin1String(option.name);
        const QVariant kept = settings.value(name);
        if (!kept.isValid() || kept.typeId() != QMetaType::QString)
            continue;
        const bool isSwitch = !*option.valueName;
        if (isSwitch && kept.toString() != QLatin1String("true"))
            continue;
        const QString argument = argumentText({name, kept.toString(), isSwitch});
        if (std::holds_alternative<AtelierState>(
                parseStartOptions(program + accepted + QStringList{argument})))
            accepted << argument;
    }
    AtelierState state = std::get<AtelierState>(parseStartOptions(program + accepted));
    if (const QVariant text = settings.value(kTextKey); text.typeId() == QMetaType::QString)
        state.text = text.toString();
    return state;
}

std::optional<QString> saveSettings(const AtelierState& state) {
    SettingsWriter file;
    QSettings& settings = file.settings();
    settings.clear();
    settings.setValue(kTextKey, state.text);
    for (const OptionArgument& option : stateOptions(state))
        settings.setValue(option.name, option.isSwitch ? QStringLiteral("true") : option.value);
    return file.commit();
}

} // namespace quarnel::atelier
