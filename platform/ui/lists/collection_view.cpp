/*
 * Lays items out in lines with a flow layout, and shows them as a scrolling grid in which only the
 * items that meet the visible content rect have cells. reloadData asks the data source for section
 * and item counts and the delegate (or the layout) for sizes, then computes every frame at once
 * and sets the content size. tileItems gives cells to the wanted index paths, moves the cells of
 * paths that left the view to per-identifier reuse queues, and positions the rest. Cells report
 * taps back through cellTapped, which maps the cell to its index path for the delegate. Scrolling
 * and visible-rect changes rerun tiling; a change of size reruns reloadData.
 */
#include "platform/ui/lists/collection_view.h"

#include "platform/ui/lists/reuse_queues.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

namespace ui {

// Layout ----------------------------------------------------------------------------------------------

std::vector<std::vector<QRectF>>
CollectionViewFlowLayout::frames(const std::vector<std::vector<QSizeF>>& sizes, const QSizeF& bounds,
                                 QSizeF& contentSize) const {
    // One pass over the items places each at the end of the current line or starts a new line.
    // With a line length of 200, items 50 wide and spacing 10, items sit at 0, 60 and 120; the
    // fourth would end at 230, so it wraps.
    const bool vertical = _direction == ScrollDirection::Vertical;
    // Along: the axis a line runs along; across: the axis lines stack on.
    const auto along = [vertical](const QSizeF& size) { return vertical ? size.width() : size.height(); };
    const auto across = [vertical](const QSizeF& size) { return vertical ? size.height() : size.width(); };
    // Only the insets on the axis a line runs along shorten the line; the others are added to the
    // across offset.
    const double lineLength = along(bounds) - (vertical ? _sectionInset.left + _sectionInset.right
                                                        : _sectionInset.top + _sectionInset.bottom);
    const double lineStart = vertical ? _sectionInset.left : _sectionInset.top;
    std::vector<std::vector<QRectF>> frames(sizes.size());
    // Carried from section to section, so each section starts below (or beside) the previous one's
    // trailing inset.
    double offset = 0; // across, where the next section begins
    for (size_t s = 0; s < sizes.size(); ++s) {
        offset += vertical ? _sectionInset.top : _sectionInset.left;
        double position = 0;  // along, within the line
        double thickness = 0; // across, of the current line
        bool lineEmpty = true;
        for (const QSizeF& size : sizes[s]) {
            // An item on an empty line is placed even when it is longer than the line, so an
            // oversized item gets a line of its own instead of wrapping forever.
            if (!lineEmpty && position + _interitemSpacing + along(size) > lineLength) {
                offset += thickness + _lineSpacing;
                position = 0;
                thickness = 0;
                lineEmpty = true;
            }
            if (!lineEmpty) {
                position += _interitemSpacing;
            }
            const double a = lineStart + position;
            frames[s].push_back(vertical ? QRectF(a, offset, size.width(), size.height())
                                         : QRectF(offset, a, size.width(), size.height()));
            position += along(size);
            // A line is as thick as its thickest item, and the next line starts after that plus
            // the line spacing.
            thickness = std::max(thickness, across(size));
            lineEmpty = false;
        }
        // An empty section still adds both of its insets, with zero thickness.
        offset += thickness + (vertical ? _sectionInset.bottom : _sectionInset.right);
    }
    // Along the lines the content matches the bounds; across, it ends where the last section
    // ended.
    contentSize = vertical ? QSizeF(bounds.width(), offset) : QSizeF(offset, bounds.height());
    return frames;
}

QSizeF CollectionViewDelegateFlowLayout::collectionViewLayoutSizeForItemAtIndexPath(
    CollectionView* /*collectionView*/, CollectionViewFlowLayout* layout, const IndexPath& /*indexPath*/) {
    return layout->itemSize();
}

// Cell ------------------------------------------------------------------------------------------------

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier)
    : _reuseIdentifier(reuseIdentifier)
    , _contentView(new View) {
    // The content view is a subview that resizeEvent keeps at the cell's full size.
    addSubview(_contentView);
}

// Called by dequeue before a queued cell is handed out again, so a reused cell never shows the
// state of its previous item.
void CollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    _contentView->setFrame({QPointF(), frame().size()});
}

