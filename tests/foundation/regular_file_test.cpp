/*
 * Checks readRegularFile against each kind of thing that can stand at a path: regular files below,
 * at and past the bound, a symbolic link to one, a FIFO, a folder, a device and missing paths.
 * Each case states the expected failure and how many bytes come back. Each read is timed so that
 * none can stall on a path that is not a file.
 */
#include "platform/foundation/regular_file.h"
#include "tests/support/cpu_time.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using foundation::readRegularFile;
using Failure = foundation::RegularFileRead::Failure;

namespace {

constexpr qint64 kBound = 1000;

QString fileOf(const QDir& folder, const QString& name, qint64 size) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(QByteArray(size, 'q')), size);
    return path;
}

} // namespace

// Only a regular file within the bound is read; whatever else stands at the path is refused at once.
TEST(RegularFile, ReadsOnlyARegularFileWithinTheBound) {
    const QTemporaryDir temporary;
    const QDir folder(temporary.path());
    const QString fifo = folder.filePath("code.png");
    // A FIFO with no writer, created with mode 0600; the test stops if it cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(folder.mkdir("album"));
    const QString atBound = fileOf(folder, "at-bound.png", kBound);
    ASSERT_TRUE(QFile::link(atBound, folder.filePath("link.png")));
    struct Case {
        QString path;
        Failure failure;
        qint64 size;
    };
    // The link to the at-bound file is followed and read in full. A file one byte past the bound
    // is refused as too large, with no data. An empty path counts as missing.
    const Case cases[] = {
        {fileOf(folder, "small.png", 10), Failure::None, 10},
        {fileOf(folder, "empty.png", 0), Failure::None, 0},
        {atBound, Failure::None, kBound},
        {folder.filePath("link.png"), Failure::None, kBound},
        {fileOf(folder, "past-bound.png", kBound + 1), Failure::TooLarge, 0},
        {fifo, Failure::NotARegularFile, 0},
        {folder.filePath("album"), Failure::NotARegularFile, 0},
        {"/dev/zero", Failure::NotARegularFile, 0},
        {folder.filePath("missing.png"), Failure::Missing, 0},
        {"", Failure::Missing, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path.toStdString());
        const cpu_time::Timer clock;
        const foundation::RegularFileRead read = readRegularFile(each.path, kBound);
        // The CPU time of each read must stay below 1000 on the test's timer, whatever stands at
        // the path.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(read.failure, each.failure);
        EXPECT_EQ(read.data.size(), each.size);
    }
}
