#include "platform/ui/lists/table_view.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/lists/reuse_queues.h"

#include <QResizeEvent>
#include <algorithm>

namespace ui {

namespace {

constexpr double kTitleInset = ListsStyle::kCellSideMargin;
constexpr double kGroupedTitleGap = 7;

// The title of a section header or footer. Plain tables show it on a grey band; grouped tables set it
// in small grey text next to the rows: above them for a header, below for a footer.
class SectionTitleView : public View {
public:
    enum class Place { Header, Footer };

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

    void layoutTitle() {
        const QRectF area(QPointF(), frame().size());
        const QRectF inset = area.adjusted(kTitleInset, 0, -kTitleInset, 0);
        if (_plain) {
            _label->setFrame(inset);
            return;
        }
        const double height = std::min(inset.height(), _label->sizeThatFits({inset.width(), 0}).height());
        const double top =
            _place == Place::Header ? inset.bottom() - height - kGroupedTitleGap : kGroupedTitleGap;
        _label->setFrame({inset.left(), std::max(0.0, top), inset.width(), height});
    }

private:
    Label* _label;
    Place _place;
    bool _plain;
};

} // namespace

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
    setBackgroundColor(style == TableViewStyle::Plain ? ListsStyle::plainBackgroundColor()
                                                      : ListsStyle::groupedBackgroundColor());
    setAlwaysBounceVertical(true);
}