CollectionView* CollectionViewCell::collectionView() const {
    return qobject_cast<CollectionView*>(superview());
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event) {
    // Only left presses on a cell whose superview is a CollectionView are taken; the press is
    // remembered so that the release is handled here too.
    if (event->button() != Qt::LeftButton || !collectionView()) {
        View::mousePressEvent(event);
        return;
    }
    event->accept();
    _pressed = true;
    setHighlighted(true);
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event) {
    if (!_pressed || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    _pressed = false;
    setHighlighted(false);
    // A release outside the cell only clears the highlight; inside, it counts as a tap.
    if (rect().contains(event->position().toPoint())) {
        if (CollectionView* view = collectionView()) {
            view->cellTapped(this);
        }
    }
}

// Collection view -------------------------------------------------------------------------------------

CollectionView::CollectionView(const QRectF& frame, const CollectionViewFlowLayout& layout)
    : ScrollView(frame)
    , _layout(layout) {}

CollectionView::~CollectionView() = default;

void CollectionView::setDelegate(CollectionViewDelegateFlowLayout* delegate) {
    _flowDelegate = delegate;
    // The delegate is also given to the scroll view, so it gets scroll callbacks as well as layout
    // and selection ones.
    ScrollView::setDelegate(delegate);
}

CollectionViewCell*
CollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(const QString& identifier,
                                                                   const IndexPath& /*path*/) {
    // operator[] creates an empty queue for an identifier seen for the first time.
    QList<CollectionViewCell*>& queue = _reuseQueues[identifier];
    if (!queue.isEmpty()) {
        CollectionViewCell* cell = queue.takeLast();
        cell->prepareForReuse();
        return cell;
    }
    // With nothing queued, a factory registered for the identifier makes the cell; otherwise a
    // plain cell carrying the identifier is made.
    const auto factory = _factories.constFind(identifier);
    return factory != _factories.constEnd() ? (*factory)() : new CollectionViewCell(identifier);
}

void CollectionView::reloadData() {
    // Every visible cell is hidden and queued before the data source is asked, so the data
    // source's dequeue calls get them back.
    for (CollectionViewCell* cell : std::as_const(_visibleCells)) {
        cell->setHidden(true);
        _reuseQueues[cell->reuseIdentifier()].append(cell);
    }
    _visibleCells.clear();
    CollectionViewDataSource* source = _dataSource.get();
    CollectionViewDelegateFlowLayout* delegate = _flowDelegate.get();
    // Negative counts from the data source are taken as zero; without a data source there are no
    // sections at all.
    const int sections = source ? std::max(0, source->numberOfSectionsInCollectionView(this)) : 0;
    std::vector<std::vector<QSizeF>> sizes(static_cast<size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        const int items = std::max(0, source->collectionViewNumberOfItemsInSection(this, s));
        for (int item = 0; item < items; ++item) {
            sizes[size_t(s)].push_back(
                delegate ? delegate->collectionViewLayoutSizeForItemAtIndexPath(this, &_layout, {s, item})
                         : _layout.itemSize());
        }
    }
    QSizeF content;
    _frames = _layout.frames(sizes, bounds().size(), content);
    // Remembered so that resizes and layout passes reload only when the size really differs.
    _laidOutSize = bounds().size();
    setContentSize(content);
    tileItems();
}

int CollectionView::numberOfItemsInSection(int section) const {
    // Counts come from the frames of the last reloadData, not from the data source.
    return section >= 0 && section < numberOfSections() ? int(_frames[size_t(section)].size()) : 0;
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    // A path outside the laid-out items gives an empty rect.
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) {
        return {};
    }
    return _frames[size_t(indexPath.section)][size_t(indexPath.row)];
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    return _visibleCells.value(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    // A linear search over the visible cells; a queued cell has no index path.
    for (auto it = _visibleCells.cbegin(); it != _visibleCells.cend(); ++it) {
        if (it.value() == cell) {
            return it.key();
        }
    }
    return std::nullopt;
}

void CollectionView::tileItems() {
    const QRectF visible = visibleContentRect();
    QList<IndexPath> wanted;
    // Every frame of every item is tested against the visible rect.
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int item = 0; item < numberOfItemsInSection(s); ++item) {
            if (_frames[size_t(s)][size_t(item)].intersects(visible)) {
                wanted.append({s, item});
            }
        }
    }
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        // Cells whose paths are no longer wanted go back to their identifier's queue.
        if (!wanted.contains(it.key())) {
            _reuseQueues[it.value()->reuseIdentifier()].append(it.value());
            it = _visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    CollectionViewDataSource* source = _dataSource.get();
    for (const IndexPath& path : std::as_const(wanted)) {
        CollectionViewCell* cell = _visibleCells.value(path);
        // Only wanted paths without a cell ask the data source; if it returns null, the path stays
        // without a cell until the next tiling.
        if (!cell && source) {
            cell = source->collectionViewCellForItemAtIndexPath(this, path);
            if (!cell) {
                continue;
            }
            _visibleCells.insert(path, cell);
            // A dequeued cell is already a subview and is not added again.
            if (cell->superview() != this) {
                addSubview(cell);
            }
        }
        if (cell) {
            // Frames are set on every pass, for existing cells too, because reloadData may have
            // moved their items; the content view is sized here as well. Unhiding undoes the
            // hiding done in reloadData.
            cell->setFrame(frameForItemAtIndexPath(path));
            cell->contentView()->setFrame({QPointF(), cell->frame().size()});
            cell->setHidden(false);
        }
    }
    hideWaitingCells(_reuseQueues);
}

void CollectionView::didScroll() {
    tileItems();
}

void CollectionView::visibleContentRectMayHaveChanged() {
    tileItems();
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // Reloads only after a layout that produced at least one section and when the size changed
    // since then.
    if (bounds().size() != _laidOutSize && !_frames.empty()) {
        reloadData();
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (bounds().size() != _laidOutSize && !_frames.empty()) {
        reloadData();
    }
}

void CollectionView::cellTapped(CollectionViewCell* cell) {
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // Taps on cells that are not visible, or while selection is off, are ignored; the cell's
    // selected state is not changed here.
    if (!path || !_allowsSelection) {
        return;
    }
    if (CollectionViewDelegateFlowLayout* delegate = _flowDelegate.get()) {
        delegate->collectionViewDidSelectItemAtIndexPath(this, *path);
    }
}

} // namespace ui
