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
    // Arrays and dictionaries nest at most this deep, the root included; deeper is refused both
    // ways, so that no file can exhaust the stack of the code that walks it.
    static constexpr int kMaximumNesting = 256;
    // A file that cannot be read is renamed with this suffix added.
    static constexpr auto kCorruptSuffix = ".corrupt";

    // The dictionary in the file (XML or binary); nothing when the file is missing, unreadable,
    // not a property list, nested too deep, or holds something other than a dictionary at its
    // root. A file that is there but gives no dictionary is moved aside (kCorruptSuffix), so
    // that the app goes on as if it were missing and the next write starts afresh.
    [[nodiscard]] static std::optional<QVariantMap> readDictionary(const QString& path);

    // Writes `dictionary` as an XML property list, atomically and owner-only (see AtomicFile).
    // Fails, leaving any old file untouched, when a value anywhere inside cannot be written (a
    // null, an invalid or an unsupported value, nesting too deep) or the file cannot be written.
    [[nodiscard]] static bool writeDictionary(const QString& path, const QVariantMap& dictionary);

    // The XML text of `dictionary`, or nothing when a value cannot be written.
    [[nodiscard]] static std::optional<QByteArray> xmlData(const QVariantMap& dictionary);
    // The dictionary held by XML or binary property-list bytes.
    [[nodiscard]] static std::optional<QVariantMap> dictionaryFromData(const QByteArray& data);

private:
    static void moveAside(const QString& path);
};

} // namespace foundation
