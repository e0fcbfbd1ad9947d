/*
 * Builds the review editor's screen and drives publishing a review. The views are made lazily by
 * their getters, added to a scroll view in loadView, and pinned once in updateViewConstraints into
 * one vertical stack. Publishing reads the three score strings and the text, validates them,
 * copies them into the model and asks it to upload the photos. The model's callbacks are installed
 * once, when the model is first made, and do the rest: they show the upload overlay per photo,
 * start the server request, and finally post the list notifications and remove the editor from the
 * navigation stack. The photo strip and the picker delegate share the same model's image list.
 */
#include "reviews/appraise_detail_view_controller.h"

#include "goods/snatch_goods_detail_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/accessibility/escape_control.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/bar_items.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "platform/ui/lists/scroll_view.h"
#include "reviews/appraise_detail_grade_bar.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_model.h"
#include "reviews/appraise_detail_views.h"
#include "reviews/reviews_style.h"
#include "widgets/delete_line_label.h"
#include "widgets/photo_library.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

#include <typeinfo>

namespace {

// Vertical gaps in the stack: 8 between the product header and the grade bar, 1 between each grade
// row and the one above it.
constexpr double kGradeBarSpacing = 8;
constexpr double kGradeRowSpacing = 1;
constexpr double kCommentTextHeight = 135;
// The strip is 100 high so an 80-high item plus its 4 top and 4 bottom insets (88) fits in one
// row.
constexpr double kPhotoStripHeight = 100;
constexpr QSizeF kPhotoSize{80, 80};
constexpr ui::EdgeInsets kPhotoStripInsets{4, 18, 4, 18};
// Passed as the flow layout's minimum line spacing for the horizontally scrolling strip.
constexpr double kPhotoSpacing = 23;
constexpr QSizeF kCancelButtonSize{60, 24};
constexpr QSizeF kPublishButtonSize{80, 24};
constexpr double kBarButtonCornerRadius = 12;
// The upload overlay sits this far below the top layout guide, centred horizontally.
constexpr double kUploadProgressTop = 20;
// Duration given to ui::animate both for lifting the content when editing starts and for dropping
// it back when editing ends.
constexpr double kTextLiftDuration = 0.3;
// Quality passed to jpegDataOfImage for every picked photo before it is stored in the model.
constexpr int kJpegQuality = 90;

// Builds an orange-on-white bar button of a fixed frame. A corner radius of 12 on a 24-high button
// rounds both ends fully, and clipping keeps the white background inside those corners.
ui::Button* makeBarButton(const QString& title, const QSizeF& size) {
    auto* button = new ui::Button(ui::ButtonType::System, QRectF(QPointF(), size));
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(ReviewsStyle::orange(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ReviewsStyle::systemFont(ReviewsStyle::kBarButtonFontSize));
    button->setBackgroundColor(ReviewsStyle::white());
    button->setCornerRadius(kBarButtonCornerRadius);
    button->setClipsToBounds(true);
    return button;
}

// Posts the three list-update notifications, by name only, in a fixed order; the names are the
// header's public constants, so any observer must use the same strings.
void postReviewCreatedNotifications() {
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    for (const char* name : {AppraiseDetailViewController::kUpdateWaitingListNotification,
                             AppraiseDetailViewController::kUpdateAlreadyListNotification,
                             AppraiseDetailViewController::kUpdateWholeListNotification}) {
        center.postNotificationName(QLatin1String(name));
    }
}

} // namespace

AppraiseDetailViewController::AppraiseDetailViewController() = default;

// The picker is owned here and is destroyed only after this body runs, so its delegate is cleared
// first; the picker then has no way to call back into a controller whose members are being torn
// down.
AppraiseDetailViewController::~AppraiseDetailViewController() {
    if (_imagePicker) {
        _imagePicker->setDelegate(nullptr);
    }
}

// The root is sized to the main screen. Each getter creates its view on first call; the order of
// addSubview gives no layout, which comes from updateViewConstraints, triggered here by
// setNeedsUpdateConstraints.
void AppraiseDetailViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(ReviewsStyle::lineGray());
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    for (ui::View* block : std::initializer_list<ui::View*>{profileView(), gradeBar(), descriptionGradeView(),
                                                            attitudeGradeView(), environmentGradeView(),
                                                            commentTextView(), commentCollectionView()}) {
        contentView()->addSubview(block);
    }
    setView(root);
    root->setNeedsUpdateConstraints();
}

