#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace demo {

// The files stored through the cloud-storage form upload, by path in the bucket. Paths count in
// their canonical form, so two that only look different are one. The uploads together stay
// under a capacity; one that no avatar or review refers to (a former avatar among them) is dropped
// once it has waited kUnreferencedSeconds, which is far longer than the app takes from an upload to
// the request that uses it. An upload remembers the client (remote address) that sent it, as the
// form carries no user, and the account whose avatar it became first. One client's uploads that
// nothing refers to hold at most half the capacity; when an upload finds the store full, the
// oldest uploads nothing refers to of the client that holds the most of them go first, so that a
// few clients cannot keep every other client's upload out. What is referred to is never dropped.
class UploadStore {
public:
    static constexpr qint64 kCapacityBytes = 64 * 1024 * 1024;
    static constexpr qint64 kClientShareBytes = kCapacityBytes / 2;
    static constexpr qint64 kUnreferencedSeconds = 15 * 60;

    enum class Outcome { Stored, Taken, ClientShareTaken, Full };
    struct File {
        QByteArray data;
        QByteArray contentType;
    };

    // The path in lower case; empty when it does not start with "/", ends with "/", or has an
    // empty, "." or ".." name in it.
    [[nodiscard]] static QString canonicalPath(const QString& path);
    // "image/png" or "image/jpeg" by the data's first bytes; empty for anything else.
    [[nodiscard]] static QByteArray pictureType(const QByteArray& data);

    // A picture of the fixtures, kept for the whole run outside the capacity.
    void keep(const QString& path, QByteArray data);
    // Stores a picture under a canonical path, unless the path is taken, the uploader's share
    // would be passed, or the capacity would be even once all that nothing refers to had gone;
    // `referenced` holds the canonical paths in use.
    Outcome store(const QString& path, QByteArray data, qint64 now, const QString& uploader,
                  const QSet<QString>& referenced);
    // Makes the upload at the path, in any of its forms, the account's avatar: true when that
    // client uploaded it and no other account has made it theirs.
    [[nodiscard]] bool claimAvatar(const QString& path, const QString& client, qint64 accountId);
    // The file at the path, in any of its forms; nullptr when there is none.
    [[nodiscard]] const File* find(const QString& path) const;
    [[nodiscard]] bool contains(const QString& path) const { return find(path) != nullptr; }
    // Drops the uploads that have waited long enough and whose canonical paths are not referred to.
    void dropUnreferenced(qint64 now, const QSet<QString>& referenced);

private:
    struct Entry {
        File file;
        qint64 storedAt = 0;
        bool kept = false;
        QString uploader;
        // The account whose avatar it became first; 0 for none.
        qint64 owner = 0;
    };

    // An upload that nothing in `referenced` uses, whether or not it was an avatar once.
    [[nodiscard]] static bool isUnused(const QString& path, const Entry& entry,
                                       const QSet<QString>& referenced);
    // The bytes of the uploader's unused files.
    [[nodiscard]] qint64 unusedBytesOf(const QString& uploader, const QSet<QString>& referenced) const;
    // Drops unused uploads, the oldest of whoever holds the most of them first, until `bytes` more
    // fit; false, with nothing dropped, when they would not fit even then.
    bool makeRoom(qint64 bytes, const QSet<QString>& referenced);

    QHash<QString, Entry> _entries;
    qint64 _uploadedBytes = 0;
};

} // namespace demo
