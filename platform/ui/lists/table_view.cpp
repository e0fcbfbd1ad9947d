/*
 * Shows sections of rows through TableGeometry and makes cells only for rows inside the visible
 * content rect; rows that leave hand their cells to per-identifier reuse queues. reloadData marks
 * a reload and runs reloadNow once the table has a width. reloadNow queues every shown cell,
 * rebuilds the geometry from the data source's counts and the band heights, measures rows eagerly
 * or lazily, then tiles. tileRows runs on every scroll, layout, resize and visible-rect change: it
 * measures rows, queues the cells that left, asks the data source for new ones, places them and
 * lays out header and footer views. Selection and highlight are kept as index paths, so they
 * outlive cell reuse.
 */
#include "platform/ui/lists/table_view.h"

#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/lists/reuse_queues.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace ui {

namespace {

// Titles are inset on both sides by the same margin as the cells' side margin.
constexpr double kTitleInset = ListsStyle::kCellSideMargin;
// The space between a grouped title and its rows: below a header's title and above a footer's.
constexpr double kGroupedTitleGap = 7;

// The title of a section header or footer. Plain tables show it on a grey band; grouped tables set it
// in small grey text next to the rows: above them for a header, below for a footer.
class SectionTitleView : public View {
public:
    // In a grouped table, Header pins the text to the band's bottom and Footer pins it to the top.
    enum class Place { Header, Footer };

    // A plain title sits on the plain band colour; a grouped title sets no background colour of
    // its own.
    SectionTitleView(const QString& title, Place place, bool plain)
        : _label(new Label)
        , _place(place)
        , _plain(plain) {
        _label->setText(title);
        _label->setFont(ListsStyle::headerFont());
        _label->setTextColor(ListsStyle::headerTextColor());
        _label->setNumberOfLines(plain ? 1 : 0);
        if (plain) {
            setBackgroundColor(ListsStyle::plainHeaderColor());
        }
        addSubview(_label);
    }

    // Must run after the frame changes, as placeSectionView does. Example for a grouped header
    // with a frame 38 high and text that fits in 18: top = 38 - 18 - 7 = 13. The same text in a
    // footer has top 7. Text that needs 40 is cut to 38, giving top -7, which is clamped to 0.
    void layoutTitle() {
        const QRectF area(QPointF(), frame().size());
        const QRectF inset = area.adjusted(kTitleInset, 0, -kTitleInset, 0);
        if (_plain) {
            _label->setFrame(inset);
            return;
        }
        // A zero height in the size asks only for the height the text needs at this width.
        const double height = std::min(inset.height(), _label->sizeThatFits({inset.width(), 0}).height());
        const double top =
            _place == Place::Header ? inset.bottom() - height - kGroupedTitleGap : kGroupedTitleGap;
        _label->setFrame({inset.left(), std::max(0.0, top), inset.width(), height});
    }

private:
    Label* _label;
    Place _place;
    // Fixed at construction; chooses between the band layout and the pinned grouped layout.
    bool _plain;
};

} // namespace

// The defaults return the table's own values. A delegate that overrides none of them therefore
// gives the same heights as having no delegate, and kAutomaticDimension still reaches the
// automatic paths in measureRow and bandHeightFor.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& /*indexPath*/) {
    return tableView->rowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView* tableView, int /*section*/) {
    return tableView->sectionHeaderHeight();
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView* tableView, int /*section*/) {
    return tableView->sectionFooterHeight();
}

TableView::TableView(TableViewStyle style, const QRectF& frame)
    : ScrollView(frame)
    , _style(style)
    , _separatorColor(ListsStyle::separatorColor())
    , _separatorInset{0, ListsStyle::kCellSideMargin, 0, 0} {
    // The background colour follows the style.
    setBackgroundColor(style == TableViewStyle::Plain ? ListsStyle::plainBackgroundColor()
                                                      : ListsStyle::groupedBackgroundColor());
    setAlwaysBounceVertical(true);
}

