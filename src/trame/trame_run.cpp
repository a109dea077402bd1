/*
 * Runs the quarnel-trame command: it parses the command line, answers help, version and usage
 * errors, then hands the request to one task. The tolerance task prints at once, while listening
 * and capture reading go to their own functions. An exercise sheet is written to the output file.
 * Otherwise the text, from the argument or from standard input, becomes frame values, and these go
 * to a serial port or else to an output file, the receiver's verdicts on standard output, or both.
 * Each refusal ends in a French message on standard error, with exit code 1 for input and output
 * and 2 for the command line.
 */
#include "trame_run.h"

#include "capture_run.h"
#include "exercise_sheet.h"
#include "failure_reason.h"
#include "frame_document.h"
#include "line_reading.h"
#include "number_text.h"
#include "output_file.h"
#include "port_run.h"
#include "receiver.h"
#include "standard_streams.h"
#include "trame_options.h"

#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <memory>

namespace quarnel::trame {

using document::OutputError;
using document::OutputFile;

namespace {

// Exit codes besides 0: kBadInput for text, input or output refused at run time, kUsageError for a
// command line that cannot be parsed or decoded.
constexpr int kBadInput = 1;
constexpr int kUsageError = 2;
// Enough for any lesson; more would only fill the disk with samples.
constexpr std::size_t kMaxInputBytes = 16u << 20;

// Thrown for what this file refuses itself: a closed, oversized, unreadable or empty text, or a
// faulty frame past the text's end. run catches it beside frame::InputError and OutputError and
// turns it into exit code 1.
class InputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Standard error carries this command's French messages only: Qt's own notices (a runtime
// folder it made up, a font it substituted) would read as failures.
void keepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Warnings, debug and info messages are dropped. Critical and fatal ones still reach standard
    // error, in the local encoding.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

void printError(const std::string& message) {
    // Every error line carries the command's name as a prefix and ends with a line break, written
    // straight to descriptor 2.
    system::writeAll(2, "quarnel-trame : " + message + "\n");
}

// What the command prints: 0, or 1 and the reason when standard output refused it.
int print(const std::string& text) {
    // writeStandardOutput returns a reason only when writing failed. That reason goes to standard
    // error and the exit code becomes 1 instead of 0.
    if (const auto failure = system::writeStandardOutput(text)) {
        printError(*failure);
        return kBadInput;
    }
    return 0;
}

std::string readStandardInput() {
    // A closed descriptor 0 is refused before any read, with a message telling how to give the
    // text instead.
    if (system::standardStreamClosed(0))
        throw InputRefused(
            "l'entrée standard est fermée : donnez le texte ou redirigez un fichier");
    std::string text;
    char buffer[1 << 16];
    std::size_t count;
    // Reads in 64 KiB chunks and checks the size after each one, so an endless pipe is stopped at
    // most one chunk past 16 MiB.
    while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        text.append(buffer, count);
        if (text.size() > kMaxInputBytes)
            throw InputRefused("l'entrée standard dépasse 16 Mio : découpez le texte");
    }
    // fread returns 0 both at end of file and on error. ferror tells them apart, so a failed read
    // is not taken for the end of the text.
    if (std::ferror(stdin))
        throw InputRefused("l'entrée standard n'a pas pu être lue : " +
                           system::failureReason(errno));
    // `echo Bonjour |` ends the text with a line break that nobody means to send.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

// One line per frame the receiver reads, numbered from 1 in the order it reads them.
void printVerdicts(const TrameRequest& request, const std::vector<std::uint16_t>& values) {
    // With no receiver rate given, a ReceiverRate is built from the format's own bit rate.
    const frame::ReceiverRate rate =
        request.receiver.value_or(frame::ReceiverRate{request.format.bitRate, 1});
    std::string lines;
    // Verdicts are written in batches. flush writes what is held and throws OutputError on
    // failure, which run reports with exit code 1.
    const auto flush = [&lines] {
        if (const auto failure = system::writeStandardOutput(lines))
            throw OutputError(*failure);
        lines.clear();
    };
    frame::readLine(values, request.format, request.timing, rate, request.encoding,
                    request.physical, [&](const frame::Reading& reading) {
                        lines += reading.verdict;
                        lines += '\n';
                        // Past 64 KiB of held lines, the batch is written during the reading, so a
                        // long text never keeps all its verdicts in memory.
                        if (lines.size() > (1u << 16))
                            flush();
                    });
    // Writes the last partial batch, which may be empty, after readLine has called back for every
    // frame.
    flush();
}

} // namespace

int run(int argc, char** argv) {
    const CommandLine line(argc, argv);
    const ParsedArguments parsed = parseArguments(line.arguments());
    // This check comes before the outcome is acted on, so an undecodable argument gives exit code
    // 2 even beside --help. Only for a run is the text argument handed to undecodable.
    if (const auto undecodable = line.undecodable(
            parsed.outcome == ParsedArguments::Outcome::Run ? parsed.request.text : QString())) {
        printError(undecodable->toStdString());
        return kUsageError;
    }
    switch (parsed.outcome) {
    case ParsedArguments::Outcome::Help:
    case ParsedArguments::Outcome::Version:
        return print(parsed.message.toStdString());
    case ParsedArguments::Outcome::UsageError:
        printError(parsed.message.toStdString());
        return kUsageError;
    case ParsedArguments::Outcome::Run:
        break;
    }
    const TrameRequest& request = parsed.request;
    // Tolerance needs only the format, so it prints before Qt's handler is installed and before
    // any application object exists.
    if (request.task == TrameRequest::Task::Tolerance)
        return print(frame::describeTolerance(request.format) + "\n");
    // Installed before the tasks that may build a Qt application, so that Qt's notices from them
    // stay off standard error.
    qInstallMessageHandler(keepQtQuiet);
    if (request.task == TrameRequest::Task::Listen)
        return listenOnPort(request, argc, argv);
    if (request.task == TrameRequest::Task::Capture)
        return readCaptureFile(request, argc, argv);

    // Handouts draw text: they need a GUI application, on no display unless one was chosen.
    std::unique_ptr<QCoreApplication> application;
    // Only a handout that is written to a file gets a GUI application. Verdicts alone and the
    // other kinds run without one, and a QT_QPA_PLATFORM already set is kept.
    if (isHandout(request.kind) && request.writeFile) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    try {
        if (request.task == TrameRequest::Task::Exercises) {
            // commit is reached only when writing the sheet did not throw.
            OutputFile output(request.outputPath);
            document::writeExerciseSheet(request.exercises, output.device());
            output.commit();
            return 0;
        }
        // The argument's own bytes: one that is not UTF-8 is refused as standard input's are.
        const std::string text =
            request.text == QLatin1String("-") ? readStandardInput() : line.bytes(request.text);
        // The message names where the empty text came from: standard input or the argument.
        if (text.empty())
            throw InputRefused(request.text == QLatin1String("-")
                                   ? "l'entrée standard est vide : il n'y a rien à envoyer"
                                   : "le texte est vide : il n'y a rien à envoyer");
        const std::vector<std::uint16_t> values = document::frameValues(request, text);
        // The size checks come before anything is sent, written or printed.
        document::checkHandoutSize(request.kind, values.size());
        // faultyFrame counts from 0 and kNoFrame means none, but the message counts from 1. For
        // example, faultyFrame 7 on a seven-frame text reports "la trame 8 n'existe pas ; le texte
        // en fait 7".
        if (request.timing.faultyFrame != frame::kNoFrame &&
            request.timing.faultyFrame >= values.size())
            throw InputRefused("--trame : la trame " +
                               std::to_string(request.timing.faultyFrame + 1) +
                               " n'existe pas ; le texte en fait " + std::to_string(values.size()));
        // A port replaces both the file and the verdicts, and sendToPort's result is the exit
        // code.
        if (!request.port.isEmpty())
            return sendToPort(request, values, argc, argv);
        // With both a file and verdicts, the file is committed before the verdicts are printed.
        // Verdicts alone skip the file.
        if (request.writeFile) {
            document::checkOutputSize(request, request.kind, values.size());
            OutputFile output(request.outputPath);
            document::writeFrameDocument(request, request.kind, text, values, output.device());
            output.commit();
        }
        if (request.verdicts)
            printVerdicts(request, values);
    } catch (const frame::InputError& error) {
        printError(error.what());
        return kBadInput;
    } catch (const InputRefused& error) {
        printError(error.what());
        return kBadInput;
    } catch (const OutputError& error) {
        printError(error.what());
        return kBadInput;
    }
    return 0;
}

} // namespace quarnel::trame
