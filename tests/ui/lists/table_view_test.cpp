/*
 * Exercises TableView with working data sources. `TextCell` wraps one label at a 10-point inset
 * and counts its live instances. `Rows` serves given texts with 50-point or template-measured
 * heights and records selections and the end of drags. `TableFixture` gives a 320 by 480 table
 * with TextCell registered as "Cell", and `use` wires the rows in, reloads and lays out. Tests
 * check which cells exist while scrolling, reuse without visibility changes, heights measured on
 * the template cell, grouped section geometry, which header and footer views exist, and touch
 * handling: taps selecting rows, drags scrolling the table, plus scrolling to a row.
 */
#include "platform/ui/controls/label.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/table_view.h"
#include "tests/ui/lists/visibility_changes.h"

#include <algorithm>
#include <cmath>

#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

namespace {

constexpr double kTableWidth = 320;
constexpr double kTableHeight = 480;

// A cell with one wrapping label pinned 10 points inside its content view.
class TextCell : public TableViewCell {
public:
    // The count rises in each constructor and falls in each destructor, so it is the number of
    // TextCells alive. Tests bound cell creation with it, and SetUp resets it because it lives
    // across tests.
    static inline int made = 0;
    static constexpr double kInset = 10;

    // With the label 10 points inside each edge, the content height is the label's height plus 20.
    TextCell(TableViewCellStyle style, const QString& identifier)
        : TableViewCell(style, identifier)
        , label(new Label) {
        ++made;
        label->setNumberOfLines(0);
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        contentView()->addSubview(label);
        View* content = contentView();
        LayoutConstraint::activateConstraints({
            LayoutConstraint::make(label->top(), LayoutRelation::Equal, content->top(), 1, kInset),
            LayoutConstraint::make(label->leading(), LayoutRelation::Equal, content->leading(), 1, kInset),
            LayoutConstraint::make(label->trailing(), LayoutRelation::Equal, content->trailing(), 1, -kInset),
            LayoutConstraint::make(label->bottom(), LayoutRelation::Equal, content->bottom(), 1, -kInset),
        });
    }
    ~TextCell() override { --made; }

    Label* label;
};

// A real data source: rows of text, heights fixed, by template cell or estimated.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    enum class Heights { Fixed, Template };

    explicit Rows(QStringList texts, Heights heights = Heights::Fixed)
        : texts(std::move(texts))
        , heights(heights) {}

    // The row count is read from `texts` on each call, so replacing `texts` and calling reloadData
    // changes the table's rows.
    int tableViewNumberOfRowsInSection(TableView* /*table*/, int /*section*/) override {
        return int(texts.size());
    }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        auto* cell = static_cast<TextCell*>(table->dequeueReusableCellWithIdentifier("Cell"));
        cell->label->setText(texts[path.row]);
        return cell;
    }
    // Fixed heights are 50 for every row. Template heights set the row's text on the registered
    // template cell and take its compressed height at the table's width, plus one point.
    double tableViewHeightForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        if (heights == Heights::Fixed) {
            return 50;
        }
        auto* cell = static_cast<TextCell*>(table->templateCellForReuseIdentifier("Cell"));
        cell->label->setText(texts[path.row]);
        return cell->compressedHeightForWidth(table->bounds().width()) + 1;
    }
    void tableViewDidSelectRowAtIndexPath(TableView* /*table*/, const IndexPath& path) override {
        events.append(QStringLiteral("select %1").arg(path.row));
    }
    void tableViewDidDeselectRowAtIndexPath(TableView* /*table*/, const IndexPath& path) override {
        events.append(QStringLiteral("deselect %1").arg(path.row));
    }
    // The default of -1 matches no row, so every row can highlight unless a test sets a real row.
    bool tableViewShouldHighlightRowAtIndexPath(TableView* /*table*/, const IndexPath& path) override {
        return path.row != blockedRow;
    }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView* /*scrollView*/, bool /*decelerate*/) override {
        events.append(QStringLiteral("end drag"));
    }

    QStringList texts;
    Heights heights;
    QStringList events;
    int blockedRow = -1;
};