TableView::~TableView() {
    // The table makes template cells but never adds them as subviews, so it deletes them itself. A
    // QPointer whose cell was already deleted yields nullptr, and deleting nullptr does nothing.
    for (const QPointer<TableViewCell>& cell : std::as_const(_templateCells)) {
        delete cell.data();
    }
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    // Neither setter reloads. A new source or delegate is asked only at the next reloadData or
    // tiling pass.
    _dataSource = dataSource;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    // Also passed to ScrollView, so the same object gets the scroll callbacks.
    ScrollView::setDelegate(delegate);
}

// Cells -----------------------------------------------------------------------------------------------

void TableView::registerCellFactoryForReuseIdentifier(std::function<TableViewCell*()> factory,
                                                      const QString& identifier) {
    // QHash::insert replaces an earlier factory for the same identifier. Cells already queued
    // under it stay queued and are still handed out.
    _factories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    QList<TableViewCell*>& queue = _reuseQueues[identifier];
    // operator[] above adds an empty queue for an unknown identifier. Such a queue then falls
    // through to the factory, or to nullptr when none is registered.
    if (!queue.isEmpty()) {
        // The cell that showed the row being made shows it again, so that a reload leaves the keyboard
        // focus on its row.
        qsizetype at = queue.size() - 1;
        // By default the most recently queued cell is taken. While tileRows asks for a row, a
        // queued cell that last showed that row wins instead. Example: with queue [A from (0,3), B
        // from (0,4)], making (0,3) takes A; making anything else takes B.
        for (qsizetype each = 0; _rowBeingMade && each < queue.size(); ++each) {
            if (const auto shown = _queuedFromRows.constFind(queue.at(each));
                shown != _queuedFromRows.constEnd() && *shown == *_rowBeingMade) {
                at = each;
            }
        }
        TableViewCell* cell = queue.takeAt(at);
        // Keeps _queuedFromRows limited to cells that are actually queued.
        _queuedFromRows.remove(cell);
        // Only recycled cells are prepared; a cell fresh from the factory is returned as made.
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = _factories.constFind(identifier);
    return factory != _factories.constEnd() ? (*factory)() : nullptr;
}

TableViewCell* TableView::templateCellForReuseIdentifier(const QString& identifier) {
    // A QPointer, so a template cell deleted elsewhere is made again on the next call.
    QPointer<TableViewCell>& cell = _templateCells[identifier];
    if (!cell) {
        const auto factory = _factories.constFind(identifier);
        // Without a factory, a default-style TableViewCell carrying the identifier is used for
        // measuring.
        cell = factory != _factories.constEnd() ? (*factory)()
                                                : new TableViewCell(TableViewCellStyle::Default, identifier);
    }
    // Runs on every call, so the content left from the previous measurement is cleared before
    // refilling.
    cell->prepareForReuse();
    return cell;
}

int TableView::numberOfLiveCells() const {
    // Template cells and cells deleted for lacking an identifier are not counted.
    int count = int(_visibleCells.size());
    for (const QList<TableViewCell*>& queue : _reuseQueues) {
        count += int(queue.size());
    }
    return count;
}

// Appearance ------------------------------------------------------------------------------------------

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    _separatorStyle = style;
    // Rebuilds everything. The color and inset setters below only touch the shown cells, because
    // placeCell applies the separator again whenever a queued cell comes back.
    reloadData();
}

void TableView::setSeparatorColor(const QColor& color) {
    _separatorColor = color;
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        applySeparator(it.value(), it.key());
    }
}

void TableView::setSeparatorInset(const EdgeInsets& insets) {
    _separatorInset = insets;
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        applySeparator(it.value(), it.key());
    }
}

void TableView::setTableHeaderView(View* view) {
    if (_tableHeaderView != view) {
        // Replacing the view deletes the old one, and passing nullptr removes it. Passing the same
        // view again just reloads, so a new frame height counts; reloadNow reads that height.
        delete _tableHeaderView.data();
        _tableHeaderView = view;
        if (view) {
            addSubview(view);
        }
    }
    reloadData();
}

