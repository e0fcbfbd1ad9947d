/*
 * Tests FetchAccessToken, which renews an access token through the renewal path and falls back to
 * a login with the stored phone and password. A first renewal failure is retried once, then the
 * login is tried; later failures are only reported to the delegate. Every failure reaches the
 * delegate as an error, a token from either path reaches it as a token, and
 * accessTokenCannotBeRenewed fires only when the login is refused or no password is stored.
 * requestTime counts the requests sent, and a renewal asked for on another thread is sent from the
 * main thread.
 */
#include "platform/foundation/settings.h"
#include "platform/kits/secret/secret_store.h"
#include "service/fetch_access_token.h"
#include "tests/service/reply_recorder.h"
#include "tests/support/stub/stub_server.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using teststub::StubReply;
using teststub::StubServer;

namespace {

// Renewal and login paths as the stub server sees them, including the /custom/v1 prefix.
const QString kRenewal = QStringLiteral("/custom/v1/user/dlogin");
const QString kLogin = QStringLiteral("/custom/v1/user/login");

class RecordingDelegate : public FetchAccessTokenDelegate {
public:
    void didReceiveAccessToken(const QString& accessToken) override { tokens.append(accessToken); }
    void failedToReceiveAccessTokenWithError(const foundation::Error& error) override {
        errors.append(error);
    }
    void accessTokenCannotBeRenewed() override { ++sessionEnds; }

    QStringList tokens;
    QList<foundation::Error> errors;
    int sessionEnds = 0;
};

// Each test builds its own store with createStore(); SetUp removes the user-info file and the
// "password" secret so nothing carries over from an earlier test.
class FetchAccessTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        APIModel store;
        QFile::remove(store.userInfoPath());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
        // The fixture's delegate records every report from `_refresher`; tests that need a clean
        // record build their own pair.
        _refresher->setDelegate(_delegate);
    }

    void createStore() {
        APIModel store;
        store.generateUserInfo();
        // The space and plus in the password check that the login form carries it exactly, not
        // altered by form encoding.
        store.saveUserInfoWithInfoDict(
            {{"phone", "13800000000"}, {"password", "pa ss+word"}, {"accessToken", "old"}});
    }

    void drain() { ASSERT_TRUE(waitForRoundTrip(_server)); }

    // The paths the refresher sent, in order.
    QStringList sentPaths() const {
        QStringList paths;
        for (const auto& request : _server.requests()) {
            // Probe requests from drain() are left out, so only the refresher's own requests are
            // compared.
            if (request.path != kProbePath) {
                paths.append(request.path);
            }
        }
        return paths;
    }

    bool waitForErrors(qsizetype count) {
        return QTest::qWaitFor([&] { return _delegate->errors.size() >= count; }, 10000);
    }

    StubServer _server;
    std::shared_ptr<FetchAccessToken> _refresher = FetchAccessToken::create();
    std::shared_ptr<RecordingDelegate> _delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(FetchAccessTokenTest, WithoutAStoreNothingIsSent) {
    _refresher->startFetchingFromServer();
    drain();
    EXPECT_TRUE(sentPaths().isEmpty());
    EXPECT_EQ(_refresher->requestTime(), 0);
}

