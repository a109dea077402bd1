// quarnel-trame run for real: what the atelier must give for the same options.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

struct TrameRun {
    int status = -1;
    QByteArray output;
    QString errors;
};

inline TrameRun runTrame(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QUARNEL_TRAME), arguments);
    const bool done = process.waitForFinished(60000);
    [&] { QVERIFY2(done, "quarnel-trame did not finish"); }();
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}
