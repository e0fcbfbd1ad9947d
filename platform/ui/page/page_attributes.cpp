/*
 * Turns one tag of a page into the start tag the layout is given, and reckons what that tag asks
 * of height and of table cells. startTag scans the raw attribute text into name and value pairs
 * and hands each pair to a Writer. The Writer keeps only known attributes whose values pass a
 * check for that tag, and writes them escaped in double quotes. Its finish closes the tag and
 * fills in the height room, the cell box and the cell count of the resulting PageStartTag. Built
 * start tags are remembered in _tags, and parsed style attributes in _styles or _pictureStyles, so
 * a repeated tag is built once.
 */
#include "platform/ui/page/page_attributes.h"

#include "platform/ui/page/page_names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace ui {

namespace {

// Bounds of a list's start attribute, of either sign: a start of 250000 is written as 100000.
constexpr int kLargestListStart = 100'000;
// Longest id, class or font face kept, in characters.
constexpr qsizetype kLongestName = 128;

// The character a reference names: the numbered ones and those an attribute needs; 0 for any other.
char32_t referenced(QStringView name) {
    // '#x41' reads '41' in base 16 and '#65' reads '65' in base 10. Zero, codes past 0x10FFFF and
    // surrogate codes give 0, so such a reference stays as text.
    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        bool ok = false;
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        return ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? char32_t(code) : 0;
    }
    // Only these names are read; any other named reference is left as written.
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
    // A reference is read only if its ';' lies within this many characters of its '&', which
    // bounds the name looked up.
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
        // In 'a&amp;b' the '&' is at 1 and the ';' at 5, 4 apart, so 'amp' is looked up and '&' is
        // written. In 'a&b' no ';' follows, so the '&' stays as text and the scan goes on right
        // after it.
        const qsizetype semicolon = value.indexOf(u';', amp);
        const char32_t character = semicolon > amp && semicolon - amp <= kLongestReference
                                       ? referenced(value.mid(amp + 1, semicolon - amp - 1))
                                       : 0;
        if (character == 0) {
            text += u'&';
            at = amp + 1;
            continue;
        }
        // A code above 0xFFFF becomes a surrogate pair through fromUcs4.
        const char32_t code[]{character};
        text += QString::fromUcs4(code, 1);
        at = semicolon + 1;
    }
    return text;
}

// Used for ids and classes: ASCII letters, digits, '-' and '_', plus spaces when `spaces` is set,
// up to kLongestName characters; an empty value is refused.
bool isNameLike(QStringView value, bool spaces) {
    return !value.isEmpty() && value.size() <= kLongestName &&
           std::all_of(value.begin(), value.end(), [spaces](QChar c) {
               return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u'_' ||
                      (spaces && c == u' ');
           });
}

// Font names, as a font tag's face gives them.
bool isFamilyList(QStringView value) {
    // Unlike isNameLike, letters of any script and commas pass.
    return !value.isEmpty() && value.size() <= kLongestName &&
           std::all_of(value.begin(), value.end(), [](QChar c) {
               return c.isLetterOrNumber() || c == u' ' || c == u',' || c == u'-' || c == u'_';
           });
}

// A number of a span or a list's start, within [lowest, highest]; empty when it is none.
QString integerWithin(QStringView value, int lowest, int highest) {
    bool ok = false;
    // A leading sign is read, so '+3' gives 3. A number out of range is clamped rather than
    // refused: a colspan of 5000 becomes the highest allowed.
    const qlonglong number = value.trimmed().toLongLong(&ok);
    return ok ? QString::number(std::clamp<qlonglong>(number, lowest, highest)) : QString();
}

// A picture's given width or height passes as the page wrote it, if it is a number.
QString pictureLength(QStringView value) {
    value = value.trimmed();
    // '50%' is checked as 50 and kept as '50%'; a negative length, or one past
    // kLargestPictureLength, is dropped.
    const std::optional<double> length = PageStyles::decimal(value.endsWith(u'%') ? value.chopped(1) : value);
    return length && *length >= 0 && *length <= PageStyles::kLargestPictureLength ? value.toString()
                                                                                  : QString();
}

// A value written between double quotes.
QString escaped(const QString& value) {
    // Most values need no escaping and are returned as they are.
    const bool plain = std::none_of(value.begin(), value.end(),
                                    [](QChar c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; });
    return plain ? value : value.toHtmlEscaped();
}

