/*
 * Records the five sign-in screens as screenshots. The login screen is shown first, then each
 * other screen is pushed over it in turn, partly filled, captured and popped, so every capture
 * starts from the login screen.
 */
#include "account/new_find_password_reset_view_controller.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_detail_view_controller.h"
#include "account/new_register_view_controller.h"
#include "tests/account/sign_in_fixture.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_check_box.h"

namespace {

// An empty subclass that only gives the screenshot test its own suite name.
class SignInScreenshots : public SignInTest {};

// The five screens as a user sees them; saved as PNGs when QUELLARY_SCREENSHOTS names a folder.
TEST_F(SignInScreenshots, FiveScreens) {
    auto login = show(ui::ViewController::create<NewLoginViewController>());
    driver::saveScreenshot(_window.get(), QStringLiteral("signin-login"));
    // captureScreen makes a fresh screen each time, so the fields filled here do not carry over to
    // the next capture.
    captureScreen<NewRegisterViewController>(
        QStringLiteral("signin-register"), [](NewRegisterViewController& screen) {
            driver::typeText(screen.mobileTextField(), QStringLiteral("13912345678"));
            driver::tap(screen.checkBox());
        });
    captureScreen<NewRegisterDetailViewController>(
        QStringLiteral("signin-register-detail"), [](NewRegisterDetailViewController& screen) {
            driver::typeText(screen.nicknameTextField(), QStringLiteral("橙子"));
        });
    captureScreen<NewFindPasswordViewController>(
        QStringLiteral("signin-find-password"), [](NewFindPasswordViewController& screen) {
            driver::typeText(screen.mobileTextField(), QStringLiteral("13800138000"));
        });
    // No fill is given, so the reset screen is captured empty.
    captureScreen<NewFindPasswordResetViewController>(QStringLiteral("signin-find-password-reset"));
}

} // namespace