void TableView::setTableFooterView(View* view) {
    if (_tableFooterView != view) {
        delete _tableFooterView.data();
        _tableFooterView = view;
        if (view) {
            addSubview(view);
        }
    }
    reloadData();
}

// Loading ---------------------------------------------------------------------------------------------

void TableView::reloadData() {
    _needsReload = true;
    // With zero width the flag stays set, and the first tileRows after a resize or layout does the
    // load.
    if (bounds().width() > 0) {
        reloadNow();
    }
}

// Row heights asked here depend on the width (template cells), so the load waits for one.
void TableView::reloadNow() {
    _needsReload = false;
    // Records the width the heights were measured at; tileRows reloads whenever the width differs.
    _loaded = true;
    _loadedWidth = bounds().width();
    std::optional<IndexPath> focusedRow;
    QPointer<TableViewCell> focusedCell;
    QWidget* focus = QApplication::focusWidget();
    // Finds the shown cell that holds focus, itself or through a descendant. Every shown cell is
    // then queued with its row, so the data source can get the same cell back for the same row.
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        if (focus && (it.value() == focus || it.value()->isAncestorOf(focus))) {
            focusedRow = it.key();
            focusedCell = it.value();
        }
        enqueueCell(it.value(), it.key());
    }
    _visibleCells.clear();
    TableViewDataSource* source = _dataSource.get();
    // Negative section or row counts from the data source count as zero.
    const int sections = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
    std::vector<TableGeometry::Section> layout(static_cast<size_t>(sections));
    // Must come before the band heights: a view the delegate returns again is taken back out of
    // the retired list by keepSectionView.
    retireSectionViews();
    for (int s = 0; s < sections; ++s) {
        layout[size_t(s)].rows = std::max(0, source->tableViewNumberOfRowsInSection(this, s));
        layout[size_t(s)].headerHeight = bandHeightFor(s, Band::Header);
        layout[size_t(s)].footerHeight = bandHeightFor(s, Band::Footer);
    }
    // The estimate stands in for unmeasured rows. With estimated height -1 and rowHeight 44,
    // loading is lazy and unmeasured rows count 44. With estimated height 0, loading is eager,
    // every row is measured below, and the estimate is never used.
    const bool lazy = _estimatedRowHeight != 0;
    const double estimate = _estimatedRowHeight > 0 ? _estimatedRowHeight : std::max(0.0, _rowHeight);
    _geometry.reset(std::move(layout), estimate);
    _geometry.setTableHeaderHeight(_tableHeaderView ? _tableHeaderView->frame().height() : 0);
    _geometry.setTableFooterHeight(_tableFooterView ? _tableFooterView->frame().height() : 0);
    if (!lazy) {
        for (int s = 0; s < sections; ++s) {
            for (int row = 0; row < _geometry.numberOfRowsInSection(s); ++row) {
                measureRow({s, row});
            }
        }
    }
    // A selection survives a reload by index path; it is dropped only if that path no longer
    // exists.
    if (_selected && !_geometry.contains(*_selected)) {
        _selected.reset();
    }
    // A press in progress cannot outlive the cells it was made on.
    _highlighted.reset();
    updateContentSize();
    // Fewer rows than before must not leave the view past the end of the content.
    if (!isDragging() && contentOffset().y() > maximumContentOffset().y()) {
        setContentOffset({contentOffset().x(), maximumContentOffset().y()});
    }
    tileRows();
    // Nothing is done when the same cell came back on the same row, since focus never left it. A
    // queued cell is only scheduled for deletion, so the QPointer mostly stays set, and the second
    // test catches a row now shown by another cell.
    if (focusedRow && (!focusedCell || _visibleCells.value(*focusedRow) != focusedCell)) {
        focusRowNear(*focusedRow);
    }
}

