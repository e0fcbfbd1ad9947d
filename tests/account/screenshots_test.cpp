#include "account/new_find_password_reset_view_controller.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_detail_view_controller.h"
#include "account/new_register_view_controller.h"
#include "tests/account/sign_in_fixture.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_check_box.h"

#include <QImage>

namespace {

class SignInScreenshots : public SignInTest {
protected:
    // Pushes `screen` over the login screen, lets `fill` type into it, and saves the window.
    template <class Screen> void capture(const QString& name, const std::function<void(Screen&)>& fill = {}) {
        auto screen = ui::ViewController::create<Screen>();
        _navigation->pushViewController(screen, false);
        driver::settle();
        if (fill) {
            fill(*screen);
        }
        driver::tapBackground(screen->view());
        driver::settle();
        const QImage picture = driver::grab(_window.get());
        EXPECT_EQ(picture.size(), QSize(320, 568));
        driver::saveScreenshot(_window.get(), name);
        _navigation->popViewController(false);
        driver::settle();
    }
};

// The five screens as a user sees them; saved as PNGs when QUELLARY_SCREENSHOTS names a folder.
TEST_F(SignInScreenshots, FiveScreens) {
    auto login = show(ui::ViewController::create<NewLoginViewController>());
    driver::saveScreenshot(_window.get(), QStringLiteral("signin-login"));
    capture<NewRegisterViewController>(
        QStringLiteral("signin-register"), [](NewRegisterViewController& screen) {
            driver::typeText(screen.mobileTextField(), QStringLiteral("13912345678"));
            driver::tap(screen.checkBox());
        });
    capture<NewRegisterDetailViewController>(
        QStringLiteral("signin-register-detail"), [](NewRegisterDetailViewController& screen) {
            driver::typeText(screen.nicknameTextField(), QStringLiteral("橙子"));
        });
    capture<NewFindPasswordViewController>(
        QStringLiteral("signin-find-password"), [](NewFindPasswordViewController& screen) {
            driver::typeText(screen.mobileTextField(), QStringLiteral("13800138000"));
        });
    capture<NewFindPasswordResetViewController>(QStringLiteral("signin-find-password-reset"));
}

} // namespace
