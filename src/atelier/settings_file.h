#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <optional>

namespace quarnel::atelier {

// Where the atelier keeps its session, and how the file is written.

// $XDG_CONFIG_HOME/quarnel/quarnel-atelier.ini, or the same under $HOME/.config; none when
// neither is set (Qt would then make /.config at the root of the file system).
std::optional<QString> settingsPath();

// More than the atelier ever writes (10 000 characters of text, a few options): such a file was
// made elsewhere, and reading it could take minutes and a gigabyte.
inline constexpr qint64 kLargestSettingsFile = 128 << 10;

// Why the file at `path` is set aside unread, in French for the window; empty when it may be
// read (or is not there).
QString settingsSetAside(const QString& path);

// The session's settings written as QSettings writes them, into a scratch file first, then put
// in place by commit() as every file of the programs is: whole or not at all, and a failure
// named in French (a read-only folder, a full disk, no folder to write to).
class SettingsWriter {
public:
    SettingsWriter();
    QSettings& settings() { return *settings_; }
    // None when the file is in place; else the reason it is not.
    std::optional<QString> commit();

private:
    QTemporaryFile scratch_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace quarnel::atelier