// Each row gets its own numbered text, so a cell's label tells which row it was filled for.
QStringList numberedRows(int count) {
    QStringList rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QStringLiteral("第%1行").arg(i));
    }
    return rows;
}

struct TableFixture : ::testing::Test {
    void SetUp() override {
        TextCell::made = 0;
        table.setFrame({0, 0, kTableWidth, kTableHeight});
        table.registerClassForCellReuseIdentifier<TextCell>("Cell");
    }
    // The data source and delegate are set before reloadData, and the final layout leaves the
    // visible cells in place for the test to read.
    void use(Rows& rows) {
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.reloadData();
        table.layoutIfNeeded();
    }
    TableView table;
};

} // namespace

TEST_F(TableFixture, ScrollingTenThousandRowsKeepsOnlyTheCellsOnScreen) {
    Rows rows(numberedRows(10000));
    use(rows);
    // 480 / 50 gives 9 whole rows, and one more covers a part row at each edge: 10.
    const int onScreen = int(kTableHeight / 50) + 1;
    EXPECT_EQ(table.contentSize().height(), 10000 * 50);
    int mostLive = 0;
    // Steps of 137 do not match the 50-point rows, so most offsets cut rows at both edges. The
    // largest offset is 500000 - 480 = 499520. The last step reached is 3646 * 137 = 499502, whose
    // view ends at 499982, inside row 9999.
    for (double y = 0; y <= table.maximumContentOffset().y(); y += 137) {
        table.setContentOffset({0, y});
        mostLive = std::max(mostLive, table.numberOfLiveCells());
        // Every cell on screen shows its own row.
        for (const IndexPath& path : table.indexPathsForVisibleRows()) {
            auto* cell = static_cast<TextCell*>(table.cellForRowAtIndexPath(path));
            // ASSERT stops at the first wrong cell, so a reuse error does not flood the output
            // across thousands of offsets.
            ASSERT_EQ(cell->label->text(), rows.texts[path.row]);
            ASSERT_EQ(cell->frame(), table.rectForRowAtIndexPath(path));
        }
    }
    // At most one cell beyond the rows on screen may exist at any offset, and no more than that
    // may ever have been made.
    EXPECT_LE(mostLive, onScreen + 1);
    EXPECT_LE(TextCell::made, onScreen + 1);
    EXPECT_EQ(table.indexPathsForVisibleRows().last().row, 9999);
}

// Hiding a widget and showing it again costs more than drawing its row: a cell that leaves the screen
// and comes back for another row within one scroll stays shown; cells nobody took wait hidden.
TEST_F(TableFixture, ScrollingReusesCellsWithoutHidingThemAndLeavesTheUnusedOnesHidden) {
    Rows rows(numberedRows(100));
    use(rows);
    table.show();
    // The tracker is made after show(), once the first cells exist, and the test expects no
    // visibility change from the scrolls that follow.
    const VisibilityChanges<TextCell> changes;

    // Rows 0-9 go, rows 10-19 come: the same ten cells serve.
    table.setContentOffset({0, 500});
    EXPECT_EQ(changes.count, 0);
    for (const IndexPath& path : table.indexPathsForVisibleRows()) {
        EXPECT_EQ(static_cast<TextCell*>(table.cellForRowAtIndexPath(path))->label->text(),
                  rows.texts[path.row]);
    }
    // Eleven rows in view, then ten again: the one left over is hidden.
    table.setContentOffset({0, 525});
    table.setContentOffset({0, 550});
    EXPECT_EQ(table.numberOfLiveCells(), 11);
    EXPECT_EQ(shownCells<TextCell>(table), table.indexPathsForVisibleRows().size());
}

