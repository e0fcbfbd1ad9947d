/*
 * Drives the Me tab against the demo service from end to end: a login, then the avatar, nickname
 * and password changes on the account page, a logout, and a second login with the new password.
 * Each step taps the real controls and waits for the next screen. The result is checked both in
 * the user-info store and on screen.
 */
#include "account/change_login_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/mobile_change_view.h"
#include "account/my_account_cell_views.h"
#include "account/user_name_view.h"
#include "account/user_photo_view_controller.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "tests/account/me_tab_end_to_end.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/orange_button_view.h"

#include <QRegularExpression>

namespace {

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

constexpr auto kNewNickName = "新橙子";
constexpr auto kNewPassword = "orange-2027";
const QColor kPhotoColour(40, 120, 220);

// The picture's colour, allowing for what the JPEG encoding shifts.
bool shows(ui::ImageView* imageView, const QColor& colour) {
    // Only the centre pixel is compared, so borders and scaling at the edges do not matter. A
    // picture that has not loaded yet gives false, which lets waitFor keep polling.
    const QImage image = imageView->image().toImage();
    if (image.isNull()) {
        return false;
    }
    const QColor shown = image.pixelColor(image.width() / 2, image.height() / 2);
    // The tolerance is 8 per channel: a red of 40 passes when it is shown as anything from 32 to
    // 48.
    constexpr int kTolerance = 8;
    return std::abs(shown.red() - colour.red()) <= kTolerance &&
           std::abs(shown.green() - colour.green()) <= kTolerance &&
           std::abs(shown.blue() - colour.blue()) <= kTolerance;
}

using AccountEndToEnd = DemoMeTabTest;

// Signed in, the Me tab's header opens the account page; there a picked photo becomes the avatar
// through the storage and the service, the nickname and the password change, and the Me tab shows
// the new picture and name. Logout brings back the login button, and the new password logs in.
TEST_F(AccountEndToEnd, AvatarNicknameAndPasswordChangesThenLogoutAndLogInAgain) {
    // While signed out, the info header is not in the view tree; the login puts it there.
    EXPECT_EQ(_me->meInfoView()->superview(), nullptr);
    ASSERT_TRUE(logInFromTheMeTab(kDemoPhone, kDemoPassword));
    EXPECT_NE(_me->meInfoView()->superview(), nullptr);
    const QString firstAvatar = foundation::textOf(stored().value("avatar"));
    EXPECT_TRUE(firstAvatar.endsWith("/uavatar/demo.png")) << firstAvatar.toStdString();

    driver::tap(_me->meInfoView()->meAccountManagementButton());
    auto* page = waitForScreen<MyAccountViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());

    driver::tap(page->myAccountImageView());
    auto* photo = waitForScreen<UserPhotoViewController>();
    ASSERT_NE(photo, nullptr);
    driver::tap(photo->userPhotoImageView());
    ASSERT_TRUE(chooseInPhotoLibrary(photoFile(kPhotoColour)));
    driver::tap(photo->applyOrangeButtonView()->orangeButton());
    ASSERT_EQ(waitForScreen<MyAccountViewController>(), page);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    const QString avatar = foundation::textOf(stored().value("avatar"));
    // The uploaded avatar lives under the service's storage path with a 32-hex-digit name, the
    // form fetchMD5 produces, so its exact name is not known beforehand.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(_service.origin()) +
                                   "/storage/quellary/uavatar/[0-9a-f]{32}\\.png$")
                    .match(avatar)
                    .hasMatch())
        << avatar.toStdString();
    EXPECT_TRUE(
        driver::waitFor([page] { return shows(page->myAccountImageView()->userImageView(), kPhotoColour); }));

    driver::tap(page->nameCellView());
    auto* name = waitForScreen<ChangeUserNameViewController>();
    ASSERT_NE(name, nullptr);
    driver::typeText(name->userNameView()->userNameTextField(), QString::fromUtf8(kNewNickName));
    driver::tap(name->orangeButtonView()->orangeButton());
    ASSERT_EQ(waitForScreen<MyAccountViewController>(), page);
    EXPECT_EQ(page->nameCellView()->textLabel()->text(), QString::fromUtf8(kNewNickName));

    driver::tap(page->loginPwdCellView());
    auto* password = waitForScreen<ChangeLoginPasswordViewController>();
    ASSERT_NE(password, nullptr);
    driver::typeText(password->currentPasswordChangeView()->mobilePhoneTextField(), kDemoPassword);
    driver::typeText(password->passwordChangeView()->mobilePhoneTextField(), kNewPassword);
    driver::typeText(password->confirmPasswordChangeView()->mobilePhoneTextField(), kNewPassword);
    driver::tap(password->orangeButtonView()->orangeButton());
    ASSERT_EQ(waitForScreen<MyAccountViewController>(), page);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    // The password counts as changed only once it is stored; a visible alert would have meant the
    // service refused it.
    EXPECT_EQ(stored().value("password"), kNewPassword);

    // Popping without animation returns to the Me tab, which must show the new nickname and
    // picture without a new login.
    _navigation->popViewController(false);
    ASSERT_NE(waitForScreen<MeViewController>(), nullptr);
    EXPECT_EQ(_me->meInfoView()->meNameLabel()->text(), QString::fromUtf8(kNewNickName));
    EXPECT_TRUE(
        driver::waitFor([this] { return shows(_me->meInfoView()->mePhotoImageView(), kPhotoColour); }));
    driver::saveScreenshot(_window.get(), "account-me-tab-new-avatar");

    driver::tap(_me->meInfoView()->meAccountManagementButton());
    page = waitForScreen<MyAccountViewController>();
    ASSERT_NE(page, nullptr);
    // The orange button on the account page logs out. The temporary header then replaces the info
    // header, and the store keeps a signed-out user with an empty token.
    driver::tap(page->orangeButtonView()->orangeButton());
    ASSERT_NE(waitForScreen<MeViewController>(), nullptr);
    EXPECT_NE(_me->meInfoTempView()->superview(), nullptr);
    EXPECT_EQ(_me->meInfoView()->superview(), nullptr);
    EXPECT_EQ(stored().value("userIsLogin"), false);
    EXPECT_EQ(stored().value("accessToken"), "");

    // Logging in with the new password shows that the service took it, and the nickname and avatar
    // it stores match the ones set before the logout.
    ASSERT_TRUE(logInFromTheMeTab(kDemoPhone, kNewPassword));
    EXPECT_EQ(stored().value("userNickName"), QString::fromUtf8(kNewNickName));
    EXPECT_EQ(stored().value("avatar"), avatar);
}

} // namespace
