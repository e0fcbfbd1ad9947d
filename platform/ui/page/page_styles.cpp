/*
 * Turns CSS text into what the layout is given. PageStyles::sheet strips comments, skips at-rules,
 * splits each rule into selectors and a declaration block, and keeps only selectors that
 * isPlainSelector passes, parsed by selectorOf, up to PageStyles::kMaximumRules in all. Each block
 * runs through Declarations, which looks up every property by name, checks its value by its kind,
 * and writes it back in a normalized form or drops it whole. Alongside, Declarations gathers the
 * VerticalRoom the values ask for. PageStyles::declarations does the same for a lone block, and
 * PageSheet::text writes a sheet back with only a prefix of its selectors.
 */
#include "platform/ui/page/page_styles.h"

#include "platform/ui/page/page_names.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace ui {

namespace {

// The line of a font of some points, with the room the layout leaves around its glyphs.
constexpr double kLinePerFontPoint = 1.3;
// An em and an ex written as points, at the page's usual font; a pt as points.
constexpr double kPointsPerEm = 16;
constexpr double kPointsPerEx = 8;
// A pt is 4/3 of a point: 12pt gives 16 points, and pointsText divides by this again to write it
// back as 12pt.
constexpr double kPointsPerPt = 4.0 / 3;
// A value, selector, family list or colour longer than its limit is dropped whole; kMostValues
// caps the words of a keyword, edge-length or colour list.
constexpr qsizetype kLongestValue = 256;
constexpr qsizetype kLongestSelector = 128;
constexpr qsizetype kLongestFamily = 128;
constexpr qsizetype kLongestColour = 64;
constexpr qsizetype kMostValues = 4;

// Matches without regard to case; an empty keyword list never matches.
bool isAmong(QStringView value, std::span<const QStringView> keywords) {
    return std::any_of(keywords.begin(), keywords.end(), [value](QStringView keyword) {
        return value.compare(keyword, Qt::CaseInsensitive) == 0;
    });
}

// Joins the words with single spaces, so an empty list gives an empty string.
QString joined(const QList<QStringView>& words) {
    QString text;
    for (const QStringView word : words) {
        if (!text.isEmpty()) {
            text += u' ';
        }
        text += word;
    }
    return text;
}

// Splits at `separator` outside parentheses and quotes.
QList<QStringView> splitOutside(QStringView text, QChar separator) {
    QList<QStringView> parts;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // Only the same quote character closes a quote, so a ' inside "..." stays literal, and
            // no separator or parenthesis inside a quote counts.
            quote = c == quote ? QChar() : quote;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // An unmatched ')' keeps the depth at zero rather than below it, so later separators
            // still split.
            depth = std::max(0, depth - 1);
        } else if (c == separator && depth == 0) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The tail is always added: an empty text gives one empty part, and a trailing separator gives
    // an empty last part that callers must skip.
    parts.append(text.mid(start));
    return parts;
}

