#include "port_path.h"

#include "port_list.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quarnel::serial {

namespace {

// What a file that is no port is, for the message.
QString kindOf(const struct stat& found) {
    if (S_ISREG(found.st_mode))
        return QStringLiteral("un fichier ordinaire");
    if (S_ISDIR(found.st_mode))
        return QStringLiteral("un dossier");
    if (S_ISFIFO(found.st_mode))
        return QStringLiteral("un tube (FIFO)");
    if (S_ISSOCK(found.st_mode))
        return QStringLiteral("une prise de communication (socket)");
    if (S_ISBLK(found.st_mode))
        return QStringLiteral("un disque");
    return QStringLiteral("un périphérique d'un autre genre");
}

// A character device whose kernel class is known and is not the terminals' (a serial port is
// a terminal to the kernel): /dev/null and /dev/zero are "mem". Pseudo-terminals have no entry,
// and are left to the opening.
bool otherDeviceClass(const struct stat& found) {
    const QString subsystem = QFileInfo(QStringLiteral("/sys/dev/char/%1:%2/subsystem")
                                            .arg(major(found.st_rdev))
                                            .arg(minor(found.st_rdev)))
                                  .symLinkTarget();
    return !subsystem.isEmpty() && !subsystem.endsWith(QLatin1String("/tty"));
}

// The device of the program's controlling terminal, from the kernel's own record of it (field 7
// of /proc/self/stat); none without one.
std::optional<dev_t> controllingTerminal() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command's name, between parentheses, may hold spaces: count from its end.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 5)
        return std::nullopt;
    const unsigned long encoded = fields[4].toULong();
    if (encoded == 0)
        return std::nullopt;
    return makedev((encoded >> 8) & 0xFFF, (encoded & 0xFF) | ((encoded >> 12) & 0xFFF00));
}

} // namespace

std::optional<QString> portPathRefusal(const QString& name, const QString& location) {
    struct stat found {};
    if (::stat(QFile::encodeName(location).constData(), &found) != 0) {
        if (errno == ENAMETOOLONG)
            return QStringLiteral("le nom du port %1 est trop long : aucun port ne s'appelle "
                                  "ainsi ; %2")
                .arg(name, presentPorts());
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("le port %1 n'existe pas ; %2").arg(name, presentPorts());
        return std::nullopt; // the opening says what stands in the way
    }
    if (!S_ISCHR(found.st_mode) || otherDeviceClass(found))
        return QStringLiteral("%1 n'est pas un port série : c'est %2 ; %3")
            .arg(name, kindOf(found), presentPorts());
    // /dev/tty is always the terminal of whoever opens it.
    const std::optional<dev_t> terminal = controllingTerminal();
    if (found.st_rdev == makedev(5, 0) || (terminal && found.st_rdev == *terminal))
        return QStringLiteral("%1 est le terminal où le programme tourne, pas un port série : "
                              "le prendre comme port lui ôterait Ctrl+C ; donnez le port de "
                              "l'adaptateur (%2)")
            .arg(name, presentPorts());
    return std::nullopt;
}

} // namespace quarnel::serial
