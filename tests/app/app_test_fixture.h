#pragma once

#include "app/app_delegate.h"
#include "app/launcher.h"
#include "tests/support/stub/stub_server.h"

#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// Launches the app in-process against a stub server with no launch hold, as the executable does:
// a fresh delegate and launcher per launch, animations finishing at once. The data folder is
// cleared before each test, so the first launch of a test is a first launch on the device.
class AppTest : public ::testing::Test {
protected:
    static constexpr auto kUpdatePath = "/custom/v1/common/getAppUpdate";
    static constexpr auto kRenewalPath = "/custom/v1/user/dlogin";

    void SetUp() override;
    void TearDown() override;

    // Starts a launch and waits until the delegate has finished launching; `created` sees the new
    // delegate before it launches.
    void launch(std::chrono::milliseconds refreshInterval = AppDelegate::kRefreshInterval,
                QList<QUrl> openedUrls = {}, const std::function<void(AppDelegate*)>& created = {});
    // Ends the running app, as quitting it does.
    void quit();
    // Stores a signed-in user with this phone number and token.
    static void storeUser(const QString& phone, const QString& accessToken);

    [[nodiscard]] AppDelegate& delegate() const { return *_delegate; }
    [[nodiscard]] ui::Window* window() const { return _delegate->window(); }

    teststub::StubServer _server;
    std::shared_ptr<AppDelegate> _delegate;
    std::unique_ptr<Launcher> _launcher;

private:
    bool _animationsWereImmediate = false;
};
