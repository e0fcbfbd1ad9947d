#pragma once

#include "account/account_form_view_controller.h"
#include "platform/kits/photo_picker/image_picker.h"

#include <QImage>
#include <QPointer>
#include <memory>

namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
} // namespace ui
class OrangeButtonView;

// "头像相册": a photo from the library becomes the avatar. The photo is stored in the cloud storage
// under "/uavatar/<new name>.png" with a signed upload, the stored path goes to the service with
// "/user/modifyUserAvatar", and the new avatar URL into the user-info store.
class UserPhotoViewController : public AccountFormViewController, public kits::ImagePickerDelegate {
    Q_OBJECT

public:
    static constexpr auto kAvatarPathFormat = "/uavatar/%1.png";

    UserPhotoViewController();
    ~UserPhotoViewController() override;

    void viewDidLoad() override;

    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] ui::ImageView* userPhotoImageView();
    [[nodiscard]] ui::Label* mentionLabel();
    [[nodiscard]] OrangeButtonView* cancelOrangeButtonView();
    [[nodiscard]] OrangeButtonView* applyOrangeButtonView();
    [[nodiscard]] const QImage& pickedImage() const { return _pickedImage; }

    void handleUserPhotoImageTapGesture(ui::TapGestureRecognizer* recognizer);
    void didFinishPickingMediaWithInfo(kits::ImagePicker* picker, const kits::PickedMedia& media) override;
    void didCancel(kits::ImagePicker* picker) override;
    void handleApplyButton();
    void handleCancelButton();

    void uploadFile();
    void modifyUserAvatarWithAvatarPath(const QString& avatarPath);
    void handleReceivedInfoDictWithAvatarPath(const QVariantMap& reply, const QString& avatarPath);
    // The stored avatar URL with its path replaced by `avatarPath`: what comes before "/uavatar/",
    // or the storage bucket's URL when the stored URL holds no "/uavatar/".
    [[nodiscard]] static QString avatarUrlWithPath(const QString& storedAvatar, const QString& avatarPath);

protected:
    void addFormViews(ui::View* root) override;
    void installFormConstraints(ui::View* root) override;

private:
    QPointer<ui::View> _contentView;
    QPointer<ui::ImageView> _userPhotoImageView;
    QPointer<ui::Label> _mentionLabel;
    QPointer<OrangeButtonView> _cancelOrangeButtonView;
    QPointer<OrangeButtonView> _applyOrangeButtonView;
    std::unique_ptr<kits::ImagePicker> _imagePicker;
    QImage _pickedImage;
};