// Splits at runs of whitespace; `i` runs one past the end so that the last word is closed. "  a
// bc" gives "a" and "bc", and an all-space value gives no words.
QList<QStringView> wordsOf(QStringView value) {
    QList<QStringView> words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        const bool space = i == value.size() || value[i].isSpace();
        if (space && start >= 0) {
            words.append(value.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

// None is a bare number without a unit.
enum class Unit { None, Px, Pt, Em, Ex, Percent };

struct Length {
    double number = 0;
    Unit unit = Unit::None;

    // Points at the page's usual font; a percentage has none.
    [[nodiscard]] double points() const {
        switch (unit) {
        case Unit::Pt:
            return number * kPointsPerPt;
        case Unit::Em:
            return number * kPointsPerEm;
        case Unit::Ex:
            return number * kPointsPerEx;
        case Unit::None:
        case Unit::Px:
        case Unit::Percent:
            break;
        }
        return number;
    }
};

// Reads an optional sign and up to thirteen characters of digits and points, then needs the rest
// to be exactly one unit suffix in any case. "1.5EM" gives 1.5 em, "12" gives a bare 12, and "em",
// "1.2.3px" and "5 px" give nothing.
std::optional<Length> lengthOf(QStringView text) {
    constexpr qsizetype kLongestNumber = 12;
    qsizetype end = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    bool digits = false;
    // A number longer than the scan leaves digits in the suffix, which then matches no unit, so
    // such a length is refused rather than cut short.
    while (end < text.size() && end <= kLongestNumber && (text[end].isDigit() || text[end] == u'.')) {
        digits = digits || text[end].isDigit();
        ++end;
    }
    const std::optional<double> number = PageStyles::decimal(text.left(end));
    if (!digits || !number) {
        return std::nullopt;
    }
    static constexpr std::array<std::pair<QStringView, Unit>, 6> kUnits{{{u"", Unit::None},
                                                                         {u"px", Unit::Px},
                                                                         {u"pt", Unit::Pt},
                                                                         {u"em", Unit::Em},
                                                                         {u"ex", Unit::Ex},
                                                                         {u"%", Unit::Percent}}};
    const QStringView unit = text.mid(end);
    for (const auto& [name, kind] : kUnits) {
        if (unit.compare(name, Qt::CaseInsensitive) == 0) {
            return Length{*number, kind};
        }
    }
    return std::nullopt;
}

QString numberText(double number) {
    QString text = QString::number(number, 'f', 2);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

// A length of points within [lowest, highest], written in pt when it was given so and in px
// otherwise (em and ex at the page's usual font); empty for a percentage.
QString pointsText(const Length& length, double lowest, double highest, double* points = nullptr) {
    if (length.unit == Unit::Percent) {
        return {};
    }
    // Clamping is done in points, so with a lowest of 0 a value of "-5px" is written as "0px".
    const double clamped = std::clamp(length.points(), lowest, highest);
    if (points != nullptr) {
        *points = clamped;
    }
    // Only pt keeps its unit; em and ex are written in px, so "2em" becomes "32px" and "30pt"
    // stays "30pt".
    return length.unit == Unit::Pt ? numberText(clamped / kPointsPerPt) + u"pt" : numberText(clamped) + u"px";
}

// Picks the Declarations method that checks and writes a property's value.
enum class Kind {
    Colour,
    Background,
    FontSize,
    FontFamily,
    Font,
    Keywords,
    LineHeight,
    Margin,
    Padding,
    Indent,
    Spacing,
    Size,
    Border,
    BorderWidth,
    BorderColour
};

// Which edges of a box a property sets, for the room it takes above and below.
enum class Edges { None, Top, Bottom, Both, Sides };

// `keywords` is read only for Kind::Keywords, and `edges` only by the kinds that add box room.
struct Property {
    QStringView name;
    Kind kind;
    Edges edges = Edges::None;
    std::span<const QStringView> keywords = {};
};

// The words that each Kind::Keywords property accepts, matched without regard to case.
constexpr QStringView kBorderStyles[]{u"none",   u"hidden", u"solid", u"dotted", u"dashed",
                                      u"double", u"groove", u"ridge", u"inset",  u"outset"};
constexpr QStringView kListStyles[]{u"none",        u"disc",        u"circle",      u"square",
                                    u"decimal",     u"lower-alpha", u"upper-alpha", u"lower-roman",
                                    u"upper-roman", u"lower-latin", u"upper-latin"};
constexpr QStringView kFontWeights[]{u"normal", u"bold", u"bolder", u"lighter", u"100", u"200", u"300",
                                     u"400",    u"500",  u"600",    u"700",     u"800", u"900"};
constexpr QStringView kFontStyles[]{u"normal", u"italic", u"oblique"};
constexpr QStringView kFontVariants[]{u"normal", u"small-caps"};
constexpr QStringView kDecorations[]{u"none", u"underline", u"overline", u"line-through"};
constexpr QStringView kTransforms[]{u"none", u"uppercase", u"lowercase", u"capitalize"};
constexpr QStringView kAlignments[]{u"left", u"right", u"center", u"justify", u"start", u"end"};
constexpr QStringView kVerticalAlignments[]{u"baseline", u"sub",    u"super",    u"middle",
                                            u"top",      u"bottom", u"text-top", u"text-bottom"};
constexpr QStringView kWhiteSpaces[]{u"normal", u"pre", u"nowrap", u"pre-wrap", u"pre-line"};
constexpr QStringView kBorderCollapses[]{u"collapse", u"separate"};

// In the order of their names.
constexpr Property kProperties[]{
    {u"background", Kind::Background},
    {u"background-color", Kind::Colour},
    {u"border", Kind::Border, Edges::Both},
    {u"border-bottom", Kind::Border, Edges::Bottom},
    {u"border-bottom-color", Kind::BorderColour},
    {u"border-bottom-style", Kind::Keywords, Edges::None, kBorderStyles},
    {u"border-bottom-width", Kind::BorderWidth, Edges::Bottom},
    {u"border-collapse", Kind::Keywords, Edges::None, kBorderCollapses},
    {u"border-color", Kind::BorderColour},
    {u"border-left", Kind::Border},
    {u"border-left-color", Kind::BorderColour},
    {u"border-left-style", Kind::Keywords, Edges::None, kBorderStyles},
    {u"border-left-width", Kind::BorderWidth},
    {u"border-right", Kind::Border},
    {u"border-right-color", Kind::BorderColour},
    {u"border-right-style", Kind::Keywords, Edges::None, kBorderStyles},
    {u"border-right-width", Kind::BorderWidth},
    {u"border-style", Kind::Keywords, Edges::None, kBorderStyles},
    {u"border-top", Kind::Border, Edges::Top},
    {u"border-top-color", Kind::BorderColour},
    {u"border-top-style", Kind::Keywords, Edges::None, kBorderStyles},
    {u"border-top-width", Kind::BorderWidth, Edges::Top},
    {u"border-width", Kind::BorderWidth, Edges::Sides},
    {u"color", Kind::Colour},
    {u"font", Kind::Font},
    {u"font-family", Kind::FontFamily},
    {u"font-size", Kind::FontSize},
    {u"font-style", Kind::Keywords, Edges::None, kFontStyles},
    {u"font-variant", Kind::Keywords, Edges::None, kFontVariants},
    {u"font-weight", Kind::Keywords, Edges::None, kFontWeights},
    {u"height", Kind::Size, Edges::Top},
    {u"letter-spacing", Kind::Spacing},
    {u"line-height", Kind::LineHeight},
    {u"list-style", Kind::Keywords, Edges::None, kListStyles},
    {u"list-style-type", Kind::Keywords, Edges::None, kListStyles},
    {u"margin", Kind::Margin, Edges::Sides},
    {u"margin-bottom", Kind::Margin, Edges::Bottom},
    {u"margin-left", Kind::Margin},
    {u"margin-right", Kind::Margin},
    {u"margin-top", Kind::Margin, Edges::Top},
    {u"padding", Kind::Padding, Edges::Sides},
    {u"padding-bottom", Kind::Padding, Edges::Bottom},
    {u"padding-left", Kind::Padding},
    {u"padding-right", Kind::Padding},
    {u"padding-top", Kind::Padding, Edges::Top},
    {u"text-align", Kind::Keywords, Edges::None, kAlignments},
    {u"text-decoration", Kind::Keywords, Edges::None, kDecorations},
    {u"text-indent", Kind::Indent},
    {u"text-transform", Kind::Keywords, Edges::None, kTransforms},
    {u"vertical-align", Kind::Keywords, Edges::None, kVerticalAlignments},
    {u"white-space", Kind::Keywords, Edges::None, kWhiteSpaces},
    {u"width", Kind::Size},
    {u"word-spacing", Kind::Spacing},
};

// The names of kProperties, for looking them up.
constexpr auto kPropertyNames = [] {
    // Views each name's UTF-16 data at compile time, for indexOfName.
    std::array<std::u16string_view, std::size(kProperties)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::u16string_view(kProperties[i].name.utf16(), std::size_t(kProperties[i].name.size()));
    }
    return names;
}();
// Checked at compile time, so a table that isNameTable rejects does not build.
static_assert(isNameTable(kPropertyNames));

// Null for a name the table does not hold; callers pass the name already trimmed.
const Property* propertyNamed(QStringView name) {
    const qsizetype index = indexOfName(kPropertyNames, name);
    return index < 0 ? nullptr : &kProperties[index];
}

// The declarations kept of one declaration block, written as the layout is given them, and what they
// ask of the height.
class Declarations {
public:
    // `ofPicture` changes how width and height are read: a percentage width becomes a share, and
    // lengths are held to the picture limit.
    explicit Declarations(bool ofPicture)
        : _ofPicture(ofPicture) {}

    // Each handler writes nothing when any part of the value is refused, so a declaration is kept
    // whole or not at all.
    void add(QStringView name, QStringView value) {
        value = value.trimmed();
        if (value.endsWith(u"!important", Qt::CaseInsensitive)) {
            // Cuts the ten characters of "!important" and the space before it, so "red !important"
            // is read as "red".
            value = value.chopped(10).trimmed();
        }
        // A value holding any of these characters is dropped before any handler sees it.
        const bool unsafe = std::any_of(value.begin(), value.end(), [](QChar c) {
            return c == u'\\' || c == u'{' || c == u'}' || c == u'<' || c == u'>' || c == u'@';
        });
        const Property* property = propertyNamed(name.trimmed());
        if (property == nullptr || value.isEmpty() || value.size() > kLongestValue || unsafe) {
            return;
        }
        switch (property->kind) {
        case Kind::Colour:
            write(property->name, PageStyles::colour(value));
            break;
        case Kind::Background:
            // Only a background that is wholly a colour survives, written as background-color;
            // "url(x) red" is refused by colour and nothing is written.
            write(u"background-color", PageStyles::colour(value));
            break;
        case Kind::FontSize:
            fontSize(value);
            break;
        case Kind::FontFamily:
            fontFamily(value);
            break;
        case Kind::Font:
            font(value);
            break;
        case Kind::Keywords:
            keywords(*property, value);
            break;
        case Kind::LineHeight:
            lineHeight(value);
            break;
        case Kind::Margin:
            // Margins and indents may be negative down to -kLargestLength; padding and border
            // widths start at 0.
            lengths(*property, value, -PageStyles::kLargestLength);
            break;
        case Kind::Padding:
        case Kind::BorderWidth:
            lengths(*property, value, 0);
            break;
        case Kind::Indent:
        case Kind::Spacing:
            // "normal" is kept as the keyword for an indent or a spacing, whatever its case.
            if (value.compare(u"normal", Qt::CaseInsensitive) == 0) {
                write(property->name, QStringLiteral("normal"));
            } else {
                lengths(*property, value, -PageStyles::kLargestLength);
            }
            break;
        case Kind::Size:
            size(*property, value);
            break;
        case Kind::Border:
            border(*property, value);
            break;
        case Kind::BorderColour:
            colours(*property, value);
            break;
        }
    }

    [[nodiscard]] QString text() const { return _text; }
    [[nodiscard]] const VerticalRoom& room() const { return _room; }
    [[nodiscard]] int count() const { return _count; }
    [[nodiscard]] std::optional<double> widthShare() const { return _widthShare; }

private:
    // An empty value, which every refusal ends in, writes nothing and is not counted, so `_count`
    // is the number of declarations in `_text`, written as "name:value;name:value".
    void write(QStringView name, const QString& value) {
        if (value.isEmpty()) {
            return;
        }
        ++_count;
        if (!_text.isEmpty()) {
            _text += u';';
        }
        _text += name;
        _text += u':';
        _text += value;
    }

    // The first value is the top and the third, when there is one, the bottom, otherwise the first
    // again. "10px 0 20px" on margin adds 30, "10px 20px" adds 20, border adds twice its width,
    // and negatives count as 0.
    void addBox(Edges edges, const QList<double>& points) {
        if (points.isEmpty()) {
            return;
        }
        const double top = std::max(0.0, points.first());
        const double bottom = std::max(0.0, points.size() > 2 ? points.at(2) : points.first());
        switch (edges) {
        case Edges::Top:
        case Edges::Bottom:
            _room.box += top;
            break;
        case Edges::Both:
            _room.box += 2 * top;
            break;
        case Edges::Sides:
            _room.box += top + bottom;
            break;
        case Edges::None:
            break;
        }
    }

    void fontSize(QStringView value) {
        // A size keyword is written in lower case, and the line room then assumes the largest font
        // scale, since its size in points is not known here.
        if (PageStyles::isOneOf(value, {u"small", u"medium", u"large", u"x-large", u"xx-large"})) {
            write(u"font-size", value.toString().toLower());
            _room.fontLine =
                std::max(_room.fontLine, PageStyles::kPageFontLine * PageStyles::kLargestFontScale);
            return;
        }
        // The layout takes font sizes in px and pt only.
        const std::optional<Length> length = lengthOf(value);
        if (!length || length->number <= 0 || (length->unit != Unit::Px && length->unit != Unit::Pt)) {
            return;
        }
        // For example, 15pt gives 20 points, written as "15pt", and a font line of at least 26.
        double points = 0;
        write(u"font-size", pointsText(*length, 0, PageStyles::kLargestLength, &points));
        _room.fontLine = std::max(_room.fontLine, points * kLinePerFontPoint);
    }

    // Every comma-separated name must be non-empty and hold only letters, digits, spaces, '-', '_'
    // or '.', with matching quotes if quoted; one bad name drops the whole list, and a good list
    // is written as given.
    void fontFamily(QStringView value) {
        if (value.size() > kLongestFamily) {
            return;
        }
        for (const QStringView name : splitOutside(value, u',')) {
            const QStringView bare = name.trimmed();
            const bool quoted = bare.size() >= 2 && (bare.front() == u'"' || bare.front() == u'\'') &&
                                bare.back() == bare.front();
            const QStringView inner = quoted ? bare.mid(1, bare.size() - 2) : bare;
            const bool plain = std::all_of(inner.begin(), inner.end(), [](QChar c) {
                return c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.';
            });
            if (inner.trimmed().isEmpty() || !plain) {
                return;
            }
        }
        write(u"font-family", value.toString());
    }

    // The shorthand's style, variant, weight, size and family; a line height in it stays unread, as
    // the layout leaves it.
    void font(QStringView value) {
        // Leading style, variant and weight words, in any order, run up to the first other word.
        // That word is the size with any "/line-height" cut off, and the text from the next word
        // on is the family. "italic bold 12px/1.5 Arial, serif" gives italic, bold, 12px and
        // "Arial, serif".
        const QList<QStringView> words = wordsOf(value);
        qsizetype index = 0;
        QString style;
        QString variant;
        QString weight;
        for (; index < words.size(); ++index) {
            const QStringView word = words.at(index);
            // A "normal" falls through to the weight list, which holds it, so it is written as
            // font-weight.
            if (isAmong(word, kFontStyles) && word.compare(u"normal", Qt::CaseInsensitive) != 0) {
                style = word.toString().toLower();
            } else if (isAmong(word, kFontVariants) && word.compare(u"normal", Qt::CaseInsensitive) != 0) {
                variant = word.toString().toLower();
            } else if (isAmong(word, kFontWeights)) {
                weight = word.toString().toLower();
            } else {
                break;
            }
        }
        // Without a size word nothing is written; once one is found, the style, variant and weight
        // are written even if the size or the family is then refused.
        if (index >= words.size()) {
            return;
        }
        write(u"font-style", style);
        write(u"font-variant", variant);
        write(u"font-weight", weight);
        const QStringView size = words.at(index);
        fontSize(size.left(size.indexOf(u'/') < 0 ? size.size() : size.indexOf(u'/')));
        if (index + 1 < words.size()) {
            const QStringView first = words.at(index + 1);
            // Takes the rest of the original text from the family's first word on, so the commas
            // and quotes of the family list stay as written.
            fontFamily(value.mid(first.data() - value.data()));
        }
    }

    // Takes one to four words, each among the property's keywords, and writes them in lower case;
    // "Solid Dashed" becomes "solid dashed", and list-style is written as list-style-type.
    void keywords(const Property& property, QStringView value) {
        const QList<QStringView> words = wordsOf(value);
        if (words.isEmpty() || words.size() > kMostValues ||
            !std::all_of(words.begin(), words.end(),
                         [&property](QStringView word) { return isAmong(word, property.keywords); })) {
            return;
        }
        const QStringView name =
            property.name == u"list-style" ? QStringView(u"list-style-type") : property.name;
        write(name, joined(words).toLower());
    }

    // A bare number is a factor capped at kLargestLineFactor, a percentage is capped at a hundred
    // times that, and px or pt is a fixed line in points; 150% adds a factor of 1.5.
    void lineHeight(QStringView value) {
        if (value.compare(u"normal", Qt::CaseInsensitive) == 0) {
            write(u"line-height", QStringLiteral("normal"));
            return;
        }
        const std::optional<Length> length = lengthOf(value);
        if (!length || length->number <= 0) {
            return;
        }
        switch (length->unit) {
        case Unit::None: {
            const double factor = std::min(length->number, PageStyles::kLargestLineFactor);
            write(u"line-height", numberText(factor));
            _room.lineFactor = std::max(_room.lineFactor, factor);
            break;
        }
        case Unit::Percent: {
            const double percent = std::min(length->number, PageStyles::kLargestLineFactor * 100);
            write(u"line-height", numberText(percent) + u'%');
            _room.lineFactor = std::max(_room.lineFactor, percent / 100);
            break;
        }
        case Unit::Px:
        case Unit::Pt: {
            double points = 0;
            write(u"line-height", pointsText(*length, 0, PageStyles::kLargestLength, &points));
            _room.fixedLine = std::max(_room.fixedLine, points);
            break;
        }
        case Unit::Em:
        case Unit::Ex:
            // The layout does not read them.
            break;
        }
    }

    // One to four lengths, each within [lowest, the largest length]; "auto" passes.
    void lengths(const Property& property, QStringView value, double lowest) {
        // Only properties of all sides take up to four words, the rest one. A percentage or any
        // unreadable word drops the whole value.
        const QList<QStringView> words = wordsOf(value);
        if (words.isEmpty() || words.size() > (property.edges == Edges::Sides ? kMostValues : 1)) {
            return;
        }
        QStringList written;
        QList<double> points;
        for (const QStringView word : words) {
            if (word.compare(u"auto", Qt::CaseInsensitive) == 0) {
                // "auto" takes no room, so "margin: 1em auto" writes "16px auto" and adds 16 at
                // the top and 16 at the bottom.
                written.append(QStringLiteral("auto"));
                points.append(0);
                continue;
            }
            const std::optional<Length> length = lengthOf(word);
            double edge = 0;
            const QString text =
                length ? pointsText(*length, lowest, PageStyles::kLargestLength, &edge) : QString();
            if (text.isEmpty()) {
                return;
            }
            written.append(text);
            points.append(edge);
        }
        write(property.name, written.join(u' '));
        addBox(property.edges, points);
    }

    // A width or height within the page's width, or a share of the room; a picture's as it is.
    void size(const Property& property, QStringView value) {
        if (value.compare(u"auto", Qt::CaseInsensitive) == 0) {
            write(property.name, QStringLiteral("auto"));
            return;
        }
        const std::optional<Length> length = lengthOf(value);
        if (!length) {
            return;
        }
        if (length->unit == Unit::Percent) {
            const double share = std::clamp(length->number, 0.0, 100.0);
            // A picture's percentage width is held as its share and not written; its height
            // percentage is written like any other.
            if (_ofPicture && property.name == u"width") {
                _widthShare = share;
            } else {
                write(property.name, numberText(share) + u'%');
            }
            return;
        }
        double points = 0;
        write(property.name,
              pointsText(*length, 0,
                         _ofPicture ? PageStyles::kLargestPictureLength : PageStyles::kLargestLength,
                         &points));
        // Only a height outside a picture adds room, since width sets no edge.
        if (!_ofPicture) {
            addBox(property.edges, {points});
        }
    }

    // Takes up to three words, each a border style, a width keyword counted as 5 points, a length,
    // or else a colour; one refused word drops all. The last width read is the one counted: "2pt
    // solid red" counts about 2.67 points, twice for border and once for border-top or
    // border-bottom.
    void border(const Property& property, QStringView value) {
        const QList<QStringView> words = wordsOf(value);
        if (words.isEmpty() || words.size() > 3) {
            return;
        }
        QStringList written;
        double width = 0;
        for (const QStringView word : words) {
            QString text;
            if (isAmong(word, kBorderStyles)) {
                text = word.toString().toLower();
            } else if (PageStyles::isOneOf(word, {u"thin", u"medium", u"thick"})) {
                text = word.toString().toLower();
                width = 5;
            } else if (const std::optional<Length> length = lengthOf(word)) {
                text = pointsText(*length, 0, PageStyles::kLargestLength, &width);
            } else {
                text = PageStyles::colour(word);
            }
            if (text.isEmpty()) {
                return;
            }
            written.append(text);
        }
        write(property.name, written.join(u' '));
        addBox(property.edges, {width});
    }

    // One to four colours; the first refused colour drops the whole value.
    void colours(const Property& property, QStringView value) {
        const QList<QStringView> words = wordsOf(value);
        if (words.isEmpty() || words.size() > kMostValues) {
            return;
        }
        QStringList written;
        for (const QStringView word : words) {
            written.append(PageStyles::colour(word));
            if (written.last().isEmpty()) {
                return;
            }
        }
        write(property.name, written.join(u' '));
    }

    bool _ofPicture;
    QString _text;
    VerticalRoom _room;
    int _count = 0;
    std::optional<double> _widthShare;
};

// The name is what comes before the first colon, so a colon in the value stays in it; parts
// without a name or colon, such as the empty one after a final ';', are skipped.
void fillDeclarations(Declarations& declarations, QStringView css) {
    for (const QStringView declaration : splitOutside(css, u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon > 0) {
            declarations.add(declaration.left(colon), declaration.mid(colon + 1));
        }
    }
}

// A selector the layout matches: names, classes, ids, combinators, attributes and pseudo-classes
// without arguments. What matching it costs is reckoned with the page (PageSheetWork).
bool isPlainSelector(QStringView selector) {
    // Only ASCII letters and digits pass, and with no parentheses a pseudo-class with arguments is
    // refused; the sheet checks the text after simplifying its spaces.
    return !selector.isEmpty() && selector.size() <= kLongestSelector &&
           std::all_of(selector.begin(), selector.end(), [](QChar c) {
               return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u' ' || c == u'-' || c == u'_' ||
                      c == u'.' || c == u'#' || c == u'*' || c == u'>' || c == u'+' || c == u'~' ||
                      c == u':' || c == u'[' || c == u']' || c == u'=' || c == u'"' || c == u'\'';
           });
}

bool isCombinator(QChar c) {
    return c == u' ' || c == u'>' || c == u'+' || c == u'~';
}

// A plain selector, its spaces simplified, as the layout is given it: the combinators outside its
// attributes, each a run of spaces with at most one '>', '+' or '~' in it (spaces alone name an
// ancestor), and its last compound.
PageSelector selectorOf(const QString& text) {
    PageSelector selector{text};
    bool inAttribute = false;
    qsizetype last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '[' opens an attribute that stays open until its ']', so spaces and '~' inside one, as
        // in [title~=x], are not taken as combinators.
        inAttribute = text[i] == u'[' || (inAttribute && text[i] != u']');
        if (inAttribute || !isCombinator(text[i])) {
            continue;
        }
        QChar kind = u' ';
        // Eats the whole run of combinator characters; the kind is its last non-space one, so " >
        // " is a child step and a run of spaces alone steps through ancestors.
        for (; i < text.size() && isCombinator(text[i]); ++i) {
            kind = text[i] == u' ' ? kind : text[i];
        }
        // `last` marks where the next compound starts, and `i` steps back one so that the outer
        // loop's increment lands there. "a ~ b + c" counts one general and one adjacent sibling
        // step.
        last = i--;
        selector.walksAncestors = selector.walksAncestors || kind == u' ';
        selector.adjacentSiblings += kind == u'+' ? 1 : 0;
        selector.generalSiblings += kind == u'~' ? 1 : 0;
    }
    // Its name, then classes, ids, attributes and pseudo-classes; only the first three tell elements
    // apart here.
    const QStringView compound = QStringView(text).mid(last);
    // Where a name, class or id that starts at `from` ends: the run of letters, digits, '-' and
    // '_'.
    const auto partEnd = [&compound](qsizetype from) {
        qsizetype end = from;
        while (end < compound.size() &&
               (compound[end].isLetterOrNumber() || compound[end] == u'-' || compound[end] == u'_')) {
            ++end;
        }
        return end;
    };
    qsizetype at = partEnd(0);
    // A '*' or a compound that opens with '.', '#', '[' or ':' gives an empty name, which is an
    // element of any name.
    selector.name = compound.left(at).toString().toLower();
    while (at < compound.size()) {
        const QChar kind = compound[at];
        if (kind == u'[') {
            const qsizetype close = compound.indexOf(u']', at);
            // An attribute without a ']' runs to the end of the compound.
            at = close < 0 ? compound.size() : close + 1;
            continue;
        }
        const qsizetype end = partEnd(at + 1);
        if (kind == u'.') {
            selector.classes.append(compound.mid(at + 1, end - at - 1).toString());
        } else if (kind == u'#') {
            selector.id = compound.mid(at + 1, end - at - 1).toString();
        }
        // Steps past a lone character such as '*' or ':'. "div.note#top:hover" gives div, the
        // class note and the id top, and a second id replaces the first.
        at = std::max(end, at + 1);
    }
    return selector;
}

// An unclosed comment drops the rest of the text.
QString withoutComments(QStringView css) {
    QString text;
    text.reserve(css.size());
    qsizetype at = 0;
    while (at < css.size()) {
        const qsizetype open = css.indexOf(u"/*", at);
        if (open < 0) {
            text += css.mid(at);
            break;
        }
        text += css.mid(at, open - at);
        const qsizetype close = css.indexOf(u"*/", open + 2);
        at = close < 0 ? css.size() : close + 2;
    }
    return text;
}

// Where an at-rule starting at `at` ends: after its ';' or its block, nested blocks included.
qsizetype atRuleEnd(QStringView css, qsizetype at) {
    // In "@media x { a{} }" the depth goes 1, 2, 1, 0 and the rule ends after the last '}'; a
    // stray '}' at depth 0 ends it there, and an unclosed one runs to the end.
    int depth = 0;
    for (qsizetype i = at; i < css.size(); ++i) {
        if (css[i] == u';' && depth == 0) {
            return i + 1;
        }
        if (css[i] == u'{') {
            ++depth;
        } else if (css[i] == u'}' && --depth <= 0) {
            return i + 1;
        }
    }
    return css.size();
}

} // namespace

// The taller of the font line times the factor and the fixed line: a font line of 26 with a factor
// of 1.5 against a fixed 30 gives 39.
double VerticalRoom::line() const {
    return std::max(fontLine * lineFactor, fixedLine);
}

// Takes the larger line values of this block and the enclosing one, but keeps this block's own box
// room.
VerticalRoom VerticalRoom::within(const VerticalRoom& outer) const {
    return {std::max(fontLine, outer.fontLine), std::max(lineFactor, outer.lineFactor),
            std::max(fixedLine, outer.fixedLine), box};
}

// Like within, but with the larger box room of the two as well.
VerticalRoom VerticalRoom::largest(const VerticalRoom& other) const {
    VerticalRoom most = within(other);
    most.box = std::max(box, other.box);
    return most;
}

// One block of a style attribute; the width share is set only for a picture.
PageDeclarations PageStyles::declarations(QStringView css, bool ofPicture) {
    Declarations declarations(ofPicture);
    fillDeclarations(declarations, css);
    return {declarations.text(), declarations.room(), declarations.widthShare()};
}

// Writes the rules in order with only the first `selectors` selectors of the sheet as a whole.
// With rules of 2 and 3 selectors and 3 kept, it gives "a,b{...}c{...}". The count goes negative
// after that, and later rules are left out.
QString PageSheet::text(qsizetype selectors) const {
    QString text;
    for (const PageStyleRule& rule : rules) {
        for (qsizetype i = 0; i < rule.selectors.size() && i < selectors; ++i) {
            text += rule.selectors.at(i).text;
            text += i + 1 < rule.selectors.size() && i + 1 < selectors ? u',' : u'{';
        }
        if (selectors > 0) {
            text += rule.declarations;
            text += u'}';
        }
        selectors -= rule.selectors.size();
    }
    return text;
}

// Reads rule by rule until the text ends or kMaximumRules selectors are kept; the count is of
// selectors, not rules.
PageSheet PageStyles::sheet(QStringView css) {
    const QString text = withoutComments(css);
    PageSheet sheet;
    int selectors = 0;
    qsizetype at = 0;
    while (at < text.size() && selectors < kMaximumRules) {
        // Stray '}' and ';' between rules are skipped, including the '}' left over after a nested
        // block is passed by.
        while (at < text.size() && (text[at].isSpace() || text[at] == u'}' || text[at] == u';')) {
            ++at;
        }
        if (at >= text.size()) {
            break;
        }
        if (text[at] == u'@') {
            at = atRuleEnd(text, at);
            continue;
        }
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0) {
            break;
        }
        // The block ends at the first '}', or at the end of the text when none is found.
        qsizetype close = text.indexOf(u'}', open);
        close = close < 0 ? text.size() : close;
        const QStringView body = QStringView(text).mid(open + 1, close - open - 1);
        PageStyleRule rule;
        for (const QStringView selector : QStringView(text).mid(at, open - at).split(u',')) {
            const QString single = selector.toString().simplified();
            // Selectors past the limit are dropped even within a rule, so a rule may keep only its
            // first few.
            if (isPlainSelector(single) && selectors + rule.selectors.size() < kMaximumRules) {
                rule.selectors.append(selectorOf(single));
            }
        }
        // The rule's text is passed over before the checks, so a refused rule does not stop the
        // reading.
        at = close + 1;
        // A block holding a '{' is nested and is passed over whole, as is a rule with no plain
        // selector.
        if (rule.selectors.isEmpty() || body.contains(u'{')) {
            continue;
        }
        Declarations declarations(false);
        fillDeclarations(declarations, body);
        // A rule whose declarations are all refused is not kept, and its selectors do not count
        // toward the limit.
        if (declarations.text().isEmpty()) {
            continue;
        }
        selectors += int(rule.selectors.size());
        rule.declarations = declarations.text();
        rule.declarationCount = declarations.count();
        sheet.rules.append(std::move(rule));
        sheet.room = sheet.room.largest(declarations.room());
    }
    return sheet;
}

