/*
 * Opens the path without blocking, then checks through that same open descriptor that it is a
 * regular file no bigger than the bound before reading it in 16 KiB chunks into one buffer. The
 * stat and the reads use one descriptor, so the checks apply to the very file that is read. The
 * Descriptor wrapper closes it on every return path, early refusals included.
 */
#include "platform/foundation/regular_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

constexpr qint64 kChunkBytes = 16 * 1024;

using Failure = RegularFileRead::Failure;

class Descriptor {
public:
    explicit Descriptor(int fd)
        : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int fd() const { return _fd; }

private:
    int _fd;
};

} // namespace

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes) {
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer for good.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd() < 0) {
        // ENOENT and ENOTDIR mean nothing is at the path; every other open error, such as a
        // permission error, counts as unreadable.
        return {errno == ENOENT || errno == ENOTDIR ? Failure::Missing : Failure::Unreadable, {}};
    }
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) {
        return {Failure::Unreadable, {}};
    }
    if (!S_ISREG(status.st_mode)) {
        return {Failure::NotARegularFile, {}};
    }
    if (status.st_size > maxBytes) {
        return {Failure::TooLarge, {}};
    }
    QByteArray data;
    data.reserve(qsizetype(status.st_size));
    char chunk[kChunkBytes];
    for (;;) {
        const ssize_t count = ::read(file.fd(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return {Failure::Unreadable, {}};
        }
        if (count == 0) {
            return {Failure::None, data};
        }
        // Checked on each chunk as well, since the file may have grown after fstat; a file of
        // exactly maxBytes is still accepted.
        if (data.size() + count > maxBytes) {
            return {Failure::TooLarge, {}};
        }
        data.append(chunk, qsizetype(count));
    }
}

} // namespace foundation
