#pragma once

#include <QString>
#include <QStringView>

namespace ui {

// What of a page's HTML the text layout is given. Qt's layout recurses with the nesting of tables,
// lists and blocks and scans a word to its end for every line it wraps, so a page written to crash or
// stall it would: tags nested deeper than a real page needs are left out (their content stays),
// a long word gets a break opportunity every few characters, and past a bound of text and elements
// the rest of the page is not shown. Scripts, comments and links to other documents go; every element
// kept is closed, so the nesting the layout sees is the one counted here.
class BoundedPage {
public:
    static constexpr int kMaximumTableDepth = 4;
    static constexpr int kMaximumListDepth = 4;
    static constexpr int kMaximumDepth = 24;
    // Characters of a word between two break opportunities, fewer than a line of the narrowest page holds.
    static constexpr int kWordCharacters = 24;
    static constexpr qsizetype kMaximumTextCharacters = 100'000;
    static constexpr int kMaximumElements = 50'000;
    static constexpr qsizetype kMaximumTagCharacters = 4096;

    [[nodiscard]] static QString from(const QString& html);
};

} // namespace ui
