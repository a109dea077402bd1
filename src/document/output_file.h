#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace quarnel::document {

// An output that cannot be opened or written; the message is French, in UTF-8.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DescriptorDevice;

// The file a run writes. A regular file is written beside its target under a temporary name
// and renamed into place by commit(): a failed run leaves the old file whole, or nothing. "-"
// (standard output), a descriptor the program was given (/dev/stdout, /dev/fd/3), a device, a
// pipe and a terminal are written in place, as a shell's redirection left them (`>>` appends).
class OutputFile {
public:
    // Throws OutputError naming the path and what is wrong with it.
    explicit OutputFile(const QString& path);
    ~OutputFile();

    // Every write to it is checked: the first that fails keeps its reason, and the writers stop
    // there (DeviceStreamBuffer throws, commit() reports it).
    QIODevice& device();
    // Throws OutputError when a write failed or the file could not be put in place.
    void commit();

private:
    void discardTemporary();

    QString path_;
    std::string target_;    // the file renamed over, when the output replaces a regular file
    std::string temporary_; // where it is written until then
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    std::unique_ptr<DescriptorDevice> device_;
};

// A std::ostream's buffer over a Qt device, so that the frame writers, which know only the
// standard library, write into the output file. A write the device refuses throws OutputError
// with the device's reason: a stream with badbit among its exceptions hands it on, and the
// writer stops at the first failure instead of working out the rest of a file nobody gets.
class DeviceStreamBuffer : public std::streambuf {
public:
    // `written`, when given, is told the bytes handed to the device after each of its writes.
    explicit DeviceStreamBuffer(QIODevice& device, std::function<void(std::uint64_t)> written = {});
    ~DeviceStreamBuffer() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void flushBuffer();

    QIODevice& device_;
    std::string buffer_;
    std::function<void(std::uint64_t)> written_;
    std::uint64_t total_ = 0;
};

// The French message for a device a write failed on: its own when it has one.
std::string writeFailure(const QIODevice& device);

} // namespace quarnel::document