// What `<font size>` may be: 1 to 7, or 4 steps up or down.
QString fontSize(QStringView value, VerticalRoom* room) {
    value = value.trimmed();
    constexpr int kLargestStep = 4;
    constexpr int kLargestSize = 7;
    constexpr int kPageSize = 3;
    // '+2' gives 2 and a step of 2. '5' gives 5, two steps above the page's size of 3. '9' is
    // clamped to 7. A step above zero makes room for the largest font's line in the tag's height
    // reckoning.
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
    // QString::number drops a plus sign, so a relative size gets it back: '+2' is written '+2',
    // '+0' '+0' and '-2' '-2'.
    return relative && step >= 0 ? u'+' + size : size;
}

// The attributes the layout reads, in the order of their names.
enum class Attribute : quint8 {
    Align,
    Alt,
    Bgcolor,
    Border,
    Bordercolor,
    Cellpadding,
    Cellspacing,
    Class,
    Color,
    Colspan,
    Dir,
    Face,
    Height,
    Href,
    Id,
    Name,
    Rowspan,
    Size,
    Src,
    Start,
    Style,
    Title,
    Type,
    Valign,
    Width,
};

constexpr std::u16string_view kAttributeNames[]{
    u"align", u"alt",   u"bgcolor", u"border", u"bordercolor", u"cellpadding", u"cellspacing",
    u"class", u"color", u"colspan", u"dir",    u"face",        u"height",      u"href",
    u"id",    u"name",  u"rowspan", u"size",   u"src",         u"start",       u"style",
    u"title", u"type",  u"valign",  u"width"};
static_assert(isNameTable(kAttributeNames) &&
              std::size(kAttributeNames) == std::size_t(Attribute::Width) + 1);

} // namespace

// Builds one start tag. The constructor writes '<' and the name, add appends each kept attribute,
// and finish closes the tag with the height, cell box and cell count gathered along the way. A
// Writer serves a single tag.
class PageAttributes::Writer {
public:
    Writer(PageAttributes& attributes, PageTag tag, QStringView name)
        : _attributes(attributes)
        , _tag(tag) {
        _start.text.reserve(name.size() + 2);
        _start.text += u'<';
        _start.text += name;
    }

    void add(QStringView name, QStringView rawValue) {
        // An unknown attribute name is dropped without a trace.
        const qsizetype index = indexOfName(kAttributeNames, name);
        if (index < 0) {
            return;
        }
        // A style gets its raw value, because remembered declarations are keyed by it; other
        // values are decoded first.
        const QString kept = Attribute(index) == Attribute::Style
                                 ? style(rawValue)
                                 : valueOf(Attribute(index), decoded(rawValue));
        if (kept.isEmpty()) {
            return;
        }
        const std::u16string_view written = kAttributeNames[index];
        _start.text += u' ';
        _start.text += QStringView(written.data(), qsizetype(written.size()));
        _start.text += u"=\"";
        _start.text += escaped(kept);
        _start.text += u'"';
    }

    PageStartTag finish() {
        // A picture's width waits until here, since a style met after the width attribute can
        // still set its share.
        if (_tag == PageTag::Img) {
            writePictureWidth();
        }
        _start.text += u'>';
        _start.room.box += _box;
        if (_tag == PageTag::Table) {
            // With border 1, padding 2 and spacing 3, a cell takes 2*(2+1)+3 = 9 points beyond its
            // content, and the table's own box grows by 2*(1+3) = 8.
            _start.cellBox = 2 * (_padding + _border) + _spacing;
            _start.room.box += 2 * (_border + _spacing);
        }
        // A cell with colspan 3 and rowspan 2 counts as 6; a tag with no spans counts as 1.
        _start.cells = _columns * _rows;
        return std::move(_start);
    }

private:
    // The declarations a style attribute keeps.
    QString style(QStringView rawValue) {
        const bool ofPicture = _tag == PageTag::Img;
        // Pictures and other tags keep separate caches, since the same text is read into
        // declarations differently for each.
        auto& remembered = ofPicture ? _attributes._pictureStyles : _attributes._styles;
        auto found = remembered.find(rawValue);
        if (found == remembered.end()) {
            PageDeclarations declarations = PageStyles::declarations(decoded(rawValue), ofPicture);
            // When the cache is full, or the value is too long to keep, the declarations are
            // applied without being remembered.
            if (remembered.size() >= kMostRemembered || rawValue.size() > kLongestRemembered) {
                return applied(declarations);
            }
            found = remembered.emplace(rawValue, std::move(declarations)).first;
        }
        return applied(found->second);
    }

    // The declarations' text, what they ask of the height taken into the start tag's.
    QString applied(const PageDeclarations& declarations) {
        // Each style attribute narrows the tag's room through within, and its box adds to whatever
        // a table's height has already added.
        _start.room = declarations.room.within(_start.room);
        _box += declarations.room.box;
        // A share set by the style replaces an earlier one; a style without a share leaves the
        // earlier one in place.
        _widthShare = declarations.widthShare ? declarations.widthShare : _widthShare;
        return declarations.text;
    }

