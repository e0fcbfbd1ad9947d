/*
 * Fixture for whole-screen tests. SetUp points the service host setting at the stub server's
 * origin and deletes the user-info file. push builds the navigation controller and window on first
 * use, then pushes each screen without animation and settles. TearDown dismisses any alerts left
 * showing, releases the window and then the navigation controller, and deletes the user-info file
 * again so the next test starts without stored user info.
 */
#pragma once

#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// A screen pushed over a plain root in a shown window, the service pointed at a stub server and,
// until a test writes one, no user-info store.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        QFile::remove(UserInfoStore::path());
    }
    void TearDown() override {
        // Repeats until no alert is visible, so alerts shown one after another are all dismissed
        // with the button at index 0.
        while (driver::visibleAlert()) {
            driver::tapAlertButton(driver::visibleAlert()->buttonTitleAtIndex(0));
        }
        _window.reset();
        _navigation.reset();
        QFile::remove(UserInfoStore::path());
    }

    template <class Screen> std::shared_ptr<Screen> push() {
        // Only the first push creates the root controller and window. Later pushes stack on the
        // same navigation controller, which is what lets back() return to the previous screen.
        if (!_navigation) {
            _navigation = ui::ViewController::create<ui::NavigationController>(
                ui::ViewController::create<ui::ViewController>());
            _window = driver::showWindow(_navigation);
        }
        auto screen = ui::ViewController::create<Screen>();
        _navigation->pushViewController(screen, false);
        driver::settle();
        return screen;
    }
    void back() {
        _navigation->popViewController(false);
        driver::settle();
    }

    // The alert's message once one shows; taps "确定" so the next one can show.
    [[nodiscard]] QString takeAlertMessage() {
        // If no alert appears before driver::waitFor gives up, the text "<no alert>" is returned.
        // The caller's comparison then fails with a readable value.
        if (!driver::waitFor([] { return driver::visibleAlert() != nullptr; })) {
            return QStringLiteral("<no alert>");
        }
        const QString message = driver::visibleAlert()->message();
        EXPECT_EQ(driver::visibleAlert()->title(), QStringLiteral("提示"));
        driver::tapAlertButton(QStringLiteral("确定"));
        return message;
    }

    // Generates user info on _store first, then saves the given map through it, so screens reading
    // the store see this map.
    void storeUserInfo(const QVariantMap& info) {
        _store.generateUserInfo();
        _store.saveUserInfoWithInfoDict(info);
    }

    teststub::StubServer _server;
    APIModel _store;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};
