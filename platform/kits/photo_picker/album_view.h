#pragma once

#include "platform/kits/photo_picker/album_listing.h"
#include "platform/ui/lists/collection_view.h"

#include <QString>

namespace ui {
class Button;
class Label;
} // namespace ui

namespace kits {

class AlbumThumbnails;

// The photo library inside the window, as a phone shows it: a grid of a folder's pictures, newest
// first, after its subfolders; "上一级" leads to the folder above. Folders are read off the main
// thread. Choosing a picture only reports it: the picker reads it and closes the album. Entering a
// folder puts the keyboard on its first item once it is listed.
class AlbumView : public ui::View,
                  private ui::CollectionViewDataSource,
                  private ui::CollectionViewDelegateFlowLayout {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr double kSpacing = 2;
    static constexpr int kSubfolderSection = 0;
    static constexpr int kPictureSection = 1;

    explicit AlbumView(const QString& folder);
    ~AlbumView() override;

    // Covers the window `parent` lies in (the key window without one) and lists the folder.
    void showOver(QWidget* parent);
    void openFolder(const QString& folder);
    [[nodiscard]] const AlbumListing& listing() const { return _listing; }
    [[nodiscard]] bool isListing() const { return _listingGeneration != _shownGeneration; }

    [[nodiscard]] ui::CollectionView* gridView() const { return _gridView; }
    [[nodiscard]] ui::Button* cancelButton() const { return _cancelButton; }
    [[nodiscard]] ui::Button* upButton() const { return _upButton; }
    [[nodiscard]] ui::Label* folderLabel() const { return _folderLabel; }
    // The grid's item of a subfolder or a picture of the listing.
    [[nodiscard]] static ui::IndexPath indexPathOfSubfolder(int index) {
        return ui::IndexPath::forItemInSection(index, kSubfolderSection);
    }
    [[nodiscard]] static ui::IndexPath indexPathOfPicture(int index) {
        return ui::IndexPath::forItemInSection(index, kPictureSection);
    }

    void layoutSubviews() override;

Q_SIGNALS:
    void picturePicked(const QString& path);
    void cancelled();

private:
    int numberOfSectionsInCollectionView(ui::CollectionView* collectionView) override;
    int collectionViewNumberOfItemsInSection(ui::CollectionView* collectionView, int section) override;
    ui::CollectionViewCell* collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                 const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView* collectionView,
                                                const ui::IndexPath& indexPath) override;

    void showListing(quint64 generation, const AlbumListing& listing);
    // What the keyboard starts on: nothing while the folder is being read.
    [[nodiscard]] ui::View* firstItemOrCancel() const;
    void showThumbnail(const QString& path, const QImage& thumbnail);
    void showFolderName();

    AlbumListing _listing;
    quint64 _listingGeneration = 0;
    quint64 _shownGeneration = 0;
    bool _focusFirstItemWhenListed = false;
    AlbumThumbnails* _thumbnails;
    ui::View* _bar;
    ui::Label* _titleLabel;
    ui::Button* _cancelButton;
    ui::View* _barHairline;
    ui::View* _folderRow;
    ui::Button* _upButton;
    ui::Label* _folderLabel;
    ui::View* _folderRowHairline;
    ui::CollectionView* _gridView;
    ui::Label* _noticeLabel;
};

} // namespace kits
