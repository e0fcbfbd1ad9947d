#include "demo-service/upload_store.h"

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
    if (_uploadedBytes + data.size() > kCapacityBytes) {
        return Outcome::Full;
    }
    _uploadedBytes += data.size();
    QByteArray type = pictureType(data);
    _entries.insert(path, {{std::move(data), std::move(type)}, now, false, uploader, 0});
    return Outcome::Stored;
}

qint64 UploadStore::unusedBytesOf(const QString& uploader, const QSet<QString>& referenced) const {
    qint64 bytes = 0;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        if (!it->kept && it->owner == 0 && it->uploader == uploader && !referenced.contains(it.key())) {
            bytes += it->file.data.size();
        }
    }
    return bytes;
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
        const bool drop = !stored.kept && now - stored.storedAt >= kUnreferencedSeconds &&
                          !referenced.contains(entry.key());
        if (drop) {
            _uploadedBytes -= stored.file.data.size();
        }
        return drop;
    });
}

} // namespace demo
