#pragma once

#include "platform/ui/controls/edge_insets.h"
#include "platform/ui/lists/index_path.h"
#include "platform/ui/lists/lists_style.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/table_geometry.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// Where the rows of a table come from. Tables hold their data source weakly.
class TableViewDataSource : public Delegate {
public:
    [[nodiscard]] virtual int numberOfSectionsInTableView(TableView* /*tableView*/) { return 1; }
    [[nodiscard]] virtual int tableViewNumberOfRowsInSection(TableView* tableView, int section) = 0;
    // A dequeued or new cell, filled for the row; the table owns it from then on.
    [[nodiscard]] virtual TableViewCell* tableViewCellForRowAtIndexPath(TableView* tableView,
                                                                        const IndexPath& indexPath) = 0;
    [[nodiscard]] virtual QString tableViewTitleForHeaderInSection(TableView* /*tableView*/,
                                                                   int /*section*/) {
        return {};
    }
    [[nodiscard]] virtual QString tableViewTitleForFooterInSection(TableView* /*tableView*/,
                                                                   int /*section*/) {
        return {};
    }
};

// What a table asks about sizes and tells about selection; every method is optional. The height
// defaults answer the table's own row, header and footer heights.
class TableViewDelegate : public ScrollViewDelegate {
public:
    [[nodiscard]] virtual double tableViewHeightForRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath);
    [[nodiscard]] virtual double tableViewHeightForHeaderInSection(TableView* tableView, int section);
    [[nodiscard]] virtual double tableViewHeightForFooterInSection(TableView* tableView, int section);
    // A view of the header or footer; the table owns it. nullptr shows the title, if any.
    [[nodiscard]] virtual View* tableViewViewForHeaderInSection(TableView* /*tableView*/, int /*section*/) {
        return nullptr;
    }
    [[nodiscard]] virtual View* tableViewViewForFooterInSection(TableView* /*tableView*/, int /*section*/) {
        return nullptr;
    }
    [[nodiscard]] virtual bool tableViewShouldHighlightRowAtIndexPath(TableView* /*tableView*/,
                                                                      const IndexPath& /*indexPath*/) {
        return true;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView* /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView* /*tableView*/,
                                                    const IndexPath& /*indexPath*/) {}
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView* /*tableView*/, TableViewCell* /*cell*/,
                                                           const IndexPath& /*indexPath*/) {}
};

// A vertical list of rows in sections. Only the rows on screen have cells, also in a table sized to all
// its rows inside a scrolling page: a cell that scrolls off goes to its identifier's reuse queue and
// comes back through dequeueReusableCellWithIdentifier. The keyboard focus stays on its row through a
// reload (on the nearest row left when its own goes).
// Row heights are asked of the delegate for every row at reloadData, or, with an estimated row
// height, only as rows come within the table's bounds (the others count with the estimate), so a
// table sized to all its rows measures every row and should hold a bounded number of them. Section
// headers and footers are asked for their views as they come on screen, and let go when they leave.
class TableView : public ScrollView {
    Q_OBJECT

public:
    static constexpr double kAutomaticDimension = -1;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain, const QRectF& frame = {});
    ~TableView() override;

    [[nodiscard]] TableViewStyle style() const { return _style; }

    [[nodiscard]] TableViewDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    [[nodiscard]] TableViewDelegate* delegate() const { return _tableDelegate.get(); }
    void setDelegate(TableViewDelegate* delegate);

    // Cell kinds: a factory per reuse identifier.
    template <class Cell> void registerClassForCellReuseIdentifier(const QString& identifier) {
        registerCellFactoryForReuseIdentifier(
            [identifier] { return new Cell(TableViewCellStyle::Default, identifier); }, identifier);
    }
    void registerCellFactoryForReuseIdentifier(std::function<TableViewCell*()> factory,
                                               const QString& identifier);
    // A queued cell of that kind, else a new one of the registered kind, else nullptr.
    [[nodiscard]] TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    // An off-screen cell of the registered kind, made once per identifier and kept for measuring row
    // heights: fill it, then take compressedHeightForWidth(bounds().width()) + 1.
    [[nodiscard]] TableViewCell* templateCellForReuseIdentifier(const QString& identifier);

    [[nodiscard]] double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height) { _rowHeight = height; }
    // 0 asks every row's height at reloadData; a positive value or kAutomaticDimension asks lazily.
    [[nodiscard]] double estimatedRowHeight() const { return _estimatedRowHeight; }
    void setEstimatedRowHeight(double height) { _estimatedRowHeight = height; }
    // kAutomaticDimension: the style's height (with or without a title).
    [[nodiscard]] double sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { _sectionHeaderHeight = height; }
    [[nodiscard]] double sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(double height) { _sectionFooterHeight = height; }

    [[nodiscard]] TableViewCellSeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    [[nodiscard]] QColor separatorColor() const { return _separatorColor; }
    void setSeparatorColor(const QColor& color);
    // Only the left and right insets count.
    [[nodiscard]] EdgeInsets separatorInset() const { return _separatorInset; }
    void setSeparatorInset(const EdgeInsets& insets);

    // Above the first section and below the last; their frame heights count. The table owns them.
    // An empty footer view also means no separators below the last row.
    [[nodiscard]] View* tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(View* view);
    [[nodiscard]] View* tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(View* view);

    [[nodiscard]] bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }
    // Whether a tap on the row selects it: the table allows selection and its delegate lets the row
    // highlight.
    [[nodiscard]] bool tapSelectsRow(const IndexPath& indexPath) const;

    // Asks the data source and delegate again for everything and shows the rows now in view.
    void reloadData();

    [[nodiscard]] int numberOfSections() const { return _geometry.numberOfSections(); }
    [[nodiscard]] int numberOfRowsInSection(int section) const {
        return _geometry.numberOfRowsInSection(section);
    }

    // The cell showing the row, or nullptr when the row is off screen.
    [[nodiscard]] TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point) const;
    [[nodiscard]] QList<TableViewCell*> visibleCells() const;
    [[nodiscard]] QList<IndexPath> indexPathsForVisibleRows() const;
    // The view of a header or footer the window shows, or nullptr.
    [[nodiscard]] View* headerViewForSection(int section) const;
    [[nodiscard]] View* footerViewForSection(int section) const;

    // In content coordinates.
    [[nodiscard]] QRectF rectForSection(int section) const;
    [[nodiscard]] QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    [[nodiscard]] QRectF rectForHeaderInSection(int section) const;
    [[nodiscard]] QRectF rectForFooterInSection(int section) const;

    // Selection from code tells the delegate nothing.
    [[nodiscard]] std::optional<IndexPath> indexPathForSelectedRow() const { return _selected; }
    void selectRowAtIndexPathAnimatedScrollPosition(const IndexPath& indexPath, bool animated,
                                                    TableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath,
                                                        TableViewScrollPosition position, bool animated);

    // How many cells exist now, on screen and queued; for tests and measurements.
    [[nodiscard]] int numberOfLiveCells() const;

    void layoutSubviews() override;
    [[nodiscard]] bool hasUnmadeContentBelow(double y) const override;

