#include "output_file.h"

#include "failure_reason.h"
#include "standard_streams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel::document {

// Writes straight to a descriptor, so that a failure keeps its errno: Qt's files report only
// that a write failed, and its text for it is English.
class DescriptorDevice : public QIODevice {
public:
    // `failed` words a failure from its reason ("le disque est plein").
    DescriptorDevice(int descriptor, std::function<std::string(int)> failed)
        : descriptor_(descriptor), failed_(std::move(failed)) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return failure_ != 0; }
    // Records a failure found outside a write (the file's closing, its renaming).
    void fail(int errorNumber) {
        if (failure_ == 0) {
            failure_ = errorNumber;
            setErrorString(QString::fromStdString(failed_(errorNumber)));
        }
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failure_ == 0)
            fail(system::writeAll(descriptor_, std::string_view(data, std::size_t(size))));
        return failure_ == 0 ? size : -1;
    }

private:
    int descriptor_;
    std::function<std::string(int)> failed_;
    int failure_ = 0;
};

namespace {

std::string quoted(const QString& path) {
    return "« " + path.toStdString() + " »";
}

QByteArray bytes(const QString& path) {
    return QFile::encodeName(path);
}

// The reason a new file cannot go at this path, or nothing when it can be tried.
std::string whyNotWritable(const QString& path) {
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return "le dossier " + quoted(QDir::toNativeSeparators(folder.filePath())) +
               " n'existe pas";
    if (!folder.isDir())
        return quoted(folder.filePath()) + " n'est pas un dossier";
    if (!folder.isWritable())
        return "le dossier " + quoted(folder.filePath()) + " n'est pas accessible en écriture";
    return {};
}

// The descriptor a path opens again, when it names one of this program's own: /dev/stdout,
// /dev/fd/N, /proc/self/fd/N. Opening it anew would start a second file position (a `>>` journal
// overwritten from its start), and replacing it would swap the shell's file for another.
std::optional<int> ownDescriptor(std::string path) {
    const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd";
    for (int hop = 0; hop < 40; ++hop) {
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash);
        char resolved[PATH_MAX];
        if (!::realpath(parent.empty() ? "/" : parent.c_str(), resolved))
            return std::nullopt;
        if (resolved == ownFolder && !name.empty() &&
            name.find_first_not_of("0123456789") == std::string::npos && name.size() < 9)
            return std::stoi(name);
        const std::string full = std::string(resolved) + "/" + name;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(full.c_str(), target, sizeof target - 1);
        if (length < 0)
            return std::nullopt;
        target[length] = '\0';
        path = target[0] == '/' ? std::string(target) : std::string(resolved) + "/" + target;
    }
    return std::nullopt;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

OutputFile::OutputFile(const QString& path) : path_(path) {
    const auto inPlace = [this](int descriptor, bool owned,
                                std::function<std::string(int)> failed) {
        descriptor_ = descriptor;
        ownsDescriptor_ = owned;
        device_ = std::make_unique<DescriptorDevice>(descriptor, std::move(failed));
    };
    const std::string name = quoted(path);
    const auto failedInPlace = [name](int error) {
        return "l'écriture de " + name + " a échoué : " + system::failureReason(error);
    };
    if (path == QLatin1String("-")) {
        if (system::standardStreamClosed(1))
            throw OutputError(system::standardOutputFailure(EBADF));
        inPlace(1, false, system::standardOutputFailure);
        return;
    }
    const QByteArray given = bytes(path);
    if (const std::optional<int> own = ownDescriptor(given.toStdString())) {
        if (::fcntl(*own, F_GETFD) == -1 || system::standardStreamClosed(*own))
            throw OutputError(*own == 1 ? system::standardOutputFailure(EBADF)
                                        : "impossible d'écrire " + name +
                                              " : ce descripteur n'est pas ouvert");
        inPlace(*own, false,
                *own == 1 ? std::function(system::standardOutputFailure)
                          : std::function(failedInPlace));
        return;
    }
    struct stat found {};
    if (::stat(given.constData(), &found) == 0) {
        if (S_ISDIR(found.st_mode))
            throw OutputError("impossible d'écrire " + name + " : " + name + " est un dossier");
        // A device, a pipe or a terminal is written as it is: a file renamed over it would
        // replace it.
        if (!S_ISREG(found.st_mode)) {
            // Opened without waiting: a FIFO nobody reads, a terminal line without its carrier
            // would hold the command for ever.
            const int descriptor =
                ::open(given.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
            if (descriptor < 0 && errno == ENXIO && S_ISFIFO(found.st_mode))
                throw OutputError("impossible d'écrire " + name +
                                  " : aucun programme ne lit ce tube (FIFO)");
            if (descriptor < 0)
                throw OutputError("impossible d'écrire " + name + " : " +
                                  system::failureReason(errno));
            ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
            inPlace(descriptor, true, failedInPlace);
            return;
        }
        // A link keeps pointing at its file: the file it names is the one replaced.
        char resolved[PATH_MAX];
        target_ = ::realpath(given.constData(), resolved) ? resolved : given.toStdString();
        if (::access(target_.c_str(), W_OK) != 0)
            throw OutputError("impossible d'écrire " + name + " : " +
                              (errno == EACCES ? std::string("le fichier est protégé en écriture")
                                               : system::failureReason(errno)) +
                              " ; rien n'a été écrit");
    } else if (errno == ENOENT || errno == ENOTDIR) {
        const int error = errno;
        if (const std::string reason = whyNotWritable(path); !reason.empty())
            throw OutputError("impossible d'écrire " + name + " : " + reason);
        if (error == ENOTDIR)
            throw OutputError("impossible d'écrire " + name + " : " + system::failureReason(error));
        target_ = given.toStdString();
    } else {
        throw OutputError("impossible d'écrire " + name + " : " + system::failureReason(errno));
    }
    const std::size_t slash = target_.rfind('/');
    temporary_ = (slash == std::string::npos ? std::string(".") : target_.substr(0, slash)) +
                 "/.quarnel-XXXXXX";
    const int descriptor = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        temporary_.clear();
        throw OutputError("impossible de créer " + name + " : " + system::failureReason(error));
    }
    // The permissions of the file replaced, or those a new file gets.
    ::fchmod(descriptor, S_ISREG(found.st_mode) ? found.st_mode & 07777 : 0666 & ~currentUmask());
    inPlace(descriptor, true, [name](int error) {
        return "l'écriture de " + name + " a échoué : " + system::failureReason(error) +
               " ; rien n'a été écrit";
    });
}

OutputFile::~OutputFile() {
    if (ownsDescriptor_ && descriptor_ >= 0)
        ::close(descriptor_);
    discardTemporary();
}

void OutputFile::discardTemporary() {
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

QIODevice& OutputFile::device() {
    return *device_;
}

void OutputFile::commit() {
    if (!device_->failed() && !temporary_.empty() && ::fsync(descriptor_) != 0)
        device_->fail(errno);
    if (ownsDescriptor_) {
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        if (closed != 0 && errno != EINTR)
            device_->fail(errno);
    }
    if (!device_->failed() && !temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            device_->fail(errno);
        else
            temporary_.clear();
    }
    if (device_->failed()) {
        discardTemporary();
        throw OutputError(writeFailure(*device_));
    }
}

std::string writeFailure(const QIODevice& device) {
    const QString reason = device.errorString();
    return reason.isEmpty() || reason == QLatin1String("Unknown error")
               ? std::string("l'écriture a échoué ; rien n'a été écrit")
               : reason.toStdString();
}

DeviceStreamBuffer::DeviceStreamBuffer(QIODevice& device,
                                       std::function<void(std::uint64_t)> written)
    : device_(device), written_(std::move(written)) {
    buffer_.resize(1 << 16);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DeviceStreamBuffer::~DeviceStreamBuffer() {
    // What is left was flushed by the writer or is dropped with a failure: never thrown from
    // here.
    const auto size = static_cast<qint64>(pptr() - pbase());
    if (size > 0)
        device_.write(pbase(), size);
}

void DeviceStreamBuffer::flushBuffer() {
    const auto size = static_cast<qint64>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (size > 0 && device_.write(buffer_.data(), size) != size)
        throw OutputError(writeFailure(device_));
    total_ += static_cast<std::uint64_t>(size);
    if (written_ && size > 0)
        written_(total_);
}

DeviceStreamBuffer::int_type DeviceStreamBuffer::overflow(int_type c) {
    flushBuffer();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int DeviceStreamBuffer::sync() {
    flushBuffer();
    return 0;
}

} // namespace quarnel::document