// The keyboard focus stays in the list when a reload takes its row away: on the nearest row left.
void TableView::focusRowNear(const IndexPath& indexPath) {
    // Starts at the same section, or the last one if sections were removed, and walks back over
    // empty sections. Example: focus on (2,5) with section 2 now 3 rows long gives (2,2); with
    // section 2 empty it gives section 1's last row. With no rows at all, nothing gets focus.
    for (int section = std::min(indexPath.section, numberOfSections() - 1); section >= 0; --section) {
        const int rows = numberOfRowsInSection(section);
        if (rows == 0) {
            continue;
        }
        const IndexPath nearest{section,
                                section == indexPath.section ? std::min(indexPath.row, rows - 1) : rows - 1};
        // Scrolls only as far as needed to bring the row in view. The focus then goes to the cell
        // that shows the row afterwards, if there is one.
        scrollToRowAtIndexPathAtScrollPositionAnimated(nearest, TableViewScrollPosition::None, false);
        if (TableViewCell* cell = cellForRowAtIndexPath(nearest)) {
            focusOn(cell, Qt::OtherFocusReason, isKeyboardInUse());
        }
        return;
    }
}

// A section header's or footer's height: the delegate's, else the table's, else the style's. Only an
// automatic height asks for the band's title and view here; the view is kept for the tiling pass.
double TableView::bandHeightFor(int section, Band band) {
    const bool header = band == Band::Header;
    TableViewDelegate* delegate = _tableDelegate.get();
    double height = header ? _sectionHeaderHeight : _sectionFooterHeight;
    if (delegate) {
        height = header ? delegate->tableViewHeightForHeaderInSection(this, section)
                        : delegate->tableViewHeightForFooterInSection(this, section);
    }
    // An explicit height of 0 or more wins outright; 0 hides the band. Only a negative value,
    // kAutomaticDimension, continues.
    if (height >= 0) {
        return height;
    }
    const QString title = bandTitle(section, band);
    View* view = delegate ? (header ? delegate->tableViewViewForHeaderInSection(this, section)
                                    : delegate->tableViewViewForFooterInSection(this, section))
                          : nullptr;
    if (view) {
        keepSectionView(section, band, view);
        // A view with no title sizes the band by its own frame. With a title present, the style's
        // titled height applies even though the view is kept.
        if (title.isEmpty()) {
            return view->frame().height();
        }
    }
    if (_style == TableViewStyle::Plain) {
        // A plain band without a title takes no space, even with a view.
        return title.isEmpty() ? 0 : ListsStyle::kPlainTitledHeaderHeight;
    }
    if (header) {
        return title.isEmpty() ? ListsStyle::kGroupedHeaderHeight : ListsStyle::kGroupedTitledHeaderHeight;
    }
    return title.isEmpty() ? ListsStyle::kGroupedFooterHeight : ListsStyle::kGroupedTitledFooterHeight;
}

QString TableView::bandTitle(int section, Band band) {
    TableViewDataSource* source = _dataSource.get();
    // Without a data source every band is untitled.
    if (!source) {
        return {};
    }
    return band == Band::Header ? source->tableViewTitleForHeaderInSection(this, section)
                                : source->tableViewTitleForFooterInSection(this, section);
}

// The views shown before a reload wait until its tiling pass: one the delegate gives again is kept.
void TableView::retireSectionViews() {
    // Every current header and footer view becomes a candidate for release. tileSectionViews
    // releases whatever is still retired when it ends.
    for (const auto& [section, views] : _sectionViews) {
        for (View* view : {views.header.data(), views.footer.data()}) {
            if (view) {
                _retiredSectionViews.append(view);
            }
        }
    }
    _sectionViews.clear();
}

void TableView::keepSectionView(int section, Band band, View* view) {
    // Taking the view out of the retired list stops its release at the end of the tiling pass.
    _retiredSectionViews.removeAll(view);
    SectionViews& views = _sectionViews[section];
    (band == Band::Header ? views.header : views.footer) = view;
    if (view->superview() != this) {
        addSubview(view);
    }
}

View* TableView::makeSectionView(int section, Band band) {
    TableViewDelegate* delegate = _tableDelegate.get();
    const bool header = band == Band::Header;
    View* view = delegate ? (header ? delegate->tableViewViewForHeaderInSection(this, section)
                                    : delegate->tableViewViewForFooterInSection(this, section))
                          : nullptr;
    // The delegate's view comes first, then a title view. With neither, the band's space stays
    // empty.
    if (!view) {
        view = makeTitleView(bandTitle(section, band), header);
    }
    if (view) {
        keepSectionView(section, band, view);
    }
    return view;
}

