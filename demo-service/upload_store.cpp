#include "demo-service/upload_store.h"

#include <algorithm>
#include <functional>

namespace demo {

QString UploadStore::canonicalPath(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) {
        return {};
    }
    const QStringList names = path.mid(1).split(QLatin1Char('/'));
    for (const QString& name : names) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            return {};
        }
    }
    return path.toLower();
}

QByteArray UploadStore::pictureType(const QByteArray& data) {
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
    _entries.insert(canonicalPath(path), {{std::move(data), std::move(type)}, 0, true, {}, 0});
}

UploadStore::Outcome UploadStore::store(const QString& path, QByteArray data, qint64 now,
                                        const QString& uploader, const QSet<QString>& referenced) {
    if (_entries.contains(path)) {
        return Outcome::Taken;
    }
    if (unusedBytesOf(uploader, referenced) + data.size() > kClientShareBytes) {
        return Outcome::ClientShareTaken;
    }
    if (!makeRoom(data.size(), referenced)) {
        return Outcome::Full;
    }
    _uploadedBytes += data.size();
    QByteArray type = pictureType(data);
    _entries.insert(path, {{std::move(data), std::move(type)}, now, false, uploader, 0});
    return Outcome::Stored;
}

bool UploadStore::isUnused(const QString& path, const Entry& entry, const QSet<QString>& referenced) {
    return !entry.kept && !referenced.contains(path);
}

qint64 UploadStore::unusedBytesOf(const QString& uploader, const QSet<QString>& referenced) const {
    qint64 bytes = 0;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        if (it->uploader == uploader && isUnused(it.key(), *it, referenced)) {
            bytes += it->file.data.size();
        }
    }
    return bytes;
}

bool UploadStore::makeRoom(qint64 bytes, const QSet<QString>& referenced) {
    qint64 excess = _uploadedBytes + bytes - kCapacityBytes;
    if (excess <= 0) {
        return true;
    }
    // Each client's unused uploads, oldest last, and their bytes.
    struct Unused {
        qint64 bytes = 0;
        QList<std::pair<qint64, QString>> byAge;
    };
    QHash<QString, Unused> unused;
    qint64 unusedBytes = 0;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        if (isUnused(it.key(), *it, referenced)) {
            Unused& ofUploader = unused[it->uploader];
            ofUploader.bytes += it->file.data.size();
            ofUploader.byAge.append({it->storedAt, it.key()});
            unusedBytes += it->file.data.size();
        }
    }
    if (unusedBytes < excess) {
        return false;
    }
    for (Unused& ofUploader : unused) {
        std::sort(ofUploader.byAge.begin(), ofUploader.byAge.end(), std::greater<>());
    }
    while (excess > 0) {
        Unused& most = *std::max_element(unused.begin(), unused.end(),
                                         [](const Unused& a, const Unused& b) { return a.bytes < b.bytes; });
        const auto dropped = _entries.constFind(most.byAge.takeLast().second);
        const qint64 size = dropped->file.data.size();
        most.bytes -= size;
        excess -= size;
        _uploadedBytes -= size;
        _entries.erase(dropped);
    }
    return true;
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
        const bool drop =
            now - stored.storedAt >= kUnreferencedSeconds && isUnused(entry.key(), stored, referenced);
        if (drop) {
            _uploadedBytes -= stored.file.data.size();
        }
        return drop;
    });
}

} // namespace demo