bool PageStyles::isOneOf(QStringView value, std::initializer_list<QStringView> keywords) {
    return isAmong(value, std::span<const QStringView>(keywords.begin(), keywords.size()));
}

// Accepts a hex colour of 3, 4, 6 or 8 digits as written; rgb(), rgba(), hsl() or hsla() with only
// digits, '.', ',', '%' and spaces, lowered; or a word of ASCII letters as written, which is not
// checked against any list of names.
QString PageStyles::colour(QStringView value) {
    value = value.trimmed();
    if (value.isEmpty() || value.size() > kLongestColour) {
        return {};
    }
    const auto all = [](QStringView text, auto test) { return std::all_of(text.begin(), text.end(), test); };
    if (value.startsWith(u'#')) {
        const QStringView digits = value.mid(1);
        const bool hex = all(digits, [](QChar c) { return c.unicode() < 128 && isxdigit(c.unicode()) != 0; });
        const qsizetype count = digits.size();
        return hex && (count == 3 || count == 4 || count == 6 || count == 8) ? value.toString() : QString();
    }
    for (const QStringView function : {u"rgb(", u"rgba(", u"hsl(", u"hsla("}) {
        // The first function whose name starts the value decides; "RGB(10, 20, 30)" becomes
        // "rgb(10, 20, 30)", and a refused inside gives empty without trying the others.
        if (value.startsWith(function, Qt::CaseInsensitive) && value.endsWith(u')')) {
            const QStringView inner = value.mid(function.size()).chopped(1);
            return all(inner,
                       [](QChar c) {
                           return c.isDigit() || c == u'.' || c == u',' || c == u'%' || c == u' ';
                       })
                       ? value.toString().toLower()
                       : QString();
        }
    }
    return all(value, [](QChar c) { return c.unicode() < 128 && c.isLetter(); }) ? value.toString()
                                                                                 : QString();
}

