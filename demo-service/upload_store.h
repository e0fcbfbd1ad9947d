#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>

namespace demo {

// The files stored through the cloud-storage form upload, by path in the bucket. Paths count in
// their canonical form, so two that only look different are one. The uploads together stay
// under a capacity; one that no avatar or review refers to (a former avatar among them) is dropped
// once it has waited kUnreferencedSeconds, which is far longer than the app takes from an upload to
// the request that uses it, and until then it stays: a full store refuses the next upload rather
// than take one on its way to the request that uses it. An upload remembers the client (remote
// address) that sent it, as the form carries no user, and the account whose avatar it became
// first. So that a few clients cannot keep every other client's upload out, one client's uploads
// hold at most a share of the capacity, those that avatars and reviews refer to among them, and
// its uploads that nothing refers to yet a smaller one.
class UploadStore {
public:
    static constexpr qint64 kCapacityBytes = 64 * 1024 * 1024;
    static constexpr qint64 kClientShareBytes = kCapacityBytes / 2;
    static constexpr qint64 kUnusedShareBytes = kCapacityBytes / 4;
    static constexpr qint64 kUnreferencedSeconds = 15 * 60;

    enum class Outcome { Stored, Taken, UnusedShareTaken, ClientShareTaken, Full };
    struct File {
        QByteArray data;
        QByteArray contentType;
    };

    // The path in lower case; empty when it does not start with "/", ends with "/", or has an
    // empty, "." or ".." name in it.
    [[nodiscard]] static QString canonicalPath(const QString& path);
    // "image/png" or "image/jpeg" by the data's first bytes; empty for anything else.
    [[nodiscard]] static QByteArray pictureType(QByteArrayView data);

    // A picture of the fixtures, kept for the whole run outside the capacity.
    void keep(const QString& path, QByteArray data);
    // Stores a picture under a canonical path, unless the path is taken, or the uploader's shares
    // or the capacity would be passed; `referenced` holds the canonical paths in use.
    Outcome store(const QString& path, QByteArrayView data, qint64 now, const QString& uploader,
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

    struct Holding {
        qint64 bytes = 0;
        qint64 unusedBytes = 0;
    };

    // An upload that nothing in `referenced` uses, whether or not it was an avatar once.
    [[nodiscard]] static bool isUnused(const QString& path, const Entry& entry,
                                       const QSet<QString>& referenced);
    // The bytes of the uploader's files, and of those of them nothing in `referenced` uses.
    [[nodiscard]] Holding holdingOf(const QString& uploader, const QSet<QString>& referenced) const;

    QHash<QString, Entry> _entries;
    qint64 _uploadedBytes = 0;
};

} // namespace demo
