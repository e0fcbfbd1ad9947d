/*
 * Builds the album grid's two tiles. The picture cell remembers the path it shows, so a thumbnail
 * that arrives later can be matched to it, and it clears both path and image on reuse. The folder
 * cell draws a folder shape centred above the folder's name.
 */
#include "platform/kits/photo_picker/album_cells.h"

#include "platform/kits/screens/kit_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace kits {

namespace {

// The glyph's width as a share of the tile's width; its height is 0.8 of that width.
constexpr double kGlyphShare = 0.45;
constexpr double kNameHeight = 30;
constexpr int kNameLines = 2;

// A folder: a tab on the top left of a rounded body.
class FolderGlyph : public ui::View {
protected:
    // The tab is a rounded rect two tab heights tall, and the body covers its lower half, so only
    // its rounded top shows. simplified() merges the overlapping shapes into one outline, which
    // the default odd-even fill would otherwise leave hollow where they overlap.
    void drawRect(QPainter& painter, const QRectF&) override {
        const QRectF area = bounds();
        const double tabHeight = area.height() * 0.15;
        const double radius = area.height() * 0.08;
        QPainterPath folder;
        folder.addRoundedRect(QRectF(0, 0, area.width() * 0.45, tabHeight * 2), radius, radius);
        folder.addRoundedRect(QRectF(0, tabHeight, area.width(), area.height() - tabHeight), radius, radius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(folder.simplified(), style::kAlbumFolder);
    }
};

} // namespace

AlbumPictureCell::AlbumPictureCell(const QString& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier)
    , _imageView(new ui::ImageView()) {
    setBackgroundColor(style::kAlbumTile);
    _imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    _imageView->setClipsToBounds(true);
    contentView()->addSubview(_imageView);
}

void AlbumPictureCell::showPicture(const QString& path) {
    _path = path;
    // The file name becomes the tile's accessibility label, since the tile shows no text.
    ui::setAccessibilityLabel(this, QFileInfo(path).fileName());
}

void AlbumPictureCell::showThumbnail(const QImage& thumbnail) {
    _imageView->setImage(QPixmap::fromImage(thumbnail));
}

void AlbumPictureCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    _path.clear();
    // Dropping the old path makes a late thumbnail for the previous picture miss this cell.
    // Dropping the image shows the tile colour until the new thumbnail comes.
    _imageView->setImage({});
}

void AlbumPictureCell::layoutSubviews() {
    _imageView->setFrame({QPointF(), frame().size()});
    ui::CollectionViewCell::layoutSubviews();
}

AlbumFolderCell::AlbumFolderCell(const QString& reuseIdentifier)
    : ui::CollectionViewCell(reuseIdentifier)
    , _glyph(new FolderGlyph())
    , _nameLabel(new ui::Label()) {
    setBackgroundColor(style::kAlbumTile);
    _glyph->setUserInteractionEnabled(false);
    _nameLabel->setFont(style::captionFont());
    _nameLabel->setTextColor(style::kText);
    _nameLabel->setTextAlignment(ui::TextAlignment::Center);
    _nameLabel->setNumberOfLines(kNameLines);
    _nameLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    contentView()->addSubview(_glyph);
    contentView()->addSubview(_nameLabel);
}

void AlbumFolderCell::showFolder(const QString& path) {
    _nameLabel->setText(QFileInfo(path).fileName());
}

void AlbumFolderCell::layoutSubviews() {
    const QRectF area(QPointF(), frame().size());
    const double side = area.width() * kGlyphShare;
    // Centres the glyph in the space above the name row. With a 100×130 tile, side is 45 and
    // height 36, so the glyph sits at (27.5, 32).
    _glyph->setFrame(
        {(area.width() - side) / 2, (area.height() - kNameHeight - side * 0.8) / 2, side, side * 0.8});
    _nameLabel->setFrame({2, area.height() - kNameHeight - 2, area.width() - 4, kNameHeight});
    ui::CollectionViewCell::layoutSubviews();
}

} // namespace kits
