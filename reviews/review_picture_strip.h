#pragma once

#include "platform/ui/core/strong_view.h"
#include "platform/ui/lists/collection_view.h"

#include <QList>
#include <QUrl>
#include <functional>

// The sideways strip of a review's pictures: 50-point squares loaded from their URLs, in a
// collection view that its owner, a review's body, shows or hides. The body lays itself out in one
// of two arrangements, with the strip or without it, which the strip keeps and swaps. The view
// reacts to no tap.
class ReviewPictureStrip : public ui::CollectionViewDataSource, public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr double kHeight = 60;

    ReviewPictureStrip();

    [[nodiscard]] ui::CollectionView* collectionView() const { return _collectionView.get(); }
    [[nodiscard]] const QList<QUrl>& images() const { return _images; }
    void setImages(const QList<QUrl>& images) { _images = images; }
    // True while the strip lies in `superview`.
    [[nodiscard]] bool isShownIn(const ui::View* superview) const;
    // Puts the strip into `body` after taking away the arrangement without it, and has the body lay
    // itself out again; nothing when it was there already.
    void showIn(ui::View* body);
    // Forgets the pictures and takes the strip out of its body with the arrangement with it, and has
    // the body lay itself out again; nothing more when it was not shown.
    void hide();
    // Installs the arrangement that fits whether the strip is shown, made by one of the two
    // makers, unless it is installed already.
    void installArrangement(const std::function<ui::Constraints()>& withStrip,
                            const std::function<ui::Constraints()>& withoutStrip);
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
    ui::Constraints _layoutConstraintsWithImageCollection;
    ui::Constraints _layoutConstraintsWithoutImageCollection;
    bool _layoutConstraintsWithImageCollectionInstalled = false;
    bool _layoutConstraintsWithoutImageCollectionInstalled = false;
};
