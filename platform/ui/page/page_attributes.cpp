#include "platform/ui/page/page_attributes.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kLargestListStart = 100'000;
constexpr qsizetype kLongestName = 128;

// The character a reference names: the numbered ones and those an attribute needs; 0 for any other.
char32_t referenced(QStringView name) {
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        bool ok = false;
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        return ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? char32_t(code) : 0;
    }
    static constexpr std::pair<QStringView, char32_t> kNamed[]{{u"quot", U'"'},  {u"amp", U'&'},
                                                               {u"lt", U'<'},    {u"gt", U'>'},
                                                               {u"apos", U'\''}, {u"nbsp", U'\u00A0'}};
    for (const auto& [known, character] : kNamed) {
        if (name == known) {
            return character;
        }
    }
    return 0;
}

// An attribute's value with its character references read.
QString decoded(QStringView value) {
    constexpr qsizetype kLongestReference = 10;
    QString text;
    text.reserve(value.size());
    qsizetype at = 0;
    while (at < value.size()) {
        const qsizetype amp = value.indexOf(u'&', at);
        if (amp < 0) {
            text += value.mid(at);
            break;
        }
        text += value.mid(at, amp - at);
        const qsizetype semicolon = value.indexOf(u';', amp);
        const char32_t character = semicolon > amp && semicolon - amp <= kLongestReference
                                       ? referenced(value.mid(amp + 1, semicolon - amp - 1))
                                       : 0;
        if (character == 0) {
            text += u'&';
            at = amp + 1;
            continue;
        }
        const char32_t code[]{character};
        text += QString::fromUcs4(code, 1);
        at = semicolon + 1;
    }
    return text;
}

bool isNameLike(QStringView value, bool spaces) {
    return !value.isEmpty() && value.size() <= kLongestName &&
           std::all_of(value.begin(), value.end(), [spaces](QChar c) {
               return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u'_' ||
                      (spaces && c == u' ');
           });
}

// Font names, as a font tag's face gives them.
bool isFamilyList(QStringView value) {
    return !value.isEmpty() && value.size() <= kLongestName &&
           std::all_of(value.begin(), value.end(), [](QChar c) {
               return c.isLetterOrNumber() || c == u' ' || c == u',' || c == u'-' || c == u'_';
           });
}

// A number of a span or a list's start, within [lowest, highest]; empty when it is none.
QString integerWithin(QStringView value, int lowest, int highest) {
    bool ok = false;
    const qlonglong number = value.trimmed().toLongLong(&ok);
    return ok ? QString::number(std::clamp<qlonglong>(number, lowest, highest)) : QString();
}

// A picture's given width or height passes as the page wrote it, if it is a number.
QString pictureLength(QStringView value) {
    bool ok = false;
    const QStringView number = value.trimmed().endsWith(u'%') ? value.trimmed().chopped(1) : value.trimmed();
    const double length = number.toDouble(&ok);
    return ok && length >= 0 && length <= PageStyles::kLargestPictureLength ? value.trimmed().toString()
                                                                            : QString();
}

// What `<font size>` may be: 1 to 7, or 4 steps up or down.
QString fontSize(QStringView value, VerticalRoom* room) {
    value = value.trimmed();
    constexpr int kLargestStep = 4;
    constexpr int kLargestSize = 7;
    constexpr int kPageSize = 3;
    const bool relative = value.startsWith(u'+') || value.startsWith(u'-');
    const QString size =
        relative ? integerWithin(value, -kLargestStep, kLargestStep) : integerWithin(value, 1, kLargestSize);
    if (size.isEmpty()) {
        return {};
    }
    const int step = relative ? size.toInt() : size.toInt() - kPageSize;
    if (step > 0) {
        room->fontLine = std::max(room->fontLine, PageStyles::kPageFontLine * PageStyles::kLargestFontScale);
    }
    return relative && step >= 0 ? u'+' + size : size;
}

class StartTagWriter {
public:
    StartTagWriter(PageTag tag, QStringView name)
        : _tag(tag) {
        _start.text = u'<' + name.toString();
    }

    void add(QStringView name, QStringView rawValue) {
        const QString value = decoded(rawValue);
        const QString kept = valueOf(name, value);
        if (kept.isEmpty()) {
            return;
        }
        _start.text += u' ';
        _start.text += name.toString().toLower();
        _start.text += u"=\"";
        _start.text += kept.toHtmlEscaped();
        _start.text += u'"';
    }