    // A picture's width, from its style before its attribute; a share of its box as the layout
    // reads it.
    void writePictureWidth() {
        QString width = _pictureWidth;
        // With no share from the style, a width attribute of '50%' gives a share of 50, capped at
        // 100.
        if (!_widthShare && width.endsWith(u'%')) {
            _widthShare = std::min(100.0, PageStyles::decimal(width.chopped(1)).value_or(0));
        }
        if (_widthShare) {
            // A share is written as a negative width at or below -kShareOfBox, which shareOfBox
            // reads back: share 50 is written as -(kShareOfBox + 50) and read as 50, and share 0
            // as -kShareOfBox.
            width = QString::number(-(PageAttributes::kShareOfBox + *_widthShare));
        }
        if (!width.isEmpty()) {
            _start.text += u" width=\"";
            _start.text += width;
            _start.text += u'"';
        }
    }

    // What of `value` the attribute keeps, or nothing.
    QString valueOf(Attribute attribute, const QString& value) {
        switch (attribute) {
        case Attribute::Align:
            return PageStyles::isOneOf(
                       value, {u"left", u"right", u"center", u"justify", u"top", u"middle", u"bottom"})
                       ? value.toLower()
                       : QString();
        case Attribute::Valign:
            return PageStyles::isOneOf(value, {u"top", u"middle", u"bottom", u"baseline"}) ? value.toLower()
                                                                                           : QString();
        case Attribute::Dir:
            return PageStyles::isOneOf(value, {u"ltr", u"rtl"}) ? value.toLower() : QString();
        case Attribute::Title:
            return value.left(PageAttributes::kLongestText);
        case Attribute::Id:
            // Id and class are stored on the start tag as well as written; a refused value stores
            // an empty string.
            _start.id = isNameLike(value, false) ? value : QString();
            return _start.id;
        case Attribute::Class:
            _start.classes = isNameLike(value, true) ? value : QString();
            return _start.classes;
        default:
            break;
        }
        switch (_tag) {
        case PageTag::A:
            // On an anchor, name must pass the same check as an id, and href is limited only in
            // length.
            if (attribute == Attribute::Name) {
                return isNameLike(value, false) ? value : QString();
            }
            return attribute == Attribute::Href && value.size() <= PageAttributes::kLongestUrl ? value
                                                                                               : QString();
        case PageTag::Img:
            switch (attribute) {
            case Attribute::Src:
                return value.size() <= PageAttributes::kLongestUrl ? value : QString();
            case Attribute::Width:
                // Written last, with what the style makes of it.
                _pictureWidth = pictureLength(value);
                return {};
            case Attribute::Height:
                return pictureLength(value);
            case Attribute::Alt:
                return value.left(PageAttributes::kLongestText);
            default:
                return {};
            }
        case PageTag::Font:
            switch (attribute) {
            case Attribute::Size:
                return fontSize(value, &_start.room);
            case Attribute::Color:
                return PageStyles::colour(value);
            case Attribute::Face:
                return isFamilyList(value) ? value : QString();
            default:
                return {};
            }
        case PageTag::Ol:
        case PageTag::Ul:
            if (attribute == Attribute::Type) {
                return PageStyles::isOneOf(value, {u"1", u"a", u"i", u"disc", u"circle", u"square"})
                           ? value
                           : QString();
            }
            return attribute == Attribute::Start ? integerWithin(value, -kLargestListStart, kLargestListStart)
                                                 : QString();
        case PageTag::Table:
            return tableValue(attribute, value);
        case PageTag::Td:
        case PageTag::Th:
            switch (attribute) {
            case Attribute::Colspan:
            case Attribute::Rowspan: {
                // The span also sets the cell count; a span that is not a number writes nothing
                // and counts as 1.
                const QString span = integerWithin(value, 1, PageAttributes::kLargestSpan);
                (attribute == Attribute::Colspan ? _columns : _rows) = span.isEmpty() ? 1 : span.toInt();
                return span;
            }
            case Attribute::Width:
                return PageStyles::lengthAttribute(value);
            case Attribute::Bgcolor:
                return PageStyles::colour(value);
            default:
                return {};
            }
        case PageTag::Tr:
        case PageTag::Body:
            return attribute == Attribute::Bgcolor ? PageStyles::colour(value) : QString();
        case PageTag::Hr:
            return attribute == Attribute::Width ? PageStyles::lengthAttribute(value) : QString();
        default:
            return {};
        }
    }

