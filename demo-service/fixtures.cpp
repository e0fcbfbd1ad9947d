/*
 * Loads every JSON file of a folder as a fixture keyed by its base name, after filling in the
 * origin and storage placeholders and turning "@now" strings into times; lists and entries are
 * then looked up by file and key. While loading, it also records, for each picture URL under the
 * origin's /images/, a title from the object that holds it. Files are read in name order, and the
 * first object that gives a picture a real name keeps it; until then, the first short title stands
 * in.
 */
#include "demo-service/fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace demo {

namespace {

QJsonValue resolveTimes(const QJsonValue& value, qint64 now) {
    // Matches "@now" alone or with a signed offset: with now at 5000, "@now-300" gives 4700. For a
    // bare "@now", the empty capture reads as 0 and gives now itself.
    static const QRegularExpression moment(QStringLiteral("^@now([+-]\\d+)?$"));
    if (value.isString()) {
        const auto match = moment.match(value.toString());
        if (!match.hasMatch()) {
            return value;
        }
        return static_cast<double>(now + match.captured(1).toLongLong());
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray()) {
            array.append(resolveTimes(item, now));
        }
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Works on a copy, replacing each value in place, so keys and their order stay as they
        // were.
        for (auto it = object.begin(); it != object.end(); ++it) {
            it.value() = resolveTimes(it.value(), now);
        }
        return object;
    }
    return value;
}

// The name an object gives its pictures; a short title only stands in until a name turns up.
QString titleOf(const QJsonObject& object, bool* named) {
    *named = true;
    // Keys are tried in this order, so an object with both shop_name and title is named by its
    // shop_name.
    for (const char* key : {"name", "shop_name", "title"}) {
        const QString text = object.value(QLatin1String(key)).toString();
        if (!text.isEmpty()) {
            return text;
        }
    }
    *named = false;
    const QString shortTitle = object.value(QStringLiteral("short_title")).toString();
    // The result is an unnamed title, so a later named object can still take the picture over.
    return shortTitle.isEmpty() ? QStringLiteral("Quellary") : shortTitle;
}

} // namespace

QString idText(const QJsonValue& value) {
    // JSON numbers are doubles, so an id of 12 is written "12" rather than "12.0"; a value that is
    // neither a number nor a string gives an empty text.
    if (value.isDouble()) {
        return QString::number(static_cast<qint64>(value.toDouble()));
    }
    return value.toString();
}

bool Fixtures::load(const QString& folder, const Placeholders& placeholders, QString* error) {
    const QDir dir(folder);
    // Only regular files, sorted by name, which fixes which file's titles win.
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        *error = QStringLiteral("no fixture files in %1").arg(folder);
        return false;
    }
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(file.fileName());
            return false;
        }
        QString text = QString::fromUtf8(file.readAll());
        // Replaced in the raw text before parsing, so a placeholder is filled in wherever it
        // appears, keys included.
        text.replace(QLatin1String("{origin}"), placeholders.origin);
        text.replace(QLatin1String("{storage}"), placeholders.storage);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (!document.isObject()) {
            *error = QStringLiteral("%1: %2").arg(file.fileName(), parseError.errorString());
            return false;
        }
        const QJsonObject object = resolveTimes(document.object(), placeholders.now).toObject();
        collectPictures(object, placeholders.origin);
        // "orders.json" is stored as "orders", the name that list and findById take.
        _files.insert(QFileInfo(name).completeBaseName(), object);
    }
    return true;
}

QJsonArray Fixtures::list(const QString& name, const QString& key) const {
    // A missing key gives an empty array.
    return file(name).value(key).toArray();
}

QJsonObject Fixtures::findById(const QString& name, const QString& listKey, const QString& idKey,
                               const QString& id) const {
    for (const QJsonValue& entry : list(name, listKey)) {
        const QJsonObject object = entry.toObject();
        // An empty id never matches, not even an entry without an id, whose idText is empty as
        // well.
        if (!id.isEmpty() && idText(object.value(idKey)) == id) {
            return object;
        }
    }
    return {};
}

void Fixtures::collectPictures(const QJsonValue& value, const QString& origin) {
    const QString imagesBase = origin + QStringLiteral("/images/");
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            collectPictures(item, origin);
        }
        return;
    }
    if (!value.isObject()) {
        return;
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        QStringList urls;
        if (it.value().isString()) {
            urls.append(it.value().toString());
        } else if (it.value().isArray()) {
            for (const QJsonValue& item : it.value().toArray()) {
                urls.append(item.toString());
            }
        }
        for (const QString& url : urls) {
            const QString path = url.mid(origin.size());
            // A picture that already has a real name is never retitled.
            if (!url.startsWith(imagesBase) || _namedPictures.contains(path)) {
                continue;
            }
            bool named = false;
            const QString title = titleOf(object, &named);
            if (named) {
                _namedPictures.insert(path);
                _pictureTitles.insert(path, title);
            } else if (!_pictureTitles.contains(path)) {
                _pictureTitles.insert(path, title);
            }
        }
        // Recurses into every value, so pictures in nested objects are credited to the object that
        // holds them directly.
        collectPictures(it.value(), origin);
    }
}

} // namespace demo