    PageStartTag finish() {
        _start.text += u'>';
        _start.room.box += _box;
        if (_tag == PageTag::Table) {
            _start.cellBox = 2 * (_padding + _border) + _spacing;
            _start.room.box += 2 * (_border + _spacing);
        }
        _start.cells = _columns * _rows;
        return std::move(_start);
    }

private:
    // What of `value` the attribute `name` keeps, or nothing.
    QString valueOf(QStringView name, const QString& value) {
        const auto is = [name](QStringView wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; };
        if (is(u"style")) {
            VerticalRoom room;
            const QString kept = PageStyles::declarations(value, _tag == PageTag::Img, &room);
            _start.room = room.within(_start.room);
            _box += room.box;
            return kept;
        }
        if (is(u"align")) {
            return PageStyles::isOneOf(
                       value, {u"left", u"right", u"center", u"justify", u"top", u"middle", u"bottom"})
                       ? value.toLower()
                       : QString();
        }
        if (is(u"valign")) {
            return PageStyles::isOneOf(value, {u"top", u"middle", u"bottom", u"baseline"}) ? value.toLower()
                                                                                           : QString();
        }
        if (is(u"dir")) {
            return PageStyles::isOneOf(value, {u"ltr", u"rtl"}) ? value.toLower() : QString();
        }
        if (is(u"title")) {
            return value.left(PageAttributes::kLongestText);
        }
        if (is(u"id") || is(u"class") || (is(u"name") && _tag == PageTag::A)) {
            const QString kept = isNameLike(value, is(u"class")) ? value : QString();
            if (is(u"id")) {
                _start.id = kept;
            } else if (is(u"class")) {
                _start.classes = kept;
            }
            return kept;
        }
        switch (_tag) {
        case PageTag::A:
            return is(u"href") && value.size() <= PageAttributes::kLongestUrl ? value : QString();
        case PageTag::Img:
            if (is(u"src")) {
                return value.size() <= PageAttributes::kLongestUrl ? value : QString();
            }
            if (is(u"width") || is(u"height")) {
                return pictureLength(value);
            }
            return is(u"alt") ? value.left(PageAttributes::kLongestText) : QString();
        case PageTag::Font:
            if (is(u"size")) {
                return fontSize(value, &_start.room);
            }
            if (is(u"color")) {
                return PageStyles::colour(value);
            }
            return is(u"face") && isFamilyList(value) ? value : QString();
        case PageTag::Ol:
        case PageTag::Ul:
            if (is(u"type")) {
                return PageStyles::isOneOf(value, {u"1", u"a", u"i", u"disc", u"circle", u"square"})
                           ? value
                           : QString();
            }
            return is(u"start") ? integerWithin(value, -kLargestListStart, kLargestListStart) : QString();
        case PageTag::Table:
            return tableValue(is, value);
        case PageTag::Td:
        case PageTag::Th:
            if (is(u"colspan") || is(u"rowspan")) {
                const QString span = integerWithin(value, 1, PageAttributes::kLargestSpan);
                (is(u"colspan") ? _columns : _rows) = span.isEmpty() ? 1 : span.toInt();
                return span;
            }
            if (is(u"width")) {
                return PageStyles::lengthAttribute(value);
            }
            return is(u"bgcolor") ? PageStyles::colour(value) : QString();
        case PageTag::Tr:
        case PageTag::Body:
            return is(u"bgcolor") ? PageStyles::colour(value) : QString();
        case PageTag::Hr:
            return is(u"width") ? PageStyles::lengthAttribute(value) : QString();
        default:
            return {};
        }
    }

    template <class Is> QString tableValue(const Is& is, const QString& value) {
        if (is(u"bgcolor") || is(u"bordercolor")) {
            return PageStyles::colour(value);
        }
        if (is(u"width")) {
            return PageStyles::lengthAttribute(value);
        }
        const QString length = PageStyles::lengthAttribute(value);
        const double points = length.endsWith(u'%') ? 0 : length.toDouble();
        if (is(u"height")) {
            _box += points;
            return length;
        }
        if (length.endsWith(u'%')) {
            return {};
        }
        if (is(u"border")) {
            _border = points;
        } else if (is(u"cellspacing")) {
            _spacing = points;
        } else if (is(u"cellpadding")) {
            _padding = points;
        } else {
            return {};
        }
        return length;
    }

    PageTag _tag;
    PageStartTag _start;
    double _box = 0;
    double _border = 0;
    double _spacing = 0;
    double _padding = 0;
    int _columns = 1;
    int _rows = 1;
};

} // namespace

PageStartTag PageAttributes::startTag(PageTag tag, QStringView name, QStringView attributes) {
    StartTagWriter writer(tag, name);
    qsizetype at = 0;
    const qsizetype size = attributes.size();
    while (at < size) {
        while (at < size && (attributes[at].isSpace() || attributes[at] == u'/')) {
            ++at;
        }
        const qsizetype nameStart = at;
        while (at < size && !attributes[at].isSpace() && attributes[at] != u'=' && attributes[at] != u'>' &&
               attributes[at] != u'/') {
            ++at;
        }
        const QStringView attribute = attributes.mid(nameStart, at - nameStart);
        while (at < size && attributes[at].isSpace()) {
            ++at;
        }
        if (at >= size || attributes[at] != u'=') {
            if (attribute.isEmpty()) {
                ++at;
            }
            continue;
        }
        ++at;
        while (at < size && attributes[at].isSpace()) {
            ++at;
        }
        qsizetype valueStart = at;
        qsizetype valueEnd = at;
        if (at < size && (attributes[at] == u'"' || attributes[at] == u'\'')) {
            const qsizetype close = attributes.indexOf(attributes[at], at + 1);
            valueStart = at + 1;
            valueEnd = close < 0 ? size : close;
            at = close < 0 ? size : close + 1;
        } else {
            while (at < size && !attributes[at].isSpace() && attributes[at] != u'>') {
                ++at;
            }
            valueEnd = at;
        }
        if (!attribute.isEmpty()) {
            writer.add(attribute, attributes.mid(valueStart, valueEnd - valueStart));
        }
    }
    return writer.finish();
}

} // namespace ui