void TableView::releaseSectionView(View* view) {
    if (view) {
        // The view is hidden at once, but deletion waits for the event loop, so pointers still
        // held during the current pass stay valid.
        view->deleteLater();
        view->setHidden(true);
    }
}

View* TableView::makeTitleView(const QString& title, bool header) const {
    // No title means no view; makeSectionView then shows nothing for the band.
    if (title.isEmpty()) {
        return nullptr;
    }
    auto* view = new SectionTitleView(
        title, header ? SectionTitleView::Place::Header : SectionTitleView::Place::Footer,
        _style == TableViewStyle::Plain);
    return view;
}

void TableView::measureRow(const IndexPath& indexPath) {
    TableViewDelegate* delegate = _tableDelegate.get();
    // The delegate's default returns _rowHeight as well. A negative height, such as
    // kAutomaticDimension with no delegate, becomes the style's default row height. A height of 0
    // stays, and tileRows gives such a row no cell.
    double height = delegate ? delegate->tableViewHeightForRowAtIndexPath(this, indexPath) : _rowHeight;
    if (height < 0) {
        height = ListsStyle::kDefaultRowHeight;
    }
    _geometry.setRowHeight(indexPath, height);
}

void TableView::updateContentSize() {
    // The content is exactly as wide as the table, so it never scrolls sideways; the size is set
    // only when it changes.
    const QSizeF size(bounds().width(), _geometry.contentHeight());
    if (size != contentSize()) {
        setContentSize(size);
    }
}

// Tiling ----------------------------------------------------------------------------------------------

