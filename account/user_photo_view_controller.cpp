/*
 * Builds the avatar screen's form and runs its flow. A tap on the square image opens the photo
 * library, and the picked image replaces the placeholder. Apply uploads it as JPEG, then tells the
 * service and the user-info store. Each view is made lazily by its getter, so addFormViews and
 * installFormConstraints can call the getters in any order and get the same object each time.
 * After the upload the steps run in turn through modifyUserAvatarWithAvatarPath,
 * handleReceivedInfoDictWithAvatarPath and avatarUrlWithPath, and _pickedImage is the only state
 * shared between picking and applying.
 */
#include "account/user_photo_view_controller.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "platform/foundation/log.h"
#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/upload_signing.h"
#include "widgets/orange_button_view.h"
#include "widgets/photo_library.h"
#include "widgets/prompt_alert.h"

namespace {

// Marks where a stored avatar URL's path begins; everything before it is kept as the URL's host
// part.
constexpr auto kAvatarMarker = "/uavatar/";
constexpr auto kChoosePhotoName = "选择头像";
constexpr int kJpegQuality = 100;
constexpr double kContentTop = 20;
constexpr double kImageInset = 8;
constexpr double kMentionAboveImageBottom = 30;
// Two lines at most; longer text is cut at its end.
constexpr int kMentionLines = 2;
constexpr double kButtonTop = 20;
constexpr double kButtonWidth = 70;
constexpr double kButtonCentreOffset = 45;

} // namespace

UserPhotoViewController::UserPhotoViewController()
    : AccountFormViewController(QStringLiteral("头像相册")) {}

// Detaches this controller from the picker before both are destroyed, so the picker is left with
// no delegate pointing at this object.
UserPhotoViewController::~UserPhotoViewController() {
    if (_imagePicker) {
        _imagePicker->setDelegate(nullptr);
    }
}

void UserPhotoViewController::viewDidLoad() {
    AccountFormViewController::viewDidLoad();
    apiModel().APIModifyUserAvatar();
}

ui::View* UserPhotoViewController::contentView() {
    if (!_contentView) {
        _contentView = new ui::View;
        _contentView->setBackgroundColor(AccountStyle::rowBackground());
        _contentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _contentView;
}

ui::ImageView* UserPhotoViewController::userPhotoImageView() {
    if (!_userPhotoImageView) {
        // The placeholder stays until a photo is picked; the image itself is the control that
        // opens the library.
        _userPhotoImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("UserPhotoImagePlaceholder")));
        _userPhotoImageView->setUserInteractionEnabled(true);
        ui::setAccessibilityLabel(_userPhotoImageView, QString::fromUtf8(kChoosePhotoName));
        (new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* recognizer) {
            handleUserPhotoImageTapGesture(recognizer);
        }))->addToView(_userPhotoImageView);
        _userPhotoImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _userPhotoImageView;
}

