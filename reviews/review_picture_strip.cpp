/*
 * Runs the horizontal picture strip: a flow-layout collection view fed from the list of image
 * URLs, with the strip itself as data source and delegate. showIn and hide move that one view into
 * or out of a body view. Each also deactivates the stored arrangement that no longer fits, then
 * makes the body solve its constraints again at once. installArrangement builds the arrangement
 * for the current state only when that state's flag shows none installed.
 */
#include "reviews/review_picture_strip.h"

#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/lists/image_loading.h"
#include "reviews/image_collection_view_cell.h"
#include "reviews/reviews_style.h"

namespace {
constexpr QSizeF kPictureSize{50, 50};
// Four points above and below each item and 16 at the strip's ends; with 50-point items this fills
// 58 of the 60-point kHeight.
constexpr ui::EdgeInsets kStripInsets{4, 16, 4, 16};
constexpr double kPictureSpacing = 14;
// Taken from the strip's height when it is lower than kHeight, so an item keeps the 4-point insets
// above and below.
constexpr double kPictureVerticalMargin = 8;

// The body's arrangement changes with the strip, so it is solved again at once.
void updateConstraintsNow(ui::View* body) {
    body->setNeedsUpdateConstraints();
    body->updateConstraintsIfNeeded();
}
} // namespace

ReviewPictureStrip::ReviewPictureStrip() {
    ui::CollectionViewFlowLayout layout;
    layout.setScrollDirection(ui::ScrollDirection::Horizontal);
    layout.setItemSize(kPictureSize);
    layout.setSectionInset(kStripInsets);
    layout.setMinimumLineSpacing(kPictureSpacing);
    auto* strip = new ui::CollectionView(QRectF(), layout);
    strip->setBackgroundColor(ReviewsStyle::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setAllowsSelection(false);
    strip->registerClassForCellWithReuseIdentifier<ImageCollectionViewCell>(
        QLatin1String(ImageCollectionViewCell::kReuseIdentifier));
    strip->setDataSource(this);
    strip->setDelegate(this);
    strip->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The strip keeps the view in _collectionView, so hide can take it out of its body and showIn
    // can put the same view back.
    _collectionView.reset(strip);
}

bool ReviewPictureStrip::isShownIn(const ui::View* superview) const {
    return _collectionView && _collectionView->superview() == superview;
}

void ReviewPictureStrip::showIn(ui::View* body) {
    if (isShownIn(body)) {
        return;
    }
    // The strip-less arrangement is taken away before the view is added. The arrangement with the
    // strip is built later by installArrangement, once it sees the view in a superview.
    if (_layoutConstraintsWithoutImageCollectionInstalled) {
        ui::LayoutConstraint::deactivateConstraints(_layoutConstraintsWithoutImageCollection);
        _layoutConstraintsWithoutImageCollectionInstalled = false;
    }
    body->addSubview(_collectionView.get());
    updateConstraintsNow(body);
}

void ReviewPictureStrip::hide() {
    // The pictures are forgotten even when the strip was not shown, so the strip stays empty until
    // setImages is called again.
    _images.clear();
    ui::View* body = _collectionView->superview();
    if (!body) {
        return;
    }
    // The mirror of showIn: the arrangement with the strip goes before the view leaves the body.
    if (_layoutConstraintsWithImageCollectionInstalled) {
        ui::LayoutConstraint::deactivateConstraints(_layoutConstraintsWithImageCollection);
        _layoutConstraintsWithImageCollectionInstalled = false;
    }
    _collectionView->removeFromSuperview();
    updateConstraintsNow(body);
}

void ReviewPictureStrip::installArrangement(const std::function<ui::Constraints()>& withStrip,
                                            const std::function<ui::Constraints()>& withoutStrip) {
    // Shown means having any superview, not a given body.
    const bool shown = _collectionView->superview() != nullptr;
    if (shown && !_layoutConstraintsWithImageCollectionInstalled) {
        _layoutConstraintsWithImageCollection = withStrip();
        _layoutConstraintsWithImageCollectionInstalled = true;
    } else if (!shown && !_layoutConstraintsWithoutImageCollectionInstalled) {
        _layoutConstraintsWithoutImageCollection = withoutStrip();
        _layoutConstraintsWithoutImageCollectionInstalled = true;
    }
}

void ReviewPictureStrip::reloadData() {
    _collectionView->reloadData();
}

int ReviewPictureStrip::collectionViewNumberOfItemsInSection(ui::CollectionView* /*collectionView*/,
                                                             int /*section*/) {
    return int(_images.size());
}

ui::CollectionViewCell*
ReviewPictureStrip::collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                         const ui::IndexPath& indexPath) {
    auto* cell = static_cast<ImageCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifierForIndexPath(
            QLatin1String(ImageCollectionViewCell::kReuseIdentifier), indexPath));
    // _images.value gives an empty URL for an index beyond the list.
    ui::setImageWithURL(cell->collectionImageView(), _images.value(indexPath.item()));
    // Constraints are solved at once, so the reused cell's image view is laid out before the cell
    // is returned.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

QSizeF
ReviewPictureStrip::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView* collectionView,
                                                               ui::CollectionViewFlowLayout* /*layout*/,
                                                               const ui::IndexPath& /*indexPath*/) {
    // At 60 points or more, items stay 50 by 50. Below that, their height follows the strip: a
    // 40-point strip gives 50 by 32.
    const double height = collectionView->bounds().height();
    if (height >= kHeight) {
        return kPictureSize;
    }
    return {kPictureSize.width(), height - kPictureVerticalMargin};
}
