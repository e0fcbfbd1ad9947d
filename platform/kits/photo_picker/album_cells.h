#pragma once

#include "platform/ui/lists/collection_view.h"

#include <QImage>
#include <QString>

namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace kits {

// A picture of the album's grid: its thumbnail filling the tile, grey until it is there.
class AlbumPictureCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "AlbumPicture";

    explicit AlbumPictureCell(const QString& reuseIdentifier);

    [[nodiscard]] QString path() const { return _path; }
    void showPicture(const QString& path);
    void showThumbnail(const QImage& thumbnail);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    ui::ImageView* _imageView;
    QString _path;
};

// A subfolder in the album's grid: a folder drawn above its name.
class AlbumFolderCell : public ui::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "AlbumFolder";

    explicit AlbumFolderCell(const QString& reuseIdentifier);

    void showFolder(const QString& path);
    void layoutSubviews() override;

private:
    ui::View* _glyph;
    ui::Label* _nameLabel;
};

} // namespace kits
