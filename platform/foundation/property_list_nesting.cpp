/*
 * Checks how deeply arrays and dictionaries, and in binary lists also sets, nest in raw
 * property-list bytes before anything else parses them. XML is streamed with QXmlStreamReader,
 * which counts open dict and array elements. A binary list is read through BinaryGraph, which
 * checks the trailer and decodes the child references of one object at a time. binaryIsWithin
 * walks that graph without recursion, records each object's height once, and rejects cycles, bad
 * references and any chain of containers longer than the limit.
 */
#include "platform/foundation/property_list_nesting.h"

#include <QXmlStreamReader>
#include <optional>
#include <vector>

namespace foundation {

namespace {

// The header is the 8-byte signature, and the trailer takes the last 32 bytes.
constexpr qsizetype kBinaryHeaderSize = 8;
constexpr qsizetype kBinaryTrailerSize = 32;
// The high nibble of an object's marker byte gives its type; only these types are told apart here.
constexpr quint8 kIntegerType = 0x1;
constexpr quint8 kArrayType = 0xA;
constexpr quint8 kSetType = 0xC;
constexpr quint8 kDictionaryType = 0xD;
// A low nibble of 15 means the count follows as an integer object.
constexpr quint8 kCountFollows = 0xF;

bool isContainerTag(QStringView name) {
    return name == u"dict" || name == u"array";
}

bool xmlIsWithin(const QByteArray& data, int limit) {
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && isContainerTag(reader.name()) && ++depth > limit) {
            return false;
        }
        if (token == QXmlStreamReader::EndElement && isContainerTag(reader.name())) {
            --depth;
        }
    }
    // A reader error, a truncated document included, fails the check as well.
    return !reader.hasError();
}

// The object graph of a binary property list: a trailer at the end names the offset table, the
// size of offsets and references, and the top object.
class BinaryGraph {
public:
    explicit BinaryGraph(const QByteArray& data)
        : _data(data) {}

    bool readTrailer() {
        if (_data.size() < kBinaryHeaderSize + kBinaryTrailerSize) {
            return false;
        }
        // _end marks where the trailer begins; every offset and reference read later must lie
        // before it.
        _end = _data.size() - kBinaryTrailerSize;
        const qsizetype trailer = _end;
        // Bytes 6 and 7 of the trailer hold the offset and reference sizes, and the next three
        // 8-byte fields hold the object count, the top object and the offset-table position.
        _offsetSize = byte(trailer + 6);
        _referenceSize = byte(trailer + 7);
        if (_offsetSize < 1 || _offsetSize > 8 || _referenceSize < 1 || _referenceSize > 8) {
            return false;
        }
        _objectCount = number(trailer + 8, 8);
        _top = number(trailer + 16, 8);
        _tableOffset = number(trailer + 24, 8);
        // The table must fit between header and trailer: with _end 100, the table at 40 and 2-byte
        // offsets, at most 30 objects are allowed, so each table entry read later is in range.
        return _tableOffset >= quint64(kBinaryHeaderSize) && _tableOffset < quint64(_end) &&
               _objectCount > 0 && _objectCount <= (quint64(_end) - _tableOffset) / _offsetSize &&
               _top < _objectCount;
    }

    [[nodiscard]] quint64 objectCount() const { return _objectCount; }
    [[nodiscard]] quint64 top() const { return _top; }

    struct Object {
        bool isContainer = false;
        std::vector<quint64> children;
    };

