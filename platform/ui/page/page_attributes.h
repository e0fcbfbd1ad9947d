#pragma once

#include "platform/ui/page/page_styles.h"
#include "platform/ui/page/page_tags.h"

#include <QString>
#include <QStringView>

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
// again double-quoted, so that nothing in them reads as markup.
class PageAttributes {
public:
    // Columns or rows a cell may span.
    static constexpr int kLargestSpan = 64;
    static constexpr qsizetype kLongestUrl = 4096;
    static constexpr qsizetype kLongestText = 256;

    // `name` is the tag's name as the page wrote it, `attributes` what follows it up to the tag's end.
    [[nodiscard]] static PageStartTag startTag(PageTag tag, QStringView name, QStringView attributes);
};

} // namespace ui