// A table as tall as its ten thousand rows inside a scrolling page: only the rows the page shows have
// cells, wherever the page scrolls to, and none while the table lies below the page's window.
TEST_F(TableFixture, ATableShowingAllItsRowsInAPageMakesCellsOnlyForWhatThePageShows) {
    constexpr double kPageHeight = 400;
    constexpr double kTableTop = 600;
    constexpr int kRows = 10000;
    ScrollView page({0, 0, kTableWidth, kPageHeight});
    auto* nested = new TableView;
    nested->registerClassForCellReuseIdentifier<TextCell>("Cell");
    // The table is as tall as all its rows, so with bouncing off it cannot scroll itself and must
    // leave drags to the page.
    nested->setBounces(false);
    page.addSubview(nested);
    nested->setFrame({0, kTableTop, kTableWidth, kRows * 50});
    page.setContentSize({kTableWidth, kTableTop + kRows * 50});
    Rows rows(numberedRows(kRows));
    nested->setDataSource(&rows);
    nested->setDelegate(&rows);
    nested->reloadData();
    // At page offset 0 the page shows 0 to 400, and the table starts at 600, so no row is under
    // the page yet.
    EXPECT_EQ(nested->numberOfLiveCells(), 0);

    const int onScreen = int(kPageHeight / 50) + 1;
    int mostLive = 0;
    // The table-local tops are 0 (500 is above the table), 30, 250000, and 499600 at the page's
    // end (500600 - 400). The first shown rows are 0, 0, 5000 and 9992.
    for (const double y :
         {kTableTop - 100, kTableTop + 30, kTableTop + 250000, page.maximumContentOffset().y()}) {
        SCOPED_TRACE(y);
        page.setContentOffset({0, y});
        mostLive = std::max(mostLive, nested->numberOfLiveCells());
        const QList<IndexPath> shown = nested->indexPathsForVisibleRows();
        ASSERT_FALSE(shown.isEmpty());
        // The rows with cells are the ones under the page's window onto the table.
        const double top = std::max(0.0, y - kTableTop);
        EXPECT_EQ(nested->rectForRowAtIndexPath(shown.first()).top(), std::floor(top / 50) * 50);
        // The last row must reach the page's bottom edge in table coordinates. For y 630 that edge
        // is 630 + 400 - 600 = 430.
        EXPECT_GE(nested->rectForRowAtIndexPath(shown.last()).bottom(), y + kPageHeight - kTableTop);
        auto* cell = static_cast<TextCell*>(nested->cellForRowAtIndexPath(shown.first()));
        EXPECT_EQ(cell->label->text(), rows.texts[shown.first().row]);
    }
    EXPECT_LE(mostLive, onScreen + 1);
    EXPECT_LE(TextCell::made, onScreen + 1);
}

TEST_F(TableFixture, TemplateCellHeightsFollowTheLinesOfWrappedChineseText) {
    const QString oneLine = QStringLiteral("一行中文");
    const QString threeLines =
        QStringLiteral("这是一段足够长的中文说明文字，它在三百二十点宽的表格里正好折成三行，"
                       "用来检验模板单元格量出的高度");
    Rows rows({oneLine, threeLines}, Rows::Heights::Template);
    use(rows);

    Label probe;
    probe.setNumberOfLines(0);
    // The label's width is 320 minus the two 10-point insets: 300.
    const double textWidth = kTableWidth - 2 * TextCell::kInset;
    const auto expected = [&](const QString& text) {
        probe.setText(text);
        // A row's expected height is the label's fitted height at 300 points, plus both insets,
        // plus the one point Rows adds.
        return probe.sizeThatFits({textWidth, 0}).height() + 2 * TextCell::kInset + 1;
    };
    probe.setText(oneLine);
    const double lineHeight = probe.sizeThatFits({textWidth, 0}).height();
    EXPECT_NEAR(table.rectForRowAtIndexPath({0, 0}).height(), expected(oneLine), 0.5);
    EXPECT_NEAR(table.rectForRowAtIndexPath({0, 1}).height(), expected(threeLines), 0.5);
    // A three-line row should be about two line heights taller than a one-line row; the 1.5
    // tolerance absorbs rounding.
    EXPECT_NEAR(expected(threeLines) - expected(oneLine), 2 * lineHeight, 1.5);

    // The shown cell's label fills its row inside the insets, so nothing is cut off.
    auto* cell = static_cast<TextCell*>(table.cellForRowAtIndexPath({0, 1}));
    // Layout runs before the label's frame is read, so the cell's own constraints are solved for
    // the row's height.
    table.layoutIfNeeded();
    EXPECT_NEAR(cell->label->frame().height(), expected(threeLines) - 1 - 2 * TextCell::kInset, 0.5);
}

