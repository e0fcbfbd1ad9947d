#pragma once

#include <QByteArray>
#include <QString>

namespace foundation {

// The bytes of a file a user named, or why there are none.
struct RegularFileRead {
    enum class Failure { None, Missing, NotARegularFile, TooLarge, Unreadable };
    Failure failure = Failure::None;
    QByteArray data;
};

// Reads a file only when it is a regular one of at most `maxBytes`. Opening never waits, so a FIFO,
// a device or a directory at the path is refused at once, and a file that grows past the bound while
// it is read is refused too. Safe on any thread; a big file takes a while, so not on the main one.
[[nodiscard]] RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);

} // namespace foundation
