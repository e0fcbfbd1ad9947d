#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <optional>

namespace ui {

// How tall the styles of an element may make what it holds, in points: the line its text takes (the
// font's line times a proportional line height, or a fixed one) and the room it takes above and below.
// Each is an upper bound, so that a page's height can be bounded before it is laid out.
struct VerticalRoom {
    double fontLine = 0;
    double lineFactor = 1;
    double fixedLine = 0;
    double box = 0;

    [[nodiscard]] double line() const;
    // What an element inside another takes: the larger of each.
    [[nodiscard]] VerticalRoom within(const VerticalRoom& outer) const;
    // What either may ask at the most: the larger of each, the room above and below too.
    [[nodiscard]] VerticalRoom largest(const VerticalRoom& other) const;
};

// The declarations kept of a style attribute, and what they ask.
struct PageDeclarations {
    QString text; // "name:value;name:value", or empty
    VerticalRoom room;
    // Of a picture: the share of the box it stands in, in percent, that its width takes. The layout
    // reads no width in percent, so it is not among the declarations.
    std::optional<double> widthShare;
};

// A selector of a style sheet as the layout is given it, and what the layout compares an element with
// first: its last compound ("p.note" of "div p.note"). An element that fails the name, classes or id
// of the last compound never matches the selector.
struct PageSelector {
    QString text;
    // Whether it names an ancestor ("div p"), which the layout looks for among all the ancestors of
    // each element whose last compound matches.
    bool walksAncestors = false;
    // Its combinators of siblings: "h3 + p" names the sibling just before, "h3 ~ p" any sibling before.
    int adjacentSiblings = 0;
    int generalSiblings = 0;
    QString name; // of the last compound, in lower case; empty for any element
    QStringList classes;
    QString id;
};

// A rule of a style sheet as the layout is given it.
struct PageStyleRule {
    QList<PageSelector> selectors;
    QString declarations; // "name:value;name:value"
    int declarationCount = 0;
};

// The rules kept of a style element, and the most any of them asks of the height: a rule may apply
// to any element after it.
struct PageSheet {
    QList<PageStyleRule> rules;
    VerticalRoom room;

    // The sheet as "selector,selector{declarations}...", with its first `selectors` selectors only.
    [[nodiscard]] QString text(qsizetype selectors) const;
};

// The styles of a page as the layout is given them: only the properties a product page needs (colours,
// fonts, alignment, line heights, spacings, indents, margins, paddings, borders, widths), each value
// within what a page of the phone's width can show; anything else goes. Values the layout reads as
// URLs or expressions never pass.
class PageStyles {
public:
    // The largest length a style may give, in points: the page's width.
    static constexpr double kLargestLength = 320;
    // The line of the page's own font, and how much larger a font size keyword or a font tag makes it.
    static constexpr double kPageFontLine = 24;
    static constexpr double kLargestFontScale = 2.4;
    // A picture's own size passes on, within what a number of the layout holds: the picture handler
    // fits it to the page.
    static constexpr double kLargestPictureLength = 100'000;
    // The largest line height relative to the font.
    static constexpr double kLargestLineFactor = 4;
    // Selectors a page's style sheets keep in all: the layout tests each against every element.
    static constexpr int kMaximumRules = 64;

    // The declarations kept of a style attribute. A picture's width and height pass as they are: the
    // picture handler fits them to the box the picture stands in.
    [[nodiscard]] static PageDeclarations declarations(QStringView css, bool ofPicture);
    // The rules of a style element. At-rules go.
    [[nodiscard]] static PageSheet sheet(QStringView css);
    // A colour value: a hex colour, rgb()/hsl() of numbers, or a colour's name; empty when it is none.
    [[nodiscard]] static QString colour(QStringView value);
    // Whether `value` is one of `keywords`, in any letter case.
    [[nodiscard]] static bool isOneOf(QStringView value, std::initializer_list<QStringView> keywords);
    // A length attribute of a table, a cell or a rule ("120", "50%"), within the page's width.
    [[nodiscard]] static QString lengthAttribute(QStringView value);
    // A number as a page writes lengths: "12", "-0.5", ".5", at most 15 digits; none for any other
    // text.
    [[nodiscard]] static std::optional<double> decimal(QStringView text);
};

} // namespace ui
