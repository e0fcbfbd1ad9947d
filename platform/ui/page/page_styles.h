#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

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
    // Rules a page's style sheets keep in all: the layout tests each against every element.
    static constexpr int kMaximumRules = 64;

    // The declarations of a style attribute, as "name:value;name:value", or an empty text. A picture's
    // width and height pass as they are: the picture handler fits them to the page. `room` takes what
    // the declarations ask of the height.
    [[nodiscard]] static QString declarations(QStringView css, bool ofPicture, VerticalRoom* room);
    // The rules of a style element, as "selector{declarations}". At-rules go. `worst` takes the most
    // any rule asks of the height, since a rule may apply to any element after it.
    [[nodiscard]] static QString sheet(QStringView css, VerticalRoom* worst);
    // A colour value: a hex colour, rgb()/hsl() of numbers, or a colour's name; empty when it is none.
    [[nodiscard]] static QString colour(QStringView value);
    // Whether `value` is one of `keywords`, in any letter case.
    [[nodiscard]] static bool isOneOf(QStringView value, std::initializer_list<QStringView> keywords);
    // A length attribute of a table, a cell or a rule ("120", "50%"), within the page's width.
    [[nodiscard]] static QString lengthAttribute(QStringView value);
};

} // namespace ui