namespace {

// A grouped table with delegate-given header, row and footer heights and a view per header.
class Grouped : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSectionsInTableView(TableView* /*table*/) override { return 3; }
    int tableViewNumberOfRowsInSection(TableView* /*table*/, int section) override { return section + 1; }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* table, const IndexPath& /*path*/) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier("Row");
        // No class is registered for "Row" in this test, so when the dequeue returns null a new
        // cell is made.
        return cell ? cell : new TableViewCell(TableViewCellStyle::Default, "Row");
    }
    double tableViewHeightForRowAtIndexPath(TableView* /*table*/, const IndexPath& /*path*/) override {
        return 45;
    }
    double tableViewHeightForHeaderInSection(TableView* /*table*/, int section) override {
        return section == 0 ? 45 : 30;
    }
    double tableViewHeightForFooterInSection(TableView* /*table*/, int /*section*/) override { return 6; }
    View* tableViewViewForHeaderInSection(TableView* /*table*/, int /*section*/) override { return new View; }
};

} // namespace

TEST(TableViewGrouped, HeadersRowsAndFootersFollowEachOther) {
    TableView table(TableViewStyle::Grouped, {0, 0, kTableWidth, kTableHeight});
    Grouped grouped;
    table.setDataSource(&grouped);
    table.setDelegate(&grouped);
    table.reloadData();

    struct Expected {
        int section;
        double headerTop, headerHeight, firstRowTop, footerTop, footerHeight;
    };
    // Section s has s + 1 rows of 45.
    const Expected cases[] = {
        {0, 0, 45, 45, 90, 6},
        {1, 96, 30, 126, 216, 6},
        {2, 222, 30, 252, 387, 6},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(table.rectForHeaderInSection(c.section),
                  QRectF(0, c.headerTop, kTableWidth, c.headerHeight));
        EXPECT_EQ(table.rectForRowAtIndexPath({c.section, 0}).top(), c.firstRowTop);
        EXPECT_EQ(table.rectForFooterInSection(c.section),
                  QRectF(0, c.footerTop, kTableWidth, c.footerHeight));
        EXPECT_EQ(table.headerViewForSection(c.section)->frame(), table.rectForHeaderInSection(c.section));
    }
    EXPECT_EQ(table.contentSize().height(), 393);

    // A table header pushes every section down; the footer view closes the content.
    table.setTableHeaderView(new View({0, 0, 0, 100}));
    table.setTableFooterView(new View({0, 0, 0, 20}));
    EXPECT_EQ(table.rectForHeaderInSection(1).top(), 196);
    EXPECT_EQ(table.tableFooterView()->frame(), QRectF(0, 493, kTableWidth, 20));
    EXPECT_EQ(table.contentSize().height(), 513);
}