    QString tableValue(Attribute attribute, const QString& value) {
        switch (attribute) {
        case Attribute::Bgcolor:
        case Attribute::Bordercolor:
            return PageStyles::colour(value);
        case Attribute::Width:
            return PageStyles::lengthAttribute(value);
        case Attribute::Height:
        case Attribute::Border:
        case Attribute::Cellspacing:
        case Attribute::Cellpadding:
            break;
        default:
            return {};
        }
        const QString length = PageStyles::lengthAttribute(value);
        // A percentage counts as no points, so a table height of '50%' is written but adds nothing
        // to the box.
        const double points = length.endsWith(u'%') ? 0 : PageStyles::decimal(length).value_or(0);
        if (attribute == Attribute::Height) {
            _box += points;
            return length;
        }
        // Border, spacing and padding are kept only when given in points, because the cell box is
        // reckoned from them.
        if (length.endsWith(u'%')) {
            return {};
        }
        (attribute == Attribute::Border        ? _border
         : attribute == Attribute::Cellspacing ? _spacing
                                               : _padding) = points;
        return length;
    }

    PageAttributes& _attributes;
    PageTag _tag;
    PageStartTag _start;
    QString _pictureWidth;
    std::optional<double> _widthShare;
    double _box = 0;
    double _border = 0;
    double _spacing = 0;
    double _padding = 0;
    int _columns = 1;
    int _rows = 1;
};

std::optional<double> PageAttributes::shareOfBox(double width) {
    // Reverses the encoding from writePictureWidth; a width above -kShareOfBox is no share and
    // gives nothing.
    return width <= -kShareOfBox ? std::optional<double>(-width - kShareOfBox) : std::nullopt;
}

PageStartTag PageAttributes::startTag(PageTag tag, QStringView name, QStringView attributes) {
    // Only tags that have attributes, and whose attributes are short enough, are looked up and
    // remembered.
    const bool remembers = !attributes.isEmpty() && attributes.size() <= kLongestRemembered;
    // The tag's text from its name to its end, which the start tag is made of alone.
    const QStringView whole = remembers ? QStringView(name.data(), name.size() + attributes.size()) : name;
    // The key spans from name on into attributes, so it relies on attributes following name
    // directly in the same text.
    if (remembers) {
        if (const auto found = _tags.find(whole); found != _tags.end()) {
            return found->second;
        }
    }
    Writer writer(*this, tag, name);
    qsizetype at = 0;
    const qsizetype size = attributes.size();
    while (at < size) {
        // Spaces and slashes between attributes are skipped, so a self-closing '/' or 'a/ b=1'
        // does no harm.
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
            // A name without '=' is dropped. A character that starts no name, such as a stray '>',
            // is stepped over so the scan always moves on.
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
            // An unclosed quote runs the value to the end of the attributes.
            const qsizetype close = attributes.indexOf(attributes[at], at + 1);
            valueStart = at + 1;
            valueEnd = close < 0 ? size : close;
            at = close < 0 ? size : close + 1;
        } else {
            // An unquoted value ends at a space or '>'.
            while (at < size && !attributes[at].isSpace() && attributes[at] != u'>') {
                ++at;
            }
            valueEnd = at;
        }
        // A value after an empty name, as in '=x', is read past and dropped.
        if (!attribute.isEmpty()) {
            writer.add(attribute, attributes.mid(valueStart, valueEnd - valueStart));
        }
    }
    PageStartTag start = writer.finish();
    // The cache stops growing at kMostRemembered entries; later tags are built each time.
    if (remembers && _tags.size() < kMostRemembered) {
        _tags.emplace(whole, start);
    }
    return start;
}

PageStartTag PageAttributes::startTag(PageTag tag, QStringView name, QStringView attributes,
                                      QStringView declarations) {
    PageStartTag start = startTag(tag, name, attributes);
    // With no declarations, the tag is returned as built, whether it came from the cache or not.
    if (declarations.isEmpty()) {
        return start;
    }
    // Values are written escaped: the first ` style="` is the style's, and the quote after it its end.
    constexpr QStringView kStyle = u" style=\"";
    // The declarations go after a ';' before the closing quote of the style, or into a new style
    // attribute placed before the closing '>'.
    if (const qsizetype style = start.text.indexOf(kStyle); style >= 0) {
        start.text.insert(start.text.indexOf(u'"', style + kStyle.size()), u';' + declarations.toString());
    } else {
        start.text.insert(start.text.size() - 1, kStyle.toString() + declarations + u'"');
    }
    return start;
}

} // namespace ui