void TableView::tileRows() {
    // A reload that waited for a width runs first. reloadNow clears the flag and calls back here,
    // so this does not loop.
    if (_needsReload && bounds().width() > 0) {
        reloadNow();
        return;
    }
    // _tiling stops re-entry from scroll and layout callbacks raised by setting frames or the
    // content size during the pass.
    if (!_loaded || _tiling) {
        return;
    }
    // Row heights were measured for the old width, so a width change reloads everything.
    if (bounds().width() != _loadedWidth) {
        reloadNow();
        return;
    }
    _tiling = true;
    // Rows within the bounds get their heights, so that a table sized to its rows has its true height
    // wherever its page stands; only the rows the window shows get cells.
    if (_estimatedRowHeight != 0) {
        const QRectF bounded = bounds();
        for (std::optional<IndexPath> path = _geometry.rowAtOrAfter(bounded.top());
             path && _geometry.rowTop(*path) < bounded.bottom(); path = _geometry.rowAfter(*path)) {
            if (!_geometry.isMeasured(*path)) {
                measureRow(*path);
            }
        }
    }
    // In a table sized to its rows inside a scrolling page, this rect can be much smaller than the
    // bounds.
    const QRectF visible = visibleContentRect();
    QList<IndexPath> wanted;
    if (visible.height() > 0) {
        for (std::optional<IndexPath> path = _geometry.rowAtOrAfter(visible.top());
             path && _geometry.rowTop(*path) < visible.bottom(); path = _geometry.rowAfter(*path)) {
            // Measuring before calling rowAfter means the next row's top already counts the true
            // height, so the loop stops at the real bottom of the rect.
            if (!_geometry.isMeasured(*path)) {
                measureRow(*path);
            }
            if (_geometry.rowHeight(*path) > 0) {
                wanted.append(*path);
            }
        }
    }
    // Cells whose rows left are queued but stay shown until hideWaitingCells. A cell dequeued for
    // another row in this pass therefore never blinks.
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        if (!wanted.contains(it.key())) {
            enqueueCell(it.value(), it.key());
            it = _visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    TableViewDataSource* source = _dataSource.get();
    for (const IndexPath& path : std::as_const(wanted)) {
        TableViewCell* cell = _visibleCells.value(path);
        if (!cell && source) {
            {
                // Set only for the data source call and restored afterwards, so
                // dequeueReusableCellWithIdentifier knows which row is being made.
                const QScopedValueRollback<std::optional<IndexPath>> making(_rowBeingMade, path);
                cell = source->tableViewCellForRowAtIndexPath(this, path);
            }
            // A data source that returns no cell leaves the row empty.
            if (!cell) {
                continue;
            }
            _visibleCells.insert(path, cell);
            if (TableViewDelegate* delegate = _tableDelegate.get()) {
                // Only newly made cells are announced; cells that stay on screen are not.
                delegate->tableViewWillDisplayCellForRowAtIndexPath(this, cell, path);
            }
        }
        if (cell) {
            // Runs for every wanted cell, including ones already shown, so frames follow heights
            // changed by this pass.
            placeCell(cell, path);
        }
    }
    // Queued cells that were not taken for a row during this pass are hidden only now.
    hideWaitingCells(_reuseQueues);
    placeSupplementaryViews(visible);
    // Rows measured during this pass may have changed the content height.
    updateContentSize();
    _tiling = false;
}

void TableView::placeCell(TableViewCell* cell, const IndexPath& indexPath) {
    if (cell->superview() != this) {
        addSubview(cell);
    }
    // Cell frames are in content coordinates and as wide as the table.
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    if (cell->frame() != rect) {
        cell->setFrame(rect);
    }
    applySeparator(cell, indexPath);
    cell->layoutParts();
    // Selection is taken from the path, so a reused cell never keeps the selection of the row it
    // showed before.
    const bool selected = _selected == indexPath;
    if (cell->isSelected() != selected) {
        cell->setSelected(selected);
    }
    cell->setHidden(false);
}

void TableView::enqueueCell(TableViewCell* cell, const IndexPath& shownRow) {
    // A cell without an identifier can never be dequeued, so it is hidden and deleted on return to
    // the event loop.
    if (cell->reuseIdentifier().isEmpty()) {
        cell->setHidden(true);
        cell->deleteLater();
        return;
    }
    _reuseQueues[cell->reuseIdentifier()].append(cell);
    // Remembered so the cell can go back to the same row at the next reload.
    _queuedFromRows.insert(cell, shownRow);
}

void TableView::applySeparator(TableViewCell* cell, const IndexPath& indexPath) const {
    EdgeInsets insets = _separatorInset;
    // A grouped section's last row closes it with a full-width line.
    if (_style == TableViewStyle::Grouped &&
        indexPath.row == _geometry.numberOfRowsInSection(indexPath.section) - 1) {
        insets = {};
    }
    cell->setSeparator(_separatorStyle == TableViewCellSeparatorStyle::SingleLine, _separatorColor, insets);
}

void TableView::placeSupplementaryViews(const QRectF& visible) {
    const double width = bounds().width();
    // Section views are tiled before the table header and footer are placed.
    tileSectionViews(visible);
    if (_tableHeaderView) {
        _tableHeaderView->setFrame({0, 0, width, _tableHeaderView->frame().height()});
    }
    if (_tableFooterView) {
        // The footer sits at the very end of the content. Example: with content 800 high and a
        // footer 50 high, its top is 750.
        const double top = _geometry.contentHeight() - _tableFooterView->frame().height();
        _tableFooterView->setFrame({0, top, width, _tableFooterView->frame().height()});
    }
}

// Headers and footers have views only while the window shows them, like rows: a view that leaves
// is let go, and the delegate is asked for a new one when its band comes back.
void TableView::tileSectionViews(const QRectF& visible) {
    // Views still left in old after the loop belong to bands that left the window.
    std::map<int, SectionViews> old = std::move(_sectionViews);
    _sectionViews.clear();
    if (visible.height() > 0) {
        for (int s = _geometry.sectionReachingBelow(visible.top());
             s < numberOfSections() && _geometry.sectionTop(s) < visible.bottom(); ++s) {
            const auto kept = old.find(s);
            for (const Band band : {Band::Header, Band::Footer}) {
                const QRectF rect =
                    band == Band::Header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
                // Bands with no height, or outside the window, get no view this pass.
                if (rect.height() <= 0 || !rect.intersects(visible)) {
                    continue;
                }
                QPointer<View>* keptView = nullptr;
                if (kept != old.end()) {
                    keptView = band == Band::Header ? &kept->second.header : &kept->second.footer;
                }
                View* view = keptView && *keptView ? keptView->data() : nullptr;
                if (view) {
                    keepSectionView(s, band, view);
                    *keptView = nullptr;
                } else {
                    view = makeSectionView(s, band);
                }
                if (view) {
                    placeSectionView(view, rect);
                }
            }
        }
    }
    for (const auto& [section, views] : old) {
        releaseSectionView(views.header);
        releaseSectionView(views.footer);
    }
    for (const QPointer<View>& view : std::as_const(_retiredSectionViews)) {
        releaseSectionView(view);
    }
    _retiredSectionViews.clear();
}

void TableView::placeSectionView(View* view, const QRectF& rect) {
    if (view->frame() != rect) {
        view->setFrame(rect);
        // The title's layout depends only on its frame, so it is redone only when the frame
        // changes.
        if (auto* title = dynamic_cast<SectionTitleView*>(view)) {
            title->layoutTitle();
        }
    }
    view->setHidden(false);
    // Keeps the band above the cells it shares the table with.
    view->raise();
}

void TableView::didScroll() {
    // Each of these entry points re-tiles. The _tiling flag in tileRows makes calls raised during
    // a pass return at once.
    tileRows();
}

void TableView::visibleContentRectMayHaveChanged() {
    tileRows();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tileRows();
}

void TableView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    tileRows();
}

