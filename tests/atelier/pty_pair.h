// A serial cable without hardware for the tests of the "Port série" panel: two pseudo-terminals
// linked by socat, the far end opened by the test, and a port's settings read back by `stty`.
// A program opens its port exclusively (TIOCEXCL), and only root may open it again then: so the
// pair opens end A itself beforehand, and `stty` reads the settings through that descriptor.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

// Bytes written to one end come out of the other.
struct PtyPair {
    int watch = -1;
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/ptyXXXXXX")};
    QProcess socat;
    QString a = folder.filePath(QStringLiteral("A"));
    QString b = folder.filePath(QStringLiteral("B"));

    PtyPair() {
        socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + a,
                                              QStringLiteral("pty,raw,echo=0,link=") + b});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(a) && QFileInfo::exists(b), 10000);
        watch = ::open(a.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~PtyPair() {
        cut();
        ::close(watch);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Whether nothing came out of the far end `far` (opened on b) so far: a byte the test
    // writes into end A itself comes out after whatever a program wrote there before it.
    template <typename End> bool sentNothing(End& far) const {
        const char marker = '\xA5';
        if (::write(watch, &marker, 1) != 1)
            return false;
        return far.read(1) == QByteArray(1, marker);
    }

    // `stty -a` on end A: "speed 9600 baud; ... -cstopb ...".
    QString settingsOfA() const {
        QProcess process;
        const int fd = watch;
        process.setChildProcessModifier([fd] { ::dup2(fd, STDIN_FILENO); });
        process.start(QStringLiteral("stty"), {QStringLiteral("-a")});
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    // The cable pulled out: both ends hang up.
    void cut() {
        if (socat.state() != QProcess::NotRunning) {
            socat.terminate();
            socat.waitForFinished(10000);
        }
    }
};

// The far end, opened by the test.
struct End {
    int fd;
    explicit End(const QString& path)
        : fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~End() { ::close(fd); }

    // What arrives until there are `count` bytes or 5 s have passed, the events run meanwhile.
    QByteArray read(qsizetype count) {
        QByteArray data;
        QDeadlineTimer deadline(5000);
        while (data.size() < count && !deadline.hasExpired()) {
            char buffer[256];
            const auto got = ::read(fd, buffer, sizeof buffer);
            if (got > 0)
                data.append(buffer, got);
            else
                QTest::qWait(5);
        }
        return data;
    }
    void write(const QByteArray& bytes) {
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
};

inline bool flagSet(const QString& settings, const QString& flag) {
    return settings.split(QRegularExpression(QStringLiteral("[\\s;]+"))).contains(flag);
}
