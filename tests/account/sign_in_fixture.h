#pragma once

#include "platform/foundation/notification_center.h"
#include "platform/foundation/settings.h"
#include "platform/kits/secret/secret_store.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// A window whose navigation stack holds a plain root screen, the service pointed at a stub server
// and no user-info store, as on a fresh install.
class SignInTest : public ::testing::Test {
protected:
    static constexpr auto kApi = "/custom/v1";

    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        removeStore();
    }

    void TearDown() override {
        _window.reset();
        _navigation.reset();
        removeStore();
        setScreenHeight(kTallScreenHeight);
    }

    static constexpr int kTallScreenHeight = 568;
    static constexpr int kShortScreenHeight = 480;
    static void setScreenHeight(int height) {
        foundation::Settings::shared().setValue(QStringLiteral("screen/height"), height);
    }

    static QString path(const char* endpoint) { return QLatin1String(kApi) + QLatin1String(endpoint); }
    void reply(const char* endpoint, const QByteArray& json) { _server.setJsonReply(path(endpoint), json); }

    // Shows `screen` pushed over the root screen.
    template <class Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        _root = ui::ViewController::create<ui::ViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(_root);
        _window = driver::showWindow(_navigation);
        _navigation->pushViewController(screen, false);
        driver::settle();
        return screen;
    }

    // Pushes `screen` over what is shown, lets `fill` use it, puts the keyboard away, saves the
    // window as NAME.png (when QUELLARY_SCREENSHOTS names a folder) and pops the screen again.
    template <class Screen>
    void captureScreen(const QString& name, const std::function<void(Screen&)>& fill = {}) {
        auto screen = ui::ViewController::create<Screen>();
        _navigation->pushViewController(screen, false);
        driver::settle();
        if (fill) {
            fill(*screen);
        }
        driver::tapBackground(screen->view());
        driver::settle();
        EXPECT_EQ(driver::grab(_window.get()).size(), QSize(320, 568));
        driver::saveScreenshot(_window.get(), name);
        _navigation->popViewController(false);
        driver::settle();
    }

    [[nodiscard]] ui::ViewController* topScreen() const { return _navigation->topViewController(); }

    // Waits until a screen of that class is on top and laid out; nullptr on time-out.
    template <class Screen> [[nodiscard]] Screen* waitForScreen() {
        if (!driver::waitFor([this] { return dynamic_cast<Screen*>(topScreen()) != nullptr; })) {
            return nullptr;
        }
        driver::settle();
        return dynamic_cast<Screen*>(topScreen());
    }

    // Waits for the alert and answers its message; taps "确定" so the next one can show.
    [[nodiscard]] QString takeAlertMessage() {
        if (!driver::waitFor([] { return driver::visibleAlert() != nullptr; })) {
            return QStringLiteral("<no alert>");
        }
        const QString message = driver::visibleAlert()->message();
        EXPECT_EQ(driver::visibleAlert()->title(), QStringLiteral("提示"));
        driver::tapAlertButton(QStringLiteral("确定"));
        return message;
    }

    static void removeStore() {
        QFile::remove(UserInfoStore::path());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
    }

    teststub::StubServer _server;
    APIModel _store;
    ui::ViewControllerPtr _root;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

// Counts posts of a notification while it lives and runs an optional check at each.
class NotificationCounter {
public:
    explicit NotificationCounter(const QString& name, std::function<void()> atPost = {})
        : _token(foundation::NotificationCenter::defaultCenter().addObserver(name, [this, atPost] {
            ++_count;
            if (atPost) {
                atPost();
            }
        })) {}
    ~NotificationCounter() { foundation::NotificationCenter::defaultCenter().removeObserver(_token); }
    NotificationCounter(const NotificationCounter&) = delete;
    NotificationCounter& operator=(const NotificationCounter&) = delete;

    [[nodiscard]] int count() const { return _count; }

private:
    foundation::NotificationCenter::Token _token;
    int _count = 0;
};