    // The object at an index with the objects it refers to; nothing when malformed.
    [[nodiscard]] std::optional<Object> object(quint64 index) const {
        // Callers pass only indexes below the object count, which keeps this entry inside the
        // table readTrailer checked.
        const quint64 offset = number(qsizetype(_tableOffset + index * _offsetSize), _offsetSize);
        if (offset < quint64(kBinaryHeaderSize) || offset >= quint64(_end)) {
            return std::nullopt;
        }
        qsizetype position = qsizetype(offset);
        const quint8 marker = byte(position++);
        const quint8 type = marker >> 4;
        if (type != kArrayType && type != kSetType && type != kDictionaryType) {
            // Any other type is a leaf for nesting and is not decoded further.
            return Object{};
        }
        quint64 count = marker & 0xF;
        if (count == kCountFollows) {
            // The next byte must be an integer marker whose low nibble gives its size as a power
            // of two: 0x12 means a 4-byte count.
            if (position >= _end || byte(position) >> 4 != kIntegerType) {
                return std::nullopt;
            }
            const int size = 1 << (byte(position) & 0xF);
            if (size > 8 || position + 1 + size > _end) {
                return std::nullopt;
            }
            count = number(position + 1, size);
            position += 1 + size;
        }
        // A dictionary holds two references per entry, one for the key and one for the value.
        const quint64 references = type == kDictionaryType ? count * 2 : count;
        // Bounding the count by the data size first keeps count * 2 from overflowing, and all
        // references must fit between here and the trailer.
        if (count > quint64(_end) || references > quint64(_end - position) / _referenceSize) {
            return std::nullopt;
        }
        Object result{true, {}};
        result.children.reserve(references);
        for (quint64 index = 0; index < references; ++index) {
            const quint64 child = number(position + qsizetype(index * _referenceSize), _referenceSize);
            // A reference past the object count is malformed.
            if (child >= _objectCount) {
                return std::nullopt;
            }
            result.children.push_back(child);
        }
        return result;
    }

private:
    [[nodiscard]] quint8 byte(qsizetype position) const { return quint8(_data.at(position)); }

    // A big-endian unsigned number of `size` bytes.
    [[nodiscard]] quint64 number(qsizetype position, int size) const {
        quint64 value = 0;
        for (int index = 0; index < size; ++index) {
            // Bytes 01 02 read with size 2 give 258.
            value = (value << 8) | byte(position + index);
        }
        return value;
    }

    // Refers to the caller's bytes, which must outlive the graph.
    const QByteArray& _data;
    qsizetype _end = 0;
    int _offsetSize = 0;
    int _referenceSize = 0;
    quint64 _objectCount = 0;
    quint64 _top = 0;
    quint64 _tableOffset = 0;
};

// A depth-first walk with its own stack; each object is measured once, however often it is
// referred to, and an object met again on the path being walked is a cycle.
bool binaryIsWithin(const QByteArray& data, int limit) {
    BinaryGraph graph(data);
    if (!graph.readTrailer()) {
        return false;
    }
    constexpr int kUnvisited = -1;
    constexpr int kOnPath = -2;
    // The containers nesting below and including each measured object.
    std::vector<int> height(graph.objectCount(), kUnvisited);
    struct Frame {
        quint64 object;
        std::vector<quint64> children;
        size_t next = 0;
        int height = 0;
    };
    std::vector<Frame> path;
    // Leaves are measured at once; a container goes on the path until its children are.
    const auto enter = [&](quint64 index) {
        std::optional<BinaryGraph::Object> object = graph.object(index);
        if (!object) {
            return false;
        }
        if (!object->isContainer) {
            height[index] = 0;
            return true;
        }
        height[index] = kOnPath;
        path.push_back({index, std::move(object->children), 0, 0});
        // A container pushed past the limit fails at once: with limit 2, a third nested array
        // returns false.
        return int(path.size()) <= limit;
    };
    if (!enter(graph.top())) {
        return false;
    }
    while (!path.empty()) {
        Frame& frame = path.back();
        // Once all its children are measured, a container's height is its tallest child plus one,
        // and it raises its parent's height.
        if (frame.next == frame.children.size()) {
            height[frame.object] = frame.height + 1;
            const int finished = height[frame.object];
            path.pop_back();
            if (!path.empty()) {
                path.back().height = std::max(path.back().height, finished);
            }
            continue;
        }
        const quint64 child = frame.children[frame.next++];
        // A child still on the path refers back to an ancestor, which is a cycle.
        if (height[child] == kOnPath) {
            return false;
        }
        if (height[child] == kUnvisited) {
            if (!enter(child)) {
                return false;
            }
            // A container just pushed is measured later, when it leaves the path.
            if (height[child] == kOnPath) {
                continue;
            }
        }
        // A child already measured, a leaf or a shared container, counts here: with limit 3, two
        // containers on the path and a child of height 2 give 4 and fail.
        if (int(path.size()) + height[child] > limit) {
            return false;
        }
        frame.height = std::max(frame.height, height[child]);
    }
    return true;
}

} // namespace

// Binary lists begin with this signature; anything else is checked as XML.
bool PropertyListNesting::isBinary(const QByteArray& data) {
    return data.startsWith("bplist00");
}

bool PropertyListNesting::isWithin(const QByteArray& data, int limit) {
    return isBinary(data) ? binaryIsWithin(data, limit) : xmlIsWithin(data, limit);
}

} // namespace foundation
