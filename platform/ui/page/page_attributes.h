#pragma once

#include "platform/ui/page/page_styles.h"
#include "platform/ui/page/page_tags.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <unordered_map>

namespace ui {

// A start tag as the layout is given it, and what it asks of the height.
struct PageStartTag {
    QString text;
    VerticalRoom room;
    // The room each cell of a table takes above and below: its padding, the spacing and the borders.
    double cellBox = 0;
    // The cells a cell covers: its columns times its rows.
    int cells = 1;
    // What style sheets tell the element by, as kept.
    QString id;
    QString classes;
};

// The attributes of a start tag that the layout reads and a product page needs, each value within what
// the page can show; background pictures, event handlers and anything else go. Values are written
// again double-quoted, so that nothing in them reads as markup. One object reads the start tags of one
// page: a start tag or a style the page repeats (a shop's description repeats its styled blocks) is
// read once.
class PageAttributes {
public:
    // Columns or rows a cell may span.
    static constexpr int kLargestSpan = 64;
    static constexpr qsizetype kLongestUrl = 4096;
    static constexpr qsizetype kLongestText = 256;
    // A picture's width given as a share of the box it stands in ("50%", "width:50%") reaches the
    // layout as the width -(kShareOfBox + percent): the layout keeps a picture's width only as a
    // number, and reads none in percent.
    static constexpr double kShareOfBox = 1000;

    // The share of its box, in percent, that a picture's width as the layout keeps it gives; none
    // for a width of points.
    [[nodiscard]] static std::optional<double> shareOfBox(double width);

    // `name` is the tag's name as the page wrote it, `attributes` what follows it up to the tag's end,
    // both of them views of the page, which stays while this object lives.
    [[nodiscard]] PageStartTag startTag(PageTag tag, QStringView name, QStringView attributes);
    // As startTag(), with `declarations` of the bounds' own ("name:value;...") after the page's style.
    [[nodiscard]] PageStartTag startTag(PageTag tag, QStringView name, QStringView attributes,
                                        QStringView declarations);

private:
    class Writer;
    struct ViewHash {
        std::size_t operator()(QStringView text) const noexcept { return qHash(text); }
    };

    // Start tags and styles remembered, and the longest: a page repeats a few dozen.
    static constexpr std::size_t kMostRemembered = 1024;
    static constexpr qsizetype kLongestRemembered = 1024;

    std::unordered_map<QStringView, PageStartTag, ViewHash> _tags;       // by their text from the name on
    std::unordered_map<QStringView, PageDeclarations, ViewHash> _styles; // by the style attribute's text
    std::unordered_map<QStringView, PageDeclarations, ViewHash> _pictureStyles; // a picture's keeps its size
};

} // namespace ui
