/*
 * A full-window folder browser for picking a picture. It has a bar with a cancel button, a row
 * with an up button and the current path, and a grid of two sections: subfolders, then pictures.
 * Each openFolder empties the grid at once and lists the folder on a background thread; the result
 * returns to the main thread tagged with a generation number, and only the latest one is shown.
 * Thumbnails are requested when a picture cell is made and pasted into visible cells when ready.
 * Choosing a subfolder opens it; choosing a picture emits picturePicked.
 */
#include "platform/kits/photo_picker/album_view.h"

#include "platform/foundation/dispatch.h"
#include "platform/kits/photo_picker/album_cells.h"
#include "platform/kits/photo_picker/album_thumbnails.h"
#include "platform/kits/screens/kit_style.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/bar_style.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/window.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPointer>

namespace kits {

namespace {

constexpr double kBarHeight = 44;
constexpr double kBarButtonWidth = 60;
constexpr double kTitleFontSize = 17;
constexpr double kFolderRowHeight = 36;
constexpr double kUpButtonWidth = 72;
constexpr double kFolderFontSize = 13;
constexpr double kHairline = 0.5;
constexpr double kNoticeInset = 20;
constexpr double kNoticeHeight = 60;
// The size handed to AlbumThumbnails for every decode.
constexpr int kThumbnailPixels = 160;

ui::Button* makeBarButton(const QString& title) {
    auto* button = new ui::Button(ui::ButtonType::System);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTintColor(ui::bar_style::kDefaultTint);
    return button;
}

ui::View* makeHairline() {
    auto* line = new ui::View();
    line->setBackgroundColor(ui::bar_style::kHairline);
    line->setUserInteractionEnabled(false);
    return line;
}

} // namespace

AlbumView::AlbumView(const QString& folder)
    : _listing{folder, {}, {}}
    , _thumbnails(new AlbumThumbnails({kThumbnailPixels, kThumbnailPixels}, this))
    , _bar(new ui::View())
    , _titleLabel(new ui::Label())
    , _cancelButton(makeBarButton(QStringLiteral("取消")))
    , _barHairline(makeHairline())
    , _folderRow(new ui::View())
    , _upButton(makeBarButton(QStringLiteral("上一级")))
    , _folderLabel(new ui::Label())
    , _folderRowHairline(makeHairline())
    , _gridView(new ui::CollectionView())
    , _noticeLabel(new ui::Label()) {
    setBackgroundColor(style::kPanelBackground);
    // The keyboard starts on the folder's first item once it is listed, on "取消" in an empty one.
    ui::setModalLayer(
        this, [this] { return firstItemOrCancel(); }, [this] { Q_EMIT cancelled(); });

    _bar->setBackgroundColor(ui::bar_style::kDefaultBarTint);
    _titleLabel->setText(QStringLiteral("相册"));
    _titleLabel->setFont(ui::bar_style::font(kTitleFontSize, true));
    _titleLabel->setTextAlignment(ui::TextAlignment::Center);
    _bar->addSubview(_titleLabel);
    // Cancel only emits cancelled; nothing here removes the view.
    _cancelButton->addActionForControlEvents([this] { Q_EMIT cancelled(); }, ui::ControlEventTouchUpInside);
    _bar->addSubview(_cancelButton);
    _bar->addSubview(_barHairline);
    addSubview(_bar);

    _folderRow->setBackgroundColor(style::kPanelBackground);
    _upButton->addActionForControlEvents(
        [this] {
            // cdUp fails at a root folder, and then nothing happens; openFolder also disables the
            // button there.
            QDir folder(_listing.folder);
            if (folder.cdUp()) {
                openFolder(folder.absolutePath());
            }
        },
        ui::ControlEventTouchUpInside);
    _folderRow->addSubview(_upButton);
    _folderLabel->setFont(ui::Font::systemFontOfSize(kFolderFontSize));
    _folderLabel->setTextColor(style::kSecondaryText);
    _folderRow->addSubview(_folderLabel);
    _folderRow->addSubview(_folderRowHairline);
    addSubview(_folderRow);

    ui::CollectionViewFlowLayout* layout = _gridView->collectionViewLayout();
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setSectionInset({0, 0, kSpacing, 0});
    _gridView->setAlwaysBounceVertical(true);
    _gridView->registerClassForCellWithReuseIdentifier<AlbumPictureCell>(
        QLatin1String(AlbumPictureCell::kReuseIdentifier));
    _gridView->registerClassForCellWithReuseIdentifier<AlbumFolderCell>(
        QLatin1String(AlbumFolderCell::kReuseIdentifier));
    _gridView->setDataSource(this);
    _gridView->setDelegate(this);
    addSubview(_gridView);

    _noticeLabel->setFont(style::bodyFont());
    _noticeLabel->setTextColor(style::kSecondaryText);
    _noticeLabel->setTextAlignment(ui::TextAlignment::Center);
    _noticeLabel->setNumberOfLines(0);
    addSubview(_noticeLabel);

    // Thumbnails that finish later reach the visible cells through showThumbnail.
    connect(_thumbnails, &AlbumThumbnails::thumbnailReady, this, &AlbumView::showThumbnail);
}

AlbumView::~AlbumView() = default;

void AlbumView::showOver(QWidget* parent) {
    auto* view = qobject_cast<ui::View*>(parent);
    // If the parent is a ui::View, the album covers that view's root view; otherwise it covers the
    // key window. With neither, the album becomes a top-level window the size of the main screen.
    ui::View* root = view != nullptr ? view->rootView() : ui::Application::sharedApplication().keyWindow();
    if (root != nullptr) {
        setFrame(root->bounds());
        root->addSubview(this);
    } else {
        setFrame(ui::Screen::mainScreen().bounds());
        show();
    }
    setFocus();
    // Listing starts only once the view is shown, from the folder given to the constructor.
    openFolder(_listing.folder);
}

void AlbumView::openFolder(const QString& folder) {
    // Each open takes a new generation. A listing started earlier returns with an older number and
    // showListing drops it, so quick clicks show only the last folder opened.
    const quint64 generation = ++_listingGeneration;
    // The listing is emptied before the grid reloads, so the old folder's cells vanish at once
    // while the reading notice shows.
    _listing = {QDir(folder).absolutePath(), {}, {}};
    _upButton->setEnabled(!QDir(_listing.folder).isRoot());
    _noticeLabel->setText(QStringLiteral("正在读取…"));
    _noticeLabel->setHidden(false);
    _gridView->reloadData();
    showFolderName();
    // ofFolder runs on the background thread as the inner lambda's capture is built, then the
    // finished listing travels to the main thread. QPointer covers an album destroyed meanwhile.
    foundation::dispatchBackground([generation, folder = _listing.folder, self = QPointer<AlbumView>(this)] {
        foundation::dispatchMain([generation, listing = AlbumListing::ofFolder(folder), self] {
            if (!self.isNull()) {
                self->showListing(generation, listing);
            }
        });
    });
}

void AlbumView::showListing(quint64 generation, const AlbumListing& listing) {
    // An older generation means another folder was opened since; its result is discarded.
    if (generation != _listingGeneration) {
        return;
    }
    _shownGeneration = generation;
    _listing = listing;
    const bool empty = listing.subfolders.isEmpty() && listing.pictures.isEmpty();
    _noticeLabel->setText(empty ? QStringLiteral("这个文件夹里没有图片") : QString());
    _noticeLabel->setHidden(!empty);
    // A new folder starts scrolled to the top, not at the previous folder's offset.
    _gridView->setContentOffset({0, 0});
    _gridView->reloadData();
    // Tells the modal layer its default view may now exist, since firstItemOrCancel returns
    // nothing while isListing holds.
    ui::modalLayerDefaultViewMayHaveCome(this);
    if (_focusFirstItemWhenListed) {
        _focusFirstItemWhenListed = false;
        // This happens only after a subfolder was chosen. Focus moves to the new folder's first
        // cell, or to the cancel button when the folder is empty.
        ui::focusOn(firstItemOrCancel(), Qt::OtherFocusReason, ui::isKeyboardInUse());
    }
}

ui::View* AlbumView::firstItemOrCancel() const {
    // While the folder is still being listed there is no default view yet.
    if (isListing()) {
        return nullptr;
    }
    // Subfolders come before pictures, so a folder with both starts on its first subfolder.
    for (const int section : {kSubfolderSection, kPictureSection}) {
        if (_gridView->numberOfItemsInSection(section) > 0) {
            return _gridView->cellForItemAtIndexPath(ui::IndexPath::forItemInSection(0, section));
        }
    }
    return _cancelButton;
}

void AlbumView::showThumbnail(const QString& path, const QImage& thumbnail) {
    // Only on-screen cells need updating; a cell made later takes the thumbnail from the cache
    // through thumbnailOf.
    for (ui::CollectionViewCell* cell : _gridView->visibleCells()) {
        // Matching by path skips cells that were reused for another picture since the request.
        if (auto* picture = qobject_cast<AlbumPictureCell*>(cell); picture && picture->path() == path) {
            picture->showThumbnail(thumbnail);
        }
    }
}

void AlbumView::showFolderName() {
    // Elides in the middle, so both the start of the path and the innermost folder name stay
    // visible. layoutSubviews calls this again whenever the label's width is set.
    const double width = _folderLabel->frame().width();
    _folderLabel->setText(
        QFontMetricsF(_folderLabel->font()).elidedText(_listing.folder, Qt::ElideMiddle, width));
}

void AlbumView::layoutSubviews() {
    const QRectF area = bounds();
    // Content starts below the status bar, while the bar's background extends up behind it.
    const double top = ui::Window::kStatusBarHeight;
    _bar->setFrame({0, 0, area.width(), top + kBarHeight});
    _titleLabel->setFrame({kBarButtonWidth, top, area.width() - 2 * kBarButtonWidth, kBarHeight});
    _cancelButton->setFrame({0, top, kBarButtonWidth, kBarHeight});
    _barHairline->setFrame({0, top + kBarHeight - kHairline, area.width(), kHairline});

    _folderRow->setFrame({0, top + kBarHeight, area.width(), kFolderRowHeight});
    _upButton->setFrame({0, 0, kUpButtonWidth, kFolderRowHeight});
    _folderLabel->setFrame(
        {kUpButtonWidth, 0, area.width() - kUpButtonWidth - kSpacing * 4, kFolderRowHeight});
    _folderRowHairline->setFrame({0, kFolderRowHeight - kHairline, area.width(), kHairline});
    showFolderName();

    const double gridTop = top + kBarHeight + kFolderRowHeight;
    _gridView->setFrame({0, gridTop, area.width(), area.height() - gridTop});
    // A hair less than a quarter, so that four tiles always fit on a line.
    const double side = (area.width() - (kColumns - 1) * kSpacing) / kColumns - 0.01;
    _gridView->collectionViewLayout()->setItemSize({side, side});
    _noticeLabel->setFrame(
        {kNoticeInset, gridTop + kNoticeInset, area.width() - 2 * kNoticeInset, kNoticeHeight});
    ui::View::layoutSubviews();
}

int AlbumView::numberOfSectionsInCollectionView(ui::CollectionView*) {
    // Always two sections, even when one is empty, so the section numbers stay fixed.
    return 2;
}

int AlbumView::collectionViewNumberOfItemsInSection(ui::CollectionView*, int section) {
    // Any section other than the subfolder one is read as the picture section.
    return int(section == kSubfolderSection ? _listing.subfolders.size() : _listing.pictures.size());
}

ui::CollectionViewCell* AlbumView::collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                        const ui::IndexPath& indexPath) {
    if (indexPath.section == kSubfolderSection) {
        auto* cell =
            static_cast<AlbumFolderCell*>(collectionView->dequeueReusableCellWithReuseIdentifierForIndexPath(
                QLatin1String(AlbumFolderCell::kReuseIdentifier), indexPath));
        cell->showFolder(_listing.subfolders.at(indexPath.item()));
        return cell;
    }
    auto* cell =
        static_cast<AlbumPictureCell*>(collectionView->dequeueReusableCellWithReuseIdentifierForIndexPath(
            QLatin1String(AlbumPictureCell::kReuseIdentifier), indexPath));
    const QString& path = _listing.pictures.at(indexPath.item());
    cell->showPicture(path);
    // A cached thumbnail shows at once; otherwise the request is queued and showThumbnail fills
    // the cell later.
    if (const std::optional<QImage> thumbnail = _thumbnails->thumbnailOf(path)) {
        cell->showThumbnail(*thumbnail);
    }
    return cell;
}

void AlbumView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& indexPath) {
    if (indexPath.section == kSubfolderSection) {
        // The item that had the focus goes with the folder it showed: the album holds the focus until
        // the folder's own first item takes it.
        setFocus();
        _focusFirstItemWhenListed = true;
        openFolder(_listing.subfolders.at(indexPath.item()));
    } else {
        // Picking a picture only emits its path; the album does nothing else here.
        Q_EMIT picturePicked(_listing.pictures.at(indexPath.item()));
    }
}

} // namespace kits
