#include "platform/foundation/json.h"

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

// In place: strings are unescaped within a copy of the text instead of copied out of it. What follows
// the value is checked after it.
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
// QVariantMap, arrays QVariantList, integers that fit qlonglong, other numbers double. Texts and keys
// go through Qt's UTF-8 decoder, which reads each byte that is not UTF-8 as U+FFFD.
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

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The UTF-16 code unit of the "\uXXXX" escape at `at`, or -1 where none stands.
int escapedUnit(const char* at, const char* end) {
    if (end - at < 6 || at[0] != '\\' || at[1] != 'u') {
        return -1;
    }
    int unit = 0;
    for (int i = 2; i < 6; ++i) {
        const int digit = hexDigit(at[i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Rewrites each escape of a surrogate that is not half of a pair as "\uFFFD", in place: the reader
// refuses the whole text for a lone high surrogate and writes a lone low one as bytes that are not
// UTF-8. Backslashes stand in pairs within texts, and nowhere else in JSON that reads.
void replaceLoneSurrogateEscapes(char* text, char* end) {
    char* at = static_cast<char*>(std::memchr(text, '\\', std::size_t(end - text)));
    while (at && at + 1 < end) {
        const int unit = escapedUnit(at, end);
        std::ptrdiff_t escapeLength = 2;
        if (unit >= 0) {
            escapeLength = 6;
            if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(at + 6, end))) {
                escapeLength = 12;
            } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
                std::memcpy(at + 2, "FFFD", 4);
            }
        }
        at += escapeLength;
        at = at < end ? static_cast<char*>(std::memchr(at, '\\', std::size_t(end - at))) : nullptr;
    }
}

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
    QByteArray text(bytes.size() + kScanPadding, '\0');
    std::memcpy(text.data(), bytes.constData(), std::size_t(bytes.size()));
    replaceLoneSurrogateEscapes(text.data(), text.data() + bytes.size());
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
