/*
 * Converts between QVariant maps and libplist nodes in both directions and reads and writes
 * property-list files with them. Writing builds a node tree (toDict, toArray and toNode recurse
 * with a depth counter and give null for anything they cannot express), renders it as XML and
 * hands it to AtomicFile. Reading first has PropertyListNesting check the nesting on the raw
 * bytes, then lets libplist parse them and converts the tree back with fromNode. A file that
 * yields no dictionary is renamed aside or removed.
 */
#include "platform/foundation/property_list.h"

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/property_list_nesting.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <cstdlib>
#include <memory>
#include <plist/plist.h>

namespace foundation {

namespace {

// Property-list dates count seconds from 2001-01-01 UTC.
constexpr qint64 kPlistEpochOffset = 978307200;

// Lets a unique_ptr own a libplist node, so every early return frees the tree built so far.
struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist hands out strings allocated with malloc.
QString takeString(char* text) {
    const QString result = text ? QString::fromUtf8(text) : QString();
    std::free(text);
    return result;
}

plist_t toNode(const QVariant& value, int depth);

plist_t toDict(const QVariantMap& map, int depth) {
    // With the root at depth 1, a container at depth 257 is refused, so 256 levels, the root
    // included, can be written.
    if (depth > PropertyList::kMaximumNesting) {
        return nullptr;
    }
    PlistPtr dict(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        plist_t item = toNode(it.value(), depth + 1);
        // One unwritable value anywhere fails the whole dictionary, and the owning pointer frees
        // what was built.
        if (item == nullptr) {
            return nullptr;
        }
        plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), item);
    }
    return dict.release();
}

plist_t toArray(const QVariantList& list, int depth) {
    if (depth > PropertyList::kMaximumNesting) {
        return nullptr;
    }
    PlistPtr array(plist_new_array());
    for (const QVariant& element : list) {
        plist_t item = toNode(element, depth + 1);
        if (item == nullptr) {
            return nullptr;
        }
        plist_array_append_item(array.get(), item);
    }
    return array.release();
}

// `depth` counts the containers holding the value, itself included when it is one.
plist_t toNode(const QVariant& value, int depth) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return toDict(value.toMap(), depth);
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return toArray(value.toList(), depth);
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // No signed constructor: a negative value travels as its two's complement and the XML
        // writer prints it signed.
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 msecs = value.toDateTime().toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        // Rounds toward negative infinity so the fraction stays non-negative: -1500 ms gives -2 s
        // and 500000 µs.
        const qint64 secs = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
        return plist_new_date(static_cast<int32_t>(secs), static_cast<int32_t>((msecs - secs * 1000) * 1000));
    }
    default:
        // Null, invalid and unlisted types give null, which fails every container above them.
        return nullptr;
    }
}

QVariant fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // A null item marks the end; the key is freed there as well.
            if (item == nullptr) {
                std::free(key);
                break;
            }
            map.insert(takeString(key), fromNode(item));
        }
        std::free(iter);
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            list.append(fromNode(plist_array_get_item(node, i)));
        }
        return list;
    }
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return takeString(text);
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return flag != 0;
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // A stored value above the qlonglong range turns negative here, which gives back the
        // negative integers toNode stored as two's complement.
        return static_cast<qlonglong>(number);
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return number;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray data(bytes, static_cast<qsizetype>(length));
        std::free(bytes);
        return data;
    }
    case PLIST_DATE: {
        int32_t secs = 0;
        int32_t usecs = 0;
        plist_get_date_val(node, &secs, &usecs);
        // Microseconds are truncated to whole milliseconds, and the instant is given in UTC.
        return QDateTime::fromMSecsSinceEpoch((kPlistEpochOffset + secs) * 1000 + usecs / 1000,
                                              QTimeZone::utc());
    }
    default:
        // Any other node type becomes an invalid QVariant.
        return {};
    }
}

} // namespace

std::optional<QByteArray> PropertyList::xmlData(const QVariantMap& dictionary) {
    // Depth 1 counts the root dictionary itself.
    PlistPtr root(toDict(dictionary, 1));
    if (!root) {
        return std::nullopt;
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (xml == nullptr) {
        return std::nullopt;
    }
    QByteArray data(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return data;
}

std::optional<QVariantMap> PropertyList::dictionaryFromData(const QByteArray& data) {
    // Empty data and nesting past the limit are refused before libplist parses anything, so
    // neither libplist nor fromNode walks a file nested too deep.
    if (data.isEmpty() || !PropertyListNesting::isWithin(data, kMaximumNesting)) {
        return std::nullopt;
    }
    plist_t node = nullptr;
    // node stays null when the bytes do not parse, which the check below catches.
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &node);
    PlistPtr root(node);
    // A root that is not a dictionary counts as unreadable as well.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return std::nullopt;
    }
    return fromNode(root.get()).toMap();
}

std::optional<QVariantMap> PropertyList::readDictionary(const QString& path) {
    // Only a file is moved aside; whatever else stands at the path is not ours to move.
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QFile file(path);
    std::optional<QVariantMap> dictionary;
    // A file that cannot be opened gives no dictionary and is moved aside as well.
    if (file.open(QIODevice::ReadOnly)) {
        dictionary = dictionaryFromData(file.readAll());
        file.close();
    }
    if (!dictionary) {
        moveAside(path);
    }
    return dictionary;
}

void PropertyList::moveAside(const QString& path) {
    const QString aside = path + QLatin1String(kCorruptSuffix);
    // An older corrupt copy is removed first, since QFile::rename does not replace an existing
    // file.
    QFile::remove(aside);
    if (QFile::rename(path, aside)) {
        QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        log(QStringLiteral("unreadable property list moved to %1").arg(aside));
    } else if (QFile::remove(path)) {
        log(QStringLiteral("unreadable property list removed: %1").arg(path));
    }
}

bool PropertyList::writeDictionary(const QString& path, const QVariantMap& dictionary) {
    const std::optional<QByteArray> xml = xmlData(dictionary);
    // Nothing is written when the dictionary cannot be converted, which leaves any old file as it
    // was.
    return xml && AtomicFile::write(path, *xml);
}

} // namespace foundation