// Queries ---------------------------------------------------------------------------------------------

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    // Only cells on screen are found; queued cells give nullptr.
    return _visibleCells.value(indexPath);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    // A linear scan of the shown cells; a queued cell gives nullopt.
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        if (it.value() == cell) {
            return it.key();
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const {
    // Uses only the y coordinate, in content coordinates.
    return _geometry.rowAt(point.y());
}

QList<TableViewCell*> TableView::visibleCells() const {
    QList<TableViewCell*> cells;
    for (const IndexPath& path : indexPathsForVisibleRows()) {
        cells.append(_visibleCells.value(path));
    }
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    QList<IndexPath> paths = _visibleCells.keys();
    // Sorted into section and row order; the hash keeps no order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

View* TableView::headerViewForSection(int section) const {
    // Only bands the window shows have views, so an off-screen band gives nullptr.
    const auto views = _sectionViews.find(section);
    return views != _sectionViews.end() ? views->second.header : nullptr;
}

View* TableView::footerViewForSection(int section) const {
    const auto views = _sectionViews.find(section);
    return views != _sectionViews.end() ? views->second.footer : nullptr;
}

QRectF TableView::rectForSection(int section) const {
    // A section out of range gives an empty rect, as do the row, header and footer queries below.
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    return {0, _geometry.sectionTop(section), bounds().width(), _geometry.sectionHeight(section)};
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    if (!_geometry.contains(indexPath)) {
        return {};
    }
    return {0, _geometry.rowTop(indexPath), bounds().width(), _geometry.rowHeight(indexPath)};
}

QRectF TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    return {0, _geometry.headerTop(section), bounds().width(), _geometry.headerHeight(section)};
}

QRectF TableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    return {0, _geometry.footerTop(section), bounds().width(), _geometry.footerHeight(section)};
}

// Selection -------------------------------------------------------------------------------------------

void TableView::selectRowAtIndexPathAnimatedScrollPosition(const IndexPath& indexPath, bool animated,
                                                           TableViewScrollPosition position) {
    // A row that does not exist is ignored.
    if (!_geometry.contains(indexPath)) {
        return;
    }
    if (_selected && *_selected != indexPath) {
        // The old row's cell, if shown, is cleared right away. Off-screen cells pick up the change
        // in placeCell.
        if (TableViewCell* cell = cellForRowAtIndexPath(*_selected)) {
            cell->setSelectedAnimated(false, animated);
        }
    }
    _selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelectedAnimated(true, animated);
    }
    // With None the table does not move at all, unlike scrolling to a row with None, which makes
    // it visible.
    if (position != TableViewScrollPosition::None) {
        scrollToRowAtIndexPathAtScrollPositionAnimated(indexPath, position, animated);
    }
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath& indexPath, bool animated) {
    // _selected is cleared only if it matches. The row's cell is cleared in any case.
    if (_selected == indexPath) {
        _selected.reset();
    }
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelectedAnimated(false, animated);
    }
}

