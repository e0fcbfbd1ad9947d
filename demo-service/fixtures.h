#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace demo {

// The fixture folder's JSON files, read once at start. In the files, "{origin}" stands for the
// service's own origin and "{storage}" for the bucket's URL; a text "@now", "@now+SECONDS" or
// "@now-SECONDS" becomes that moment in seconds since 1970, so sales run relative to the start.
// The files are never written.
class Fixtures {
public:
    struct Placeholders {
        QString origin;
        QString storage;
        qint64 now = 0;
    };

    // False with a message naming the file when the folder or a file cannot be read.
    bool load(const QString& folder, const Placeholders& placeholders, QString* error);

    // The top-level object of "<name>.json"; empty when the file does not exist.
    [[nodiscard]] QJsonObject file(const QString& name) const { return _files.value(name); }
    [[nodiscard]] QJsonArray list(const QString& name, const QString& key) const;
    // The first entry of a list whose key equals the id (compared as text).
    [[nodiscard]] QJsonObject findById(const QString& name, const QString& listKey, const QString& idKey,
                                       const QString& id) const;
    // The name of the thing a picture under "/images/" shows, for drawing it.
    [[nodiscard]] QString pictureTitle(const QString& path) const { return _pictureTitles.value(path); }
    [[nodiscard]] bool hasPicture(const QString& path) const { return _pictureTitles.contains(path); }

private:
    void collectPictures(const QJsonValue& value, const QString& origin);

    QHash<QString, QJsonObject> _files;
    QHash<QString, QString> _pictureTitles;
    QSet<QString> _namedPictures;
};

// Decimal text of a JSON id (numbers without fraction, texts as they are).
[[nodiscard]] QString idText(const QJsonValue& value);

} // namespace demo
