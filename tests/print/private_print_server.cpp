/*
 * Reads the cups fixture's settings from the environment and watches its output folder for
 * captured jobs. fixtureMissing checks those settings before anything prints. capturedJobs lists
 * the job files in job-number order, and waitForJobAfter polls that list every 50 ms for a name
 * missing from an earlier snapshot, pairing it with its title file. run starts a command-line
 * client and reports its failure as text.
 */
#include "private_print_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>

namespace quarnel::test {

// An unset CUPS_SERVER or a host name fails the socket check, which comes before the queue and
// folder checks.
std::optional<QString> PrivatePrintServer::fixtureMissing() {
    // Nothing may ever reach a real printer: the fixture's private server must be in use.
    if (!serverSocket().startsWith('/'))
        return QStringLiteral(
            "CUPS_SERVER does not name the private server's socket; is the cups fixture on?");
    if (queue().isEmpty() || outputFolder().isEmpty())
        return QStringLiteral("the cups fixture's environment is missing");
    return std::nullopt;
}

QString PrivatePrintServer::queue() {
    return qEnvironmentVariable("QUARNEL_PRINT_QUEUE");
}

QString PrivatePrintServer::outputFolder() {
    return qEnvironmentVariable("QUARNEL_PRINT_OUTPUT");
}

QString PrivatePrintServer::serverSocket() {
    return qEnvironmentVariable("CUPS_SERVER");
}

QStringList PrivatePrintServer::capturedJobs() {
    QStringList jobs = QDir(outputFolder()).entryList({"job-*.data"}, QDir::Files);
    // job-9 before job-10: by job number, not by name.
    const auto number = [](const QString& name) {
        // For job-12.data: the part after the first '-' is 12.data, and its part before the first
        // '.' is 12.
        return name.section('-', 1).section('.', 0, 0).toInt();
    };
    std::sort(jobs.begin(), jobs.end(),
              [&](const QString& a, const QString& b) { return number(a) < number(b); });
    return jobs;
}

std::optional<CapturedJob> PrivatePrintServer::waitForJobAfter(const QStringList& before,
                                                               int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // A do-while reads the folder at least once, even with a zero timeout.
    do {
        for (const QString& name : capturedJobs()) {
            if (before.contains(name))
                continue;
            const QDir output(outputFolder());
            QFile title(output.filePath(QFileInfo(name).completeBaseName() + ".title"));
            // If a new job's title file cannot be opened, the wait ends at once with nothing
            // instead of polling again.
            if (!title.open(QIODevice::ReadOnly))
                return std::nullopt;
            return CapturedJob{output.filePath(name), QString::fromUtf8(title.readAll())};
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

std::optional<QString> PrivatePrintServer::run(const QString& program,
                                               const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // On a timeout or a failure to start, Qt's error string is returned instead of stderr.
    if (!process.waitForFinished(30000))
        return program + ": " + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + ": " + QString::fromLocal8Bit(process.readAllStandardError());
    return std::nullopt;
}

} // namespace quarnel::test