// Runs after loadView, so every getter below returns views that are already in the tree.
void AppraiseDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // The scroll view is already pinned below the top layout guide in updateViewConstraints, so
    // automatic insets are turned off.
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Needs setProfileDict to have been called before the view loads. It also makes the model, and
    // with it the model callbacks, through appraiseDetailModel().
    initProfileView();
    // With no photos in the model the strip shows only the camera cell.
    commentCollectionView()->reloadData();
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(leftBarButton()));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(rightBarButton()));
    // Ending editing anywhere in the root view resigns the text view and so lowers the keyboard;
    // the recognizer acts only once the tap has ended.
    auto* tap = new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* recognizer) {
        if (recognizer->state() == ui::GestureRecognizerState::Ended) {
            ui::Responder::endEditingIn(view());
        }
    });
    // Taps on the content's empty areas go on to what lies below and keep the keyboard up.
    tap->setShouldReceiveTouch([](ui::View* touched) { return typeid(*touched) != typeid(ui::View); });
    tap->addToView(scrollView());
}

// Hands the stored dictionary to the model and fills the header only from the model's getters, so
// the header shows what the model derived, not raw dictionary values.
void AppraiseDetailViewController::initProfileView() {
    AppraiseDetailModel& model = *appraiseDetailModel();
    model.setProfileDict(_profileDict);
    AppraiseDetailProfileView* header = profileView();
    ui::setImageWithURL(header->imageView(), model.getProfilePicUrl());
    header->titleLabel()->setText(model.getProfileTitle());
    header->moneyLabel()->setText(model.getProfileMoney());
    header->oldMoneyLabel()->setText(model.getProfileOldMoney());
}

// Created on first call and never replaced while alive. Both indicators are hidden, and content
// touches are not delayed, so star taps and the bar buttons react at once.
ui::ScrollView* AppraiseDetailViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = new ui::ScrollView();
        _scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _scrollView->setShowsHorizontalScrollIndicator(false);
        _scrollView->setShowsVerticalScrollIndicator(false);
        _scrollView->setDelaysContentTouches(false);
    }
    return _scrollView;
}