// The cells in sight follow one another, so the last row tells whether any row below lacks one.
bool TableView::hasUnmadeContentBelow(double y) const {
    for (int section = _geometry.numberOfSections() - 1; section >= 0; --section) {
        if (const int rows = _geometry.numberOfRowsInSection(section); rows > 0) {
            const IndexPath last{section, rows - 1};
            // Example: if the last row of the last non-empty section has no cell, a height above 0
            // and a top at or below y, the answer is true. An empty table gives false.
            return !_visibleCells.contains(last) && _geometry.rowHeight(last) > 0 &&
                   _geometry.rowTop(last) >= y;
        }
    }
    return false;
}

void TableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath,
                                                               TableViewScrollPosition position,
                                                               bool animated) {
    if (!_geometry.contains(indexPath)) {
        return;
    }
    // Measuring first gives the row its real rect, and updating the content size lets the clamp
    // below see the new limits.
    if (!_geometry.isMeasured(indexPath)) {
        measureRow(indexPath);
        updateContentSize();
    }
    const QRectF row = rectForRowAtIndexPath(indexPath);
    const double height = bounds().height();
    double y = contentOffset().y();
    switch (position) {
    case TableViewScrollPosition::Top:
        y = row.top();
        break;
    case TableViewScrollPosition::Middle:
        // Example: a row from 400 to 444 in a table 300 high gives 422 - 150 = 272.
        y = row.center().y() - height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.bottom() - height;
        break;
    case TableViewScrollPosition::None:
        // Scrolls only when the row is partly out of view. Example: at offset 0 and height 300, a
        // row from 280 to 324 gives 24.
        if (row.top() < y) {
            y = row.top();
        } else if (row.bottom() > y + height) {
            y = row.bottom() - height;
        }
        break;
    }
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffsetAnimated({contentOffset().x(), y}, animated);
}

bool TableView::tapSelectsRow(const IndexPath& indexPath) const {
    TableViewDelegate* delegate = _tableDelegate.get();
    // The delegate methods take a non-const table, hence the cast.
    return _allowsSelection && (!delegate || delegate->tableViewShouldHighlightRowAtIndexPath(
                                                 const_cast<TableView*>(this), indexPath));
}

void TableView::cellPressed(TableViewCell* cell) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // Presses on cells not shown, or on rows that cannot be selected, are ignored.
    if (!path || !tapSelectsRow(*path)) {
        return;
    }
    _highlighted = path;
    cell->setHighlighted(true);
}

void TableView::cellReleased(TableViewCell* cell, bool inside) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // Only the row that was pressed reacts. A release outside the cell only removes the highlight.
    if (!path || _highlighted != path) {
        return;
    }
    _highlighted.reset();
    cell->setHighlighted(false);
    if (!inside) {
        return;
    }
    // The delegate's deselect callback may destroy the table, and the checks below then stop.
    const QPointer<TableView> alive(this);
    if (_selected && *_selected != *path) {
        const IndexPath previous = *_selected;
        // The delegate hears of the deselection before the selection. Taps notify the delegate;
        // selection from code does not.
        deselectRowAtIndexPathAnimated(previous, false);
        if (TableViewDelegate* delegate = _tableDelegate.get()) {
            delegate->tableViewDidDeselectRowAtIndexPath(this, previous);
        }
    }
    if (!alive) {
        return;
    }
    _selected = path;
    cell->setSelected(true);
    if (TableViewDelegate* delegate = _tableDelegate.get()) {
        delegate->tableViewDidSelectRowAtIndexPath(this, *path);
    }
}

} // namespace ui
