// The clipboard as another program on the X server reads it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTest>

namespace quarnel::test {

// What xclip reads from the clipboard as `target` (a MIME type or UTF8_STRING), while this
// program keeps answering the X server's requests for it, which needs its event loop. Empty
// when xclip fails or takes over 10 s.
inline QByteArray readClipboardFromAnotherProgram(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral(XCLIP), {"-selection", "clipboard", "-t", target, "-o"});
    if (!xclip.waitForStarted())
        return {};
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 10000)) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    return xclip.exitCode() == 0 ? xclip.readAllStandardOutput() : QByteArray();
}

} // namespace quarnel::test