ui::Label* UserPhotoViewController::mentionLabel() {
    if (!_mentionLabel) {
        _mentionLabel = new ui::Label;
        _mentionLabel->setText(QStringLiteral("点此打开手机相册"));
        _mentionLabel->setTextColor(AccountStyle::photoMentionWhite());
        _mentionLabel->setFont(AccountStyle::systemFont(AccountStyle::kRowFontSize));
        _mentionLabel->setNumberOfLines(kMentionLines);
        _mentionLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        _mentionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _mentionLabel;
}

OrangeButtonView* UserPhotoViewController::cancelOrangeButtonView() {
    if (!_cancelOrangeButtonView) {
        _cancelOrangeButtonView =
            AccountScreen::makeOrangeButtonView(QStringLiteral("取消"), [this] { handleCancelButton(); });
    }
    return _cancelOrangeButtonView;
}

OrangeButtonView* UserPhotoViewController::applyOrangeButtonView() {
    if (!_applyOrangeButtonView) {
        _applyOrangeButtonView =
            AccountScreen::makeOrangeButtonView(QStringLiteral("应用"), [this] { handleApplyButton(); });
    }
    return _applyOrangeButtonView;
}

void UserPhotoViewController::addFormViews(ui::View* root) {
    root->addSubview(contentView());
    contentView()->addSubview(userPhotoImageView());
    contentView()->addSubview(mentionLabel());
    contentView()->addSubview(cancelOrangeButtonView());
    contentView()->addSubview(applyOrangeButtonView());
}

void UserPhotoViewController::installFormConstraints(ui::View* root) {
    ui::makeConstraints(contentView(), [root](ui::ConstraintMaker& make) {
        make.top.equalTo(root).offset(kContentTop);
        make.leading.equalTo(root);
        make.trailing.equalTo(root);
        make.bottom.equalTo(root);
    });
    // Square image: inset 8 on each side with height equal to width, so a 320-wide content view
    // gives a 304 by 304 image.
    ui::makeConstraints(userPhotoImageView(), [this](ui::ConstraintMaker& make) {
        make.leading.equalTo(contentView()).offset(kImageInset);
        make.trailing.equalTo(contentView()).offset(-kImageInset);
        make.top.equalTo(topLayoutGuide()->bottom()).offset(kImageInset);
        make.height.equalTo(userPhotoImageView()->width());
    });
    ui::makeConstraints(mentionLabel(), [this](ui::ConstraintMaker& make) {
        make.centerX.equalTo(contentView());
        // The negative offset puts the label's top 30 points above the image's bottom edge, so the
        // hint lies over the lower part of the image.
        make.top.equalTo(userPhotoImageView()->bottom()).offset(-kMentionAboveImageBottom);
    });
    // Both buttons get the same constraints except their horizontal offset: centres at -45 and +45
    // from the root's centre and width 70, so 90 - 70 leaves a 20-point gap between them.
    for (auto [button, offset] : {std::pair{cancelOrangeButtonView(), -kButtonCentreOffset},
                                  std::pair{applyOrangeButtonView(), kButtonCentreOffset}}) {
        ui::makeConstraints(button, [this, root, offset](ui::ConstraintMaker& make) {
            make.width.equalTo(kButtonWidth);
            make.top.equalTo(userPhotoImageView()->bottom()).offset(kButtonTop);
            make.centerX.equalTo(root).offset(offset);
        });
    }
}

void UserPhotoViewController::handleUserPhotoImageTapGesture(ui::TapGestureRecognizer* recognizer) {
    // Only a finished tap opens the library; every other recognizer state is ignored.
    if (recognizer->state() != ui::GestureRecognizerState::Ended) {
        return;
    }
    // Kept so the destructor can detach it; a later tap replaces the picker, and the previous one
    // is destroyed with the old pointer.
    _imagePicker = presentPhotoLibrary(this, view()->window());
}

void UserPhotoViewController::didFinishPickingMediaWithInfo(kits::ImagePicker* picker,
                                                            const kits::PickedMedia& media) {
    // The edited version is kept, and Apply uploads exactly this image.
    _pickedImage = media.editedImage;
    userPhotoImageView()->setImage(QPixmap::fromImage(_pickedImage));
    picker->dismiss();
}

void UserPhotoViewController::didCancel(kits::ImagePicker* picker) {
    picker->dismiss();
}

void UserPhotoViewController::handleApplyButton() {
    // A null image means nothing has been picked yet, so no upload starts.
    if (_pickedImage.isNull()) {
        showPromptAlert(QStringLiteral("请选择头像"));
        return;
    }
    uploadFile();
}

void UserPhotoViewController::handleCancelButton() {
    // Does nothing when the screen is not inside a navigation stack.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// Each attempt stores the photo under a new name.
void UserPhotoViewController::uploadFile() {
    // Encoded as JPEG at quality 100, the highest.
    const QByteArray data = jpegDataOfImage(_pickedImage, kJpegQuality);
    const QString path = QString::fromLatin1(kAvatarPathFormat).arg(UploadSigning::fetchMD5());
    // The overlay stays until the upload callback hides it, which happens on success and on
    // failure alike.
    ui::ProgressOverlay::showOnView(view(), true);
    UploadSigning::uploadData(
        data, path,
        ui::whileViewLoaded(this, ui::Hold::Strongly,
                            [](UserPhotoViewController& screen, const QString& error,
                               const QVariantMap& result, bool completed) {
                                ui::ProgressOverlay::hideAllForView(screen.view(), true);
                                // On failure the user sees a prompt and the error is logged; the
                                // avatar is left unchanged.
                                if (!completed) {
                                    showPromptAlert(QStringLiteral("上传失败"));
                                    foundation::log(error);
                                    return;
                                }
                                foundation::log(foundation::textOf(result));
                                // The service gets the path the upload result returns under
                                // "path", not the path that was asked for.
                                screen.modifyUserAvatarWithAvatarPath(
                                    foundation::textOf(result.value(QStringLiteral("path"))));
                            }));
}

void UserPhotoViewController::modifyUserAvatarWithAvatarPath(const QString& avatarPath) {
    const std::optional<QVariantMap> info = apiModel().loadUserInfo();
    // Without stored user info there is no access token to send, so nothing is requested.
    if (!info) {
        return;
    }
    apiModel().APIModifyUserAvatar();
    // The request carries the stored access token and the new avatar path; the reply goes on to
    // handleReceivedInfoDictWithAvatarPath with the same path.
    startFetching(
        {{QStringLiteral("access_token"), foundation::textOf(info->value(QStringLiteral("accessToken")))},
         {QStringLiteral("avatar"), avatarPath}},
        [this, avatarPath](const QVariantMap& reply) {
            handleReceivedInfoDictWithAvatarPath(reply, avatarPath);
        });
}

void UserPhotoViewController::handleReceivedInfoDictWithAvatarPath(const QVariantMap& reply,
                                                                   const QString& avatarPath) {
    // The stored avatar is read again inside the reply handler, so the new URL keeps the host of
    // whatever avatar is stored at that moment.
    finishWithReply(reply, [this, &avatarPath] {
        const std::optional<QVariantMap> info = apiModel().loadUserInfo();
        if (!info) {
            return;
        }
        const QString stored = foundation::textOf(info->value(QStringLiteral("avatar")));
        apiModel().saveUserInfoWithInfoDict(
            {{QStringLiteral("avatar"), avatarUrlWithPath(stored, avatarPath)}});
    });
}

// A first avatar has no stored URL to take the host from, so it gets the bucket's.
QString UserPhotoViewController::avatarUrlWithPath(const QString& storedAvatar, const QString& avatarPath) {
    // Example: stored "H/uavatar/a.png" and path "/uavatar/b.png". The marker is found at index 1,
    // the prefix "H" is kept, and the result is "H/uavatar/b.png".
    const qsizetype marker = storedAvatar.indexOf(QLatin1String(kAvatarMarker));
    if (marker < 0) {
        return UploadSigning::urlOfStoredPath(avatarPath);
    }
    return storedAvatar.left(marker) + avatarPath;
}