ui::View* AppraiseDetailViewController::contentView() {
    if (!_contentView) {
        _contentView = new ui::View();
        _contentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _contentView;
}

AppraiseDetailProfileView* AppraiseDetailViewController::profileView() {
    if (!_profileView) {
        _profileView = new AppraiseDetailProfileView();
        _profileView->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The callback captures this raw; the header lives in this controller's view tree.
        _profileView->arrowDidClicked = [this] { handleProfileArrowClick(); };
    }
    return _profileView;
}

AppraiseDetailGradeBar* AppraiseDetailViewController::gradeBar() {
    if (!_gradeBar) {
        _gradeBar = new AppraiseDetailGradeBar();
        _gradeBar->setTranslatesAutoresizingMaskIntoConstraints(false);
        _gradeBar->titleLabel()->setText(QStringLiteral("给商家评分"));
    }
    return _gradeBar;
}

namespace {

// Shared by the three score rows; only the title differs, and each row's scoreString() is read
// when the review is published.
AppraiseDetailGradeView* makeGradeView(const QString& title) {
    auto* row = new AppraiseDetailGradeView();
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    row->titleLabel()->setText(title);
    return row;
}

} // namespace

AppraiseDetailGradeView* AppraiseDetailViewController::descriptionGradeView() {
    if (!_descriptionGradeView) {
        _descriptionGradeView = makeGradeView(QStringLiteral("描述相符"));
    }
    return _descriptionGradeView;
}

AppraiseDetailGradeView* AppraiseDetailViewController::attitudeGradeView() {
    if (!_attitudeGradeView) {
        _attitudeGradeView = makeGradeView(QStringLiteral("服务态度"));
    }
    return _attitudeGradeView;
}

AppraiseDetailGradeView* AppraiseDetailViewController::environmentGradeView() {
    if (!_environmentGradeView) {
        _environmentGradeView = makeGradeView(QStringLiteral("店内环境"));
    }
    return _environmentGradeView;
}

// The text view reports the start and end of editing through these hooks, which lift the content
// above the keyboard and drop it back.
AppraiseDetailCommentTextView* AppraiseDetailViewController::commentTextView() {
    if (!_commentTextView) {
        _commentTextView = new AppraiseDetailCommentTextView();
        _commentTextView->textViewDidBeginEditingBlock = [this] { handleTextViewDidBeginEditingBlock(); };
        _commentTextView->textViewDidEndEditingBlock = [this] { handleTextViewDidEndEditingBlock(); };
    }
    return _commentTextView;
}

// The flow layout is fully set up before the collection view is built from it. Cells are
// registered under the cell's reuse identifier, and this controller serves as both data source and
// delegate.
ui::CollectionView* AppraiseDetailViewController::commentCollectionView() {
    if (!_commentCollectionView) {
        ui::CollectionViewFlowLayout layout;
        layout.setScrollDirection(ui::ScrollDirection::Horizontal);
        layout.setItemSize(kPhotoSize);
        layout.setSectionInset(kPhotoStripInsets);
        layout.setMinimumLineSpacing(kPhotoSpacing);
        _commentCollectionView = new ui::CollectionView(QRectF(), layout);
        _commentCollectionView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _commentCollectionView->setBackgroundColor(ReviewsStyle::white());
        _commentCollectionView->setBounces(false);
        _commentCollectionView->registerClassForCellWithReuseIdentifier<CommentCollectionViewCell>(
            QLatin1String(CommentCollectionViewCell::kReuseIdentifier));
        _commentCollectionView->setDataSource(this);
        _commentCollectionView->setDelegate(this);
    }
    return _commentCollectionView;
}

// Created once and kept in _uploadProgressView across removals, so each later upload re-adds this
// same overlay rather than a new one.
UploadProgressView* AppraiseDetailViewController::uploadProgressView() {
    if (!_uploadProgressView) {
        _uploadProgressView.reset(new UploadProgressView());
    }
    return _uploadProgressView.get();
}

ui::Button* AppraiseDetailViewController::leftBarButton() {
    if (!_leftBarButton) {
        // Tapping it only pops the editor; nothing entered is kept.
        _leftBarButton = makeBarButton(QStringLiteral("取消"), kCancelButtonSize);
        // It stands where the back button would: Escape goes back with it.
        ui::setPressedByEscape(_leftBarButton);
        _leftBarButton->addActionForControlEvents([this] { handleLeftBarButton(); },
                                                  ui::ControlEventTouchUpInside);
    }
    return _leftBarButton;
}

ui::Button* AppraiseDetailViewController::rightBarButton() {
    if (!_rightBarButton) {
        // The only way to publish. setPublishEnabled turns it off during a publish and back on
        // after a failure.
        _rightBarButton = makeBarButton(QStringLiteral("发表评价"), kPublishButtonSize);
        _rightBarButton->addActionForControlEvents([this] { handleRightBarButton(); },
                                                   ui::ControlEventTouchUpInside);
    }
    return _rightBarButton;
}

// Only the first call makes the model, so setUpModelCallbacks runs exactly once per controller.
const std::shared_ptr<AppraiseDetailModel>& AppraiseDetailViewController::appraiseDetailModel() {
    if (!_appraiseDetailModel) {
        _appraiseDetailModel = AppraiseDetailModel::create();
        setUpModelCallbacks();
    }
    return _appraiseDetailModel;
}

// The callbacks hold the editor weakly: once it has closed, or its window has gone, an upload that
// completes updates nothing and the review is not sent.
void AppraiseDetailViewController::setUpModelCallbacks() {
    AppraiseDetailModel& model = *_appraiseDetailModel;
    // Called for each photo as the upload goes, with the number shown on the overlay.
    model.uploadImageSuccessWithNumber = ui::whileViewLoaded(
        this, ui::Hold::Weakly, &AppraiseDetailViewController::handleUploadImageSuccessWithNumber);
    // Called once all photos are up; it hides the overlay and starts the server request.
    model.uploadImageSuccess =
        ui::whileViewLoaded(this, ui::Hold::Weakly, &AppraiseDetailViewController::handleUploadImageSuccess);
    // An upload failure hides the overlay and enables publishing again. The scores, text and
    // photos stay as entered, so the user can retry.
    model.uploadImageFailure = ui::whileViewLoaded(
        this, ui::Hold::Weakly, [](AppraiseDetailViewController& editor, const QString& error) {
            editor.removeUploadProgressView();
            editor.setPublishEnabled(true);
            showPromptAlert(error);
        });
    model.onSuccess =
        ui::whileViewLoaded(this, ui::Hold::Weakly, &AppraiseDetailViewController::handleSuccess);
    // A failed server request enables publishing again and shows the model's message; the overlay
    // is already gone by this point.
    model.onFailure = ui::whileViewLoaded(this, ui::Hold::Weakly,
                                          [](AppraiseDetailViewController& editor, const QString& message) {
                                              editor.setPublishEnabled(true);
                                              showPromptAlert(message);
                                          });
}

// The checks run in the order the form reads, and only the first failure's message is written. The
// length check uses QString::size, in UTF-16 units: with all scores set, 9 characters fail and 10
// pass. errorString is written only on failure and must then be non-null.
bool AppraiseDetailViewController::
    validateDescriptionScoreAttitudeScoreEnvironmentScoreContentWithErrorString(
        const QString& descriptionScore, const QString& attitudeScore, const QString& environmentScore,
        const QString& content, QString* errorString) {
    if (descriptionScore.isEmpty()) {
        *errorString = QStringLiteral("请给描述相符打分");
    } else if (attitudeScore.isEmpty()) {
        *errorString = QStringLiteral("请给服务态度打分");
    } else if (environmentScore.isEmpty()) {
        *errorString = QStringLiteral("请给店内环境打分");
    } else if (content.isEmpty()) {
        *errorString = QStringLiteral("请输入评论内容");
    } else if (content.size() < kShortestText) {
        *errorString = QStringLiteral("请至少输入10个字");
    } else {
        return true;
    }
    return false;
}

void AppraiseDetailViewController::handleRightBarButton() {
    AppraiseDetailModel& model = *appraiseDetailModel();
    // A publish already running is ignored, so a second tap cannot start another upload.
    if (model.isPublishing()) {
        return;
    }
    const QString descriptionScore = descriptionGradeView()->scoreString();
    const QString attitudeScore = attitudeGradeView()->scoreString();
    const QString environmentScore = environmentGradeView()->scoreString();
    const QString content = commentTextView()->getText();
    QString errorString;
    if (!validateDescriptionScoreAttitudeScoreEnvironmentScoreContentWithErrorString(
            descriptionScore, attitudeScore, environmentScore, content, &errorString)) {
        showPromptAlert(errorString);
        return;
    }
    // The model's fields are written only after validation passes. The comment id comes from the
    // profile dictionary given to the model in initProfileView.
    model.setCommentIdFromProfileDict();
    model.setDescriptionScore(descriptionScore);
    model.setAttitudeScore(attitudeScore);
    model.setEnvironmentScore(environmentScore);
    model.setContent(content);
    // The button stays disabled until a failure callback enables it again; on success the editor
    // closes instead.
    setPublishEnabled(false);
    model.startUploadingImages();
}

// Without a navigation controller the button does nothing.
void AppraiseDetailViewController::handleLeftBarButton() {
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// Opens the goods detail for the product id the model read from the profile dictionary, stacked
// above the editor.
void AppraiseDetailViewController::handleProfileArrowClick() {
    ui::NavigationController* navigation = navigationController();
    if (navigation == nullptr) {
        return;
    }
    auto detail = ui::ViewController::create<SnatchGoodsDetailViewController>();
    detail->setProductId(appraiseDetailModel()->getProfileProductId());
    navigation->pushViewController(detail, true);
}

// A bottom constant of -250 on the content's bottom constraint makes 250 of room below the
// content. Layout is forced first so the larger content size is in place before the offset
// changes; otherwise the new offset could be clamped. Example: offset 0 animates to 160.
void AppraiseDetailViewController::handleTextViewDidBeginEditingBlock() {
    _keyboardRoomConstraint->setConstant(-kKeyboardRoom);
    view()->layoutIfNeeded();
    const QPointF lifted = scrollView()->contentOffset() + QPointF(0, kTextLift);
    ui::animate(kTextLiftDuration, [this, lifted] { scrollView()->setContentOffset(lifted); });
}

void AppraiseDetailViewController::handleTextViewDidEndEditingBlock() {
    // The scroll view is held through a QPointer so the completion can check it still exists.
    const QPointer<ui::ScrollView> scroll(scrollView());
    // The offset animates back to zero whatever it was. The keyboard room is removed only in the
    // completion, so the content never shrinks while it is still scrolled up. The completion
    // ignores whether the animation finished.
    ui::animate(
        kTextLiftDuration, [scroll] { scroll->setContentOffset(QPointF()); },
        [scroll, room = _keyboardRoomConstraint](bool /*finished*/) {
            room->setConstant(0);
            if (scroll) {
                scroll->layoutIfNeeded();
            }
        });
}

// Only the first call adds the overlay and builds its constraints; later calls just restart the
// spinner and change the number. The constraints are kept so removeUploadProgressView can
// deactivate them.
void AppraiseDetailViewController::handleUploadImageSuccessWithNumber(int number) {
    UploadProgressView* overlay = uploadProgressView();
    if (overlay->superview() == nullptr) {
        view()->addSubview(overlay);
        _uploadProgressViewLayoutConstraints =
            ui::prepareConstraints(overlay, [this](ui::ConstraintMaker& make) {
                make.top.equalTo(topLayoutGuide()->bottom()).offset(kUploadProgressTop);
                make.centerX.equalTo(view());
            });
        ui::LayoutConstraint::activateConstraints(_uploadProgressViewLayoutConstraints);
        view()->updateConstraintsIfNeeded();
    }
    overlay->startAnimating();
    overlay->setFixTitleWithUploadNumber(number);
}

// The overlay goes away before the server request starts; the outcome then arrives through
// onSuccess or onFailure.
void AppraiseDetailViewController::handleUploadImageSuccess() {
    removeUploadProgressView();
    appraiseDetailModel()->startFetchingFromServer();
}

// Does nothing if the overlay was never made or is already out of the view, so calling it twice is
// harmless. The constraints are cleared so the next upload builds fresh ones.
void AppraiseDetailViewController::removeUploadProgressView() {
    UploadProgressView* overlay = _uploadProgressView.get();
    if (overlay == nullptr || overlay->superview() == nullptr) {
        return;
    }
    overlay->stopAnimating();
    ui::LayoutConstraint::deactivateConstraints(_uploadProgressViewLayoutConstraints);
    _uploadProgressViewLayoutConstraints.clear();
    overlay->removeFromSuperview();
}

// The editor leaves wherever it stands: a goods detail opened from its header stays on top.
void AppraiseDetailViewController::handleSuccess() {
    postReviewCreatedNotifications();
    if (ui::NavigationController* navigation = navigationController()) {
        // Removed from the stack, not popped, so a goods detail pushed above it stays on top.
        navigation->removeViewController(this, true);
    }
}

void AppraiseDetailViewController::setPublishEnabled(bool enabled) {
    rightBarButton()->setEnabled(enabled);
}

// Photos come first, then one camera slot until the model holds kMaxImageCount photos. Example: 0
// photos give 1 item, the camera alone; at the maximum there are only photo items.
int AppraiseDetailViewController::collectionViewNumberOfItemsInSection(ui::CollectionView* /*collectionView*/,
                                                                       int /*section*/) {
    const int photos = appraiseDetailModel()->imageCount();
    return photos < AppraiseDetailModel::kMaxImageCount ? photos + 1 : photos;
}

// Items below imageCount are photos and take their data from the model at the same index; the rest
// is the camera cell.
ui::CollectionViewCell*
AppraiseDetailViewController::collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                   const ui::IndexPath& indexPath) {
    auto* cell = static_cast<CommentCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifierForIndexPath(
            QLatin1String(CommentCollectionViewCell::kReuseIdentifier), indexPath));
    AppraiseDetailModel& model = *appraiseDetailModel();
    if (indexPath.item() < model.imageCount()) {
        cell->hideCamera();
        cell->loadImageWithData(model.imageDataAtIndex(indexPath.item()));
    } else {
        cell->showCamera();
    }
    // Cells are reused and the dustbin is placed in layoutSubviews only when it shows, so layout
    // and constraints are forced here; a reused cell then shows its new state at once.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

void AppraiseDetailViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView* collectionView,
                                                                          const ui::IndexPath& indexPath) {
    // An item that is not on screen yields no cell, and the tap is ignored.
    auto* cell = dynamic_cast<CommentCollectionViewCell*>(collectionView->cellForItemAtIndexPath(indexPath));
    if (cell == nullptr) {
        return;
    }
    // The cell's type comes from whether its dustbin shows, which showCamera and hideCamera set in
    // cellForItem.
    if (cell->getCurrentCellType() == CommentCollectionViewCell::CameraCell) {
        presentImagePicker();
        return;
    }
    // Item indexes match model indexes because photos come before the camera cell. Reloading
    // afterwards shifts the later photos left and brings back a camera slot if there was none.
    appraiseDetailModel()->removeImageAtIndex(indexPath.item());
    collectionView->reloadData();
}

