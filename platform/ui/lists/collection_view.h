#pragma once

#include "platform/ui/controls/edge_insets.h"
#include "platform/ui/lists/index_path.h"
#include "platform/ui/lists/scroll_view.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

class CollectionView;

enum class ScrollDirection { Vertical, Horizontal };

// Puts items in lines: rows that stack downwards, or columns that stack sideways.
class CollectionViewFlowLayout {
public:
    [[nodiscard]] QSizeF itemSize() const { return _itemSize; }
    void setItemSize(const QSizeF& size) { _itemSize = size; }
    // Between lines, and between items in a line.
    [[nodiscard]] double minimumLineSpacing() const { return _lineSpacing; }
    void setMinimumLineSpacing(double spacing) { _lineSpacing = spacing; }
    [[nodiscard]] double minimumInteritemSpacing() const { return _interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { _interitemSpacing = spacing; }
    [[nodiscard]] EdgeInsets sectionInset() const { return _sectionInset; }
    void setSectionInset(const EdgeInsets& insets) { _sectionInset = insets; }
    [[nodiscard]] ScrollDirection scrollDirection() const { return _direction; }
    void setScrollDirection(ScrollDirection direction) { _direction = direction; }

    // The frames of the items of each section (sizes given), and the content size, in a view of `bounds`.
    [[nodiscard]] std::vector<std::vector<QRectF>> frames(const std::vector<std::vector<QSizeF>>& sizes,
                                                          const QSizeF& bounds, QSizeF& contentSize) const;

private:
    QSizeF _itemSize{50, 50};
    double _lineSpacing = 10;
    double _interitemSpacing = 10;
    EdgeInsets _sectionInset;
    ScrollDirection _direction = ScrollDirection::Vertical;
};

// An item of a collection view; put custom views in contentView().
class CollectionViewCell : public View {
    Q_OBJECT

public:
    explicit CollectionViewCell(const QString& reuseIdentifier = {});

    [[nodiscard]] QString reuseIdentifier() const { return _reuseIdentifier; }
    [[nodiscard]] View* contentView() const { return _contentView; }
    [[nodiscard]] bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }
    [[nodiscard]] bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    virtual void prepareForReuse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CollectionView;
    [[nodiscard]] CollectionView* collectionView() const;

    QString _reuseIdentifier;
    View* _contentView;
    bool _selected = false;
    bool _highlighted = false;
    bool _pressed = false;
};

class CollectionViewDataSource : public Delegate {
public:
    [[nodiscard]] virtual int numberOfSectionsInCollectionView(CollectionView* /*collectionView*/) {
        return 1;
    }
    [[nodiscard]] virtual int collectionViewNumberOfItemsInSection(CollectionView* collectionView,
                                                                   int section) = 0;
    // A dequeued cell filled for the item; the collection view owns it.
    [[nodiscard]] virtual CollectionViewCell*
    collectionViewCellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) = 0;
};

// Sizes and selection; every method is optional.
class CollectionViewDelegateFlowLayout : public ScrollViewDelegate {
public:
    // The layout's item size by default.
    [[nodiscard]] virtual QSizeF collectionViewLayoutSizeForItemAtIndexPath(CollectionView* collectionView,
                                                                            CollectionViewFlowLayout* layout,
                                                                            const IndexPath& indexPath);
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView* /*collectionView*/,
                                                        const IndexPath& /*indexPath*/) {}
};

// A scrolling grid laid out by a flow layout; only the items in view have cells, reused per identifier.
class CollectionView : public ScrollView {
    Q_OBJECT

public:
    explicit CollectionView(const QRectF& frame = {}, const CollectionViewFlowLayout& layout = {});
    ~CollectionView() override;

    [[nodiscard]] CollectionViewFlowLayout* collectionViewLayout() { return &_layout; }
    [[nodiscard]] CollectionViewDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(CollectionViewDataSource* dataSource) { _dataSource = dataSource; }
    [[nodiscard]] CollectionViewDelegateFlowLayout* delegate() const { return _flowDelegate.get(); }
    void setDelegate(CollectionViewDelegateFlowLayout* delegate);
    [[nodiscard]] bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }

    template <class Cell> void registerClassForCellWithReuseIdentifier(const QString& identifier) {
        _factories.insert(identifier, [identifier] { return new Cell(identifier); });
    }
    // A queued cell, else a new one of the registered kind, else a plain cell.
    [[nodiscard]] CollectionViewCell*
    dequeueReusableCellWithReuseIdentifierForIndexPath(const QString& identifier, const IndexPath& indexPath);

    // Asks everything again and lays the items out (layout changes take effect here).
    void reloadData();
    [[nodiscard]] int numberOfSections() const { return int(_frames.size()); }
    [[nodiscard]] int numberOfItemsInSection(int section) const;
    [[nodiscard]] QRectF frameForItemAtIndexPath(const IndexPath& indexPath) const;
    [[nodiscard]] CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    [[nodiscard]] QList<CollectionViewCell*> visibleCells() const { return _visibleCells.values(); }

protected:
    void didScroll() override;
    void visibleContentRectMayHaveChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void layoutSubviews() override;

private:
    friend class CollectionViewCell;
    void tileItems();
    void cellTapped(CollectionViewCell* cell);

    CollectionViewFlowLayout _layout;
    WeakDelegate<CollectionViewDataSource> _dataSource;
    WeakDelegate<CollectionViewDelegateFlowLayout> _flowDelegate;
    QHash<QString, std::function<CollectionViewCell*()>> _factories;
    QHash<QString, QList<CollectionViewCell*>> _reuseQueues;
    QHash<IndexPath, CollectionViewCell*> _visibleCells;
    std::vector<std::vector<QRectF>> _frames;
    QSizeF _laidOutSize;
    bool _allowsSelection = true;
};

} // namespace ui
