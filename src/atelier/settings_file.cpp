/*
 * Finds where the session file lives and writes it whole. QSettings fills a temporary file.
 * commit() copies that file's bytes through OutputFile to the real path once the folders on the
 * way exist. A file too large to be the atelier's own is reported and left unread.
 */
#include "settings_file.h"

#include "failure_reason.h"
#include "output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace quarnel::atelier {

namespace {

// Relative to the configuration folder, so its "quarnel" subfolder has to be made by makeFolder.
const QString kSettingsName = QStringLiteral("quarnel/quarnel-atelier.ini");

// Makes the folder and those above it; the reason, in French, when one cannot be made.
std::optional<QString> makeFolder(const QString& folder) {
    // Built from the root down: "/home/a/b" makes "/home", then "/home/a", then "/home/a/b".
    QString made;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        // An entry that already exists counts only if it is a folder; a file in the way is refused
        // with its path.
        if (::mkdir(QFile::encodeName(made).constData(), 0777) == 0 || errno == EEXIST) {
            if (QFileInfo(made).isDir())
                continue;
            return QStringLiteral("« %1 » n'est pas un dossier").arg(made);
        }
        return QStringLiteral("le dossier « %1 » n'a pas pu être créé : %2")
            .arg(made, QString::fromStdString(system::failureReason(errno)));
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> settingsPath() {
    // An unset or relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and
    // HOME is tried next.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(config))
        return QDir(config).filePath(kSettingsName);
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return QDir(home).filePath(QStringLiteral(".config/") + kSettingsName);
    return std::nullopt;
}

QString settingsSetAside(const QString& path) {
    const QFileInfo file(path);
    // A missing file, or one of at most kLargestSettingsFile bytes, gives an empty reason.
    if (!file.exists() || file.size() <= kLargestSettingsFile)
        return {};
    return QStringLiteral("Les réglages gardés (%1) font %2 Kio, bien plus que l'atelier n'en "
                          "écrit : ils sont laissés de côté, et la fenêtre s'ouvre sur ses "
                          "réglages par défaut.")
        .arg(path)
        .arg(file.size() / 1024);
}

SettingsWriter::SettingsWriter() {
    // Opened so that it has a unique name for QSettings to write to; QTemporaryFile removes it
    // with the writer.
    scratch_.open();
    settings_ = std::make_unique<QSettings>(scratch_.fileName(), QSettings::IniFormat);
}

std::optional<QString> SettingsWriter::commit() {
    const std::optional<QString> path = settingsPath();
    if (!path)
        return QStringLiteral("ni XDG_CONFIG_HOME ni HOME ne disent où garder les réglages");
    // sync() flushes the settings to the scratch file before its bytes are read back.
    settings_->sync();
    QFile written(scratch_.fileName());
    if (settings_->status() != QSettings::NoError || !written.open(QIODevice::ReadOnly))
        return QStringLiteral("le dossier provisoire (%1) n'accepte pas de fichier")
            .arg(QDir::tempPath());
    const QByteArray bytes = written.readAll();
    // Folders are made only once the bytes are in hand, so a failing scratch file leaves nothing
    // new in the configuration folder.
    if (const auto refused = makeFolder(QFileInfo(*path).absolutePath()))
        return refused;
    try {
        // OutputFile puts the file in place on commit(); its error's text becomes the reason
        // returned.
        document::OutputFile output(*path);
        output.device().write(bytes);
        output.commit();
    } catch (const document::OutputError& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace quarnel::atelier