void AppraiseDetailViewController::presentImagePicker() {
    // The new picker replaces any previous one; this controller is its delegate through
    // presentPhotoLibrary.
    _imagePicker = presentPhotoLibrary(this, view()->window());
}

// As the album goes, the keyboard lands on "添加照片" to add the next photo, or on the strip as a whole
// once it is full: never on the photo just added, whose press deletes it.
void AppraiseDetailViewController::didFinishPickingMediaWithInfo(kits::ImagePicker* picker,
                                                                 const kits::PickedMedia& media) {
    // The strip is reloaded before the camera cell is looked up, so item imageCount is the new
    // camera slot. Example: after the second photo, imageCount is 2 and item 2 is the camera. At
    // the maximum, no cell exists there and focus goes to the strip.
    appraiseDetailModel()->addImageData(jpegDataOfImage(media.editedImage, kJpegQuality));
    ui::CollectionView* strip = commentCollectionView();
    strip->reloadData();
    if (ui::View* album = picker->albumView()) {
        ui::View* camera = strip->cellForItemAtIndexPath(
            ui::IndexPath::forItemInSection(appraiseDetailModel()->imageCount(), 0));
        ui::setFocusAfterModalLayer(album, ui::FocusPlace(camera ? camera : strip));
    }
    picker->dismiss();
}

