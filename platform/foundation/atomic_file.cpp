/*
 * Writes a file through a temporary twin made by QTemporaryFile, flushed and fsynced, which
 * rename(2) then moves into the target's place. removeLeftovers deletes the temporaries that carry
 * the same suffix.
 */
#include "platform/foundation/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace foundation {

bool AtomicFile::write(const QString& path, const QByteArray& bytes) {
    // QTemporaryFile creates its file owner-only.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX") + QLatin1String(kTemporarySuffix));
    // A failure here returns with auto-remove still on, so the temporary is deleted and the target
    // stays untouched; fsync puts the bytes on disk before the name moves.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        return false;
    }
    // rename(2) replaces the old file in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) !=
        0) {
        return false;
    }
    // The temporary name no longer exists after the rename; turning auto-remove off keeps the
    // destructor from deleting by that name.
    file.setAutoRemove(false);
    return true;
}

void AtomicFile::removeLeftovers(const QString& folder) {
    QDir directory(folder);
    const QStringList leftovers =
        directory.entryList({QLatin1Char('*') + QLatin1String(kTemporarySuffix)}, QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers) {
        directory.remove(name);
    }
}

} // namespace foundation