// Reads an optional sign, digits and at most one point, with no exponent and at most 15 digits,
// leading zeros included. "-12.50" gives a mantissa of 1250 over 10^2, that is -12.5, while ".",
// "+" and "1e3" give nothing.
std::optional<double> PageStyles::decimal(QStringView text) {
    constexpr int kMostDigits = 15;
    constexpr std::array<double, kMostDigits + 1> kPowersOfTen{1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.startsWith(u'-');
    qint64 mantissa = 0;
    int digits = 0;
    int decimals = -1; // digits after the point; -1 before it
    for (qsizetype at = negative || text.startsWith(u'+') ? 1 : 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || ++digits > kMostDigits) {
            return std::nullopt;
        }
        mantissa = mantissa * 10 + (c - u'0');
        decimals += decimals >= 0 ? 1 : 0;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    // Both exact, so that the quotient is the double nearest the decimal, as a parser gives it.
    const double number = double(mantissa) / kPowersOfTen[std::size_t(std::max(decimals, 0))];
    return negative ? -number : number;
}

// Reads a width or height attribute: a percentage clamped to [0, 100], or a bare or px number
// clamped to [0, kLargestLength] and written without a unit. "120px" gives "120", "50%" stays
// "50%", and "2em" gives empty.
QString PageStyles::lengthAttribute(QStringView value) {
    const std::optional<Length> length = lengthOf(value.trimmed());
    if (!length) {
        return {};
    }
    if (length->unit == Unit::Percent) {
        return numberText(std::clamp(length->number, 0.0, 100.0)) + u'%';
    }
    if (length->unit != Unit::None && length->unit != Unit::Px) {
        return {};
    }
    return numberText(std::clamp(length->number, 0.0, kLargestLength));
}

} // namespace ui