// Cancelling leaves the model's photos unchanged.
void AppraiseDetailViewController::didCancel(kits::ImagePicker* picker) {
    picker->dismiss();
}

// Runs its setup once; later calls only pass through to the base class.
void AppraiseDetailViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // The content is pinned on all four sides to the scroll view and its width is fixed to the
        // screen's, so it scrolls only vertically and its height is the whole stack's height.
        ScreenLayout::fillBelowTopLayoutGuide(this, scrollView());
        ui::makeConstraints(contentView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(scrollView());
            make.leading.equalTo(scrollView());
            make.trailing.equalTo(scrollView());
            // Kept so the text view's editing hooks can change its constant to make room for the
            // keyboard.
            _keyboardRoomConstraint = make.bottom.equalTo(scrollView()).constraint();
            make.width.equalTo(ui::Screen::mainScreen().bounds().width());
        });
        const auto pinSides = [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
        };
        ui::makeConstraints(profileView(), [&](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView());
            pinSides(make);
        });
        ui::makeConstraints(gradeBar(), [&](ui::ConstraintMaker& make) {
            make.top.equalTo(profileView()->bottom()).offset(kGradeBarSpacing);
            pinSides(make);
        });
        // Each grade row hangs from the view above it, starting with the grade bar; above moves
        // down the chain as the loop goes.
        ui::View* above = gradeBar();
        for (AppraiseDetailGradeView* row :
             {descriptionGradeView(), attitudeGradeView(), environmentGradeView()}) {
            ui::makeConstraints(row, [&](ui::ConstraintMaker& make) {
                make.top.equalTo(above->bottom()).offset(kGradeRowSpacing);
                pinSides(make);
            });
            above = row;
        }
        ui::makeConstraints(commentTextView(), [&](ui::ConstraintMaker& make) {
            make.top.equalTo(environmentGradeView()->bottom());
            make.height.equalTo(kCommentTextHeight);
            pinSides(make);
        });
        ui::makeConstraints(commentCollectionView(), [&](ui::ConstraintMaker& make) {
            make.top.equalTo(commentTextView()->bottom());
            make.height.equalTo(kPhotoStripHeight);
            // The strip's bottom pins the content's bottom, which closes the chain from the header
            // down and gives the content, and so the scroll view, its height.
            make.bottom.equalTo(contentView());
            pinSides(make);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
