#include "reviews/image_collection_view_cell.h"

#include "platform/ui/core/constraint_maker.h"

ImageCollectionViewCell::ImageCollectionViewCell(const QString& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier) {}

ui::ImageView* ImageCollectionViewCell::collectionImageView() {
    if (!_collectionImageView) {
        _collectionImageView = new ui::ImageView();
        _collectionImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
        contentView()->addSubview(_collectionImageView);
        setNeedsUpdateConstraints();
    }
    return _collectionImageView;
}

void ImageCollectionViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(collectionImageView(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(contentView()); });
        _didSetupConstraints = true;
    }
    ui::CollectionViewCell::updateConstraints();
}
