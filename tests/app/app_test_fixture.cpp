/*
 * Gives each app-level test its starting state: it points the app's settings at the stub server,
 * installs canned replies for the update check, token renewal and the home page's job block,
 * clears the stored first-login flag, the saved user and version files and any recorded calls, and
 * makes animations finish at once. TearDown restores the earlier animation setting. launch builds
 * a delegate and a launcher and blocks until launch completes, quit ends both, and storeUser
 * writes a signed-in user through the app's own storage model.
 */
#include "tests/app/app_test_fixture.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/user_defaults.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/ui/core/animation.h"
#include "service/api_model.h"

#include <QDir>
#include <QFile>
#include <QTest>

void AppTest::SetUp() {
    foundation::Settings& settings = foundation::Settings::shared();
    settings.setValue(QStringLiteral("service/api_host"), _server.origin());
    settings.setValue(QStringLiteral("launch/hold_seconds"), 0);
    _server.setJsonReply(QLatin1String(kUpdatePath), R"({"status":10000,"msg":"ok"})");
    _server.setJsonReply(QLatin1String(kRenewalPath), R"({"status":10000,"access_token":"renewed"})");
    // The home page's job block shows its failures over whatever screen is up.
    _server.setJsonReply(QStringLiteral("/custom/v1/common/appIndexFiveJob"),
                         R"({"status":10000,"job_list":[]})");
    foundation::UserDefaults::standardUserDefaults().removeObjectForKey(
        QLatin1String(AppDelegate::kFirstTimeLoginKey));
    QFile::remove(foundation::DataFolder::documentsFile(QStringLiteral("UserInfo.plist")));
    QFile::remove(foundation::DataFolder::documentsFile(QStringLiteral("NewVersionInfo")));
    kits::CallRecorder::shared().clear();
    // The previous setting is saved here so TearDown can put it back after forcing immediate
    // animations for this test.
    _animationsWereImmediate = ui::animationsFinishImmediately();
    ui::setAnimationsFinishImmediately(true);
}

void AppTest::TearDown() {
    quit();
    ui::setAnimationsFinishImmediately(_animationsWereImmediate);
}

void AppTest::launch(std::chrono::milliseconds refreshInterval, QList<QUrl> openedUrls,
                     const std::function<void(AppDelegate*)>& created) {
    _delegate = AppDelegate::create();
    _delegate->setRefreshInterval(refreshInterval);
    // The callback runs before the launcher is built and started, so a test can configure the
    // delegate before anything launches.
    if (created) {
        created(_delegate.get());
    }
    _launcher = std::make_unique<Launcher>(_delegate, QVariantMap{}, std::move(openedUrls));
    _launcher->start();
    // ASSERT_TRUE returns from launch at once if launch never completes, so the caller never
    // continues with a half-started app.
    ASSERT_TRUE(QTest::qWaitFor([this] { return _launcher->hasLaunched(); }));
}

void AppTest::quit() {
    // When nothing was launched only the resets below run, so TearDown can call quit whether or
    // not the test launched.
    if (_delegate) {
        _delegate->applicationWillTerminate();
    }
    _launcher.reset();
    _delegate.reset();
}

void AppTest::storeUser(const QString& phone, const QString& accessToken) {
    APIModel store;
    store.generateUserInfo();
    store.saveUserInfoWithInfoDict({{QStringLiteral("userIsLogin"), true},
                                    {QStringLiteral("phone"), phone},
                                    {QStringLiteral("accessToken"), accessToken},
                                    {QStringLiteral("userNickName"), QStringLiteral("小橙")}});
}
