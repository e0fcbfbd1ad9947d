#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace foundation {

// Property-list files with a dictionary at the root, through libplist.
// Values map as: map <-> dict, list <-> array, QString <-> string, bool <-> true/false,
// integers <-> integer, double <-> real, QByteArray <-> data, QDateTime <-> date.
class PropertyList {
public:
    // The dictionary in the file (XML or binary); nothing when the file is missing, unreadable,
    // not a property list, or holds something other than a dictionary at its root.
    [[nodiscard]] static std::optional<QVariantMap> readDictionary(const QString& path);

    // Writes `dictionary` as an XML property list, atomically (a temporary file renamed over the
    // old one). Fails, leaving any old file untouched, when a value anywhere inside cannot be
    // written (a null, an invalid or an unsupported value) or the file cannot be written.
    [[nodiscard]] static bool writeDictionary(const QString& path, const QVariantMap& dictionary);

    // The XML text of `dictionary`, or nothing when a value cannot be written.
    [[nodiscard]] static std::optional<QByteArray> xmlData(const QVariantMap& dictionary);
    // The dictionary held by XML or binary property-list bytes.
    [[nodiscard]] static std::optional<QVariantMap> dictionaryFromData(const QByteArray& data);
};

} // namespace foundation