TEST_F(FetchAccessTokenTest, FirstFailureRetriesOnceThenFallsBackToLoginThenOnlyReports) {
    createStore();
    _server.setJsonReply(kRenewal, R"({"status":40001,"msg":"令牌过期"})");
    _server.setJsonReply(kLogin, R"({"status":40002,"msg":"密码错误"})");

    _refresher->startFetchingFromServer();
    // Two renewal failures plus the refused login give three errors.
    ASSERT_TRUE(waitForErrors(3));
    drain();
    EXPECT_EQ(sentPaths(), (QStringList{kRenewal, kRenewal, kLogin}));
    EXPECT_EQ(_refresher->requestTime(), 3);
    ASSERT_EQ(_delegate->errors.size(), 3);
    EXPECT_EQ(_delegate->errors.at(0).domain, QStringLiteral("fetch error"));
    // Each failure is reported with domain "fetch error", code 104 and the reply's msg as its
    // description.
    EXPECT_EQ(_delegate->errors.at(0).code, 104);
    EXPECT_EQ(_delegate->errors.at(0).localizedDescription, QStringLiteral("令牌过期"));
    EXPECT_EQ(_delegate->errors.at(2).localizedDescription, QStringLiteral("密码错误"));
    EXPECT_TRUE(_delegate->tokens.isEmpty());
    EXPECT_EQ(_delegate->sessionEnds, 1) << "the refused fallback ends the session";

    const auto renewals = _server.requestsTo(kRenewal);
    EXPECT_EQ(renewals.at(0).formFields,
              (QMultiMap<QString, QString>{{"phone", "13800000000"}, {"access_token", "old"}}));
    EXPECT_EQ(_server.requestsTo(kLogin).at(0).formFields,
              (QMultiMap<QString, QString>{{"phone", "13800000000"}, {"password", "pa ss+word"}}));

    // A fourth request (the next timer firing) that fails is only reported.
    _refresher->startFetchingFromServer();
    // After the fallback the refresher no longer retries or logs in again, so the fourth failure
    // adds one request and one error only.
    ASSERT_TRUE(waitForErrors(4));
    drain();
    EXPECT_EQ(sentPaths().size(), 4);
    EXPECT_EQ(_delegate->sessionEnds, 1);
}

TEST_F(FetchAccessTokenTest, OnlyARefusedOrImpossibleFallbackEndsTheSession) {
    struct Case {
        const char* name;
        QString password;
        StubReply loginReply;
        QStringList sent;
        int sessionEnds;
    };
    const QStringList withLogin{kRenewal, kRenewal, kLogin};
    const Case cases[] = {
        {"refused", "pw", StubReply::json(R"({"status":40002,"msg":"密码错误"})"), withLogin, 1},
        {"accepted", "pw", StubReply::json(R"({"status":10000,"access_token":"new"})"), withLogin, 0},
        {"service failing", "pw", StubReply::json(R"({"status":40002})", 500), withLogin, 0},
        {"reply undecodable", "pw", StubReply::json("<html>busy</html>"), withLogin, 0},
        {"no password at hand", "", StubReply::json(R"({"status":10000})"), {kRenewal, kRenewal}, 1},
    };
    _server.setJsonReply(kRenewal, R"({"status":40001,"msg":"令牌过期"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        createStore();
        // Overwrites only the password; an empty one means no login can be sent, so the sequence
        // stops after the two renewals.
        APIModel().saveUserInfoWithInfoDict({{"password", c.password}});
        _server.setReply(kLogin, c.loginReply);
        _server.clearRequests();
        auto delegate = std::make_shared<RecordingDelegate>();
        auto refresher = FetchAccessToken::create();
        refresher->setDelegate(delegate);
        refresher->startFetchingFromServer();
        // Every sent request ends in exactly one report, error or token: "accepted" gives two
        // errors and a token, "no password at hand" gives two errors.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return delegate->errors.size() + delegate->tokens.size() == c.sent.size(); }, 10000));
        drain();
        EXPECT_EQ(sentPaths(), c.sent);
        EXPECT_EQ(refresher->requestTime(), c.sent.size());
        EXPECT_EQ(delegate->sessionEnds, c.sessionEnds);
    }
}

