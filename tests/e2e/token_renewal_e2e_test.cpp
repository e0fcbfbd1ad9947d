/*
 * Checks renewal of the access token against the demo service, through FetchAccessToken and a
 * delegate that writes each new token into the user-info store. Each test starts from an empty
 * store and a fresh login, then uses a rename request as proof that the stored token works.
 * Advancing the service's clock kills the login token, so the renewal has to take its fallbacks.
 * The delegate records tokens, failure messages and session ends, and requestTime gives the number
 * of requests the fetcher made.
 */
#include "service/fetch_access_token.h"
#include "tests/e2e/api_round_trip.h"
#include "tests/support/demo/running_demo_service.h"

#include <QFile>
#include <gtest/gtest.h>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

// Stores renewed tokens the way the application delegate does.
class StoringDelegate : public FetchAccessTokenDelegate {
public:
    // The token is saved before it is recorded, so a test that sees an entry in tokens can read it
    // back with storedToken.
    void didReceiveAccessToken(const QString& accessToken) override {
        APIModel store;
        store.saveUserInfoWithInfoDict({{QStringLiteral("accessToken"), accessToken}});
        tokens.append(accessToken);
    }
    void failedToReceiveAccessTokenWithError(const foundation::Error& error) override {
        failures.append(error.localizedDescription);
    }
    // Counts session ends; the tests wait on this count in the cases where no token can be got.
    void accessTokenCannotBeRenewed() override { ++sessionEnds; }

    QStringList tokens;
    QStringList failures;
    int sessionEnds = 0;
};

// With nothing stored, the lookup falls back to an empty map, so the token key is absent.
QString storedToken() {
    APIModel store;
    return foundation::textOf(
        store.loadUserInfo().value_or(QVariantMap{}).value(QStringLiteral("accessToken")));
}

// A request that needs a valid token: renames the demo user to itself.
qlonglong renameWithStoredToken() {
    APIModel model;
    model.APIModifyUserName();
    // Returns the reply's status; the tests treat 10000 as success.
    return statusOf(sendAndWait(
        model, {{QStringLiteral("access_token"), storedToken()}, {QStringLiteral("name"), "小鲸鱼"}}));
}

class TokenRenewalEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        APIModel store;
        // The file is removed so that no user info from an earlier test or run is seen before the
        // fresh login.
        QFile::remove(store.userInfoPath());
        logIn();
    }

    // What a successful login leaves in the user-info store, as the login screen writes it.
    void logIn() {
        APIModel model;
        model.APILogin();
        const QVariantMap reply = sendAndWait(
            model, {{QStringLiteral("phone"), kDemoPhone}, {QStringLiteral("password"), kDemoPassword}});
        // The login reply must carry status 10000; otherwise its msg text is shown and the test
        // stops.
        ASSERT_EQ(statusOf(reply), 10000) << reply.value("msg").toString().toStdString();
        model.generateUserInfo();
        model.saveUserInfoWithInfoDict(
            {{QStringLiteral("accessToken"), reply.value(QStringLiteral("access_token"))},
             {QStringLiteral("userIsLogin"), true},
             {QStringLiteral("phone"), kDemoPhone},
             {QStringLiteral("password"), kDemoPassword}});
    }

    std::shared_ptr<FetchAccessToken> refresher() {
        auto fetcher = FetchAccessToken::create();
        // The fetcher reports to whatever _delegate holds at this call, so a test that swaps the
        // delegate must do so before calling this.
        fetcher->setDelegate(_delegate);
        return fetcher;
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<StoringDelegate> _delegate = std::make_shared<StoringDelegate>();
};

} // namespace

TEST_F(TokenRenewalEndToEnd, RenewalReplacesTheStoredToken) {
    const QString loginToken = storedToken();
    ASSERT_EQ(renameWithStoredToken(), 10000);

    const auto fetcher = refresher();
    fetcher->startFetchingFromServer();
    // Waits up to 10000 ms for the first token. The renewal succeeds in one request, with no
    // failures.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !_delegate->tokens.isEmpty(); }, 10000));
    EXPECT_TRUE(_delegate->failures.isEmpty());
    EXPECT_EQ(fetcher->requestTime(), 1);
    // The new token replaces the login token in the store, and it is accepted for a request.
    EXPECT_NE(storedToken(), loginToken);
    EXPECT_EQ(storedToken(), _delegate->tokens.last());
    EXPECT_EQ(renameWithStoredToken(), 10000);
}

TEST_F(TokenRenewalEndToEnd, ExpiredTokenIsRenewedThroughTheLoginFallback) {
    _service.advanceClock(901);
    // After the clock advance, the stored token is refused with status 10003.
    ASSERT_EQ(renameWithStoredToken(), 10003);

    const auto fetcher = refresher();
    fetcher->startFetchingFromServer();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !_delegate->tokens.isEmpty(); }, 10000));
    // The renewal reports two expiry failures before a token arrives, three requests in all, and
    // the token it gets is accepted.
    EXPECT_EQ(_delegate->failures, QStringList(2, QStringLiteral("登录已过期，请重新登录")));
    EXPECT_EQ(fetcher->requestTime(), 3);
    EXPECT_EQ(renameWithStoredToken(), 10000);
}

TEST_F(TokenRenewalEndToEnd, ADeadTokenWithoutAWorkingPasswordEndsTheSession) {
    const struct {
        const char* name;
        const char* storedPassword;
        qint64 requests;
    } cases[] = {
        {"password kept only for an earlier run", "", 2},
        {"password changed elsewhere", "stale-password", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs in again and then overwrites the stored password, so the renewal's
        // fallback has either an empty password or a wrong one to use.
        logIn();
        APIModel().saveUserInfoWithInfoDict({{QStringLiteral("password"), QLatin1String(c.storedPassword)}});
        _service.advanceClock(901);
        // A fresh delegate resets the counts. It is made before refresher is called, so the new
        // fetcher reports to it.
        _delegate = std::make_shared<StoringDelegate>();
        const auto fetcher = refresher();
        fetcher->startFetchingFromServer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return _delegate->sessionEnds == 1; }, 10000));
        // The empty password ends the session after 2 requests and the wrong one after 3; neither
        // yields a token.
        EXPECT_EQ(fetcher->requestTime(), c.requests);
        EXPECT_TRUE(_delegate->tokens.isEmpty());
    }
}