protected:
    void didScroll() override;
    void visibleContentRectMayHaveChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableViewCell;

    struct SectionViews {
        QPointer<View> header;
        QPointer<View> footer;
    };

    enum class Band { Header, Footer };
    [[nodiscard]] double bandHeightFor(int section, Band band);
    [[nodiscard]] QString bandTitle(int section, Band band);
    [[nodiscard]] View* makeTitleView(const QString& title, bool header) const;
    void reloadNow();
    void focusRowNear(const IndexPath& indexPath);
    void retireSectionViews();
    void keepSectionView(int section, Band band, View* view);
    [[nodiscard]] View* makeSectionView(int section, Band band);
    static void releaseSectionView(View* view);
    void measureRow(const IndexPath& indexPath);
    void updateContentSize();
    // Puts cells on the rows in view and sends the others to the reuse queues.
    void tileRows();
    void placeCell(TableViewCell* cell, const IndexPath& indexPath);
    // Queued cells stay shown until the tiling pass ends.
    void enqueueCell(TableViewCell* cell, const IndexPath& shownRow);
    void placeSupplementaryViews(const QRectF& visible);
    void tileSectionViews(const QRectF& visible);
    static void placeSectionView(View* view, const QRectF& rect);
    void applySeparator(TableViewCell* cell, const IndexPath& indexPath) const;
    void cellPressed(TableViewCell* cell);
    void cellReleased(TableViewCell* cell, bool inside);

    TableViewStyle _style;
    WeakDelegate<TableViewDataSource> _dataSource;
    WeakDelegate<TableViewDelegate> _tableDelegate;
    QHash<QString, std::function<TableViewCell*()>> _factories;
    QHash<QString, QList<TableViewCell*>> _reuseQueues;
    QHash<QString, QPointer<TableViewCell>> _templateCells;
    QHash<IndexPath, TableViewCell*> _visibleCells;
    // The row each queued cell showed last, and the row the data source is making a cell for.
    QHash<const TableViewCell*, IndexPath> _queuedFromRows;
    std::optional<IndexPath> _rowBeingMade;
    // Views of the headers and footers the window shows, by section.
    std::map<int, SectionViews> _sectionViews;
    QList<QPointer<View>> _retiredSectionViews;
    TableGeometry _geometry;
    double _rowHeight = ListsStyle::kDefaultRowHeight;
    double _estimatedRowHeight = 0;
    double _sectionHeaderHeight = kAutomaticDimension;
    double _sectionFooterHeight = kAutomaticDimension;
    TableViewCellSeparatorStyle _separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    QColor _separatorColor;
    EdgeInsets _separatorInset;
    QPointer<View> _tableHeaderView;
    QPointer<View> _tableFooterView;
    bool _allowsSelection = true;
    std::optional<IndexPath> _selected;
    std::optional<IndexPath> _highlighted;
    bool _needsReload = false;
    bool _loaded = false;
    double _loadedWidth = 0;
    bool _tiling = false;
};

} // namespace ui