TEST_F(FetchAccessTokenTest, SuccessThenFailureFallsBackToLoginAtOnce) {
    createStore();
    // The queued reply is used once before the set reply, so the first renewal succeeds and the
    // second fails.
    _server.queueReply(kRenewal, StubReply::json(R"({"status":10000,"msg":"ok","access_token":"fresh"})"));
    _server.setJsonReply(kRenewal, R"({"status":40001})");
    _server.setJsonReply(kLogin, R"({"status":10000,"access_token":"from-login"})");

    _refresher->startFetchingFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return _delegate->tokens.size() == 1; }, 10000));
    EXPECT_EQ(_delegate->tokens, QStringList{"fresh"});

    // After a successful renewal a failure skips the retry and goes straight to the login:
    // renewal, renewal, login in total.
    _refresher->startFetchingFromServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return _delegate->tokens.size() == 2; }, 10000));
    drain();
    EXPECT_EQ(sentPaths(), (QStringList{kRenewal, kRenewal, kLogin}));
    EXPECT_EQ(_delegate->tokens, (QStringList{"fresh", "from-login"}));
    ASSERT_EQ(_delegate->errors.size(), 1);
    // The failing renewal reply has no msg, so the description falls back to the fixed text.
    EXPECT_EQ(_delegate->errors.at(0).localizedDescription, QStringLiteral("unknown error happened."));
}

TEST_F(FetchAccessTokenTest, TransportFailureCountsAsAFailureWithoutMessage) {
    createStore();
    // On status 500 the body is not read, so its msg never becomes the error description.
    _server.setJsonReply(kRenewal, R"({"status":10000,"msg":"never read"})", 500);
    _server.setJsonReply(kLogin, R"({"status":10000})");
    _refresher->startFetchingFromServer();
    ASSERT_TRUE(waitForErrors(2));
    drain();
    EXPECT_EQ(_delegate->errors.at(0).localizedDescription, QStringLiteral("unknown error happened."));
    // The fallback login succeeded without a token: nothing to hand over.
    EXPECT_EQ(sentPaths(), (QStringList{kRenewal, kRenewal, kLogin}));
    // The login reply has status 10000 but no access_token, so the delegate gets no token.
    EXPECT_TRUE(_delegate->tokens.isEmpty());
}

TEST_F(FetchAccessTokenTest, AfterLogoutRenewalSendsEmptyTexts) {
    createStore();
    APIModel store;
    // Emptied fields are still sent as empty texts, not left out of the form.
    store.saveUserInfoWithInfoDict({{"phone", ""}, {"password", ""}, {"accessToken", ""}});
    _server.setJsonReply(kRenewal, R"({"status":10000,"access_token":"t"})");
    _refresher->startFetchingFromServer();
    ASSERT_TRUE(_server.waitForRequests(1));
    EXPECT_EQ(_server.lastRequest().formFields,
              (QMultiMap<QString, QString>{{"phone", ""}, {"access_token", ""}}));
}

TEST_F(FetchAccessTokenTest, ARenewalAskedForOnAnotherThreadRunsOnTheMainThread) {
    createStore();
    _server.setJsonReply(kRenewal, R"({"status":10000,"access_token":"t"})");
    QThread* timerThread = QThread::create([this] { _refresher->startFetchingFromServer(); });
    timerThread->start();
    timerThread->wait();
    delete timerThread;
    // Right after the other thread has finished, nothing has been sent yet; the renewal is queued
    // to the main thread and runs once the event loop turns.
    EXPECT_EQ(_refresher->requestTime(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return _delegate->tokens.size() == 1; }, 10000));
    EXPECT_EQ(_refresher->requestTime(), 1);
}

TEST_F(FetchAccessTokenTest, AReplyAfterTheDelegateIsGoneIsDropped) {
    createStore();
    _server.setJsonReply(kRenewal, R"({"status":10000,"access_token":"t"})");
    std::weak_ptr<FetchAccessToken> watched = _refresher;
    _refresher->startFetchingFromServer();
    _delegate.reset();
    _refresher.reset();
    // Both the delegate and the test's reference are gone, yet the refresher stays alive until its
    // reply arrives and is dropped.
    EXPECT_FALSE(watched.expired()); // the reply in flight keeps the refresher
    ASSERT_TRUE(_server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, 10000));
}

} // namespace