// Thousands of sections, long runs of them without rows: wherever the table stands, the rows and the
// header and footer bands it shows have views, and nothing else has.
TEST(TableViewGrouped, OnlyTheRowsHeadersAndFootersInViewHaveViews) {
    constexpr int kSections = 3000;
    class Sparse : public TableViewDataSource, public TableViewDelegate {
    public:
        int numberOfSectionsInTableView(TableView* /*table*/) override { return 3000; }
        int tableViewNumberOfRowsInSection(TableView* /*table*/, int section) override {
            // Sections divisible by 7 below 1000 or above 2500 have two rows and all others have
            // none, so sections 1000 to 2500 form a long run of header and footer bands with no
            // rows.
            return section % 7 == 0 && (section < 1000 || section > 2500) ? 2 : 0;
        }
        TableViewCell* tableViewCellForRowAtIndexPath(TableView* /*table*/,
                                                      const IndexPath& /*path*/) override {
            return new TableViewCell;
        }
        double tableViewHeightForHeaderInSection(TableView* /*table*/, int /*section*/) override {
            return 40;
        }
        double tableViewHeightForFooterInSection(TableView* /*table*/, int section) override {
            // Odd sections have zero-height footers, which must never get a view.
            return section % 2 == 0 ? 20 : 0;
        }
        View* tableViewViewForHeaderInSection(TableView* /*table*/, int /*section*/) override {
            return new View;
        }
        View* tableViewViewForFooterInSection(TableView* /*table*/, int /*section*/) override {
            return new View;
        }
    } sparse;
    TableView table(TableViewStyle::Grouped, {0, 0, kTableWidth, kTableHeight});
    table.setDataSource(&sparse);
    table.setDelegate(&sparse);
    table.reloadData();
    const double end = table.maximumContentOffset().y();
    for (const double y : {0.0, 12345.0, 50000.0, 40 * 1500.0, end / 2, end - 7, end}) {
        SCOPED_TRACE(y);
        table.setContentOffset({0, y});
        const QRectF visible = table.bounds();
        QList<IndexPath> rows;
        int bands = 0;
        // The expected views are found by checking every section's row, header and footer rects
        // against the bounds, which are the visible rect at the current offset, and comparing with
        // what the table built.
        for (int section = 0; section < kSections; ++section) {
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
                if (table.rectForRowAtIndexPath({section, row}).intersects(visible)) {
                    rows.append({section, row});
                }
            }
            const bool header = table.rectForHeaderInSection(section).intersects(visible);
            // A zero-height footer is left out of the expectation even when its empty rect lies
            // inside the view.
            const bool footer = table.rectForFooterInSection(section).height() > 0 &&
                                table.rectForFooterInSection(section).intersects(visible);
            EXPECT_EQ(table.headerViewForSection(section) != nullptr, header) << section;
            EXPECT_EQ(table.footerViewForSection(section) != nullptr, footer) << section;
            bands += (header ? 1 : 0) + (footer ? 1 : 0);
        }
        EXPECT_EQ(table.indexPathsForVisibleRows(), rows);
        // Any deferred deletions posted so far run here, so the child counts below cover only
        // views still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int shownViews = 0;
        for (const View* child : table.findChildren<View*>(Qt::FindDirectChildrenOnly)) {
            shownViews += child->isHidden() ? 0 : 1;
        }
        // Shown children may exceed the rows and bands in view by at most two. The total count,
        // hidden ones included, is bounded separately so that views kept aside stay near the
        // number in view.
        EXPECT_LE(shownViews, rows.size() + bands + 2);
        EXPECT_LE(table.findChildren<View*>(Qt::FindDirectChildrenOnly).size(),
                  2 * (rows.size() + bands) + 20);
    }
}

TEST(TableViewGrouped, TitlesGetTheStyleHeightsWithoutDelegateHeights) {
    class Titled : public TableViewDataSource {
    public:
        int numberOfSectionsInTableView(TableView* /*table*/) override { return 2; }
        int tableViewNumberOfRowsInSection(TableView* /*table*/, int /*section*/) override { return 1; }
        TableViewCell* tableViewCellForRowAtIndexPath(TableView* /*table*/,
                                                      const IndexPath& /*path*/) override {
            return new TableViewCell;
        }
        QString tableViewTitleForHeaderInSection(TableView* /*table*/, int section) override {
            return section == 0 ? QStringLiteral("您的位置") : QString();
        }
    } titled;
    TableView table(TableViewStyle::Grouped, {0, 0, kTableWidth, kTableHeight});
    table.setDataSource(&titled);
    table.reloadData();
    // Without delegate heights, a section with a title gets the titled header height, and a
    // section whose title is empty gets the plain header height.
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), ListsStyle::kGroupedTitledHeaderHeight);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), ListsStyle::kGroupedHeaderHeight);
    EXPECT_EQ(table.rectForFooterInSection(1).height(), ListsStyle::kGroupedFooterHeight);
    ASSERT_NE(table.headerViewForSection(0), nullptr);
    // The titled section gets a header view, and the untitled one gets none.
    EXPECT_EQ(table.headerViewForSection(1), nullptr);
}

