#pragma once

#include <QString>
#include <optional>

namespace quarnel::serial {

// Why the path given as a port cannot be one, found before anything opens it (opening a real
// port raises its DTR line, which resets an Arduino): it does not exist, it is a file, a folder,
// a pipe or a device of another kind (/dev/null), or it is the terminal the program runs in,
// which a port's raw mode would take from the user (Ctrl+C would no longer stop it). None when
// it may be a port. `name` is the port as the user gave it, `location` the device's path.
std::optional<QString> portPathRefusal(const QString& name, const QString& location);

} // namespace quarnel::serial
