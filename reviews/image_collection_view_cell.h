#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/lists/collection_view.h"

// One picture of a review's picture strip; its image view fills the cell and the user sets or loads
// its image.
class ImageCollectionViewCell : public ui::CollectionViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";

    explicit ImageCollectionViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::ImageView* collectionImageView();
    void updateConstraints() override;

private:
    ui::ImageView* _collectionImageView = nullptr;
    bool _didSetupConstraints = false;
};
