/*
 * Implements the upload store's path rules, content sniffing and byte accounting. store refuses in
 * a fixed order: taken path, the uploader's unused share, its whole share, then the capacity. Only
 * after all four does it add the bytes to _uploadedBytes. dropUnreferenced subtracts them again as
 * it removes entries, so the counter covers stored uploads and never the kept fixtures. The shares
 * are recomputed from _entries on every store call rather than kept as counters.
 */
#include "demo-service/upload_store.h"

namespace demo {

QString UploadStore::canonicalPath(const QString& path) {
    // "/avatars/A.png" becomes "/avatars/a.png". "a.png" lacks the leading slash and "/" ends with
    // one, so both give an empty result.
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) {
        return {};
    }
    const QStringList names = path.mid(1).split(QLatin1Char('/'));
    for (const QString& name : names) {
        // "/a//b.png" splits into an empty name, and "/a/../b.png" contains "..", so both are
        // rejected here.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            return {};
        }
    }
    return path.toLower();
}

QByteArray UploadStore::pictureType(QByteArrayView data) {
    // Checks the eight-byte PNG signature, then JPEG's first three bytes. Data shorter than a
    // signature matches neither.
    if (data.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8))) {
        return "image/png";
    }
    if (data.startsWith(QByteArrayView("\xFF\xD8\xFF", 3))) {
        return "image/jpeg";
    }
    return {};
}

void UploadStore::keep(const QString& path, QByteArray data) {
    QByteArray type = pictureType(data);
    // Fixtures are marked kept, with storedAt 0 and no uploader. _uploadedBytes is left alone,
    // which keeps them outside the capacity.
    _entries.insert(canonicalPath(path), {{std::move(data), std::move(type)}, 0, true, {}, 0});
}

UploadStore::Outcome UploadStore::store(const QString& path, QByteArrayView data, qint64 now,
                                        const QString& uploader, const QSet<QString>& referenced) {
    // The path is used as given, without canonicalPath. Callers must pass the canonical form for
    // find and claimAvatar to reach the entry later.
    if (_entries.contains(path)) {
        return Outcome::Taken;
    }
    const Holding holding = holdingOf(uploader, referenced);
    // A new upload is not referenced yet, so it counts toward the unused share. Capacity 64 MiB
    // gives a 16 MiB unused share and a 32 MiB client share. A client already holding 15 MiB of
    // unreferenced uploads that sends 2 MiB gets UnusedShareTaken.
    if (holding.unusedBytes + data.size() > kUnusedShareBytes) {
        return Outcome::UnusedShareTaken;
    }
    if (holding.bytes + data.size() > kClientShareBytes) {
        return Outcome::ClientShareTaken;
    }
    if (_uploadedBytes + data.size() > kCapacityBytes) {
        return Outcome::Full;
    }
    _uploadedBytes += data.size();
    _entries.insert(path, {{data.toByteArray(), pictureType(data)}, now, false, uploader, 0});
    return Outcome::Stored;
}

// Kept fixtures never count as unused, so dropUnreferenced never removes them, despite their
// storedAt of 0.
bool UploadStore::isUnused(const QString& path, const Entry& entry, const QSet<QString>& referenced) {
    return !entry.kept && !referenced.contains(path);
}

UploadStore::Holding UploadStore::holdingOf(const QString& uploader, const QSet<QString>& referenced) const {
    Holding holding;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        // Only the uploader's own non-kept entries count, found by scanning every entry.
        if (it->kept || it->uploader != uploader) {
            continue;
        }
        holding.bytes += it->file.data.size();
        if (isUnused(it.key(), *it, referenced)) {
            holding.unusedBytes += it->file.data.size();
        }
    }
    return holding;
}

bool UploadStore::claimAvatar(const QString& path, const QString& client, qint64 accountId) {
    const auto it = _entries.find(canonicalPath(path));
    if (it == _entries.end() || it->kept || it->uploader != client ||
        (it->owner != 0 && it->owner != accountId)) {
        return false;
    }
    it->owner = accountId;
    return true;
}

const UploadStore::File* UploadStore::find(const QString& path) const {
    const auto it = _entries.constFind(canonicalPath(path));
    return it == _entries.cend() ? nullptr : &it->file;
}

void UploadStore::dropUnreferenced(qint64 now, const QSet<QString>& referenced) {
    _entries.removeIf([this, now, &referenced](const auto& entry) {
        const Entry& stored = entry.value();
        // Age is measured from storedAt. With 15 minutes, an upload stored at 1000 may be dropped
        // from 1900 on, and only if unused.
        const bool drop =
            now - stored.storedAt >= kUnreferencedSeconds && isUnused(entry.key(), stored, referenced);
        if (drop) {
            _uploadedBytes -= stored.file.data.size();
        }
        return drop;
    });
}

} // namespace demo
