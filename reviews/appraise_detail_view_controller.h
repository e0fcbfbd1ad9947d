#pragma once

#include "platform/kits/photo_picker/album_view.h"
#include "platform/kits/photo_picker/image_picker.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/collection_view.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace ui {
class Button;
class ScrollView;
} // namespace ui
class AppraiseDetailCommentTextView;
class AppraiseDetailGradeBar;
class AppraiseDetailGradeView;
class AppraiseDetailModel;
class AppraiseDetailProfileView;
class UploadProgressView;

// The review editor: the product awaiting review, three star scores, the text and up to three
// photos from the library. "发表评价" checks the entry, uploads the photos and creates the review;
// on success the three review lists are told to reload and the editor closes. While a publish
// runs the button is off; a failure leaves everything entered in place.
class AppraiseDetailViewController : public ui::ViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegateFlowLayout,
                                     public kits::ImagePickerDelegate {
    Q_OBJECT

public:
    static constexpr auto kUpdateWaitingListNotification = "UPDATE_WAITING_LIST";
    static constexpr auto kUpdateAlreadyListNotification = "UPDATE_ALREADY_LIST";
    static constexpr auto kUpdateWholeListNotification = "UPDATE_WHOLE_LIST";
    static constexpr int kShortestText = 10;
    // Room made below the content for the keyboard while the text is edited, and how far the
    // content moves up to show the text above it.
    static constexpr double kKeyboardRoom = 250;
    static constexpr double kTextLift = 160;

    AppraiseDetailViewController();
    ~AppraiseDetailViewController() override;

    void setProfileDict(const QVariantMap& profileDict) { _profileDict = profileDict; }
    [[nodiscard]] const QVariantMap& profileDict() const { return _profileDict; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] AppraiseDetailProfileView* profileView();
    [[nodiscard]] AppraiseDetailGradeBar* gradeBar();
    [[nodiscard]] AppraiseDetailGradeView* descriptionGradeView();
    [[nodiscard]] AppraiseDetailGradeView* attitudeGradeView();
    [[nodiscard]] AppraiseDetailGradeView* environmentGradeView();
    [[nodiscard]] AppraiseDetailCommentTextView* commentTextView();
    [[nodiscard]] ui::CollectionView* commentCollectionView();
    [[nodiscard]] UploadProgressView* uploadProgressView();
    [[nodiscard]] const std::shared_ptr<AppraiseDetailModel>& appraiseDetailModel();
    [[nodiscard]] ui::Button* leftBarButton();
    [[nodiscard]] ui::Button* rightBarButton();
    [[nodiscard]] kits::ImagePicker* imagePicker() const { return _imagePicker.get(); }

    // The first failed check's message in *errorString, in the order the form reads.
    [[nodiscard]] static bool validateDescriptionScoreAttitudeScoreEnvironmentScoreContentWithErrorString(
        const QString& descriptionScore, const QString& attitudeScore, const QString& environmentScore,
        const QString& content, QString* errorString);

    void handleRightBarButton();
    void handleLeftBarButton();
    void handleProfileArrowClick();
    void handleTextViewDidBeginEditingBlock();
    void handleTextViewDidEndEditingBlock();
    void handleUploadImageSuccessWithNumber(int number);
    void handleUploadImageSuccess();
    void handleSuccess();

    int collectionViewNumberOfItemsInSection(ui::CollectionView* collectionView, int section) override;
    ui::CollectionViewCell* collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                                 const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView* collectionView,
                                                const ui::IndexPath& indexPath) override;
    void didFinishPickingMediaWithInfo(kits::ImagePicker* picker, const kits::PickedMedia& media) override;
    void didCancel(kits::ImagePicker* picker) override;

private:
    void initProfileView();
    void setUpModelCallbacks();
    void removeUploadProgressView();
    void setPublishEnabled(bool enabled);
    void presentImagePicker();

    QVariantMap _profileDict;
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<AppraiseDetailProfileView> _profileView;
    QPointer<AppraiseDetailGradeBar> _gradeBar;
    QPointer<AppraiseDetailGradeView> _descriptionGradeView;
    QPointer<AppraiseDetailGradeView> _attitudeGradeView;
    QPointer<AppraiseDetailGradeView> _environmentGradeView;
    QPointer<AppraiseDetailCommentTextView> _commentTextView;
    QPointer<ui::CollectionView> _commentCollectionView;
    ui::StrongView<UploadProgressView> _uploadProgressView;
    QPointer<ui::Button> _leftBarButton;
    QPointer<ui::Button> _rightBarButton;
    std::shared_ptr<AppraiseDetailModel> _appraiseDetailModel;
    std::unique_ptr<kits::ImagePicker> _imagePicker;
    ui::Constraints _uploadProgressViewLayoutConstraints;
    ui::ConstraintPtr _keyboardRoomConstraint;
    bool _didSetupConstraints = false;
};