TEST_F(TableFixture, TapsSelectRowsAndTellTheDelegate) {
    Rows rows(numberedRows(20));
    rows.blockedRow = 3;
    use(rows);
    table.show();
    const auto tap = [&](int row) {
        // The click lands 20 points into the 50-point cell, well inside the row.
        QTest::mouseClick(table.cellForRowAtIndexPath({0, row}), Qt::LeftButton, {}, QPoint(100, 20));
    };
    tap(1);
    tap(2);
    tap(3); // may not highlight, so no selection
    // The second tap deselects row 1 before selecting row 2. The tap on row 3 sends nothing,
    // because its highlight is refused.
    EXPECT_EQ(rows.events, QStringList({"select 1", "deselect 1", "select 2"}));
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath({0, 2}));
    EXPECT_TRUE(table.cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(table.cellForRowAtIndexPath({0, 1})->isSelected());

    table.deselectRowAtIndexPathAnimated({0, 2}, true);
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    EXPECT_FALSE(table.cellForRowAtIndexPath({0, 2})->isSelected());
    // The count stays at the three events from the taps.
    EXPECT_EQ(rows.events.size(), 3); // deselection from code tells nothing
}

TEST_F(TableFixture, ADragScrollsLikeAFingerWithoutSelecting) {
    Rows rows(numberedRows(200));
    use(rows);
    table.show();
    // Positions in the table's frame stay put on screen while the cells move under them.
    QTest::mousePress(&table, Qt::LeftButton, {}, QPoint(100, 300));
    // Twenty moves of 10 points take the finger from 300 up to 100, so the content is expected to
    // move 200 points.
    for (int y = 290; y >= 100; y -= 10) {
        QTest::mouseMove(&table, QPoint(100, y));
    }
    EXPECT_TRUE(table.isDragging());
    EXPECT_EQ(table.contentOffset().y(), 200);
    QTest::mouseRelease(&table, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(table.isDragging());
    // A drag reports only its end, and releasing the finger after a drag selects no row.
    EXPECT_EQ(rows.events, QStringList({"end drag"}));
    EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
}

TEST_F(TableFixture, ReloadingFewerRowsKeepsTheViewOnTheContent) {
    Rows rows(numberedRows(500));
    use(rows);
    table.setContentOffset({0, 20000});
    rows.texts = numberedRows(12);
    table.reloadData();
    // Twelve rows make the content 600 high, so the offset of 20000 is brought down to the largest
    // valid offset, 600 - 480 = 120.
    EXPECT_EQ(table.contentOffset().y(), 12 * 50 - kTableHeight);
    EXPECT_EQ(table.indexPathsForVisibleRows().last().row, 11);
    // From 120 the view covers 120 to 600: rows 2 to 11, ten rows.
    EXPECT_EQ(table.indexPathsForVisibleRows().size(), 10);
}

TEST_F(TableFixture, ScrollingToARowBringsItsCellOnScreen) {
    Rows rows(numberedRows(500));
    use(rows);
    const struct {
        TableViewScrollPosition position;
        double rowTopOnScreen;
    } cases[] = {
        {TableViewScrollPosition::Top, 0},
        {TableViewScrollPosition::Middle, (kTableHeight - 50) / 2},
        {TableViewScrollPosition::Bottom, kTableHeight - 50},
    };
    for (const auto& c : cases) {
        table.scrollToRowAtIndexPathAtScrollPositionAnimated({0, 250}, c.position, false);
        ASSERT_NE(table.cellForRowAtIndexPath({0, 250}), nullptr);
        EXPECT_EQ(table.rectForRowAtIndexPath({0, 250}).top() - table.contentOffset().y(), c.rowTopOnScreen);
    }
}
