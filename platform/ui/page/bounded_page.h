#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <stop_token>

namespace ui {

// What of a page's HTML the text layout is given. Qt's layout recurses with the nesting of tables,
// lists and blocks, lays a table out as a whole and again for every table around it, scans a word
// to its end for every line it wraps, and cannot place anything past some 8.4 million points, so a
// page written to crash or stall it would. Before Qt sees the page:
// - tags nested deeper than a real page needs are left out (their content stays, and so do pictures,
//   line breaks, and the separation of the cells of a table left out);
// - a table keeps a bounded number of cells per row, and what laying it out costs (its cells and
//   text, counted the more the deeper they are nested) is bounded; past that the rest of the table
//   runs on after it, a line per row;
// - styles and attributes keep what a product page needs, their values within the page's width;
// - a run of characters longer than a line gets a break opportunity every so many characters, and a
//   character keeps a bounded number of marks;
// - a list keeps a bounded number of items, past which it goes on as a list of its own, joined to it
//   without a margin; the number of the first item of each part after the first is its list's number
//   prefix (-qt-list-number-prefix, which no page's own style reaches), for PageDocument to number its
//   items on from there; a picture far into a long block starts a block of its own; style sheets keep
//   the selectors that matching them against the page's elements allows;
// - past a bound of text, of what building it costs and of height the rest of the page is not shown.
// Scripts, comments and links to other documents go; every element kept is closed, so the nesting the
// layout sees is the one counted here. The pass is linear in the page's length.
class BoundedPage {
public:
    static constexpr int kMaximumTableDepth = 4;
    static constexpr int kMaximumListDepth = 4;
    static constexpr int kMaximumDepth = 24;
    // Characters of a run without a break opportunity before it gets one: more than a line of the
    // page holds at its usual sizes, so that a run a line can hold is never broken.
    static constexpr int kWordCharacters = 100;
    // Marks a character carries at most: more than any script stacks.
    static constexpr int kMaximumMarks = 16;
    static constexpr qsizetype kMaximumTextCharacters = 100'000;
    // What building the page's document may cost, in elements: an element costs one (some 6 us), a list
    // item two, its list's numbering costing as much again, one in a numbered list's part after the
    // first three, its number written as text, and a picture four, an object of the document.
    static constexpr int kMaximumBuildWork = 50'000;
    static constexpr int kListItemBuildWork = 2;
    static constexpr int kNumberedItemBuildWork = 3;
    static constexpr int kPictureBuildWork = 4;
    static constexpr qsizetype kMaximumTagCharacters = 4096;
    // Cells of a row; past them the rest of the table runs on after it.
    static constexpr int kMaximumRowCells = 64;
    // What laying a table out costs, counted in characters of its text; a cell counts as kCellWork.
    // What a nested table holds costs more for each table around it: its text twice as much, its
    // cells four times. One table is laid out at once: its bound keeps that within a few frames.
    static constexpr int kCellWork = 32;
    static constexpr qint64 kMaximumTableWork = 40'000;
    static constexpr qint64 kMaximumPageTableWork = 400'000;
    // Items of a list: adding an item costs the layout a step for each item before it in its list.
    // Past them the list goes on as a list of its own.
    static constexpr int kMaximumListItems = 100;
    // Characters the layout reads again for the pictures of a page: it reads a picture's block from
    // its start as it adds the picture, a picture in it costing as much as kPictureCharacters. Past
    // them a picture that is not the first of its block starts a block of its own.
    static constexpr qint64 kMaximumPictureWork = 1'000'000;
    static constexpr int kPictureCharacters = 5;
    // What matching the page's style sheets may cost the layout, as PageSheetWork reckons it: some
    // 0.1 s. Past it the sheets' last selectors go.
    static constexpr qint64 kMaximumSelectorWork = 25'000'000;
    // The height the page may ask for, in points, reckoned at the most its text, styles and
    // attributes can take; half of what the layout can place.
    static constexpr double kMaximumHeight = 4'000'000;

    [[nodiscard]] static QString from(const QString& html);
    // As from(), or nothing once `stop` is requested: a page that a newer one replaced stops early.
    [[nodiscard]] static std::optional<QString> from(QStringView html, const std::stop_token& stop);
};

} // namespace ui
