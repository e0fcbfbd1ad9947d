/*
 * A picture cell whose image view is created on first use and then made to fill the content view.
 */
#include "reviews/image_collection_view_cell.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr auto kPictureName = "评价图片";

} // namespace

ImageCollectionViewCell::ImageCollectionViewCell(const QString& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

ui::ImageView* ImageCollectionViewCell::collectionImageView() {
    if (!_collectionImageView) {
        _collectionImageView = new ui::ImageView();
        _collectionImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
        // A picture to look at: a tap on it does nothing.
        ui::setAccessibilityLabel(this, QString::fromUtf8(kPictureName));
        ui::setAccessibilityTraits(this, ui::AccessibilityTraitImage);
        contentView()->addSubview(_collectionImageView);
        setNeedsUpdateConstraints();
    }
    return _collectionImageView;
}

void ImageCollectionViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        // Calling the getter here creates the image view if nobody asked for it yet, so the edges
        // are always constrained on a view already in the content view; the flag keeps this to one
        // time.
        ui::makeConstraints(collectionImageView(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(contentView()); });
        _didSetupConstraints = true;
    }
    ui::CollectionViewCell::updateConstraints();
}