TableView::~TableView() {
    for (const QPointer<TableViewCell>& cell : std::as_const(_templateCells)) {
        delete cell.data();
    }
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    _dataSource = dataSource;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

// Cells -----------------------------------------------------------------------------------------------

void TableView::registerCellFactoryForReuseIdentifier(std::function<TableViewCell*()> factory,
                                                      const QString& identifier) {
    _factories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    QList<TableViewCell*>& queue = _reuseQueues[identifier];
    if (!queue.isEmpty()) {
        TableViewCell* cell = queue.takeLast();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = _factories.constFind(identifier);
    return factory != _factories.constEnd() ? (*factory)() : nullptr;
}

TableViewCell* TableView::templateCellForReuseIdentifier(const QString& identifier) {
    QPointer<TableViewCell>& cell = _templateCells[identifier];
    if (!cell) {
        const auto factory = _factories.constFind(identifier);
        cell = factory != _factories.constEnd() ? (*factory)()
                                                : new TableViewCell(TableViewCellStyle::Default, identifier);
    }
    cell->prepareForReuse();
    return cell;
}

int TableView::numberOfLiveCells() const {
    int count = int(_visibleCells.size());
    for (const QList<TableViewCell*>& queue : _reuseQueues) {
        count += int(queue.size());
    }
    return count;
}

// Appearance ------------------------------------------------------------------------------------------

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    _separatorStyle = style;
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
    if (bounds().width() > 0) {
        reloadNow();
    }
}

// Row heights asked here depend on the width (template cells), so the load waits for one.
void TableView::reloadNow() {
    _needsReload = false;
    _loaded = true;
    _loadedWidth = bounds().width();
    const QList<TableViewCell*> shown = _visibleCells.values();
    _visibleCells.clear();
    for (TableViewCell* cell : shown) {
        enqueueCell(cell);
    }
    TableViewDataSource* source = _dataSource.get();
    const int sections = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
    std::vector<TableGeometry::Section> layout(static_cast<size_t>(sections));
    std::vector<QString> headerTitles(static_cast<size_t>(sections));
    std::vector<QString> footerTitles(static_cast<size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        layout[size_t(s)].rows = std::max(0, source->tableViewNumberOfRowsInSection(this, s));
        headerTitles[size_t(s)] = source->tableViewTitleForHeaderInSection(this, s);
        footerTitles[size_t(s)] = source->tableViewTitleForFooterInSection(this, s);
    }
    reloadSectionViews(headerTitles, footerTitles);
    for (int s = 0; s < sections; ++s) {
        layout[size_t(s)].headerHeight = bandHeightFor(s, headerTitles[size_t(s)], Band::Header);
        layout[size_t(s)].footerHeight = bandHeightFor(s, footerTitles[size_t(s)], Band::Footer);
    }
    const bool lazy = _estimatedRowHeight != 0;
    const double estimate = _estimatedRowHeight > 0 ? _estimatedRowHeight : std::max(0.0, _rowHeight);
    _geometry.reset(layout, estimate);
    _geometry.setTableHeaderHeight(_tableHeaderView ? _tableHeaderView->frame().height() : 0);
    _geometry.setTableFooterHeight(_tableFooterView ? _tableFooterView->frame().height() : 0);
    if (!lazy) {
        for (int s = 0; s < sections; ++s) {
            for (int row = 0; row < layout[size_t(s)].rows; ++row) {
                measureRow({s, row});
            }
        }
    }
    if (_selected && !_geometry.contains(*_selected)) {
        _selected.reset();
    }
    _highlighted.reset();
    updateContentSize();
    // Fewer rows than before must not leave the view past the end of the content.
    if (!isDragging() && contentOffset().y() > maximumContentOffset().y()) {
        setContentOffset({contentOffset().x(), maximumContentOffset().y()});
    }
    tileRows();
}

// A section header's or footer's height: the delegate's, else the table's, else the style's.
double TableView::bandHeightFor(int section, const QString& title, Band band) {
    const bool header = band == Band::Header;
    TableViewDelegate* delegate = _tableDelegate.get();
    double height = header ? _sectionHeaderHeight : _sectionFooterHeight;
    if (delegate) {
        height = header ? delegate->tableViewHeightForHeaderInSection(this, section)
                        : delegate->tableViewHeightForFooterInSection(this, section);
    }
    if (height >= 0) {
        return height;
    }
    const SectionViews& views = _sectionViews[size_t(section)];
    const View* view = header ? views.header : views.footer;
    if (view && title.isEmpty()) {
        return view->frame().height();
    }
    if (_style == TableViewStyle::Plain) {
        return title.isEmpty() ? 0 : ListsStyle::kPlainTitledHeaderHeight;
    }
    if (header) {
        return title.isEmpty() ? ListsStyle::kGroupedHeaderHeight : ListsStyle::kGroupedTitledHeaderHeight;
    }
    return title.isEmpty() ? ListsStyle::kGroupedFooterHeight : ListsStyle::kGroupedTitledFooterHeight;
}

// The views the delegate gives replace the last ones; a view given again is kept.
void TableView::reloadSectionViews(const std::vector<QString>& headerTitles,
                                   const std::vector<QString>& footerTitles) {
    std::vector<SectionViews> old = std::move(_sectionViews);
    _sectionViews.assign(headerTitles.size(), {});
    TableViewDelegate* delegate = _tableDelegate.get();
    for (size_t s = 0; s < headerTitles.size(); ++s) {
        View* header = delegate ? delegate->tableViewViewForHeaderInSection(this, int(s)) : nullptr;
        View* footer = delegate ? delegate->tableViewViewForFooterInSection(this, int(s)) : nullptr;
        _sectionViews[s].header = header ? header : makeTitleView(headerTitles[s], true);
        _sectionViews[s].footer = footer ? footer : makeTitleView(footerTitles[s], false);
        for (View* view : {_sectionViews[s].header.data(), _sectionViews[s].footer.data()}) {
            if (view && view->superview() != this) {
                addSubview(view);
            }
        }
    }
    const auto stillShown = [this](const View* view) {
        return std::any_of(_sectionViews.begin(), _sectionViews.end(), [view](const SectionViews& views) {
            return views.header == view || views.footer == view;
        });
    };
    for (const SectionViews& views : old) {
        for (View* view : {views.header.data(), views.footer.data()}) {
            if (view && !stillShown(view)) {
                view->deleteLater();
                view->setHidden(true);
            }
        }
    }
}

View* TableView::makeTitleView(const QString& title, bool header) const {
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
    double height = delegate ? delegate->tableViewHeightForRowAtIndexPath(this, indexPath) : _rowHeight;
    if (height < 0) {
        height = ListsStyle::kDefaultRowHeight;
    }
    _geometry.setRowHeight(indexPath, height);
}

void TableView::updateContentSize() {
    const QSizeF size(bounds().width(), _geometry.contentHeight());
    if (size != contentSize()) {
        setContentSize(size);
    }
}

// Tiling ----------------------------------------------------------------------------------------------

void TableView::tileRows() {
    if (_needsReload && bounds().width() > 0) {
        reloadNow();
        return;
    }
    if (!_loaded || _tiling) {
        return;
    }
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
    const QRectF visible = visibleContentRect();
    QList<IndexPath> wanted;
    if (visible.height() > 0) {
        for (std::optional<IndexPath> path = _geometry.rowAtOrAfter(visible.top());
             path && _geometry.rowTop(*path) < visible.bottom(); path = _geometry.rowAfter(*path)) {
            if (!_geometry.isMeasured(*path)) {
                measureRow(*path);
            }
            if (_geometry.rowHeight(*path) > 0) {
                wanted.append(*path);
            }
        }
    }
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        if (!wanted.contains(it.key())) {
            enqueueCell(it.value());
            it = _visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    TableViewDataSource* source = _dataSource.get();
    for (const IndexPath& path : std::as_const(wanted)) {
        TableViewCell* cell = _visibleCells.value(path);
        if (!cell && source) {
            cell = source->tableViewCellForRowAtIndexPath(this, path);
            if (!cell) {
                continue;
            }
            _visibleCells.insert(path, cell);
            if (TableViewDelegate* delegate = _tableDelegate.get()) {
                delegate->tableViewWillDisplayCellForRowAtIndexPath(this, cell, path);
            }
        }
        if (cell) {
            placeCell(cell, path);
        }
    }
    hideWaitingCells(_reuseQueues);
    placeSupplementaryViews();
    updateContentSize();
    _tiling = false;
}

void TableView::placeCell(TableViewCell* cell, const IndexPath& indexPath) {
    if (cell->superview() != this) {
        addSubview(cell);
    }
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    if (cell->frame() != rect) {
        cell->setFrame(rect);
    }
    applySeparator(cell, indexPath);
    cell->layoutParts();
    const bool selected = _selected == indexPath;
    if (cell->isSelected() != selected) {
        cell->setSelected(selected);
    }
    cell->setHidden(false);
}

void TableView::enqueueCell(TableViewCell* cell) {
    if (cell->reuseIdentifier().isEmpty()) {
        cell->setHidden(true);
        cell->deleteLater();
        return;
    }
    _reuseQueues[cell->reuseIdentifier()].append(cell);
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

void TableView::placeSupplementaryViews() {
    const double width = bounds().width();
    const QRectF visible = bounds();
    for (int s = 0; s < int(_sectionViews.size()); ++s) {
        const SectionViews& views = _sectionViews[size_t(s)];
        const std::pair<View*, QRectF> placed[] = {{views.header, rectForHeaderInSection(s)},
                                                   {views.footer, rectForFooterInSection(s)}};
        for (const auto& [view, rect] : placed) {
            if (!view) {
                continue;
            }
            const bool shown = rect.height() > 0 && rect.intersects(visible);
            if (shown && view->frame() != rect) {
                view->setFrame(rect);
                if (auto* title = dynamic_cast<SectionTitleView*>(view)) {
                    title->layoutTitle();
                }
            }
            view->setHidden(!shown);
            if (shown) {
                view->raise();
            }
        }
    }
    if (_tableHeaderView) {
        _tableHeaderView->setFrame({0, 0, width, _tableHeaderView->frame().height()});
    }
    if (_tableFooterView) {
        const double top = _geometry.contentHeight() - _tableFooterView->frame().height();
        _tableFooterView->setFrame({0, top, width, _tableFooterView->frame().height()});
    }
}

void TableView::didScroll() {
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
    return _visibleCells.value(indexPath);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        if (it.value() == cell) {
            return it.key();
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const {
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
    std::sort(paths.begin(), paths.end());
    return paths;
}

View* TableView::headerViewForSection(int section) const {
    return section >= 0 && section < int(_sectionViews.size()) ? _sectionViews[size_t(section)].header
                                                               : nullptr;
}

View* TableView::footerViewForSection(int section) const {
    return section >= 0 && section < int(_sectionViews.size()) ? _sectionViews[size_t(section)].footer
                                                               : nullptr;
}

QRectF TableView::rectForSection(int section) const {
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
    if (!_geometry.contains(indexPath)) {
        return;
    }
    if (_selected && *_selected != indexPath) {
        if (TableViewCell* cell = cellForRowAtIndexPath(*_selected)) {
            cell->setSelectedAnimated(false, animated);
        }
    }
    _selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelectedAnimated(true, animated);
    }
    if (position != TableViewScrollPosition::None) {
        scrollToRowAtIndexPathAtScrollPositionAnimated(indexPath, position, animated);
    }
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath& indexPath, bool animated) {
    if (_selected == indexPath) {
        _selected.reset();
    }
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) {
        cell->setSelectedAnimated(false, animated);
    }
}

void TableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath,
                                                               TableViewScrollPosition position,
                                                               bool animated) {
    if (!_geometry.contains(indexPath)) {
        return;
    }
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
        y = row.center().y() - height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.bottom() - height;
        break;
    case TableViewScrollPosition::None:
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

void TableView::cellPressed(TableViewCell* cell) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path || !_allowsSelection) {
        return;
    }
    TableViewDelegate* delegate = _tableDelegate.get();
    if (delegate && !delegate->tableViewShouldHighlightRowAtIndexPath(this, *path)) {
        return;
    }
    _highlighted = path;
    cell->setHighlighted(true);
}

void TableView::cellReleased(TableViewCell* cell, bool inside) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path || _highlighted != path) {
        return;
    }
    _highlighted.reset();
    cell->setHighlighted(false);
    if (!inside) {
        return;
    }
    const QPointer<TableView> alive(this);
    if (_selected && *_selected != *path) {
        const IndexPath previous = *_selected;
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
