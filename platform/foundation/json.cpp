#include "platform/foundation/json.h"

#include <QUtf8StringView>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Every x86-64 processor has SSE2: the reader then skips whitespace and scans strings 16 bytes at a time.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace foundation {

namespace {

// In place: strings are unescaped within a copy of the text instead of copied out of it. Encoding is
// checked once over the whole text before reading; what follows the value is checked after it.
constexpr unsigned kParseFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseStopWhenDoneFlag;

// The 16-byte scans load whole aligned blocks, so they read up to 15 bytes past the NUL that ends
// the text: those bytes are part of the copy, zeroed.
constexpr qsizetype kScanPadding = 16;

// As deep as the platform's own JSON reader goes; deeper input is refused, not read into a stack overflow.
constexpr std::size_t kMaxNesting = 1024;

// Replies repeat the same few keys thousands of times: one shared string per key.
class KeyCache {
public:
    [[nodiscard]] const QString& key(const char* text, std::size_t length) {
        const std::string_view wanted(text, length);
        auto it = _keys.find(wanted);
        if (it == _keys.end()) {
            it = _keys.emplace(wanted, QString::fromUtf8(text, qsizetype(length))).first;
        }
        return it->second;
    }

private:
    struct TextHash {
        using is_transparent = void;
        [[nodiscard]] std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, QString, TextHash, std::equal_to<>> _keys;
};

// Replies repeat short values (prices, shop names, states) many times: each of a fixed number of
// slots keeps the last short text that hashed to it, shared instead of converted and allocated again.
// Fixed in size: a miss costs a hash and allocates nothing more than before.
class ShortTextCache {
public:
    [[nodiscard]] QString text(const char* bytes, std::size_t length) {
        if (length > kLongest) {
            return QString::fromUtf8(bytes, qsizetype(length));
        }
        const std::string_view wanted(bytes, length);
        Slot& slot = _slots[std::hash<std::string_view>()(wanted) % kSlots];
        if (slot.length != length || std::string_view(slot.bytes.data(), length) != wanted) {
            slot.text = QString::fromUtf8(bytes, qsizetype(length));
            std::memcpy(slot.bytes.data(), bytes, length);
            slot.length = length;
        }
        return slot.text;
    }

private:
    static constexpr std::size_t kLongest = 16; // bytes
    static constexpr std::size_t kSlots = 256;

    struct Slot {
        QString text;
        std::array<char, kLongest> bytes{};
        std::size_t length = kUnused;
    };
    static constexpr std::size_t kUnused = kLongest + 1;
    std::array<Slot, kSlots> _slots;
};

// Builds the QVariant as the reader goes, without an intermediate document: objects become
// QVariantMap, arrays QVariantList, integers that fit qlonglong, other numbers double.
class VariantBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, VariantBuilder> {
public:
    bool Null() { return add(QVariant::fromValue(nullptr)); }
    bool Bool(bool value) { return add(value); }
    bool Int(int value) { return add(qlonglong(value)); }
    bool Uint(unsigned value) { return add(qlonglong(value)); }
    bool Int64(std::int64_t value) { return add(qlonglong(value)); }
    bool Uint64(std::uint64_t value) {
        return value <= std::uint64_t(std::numeric_limits<qlonglong>::max()) ? add(qlonglong(value))
                                                                             : add(double(value));
    }
    bool Double(double value) { return add(value); }
    bool String(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        return add(_texts.text(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        _frames.back().key = &_keys.key(text, length);
        return true;
    }
    bool StartObject() { return open(true); }
    bool EndObject(rapidjson::SizeType /*count*/) { return close(); }
    bool StartArray() { return open(false); }
    bool EndArray(rapidjson::SizeType /*count*/) { return close(); }

    [[nodiscard]] bool tooDeep() const { return _frames.size() > kMaxNesting; }
    [[nodiscard]] QVariant take() { return std::move(_root); }

private:
    struct Frame {
        std::map<QString, QVariant> map; // handed to a QVariantMap when the object closes
        QVariantList list;
        const QString* key = nullptr; // in _keys
        bool isObject = false;
    };

    bool open(bool isObject) {
        _frames.emplace_back().isObject = isObject;
        return !tooDeep();
    }

    bool add(QVariant value) {
        if (_frames.empty()) {
            _root = std::move(value);
        } else if (Frame& frame = _frames.back(); frame.isObject) {
            frame.map.insert_or_assign(*frame.key, std::move(value));
        } else {
            frame.list.append(std::move(value));
        }
        return true;
    }

    bool close() {
        Frame frame = std::move(_frames.back());
        _frames.pop_back();
        return frame.isObject ? add(QVariant(QVariantMap(std::move(frame.map))))
                              : add(QVariant(std::move(frame.list)));
    }

    std::vector<Frame> _frames;
    QVariant _root;
    KeyCache _keys;
    ShortTextCache _texts;
};

bool onlyWhitespaceFrom(const QByteArray& bytes, qsizetype position) {
    for (qsizetype i = position; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

JsonResult failure(const QString& why) {
    return {
        std::nullopt,
        QStringLiteral("The data couldn't be read because it isn't in the correct format. (%1)").arg(why)};
}

} // namespace

JsonResult decodeJson(const QByteArray& bytes) {
    if (bytes.trimmed().isEmpty()) {
        return failure(QStringLiteral("no value"));
    }
    if (!QUtf8StringView(bytes).isValidUtf8()) {
        return failure(QStringLiteral("invalid UTF-8"));
    }
    QByteArray text(bytes.size() + kScanPadding, '\0');
    std::memcpy(text.data(), bytes.constData(), std::size_t(bytes.size()));
    rapidjson::InsituStringStream stream(text.data());
    VariantBuilder builder;
    rapidjson::Reader reader;
    const rapidjson::ParseResult parsed = reader.Parse<kParseFlags>(stream, builder);
    if (builder.tooDeep()) {
        return failure(QStringLiteral("too deeply nested"));
    }
    if (parsed.IsError()) {
        return failure(QString::fromLatin1(rapidjson::GetParseError_En(parsed.Code())));
    }
    // The reader stops after the first value; anything but whitespace after it is an error (a NUL too,
    // which the reader would take for the end).
    if (!onlyWhitespaceFrom(bytes, qsizetype(stream.Tell()))) {
        return failure(QStringLiteral("garbage at the end of the document"));
    }
    return {builder.take(), {}};
}

} // namespace foundation
