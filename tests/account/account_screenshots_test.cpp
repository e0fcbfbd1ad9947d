/*
 * Renders the account page and four screens reached from it, typing sample input into each, and
 * saves each view as a named screenshot through the driver. captureScreen from the fixture takes a
 * screen type, an image name and an optional callback that fills the screen before capture. The
 * photo case also opens the album over the avatar screen, captures it once its newest picture is
 * drawn, and then chooses a picture.
 */
#include "account/change_login_password_view_controller.h"
#include "account/change_mobile_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/mobile_change_view.h"
#include "account/my_account_view_controller.h"
#include "account/user_name_view.h"
#include "account/user_photo_view_controller.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/text_field.h"
#include "tests/account/account_fixture.h"
#include "widgets/gray_bg_text_field.h"

#include <QFile>
#include <QFileInfo>

namespace {

class AccountScreenshots : public AccountTest {};

// The five account screens as a user sees them, and the photo library over the avatar screen; saved as PNGs
// when QUELLARY_SCREENSHOTS names a folder.
TEST_F(AccountScreenshots, FiveScreens) {
    // An empty avatar keeps the page from waiting on a network image before its screenshot.
    signIn({{"avatar", QString()}});
    show(ui::ViewController::create<MyAccountViewController>());
    driver::saveScreenshot(_window.get(), QStringLiteral("account-page"));
    captureScreen<ChangeLoginPasswordViewController>(
        QStringLiteral("account-password"), [](ChangeLoginPasswordViewController& screen) {
            driver::typeText(screen.currentPasswordChangeView()->mobilePhoneTextField(),
                             QStringLiteral("old-secret"));
            driver::typeText(screen.passwordChangeView()->mobilePhoneTextField(),
                             QStringLiteral("new-secret"));
        });
    captureScreen<ChangeUserNameViewController>(
        QStringLiteral("account-nickname"), [](ChangeUserNameViewController& screen) {
            driver::typeText(screen.userNameView()->userNameTextField(), QStringLiteral("橙子"));
        });
    captureScreen<UserPhotoViewController>(QStringLiteral("account-photo-empty"));
    captureScreen<UserPhotoViewController>(
        QStringLiteral("account-photo"), [this](UserPhotoViewController& screen) {
            driver::tap(screen.userPhotoImageView());
            const QString photo = photoFile(QColor(70, 140, 200));
            // Two pictures with different colours and sizes in one folder give the album two
            // entries to order.
            const QString other = photoFile(QColor(230, 120, 60), {300, 400});
            ASSERT_FALSE(other.isEmpty());
            // The newer of the two, also where both were written within one tick of the file clock.
            QFile newer(other);
            ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
            // The file has to be open before setFileTime can change its modification time, which
            // is why it is opened ReadWrite first.
            ASSERT_TRUE(newer.setFileTime(QFileInfo(photo).lastModified().addSecs(1),
                                          QFileDevice::FileModificationTime));
            auto* album = _window->findChild<kits::AlbumView*>();
            ASSERT_NE(album, nullptr);
            album->openFolder(QFileInfo(photo).absolutePath());
            // The album lists the folder asynchronously, so the cells are read only after listing
            // ends.
            ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
            driver::settle();
            // Index 0 is the first picture cell; the colour check below shows that the album
            // places the newer, orange file there.
            ui::CollectionViewCell* newest =
                album->gridView()->cellForItemAtIndexPath(kits::AlbumView::indexPathOfPicture(0));
            // Cell contents are drawn asynchronously, so the centre pixel is polled until the
            // orange picture appears.
            ASSERT_TRUE(driver::waitFor([newest] {
                return driver::grab(newest).pixelColor(newest->rect().center()) == QColor(230, 120, 60);
            }));
            driver::saveScreenshot(_window.get(), QStringLiteral("account-photo-library"));
            // Chooses the blue photo, not the newer one, so the photo screen's capture follows a
            // choice from the library.
            ASSERT_TRUE(chooseInPhotoLibrary(photo));
        });
    captureScreen<ChangeMobilePasswordViewController>(
        QStringLiteral("account-phone"), [](ChangeMobilePasswordViewController& screen) {
            driver::typeText(screen.originalMobileChangeView()->mobilePhoneTextField(),
                             QStringLiteral("13800138000"));
        });
}

} // namespace
