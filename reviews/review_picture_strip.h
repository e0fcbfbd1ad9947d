#pragma once

#include "platform/ui/core/strong_view.h"
#include "platform/ui/lists/collection_view.h"

#include <QList>
#include <QUrl>

// The sideways strip of a review's pictures: 50-point squares loaded from their URLs, in a
// collection view that its owner places. The strip feeds the view; the view reacts to no tap.
class ReviewPictureStrip : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr double kHeight = 60;

    ReviewPictureStrip();

    [[nodiscard]] ui::CollectionView* collectionView() const { return _collectionView.get(); }
    [[nodiscard]] const QList<QUrl>& images() const { return _images; }
    void setImages(const QList<QUrl>& images) { _images = images; }
    // True while the strip lies in `superview`.
    [[nodiscard]] bool isShownIn(const ui::View* superview) const;
    void reloadData();

    int collectionViewNumberOfItemsInSection(ui::CollectionView* collectionView, int section) override;
    ui::CollectionViewCell* collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                 const ui::IndexPath& indexPath) override;
    QSizeF collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView* collectionView,
                                                      ui::CollectionViewFlowLayout* layout,
                                                      const ui::IndexPath& indexPath) override;

private:
    ui::StrongView<ui::CollectionView> _collectionView;
    QList<QUrl> _images;
};
