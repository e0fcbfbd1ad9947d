/*
 * Exercises the demo service's account protections through its HTTP API and, where a test needs
 * thousands of entries, directly through its shared state. The state holds the SMS center, the
 * wrong-password counts and the worker queue. The fixture freezes the service clock, so limits
 * move only when a test calls advanceClock. Helpers build distinct phones and client addresses
 * from an index, which keeps per-phone and per-client counts apart. Concurrent tests start many
 * replies before waiting on any, or pipeline raw requests on one socket, to check how overlapping
 * checks are counted or refused as busy.
 */
#include "tests/demo-service/demo_service_test_fixture.h"
#include "tests/support/cpu_time.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

using demo::SmsCenter;
using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {
// Status codes the service answers with, named for the expectations below; 10007, 10009 and 10024
// appear as literals instead.
constexpr int kSuccess = 10000;
constexpr int kInvalidToken = 10002;
constexpr int kWrongPassword = 10005;
constexpr int kCodeTooSoon = 10020;
constexpr int kCodeHourlyLimit = 10021;
constexpr int kTooManyWrongCodes = 10022;
constexpr int kTooManyWrongPasswords = 10023;
constexpr int kBusy = 10503;
// kNewPhone has no account; kOtherPhone gets one only through addOtherAccount.
constexpr auto kNewPhone = "13912345678";
constexpr auto kOtherPhone = "13700000001";
constexpr auto kOtherPassword = "other-pass";

// Unregistered phones for logins that must each be the phone's first.
QString unknownPhone(int index) {
    // Pads the index to four digits after a seven-digit prefix, giving eleven digits; for example,
    // 7 becomes 13600000007. Indices above 9999 give longer numbers.
    return QStringLiteral("1360000%1").arg(index, 4, 10, QLatin1Char('0'));
}

// Phones no code was sent to.
QString otherPhone(int index) {
    // Pads to nine digits after "15"; for example, 42 becomes 15000000042, which is eleven digits
    // for every index below one billion.
    return QStringLiteral("15%1").arg(index, 9, 10, QLatin1Char('0'));
}

// Clients other than the test's own, one for each index.
QString otherClient(int index) {
    // Splits the index into three byte fields after "10.". For example, 70000 gives 10.1.17.112.
    // Every non-negative index gives a distinct client, and a valid address below 2^24.
    return QStringLiteral("10.%1.%2.%3").arg(index >> 16).arg((index >> 8) & 0xFF).arg(index & 0xFF);
}

// Replies that have already finished are skipped, since their finished signal will not fire again.
// The ASSERT returns only from this helper, so the caller still goes on to read the replies.
void waitForAll(const std::vector<QNetworkReply*>& replies) {
    for (QNetworkReply* reply : replies) {
        if (!reply->isFinished()) {
            QSignalSpy finished(reply, &QNetworkReply::finished);
            ASSERT_TRUE(finished.wait(20000));
        }
    }
}

} // namespace

class AccountSecurity : public DemoServiceTest {
public:
    // Both code requests go through the test's own client, so they share its per-client counts.
    ServiceClient::Response registrationCode(const QString& phone) {
        return api(client, "/user/getMsgCode", {{"phone", phone}});
    }
    ServiceClient::Response recoveryCode(const QString& phone) {
        return api(client, "/user/isPhoneRegisted", {{"phone", phone}, {"reason", "ResetPassword"}});
    }

protected:
    void SetUp() override {
        DemoServiceTest::SetUp();
        // Freezing the clock makes every time-based limit move only through advanceClock, so the
        // waits in the tests are exact.
        service.service().state().clock.freeze();
    }
    ServiceClient::Response checkCode(const QString& phone, const QString& code) {
        return api(client, "/user/validMsgCode", {{"phone", phone}, {"code", code}});
    }
    // Picks whichever of two fixed codes differs from the phone's current code, so the guess is
    // wrong whatever was sent.
    QString wrongCode(const QString& phone) const {
        return service.smsCode(phone) == "000000" ? "111111" : "000000";
    }
    // The statuses of twenty logins of the demo user, sent at once on connections of their own.
    std::vector<int> demoLoginsAtOnce(const QString& password) {
        // Every post is started before any is waited on, so the twenty logins can overlap in the
        // service. The clients stay alive in the vector until the replies are read.
        std::vector<std::unique_ptr<ServiceClient>> clients;
        std::vector<QNetworkReply*> replies;
        for (int c = 0; c < 4; ++c) {
            clients.push_back(std::make_unique<ServiceClient>(service.origin()));
            for (int r = 0; r < 5; ++r) {
                replies.push_back(clients.back()->startPost("/custom/v1/user/login",
                                                            {{"phone", kDemoPhone}, {"password", password}}));
            }
        }
        waitForAll(replies);
        std::vector<int> statuses;
        for (QNetworkReply* reply : replies) {
            // Statuses are listed in the order the posts were started, not the order they were
            // answered.
            statuses.push_back(ServiceClient::read(reply).status());
        }
        return statuses;
    }
    QString tokenOf(const QString& phone, const QString& password) {
        // Yields an empty string when the login fails, since a missing access_token converts to an
        // empty QString.
        return login(phone, password).json().value("access_token").toString();
    }
    ServiceClient::Response rename(const QString& token) {
        return api(client, "/user/modifyUserName", {{"access_token", token}, {"name", "鲸落"}});
    }
    void addOtherAccount() {
        // Writes the account straight into the service state with a hashed password, without going
        // through registration or its code limits.
        service.service().state().accounts.create(kOtherPhone, "另一位",
                                                  demo::PasswordHash::make(kOtherPassword));
    }
};

TEST_F(AccountSecurity, CodeRequestsAreLimitedToOneAMinuteAndTenAnHour) {
    // Each road pairs a phone with the member function that asks for a code, so both request paths
    // face the same limits below. Registration uses an unregistered phone and recovery uses the
    // demo one.
    const struct {
        const char* road;
        QString phone;
        ServiceClient::Response (AccountSecurity::*ask)(const QString&);
    } roads[] = {
        {"registration", kNewPhone, &AccountSecurity::registrationCode},
        {"recovery", kDemoPhone, &AccountSecurity::recoveryCode},
    };
    for (const auto& road : roads) {
        const auto ask = [&] { return (this->*road.ask)(road.phone); };
        ASSERT_EQ(ask().status(), kSuccess) << road.road;
        const QString firstCode = service.smsCode(road.phone);
        // A too-soon request must not replace the code, which the check two lines on compares.
        const auto tooSoon = ask();
        EXPECT_EQ(tooSoon.status(), kCodeTooSoon) << road.road;
        EXPECT_TRUE(
            QRegularExpression("^获取验证码过于频繁，请(59|60)秒后再试$").match(tooSoon.msg()).hasMatch())
            << road.road << ": " << tooSoon.msg().toStdString();
        EXPECT_EQ(service.smsCode(road.phone), firstCode) << road.road << ": no new code was sent";
        // One second short of the spacing is still too soon; the single extra second after it
        // makes the next request exactly due.
        service.advanceClock(SmsCenter::kSecondsBetweenCodes - 1);
        EXPECT_EQ(ask().status(), kCodeTooSoon) << road.road;

        service.advanceClock(1);
        // Code k goes out (k−1) spacings after the first, and the loop ends one spacing later, so
        // the clock stands kCodesPerHour spacings past the first code. With ten codes a minute
        // apart, that is ten minutes, leaving the fifty the hourly message names.
        for (int sent = 2; sent <= SmsCenter::kCodesPerHour; ++sent) {
            ASSERT_EQ(ask().status(), kSuccess) << road.road << " code " << sent;
            service.advanceClock(SmsCenter::kSecondsBetweenCodes);
        }
        const auto hourly = ask();
        EXPECT_EQ(hourly.status(), kCodeHourlyLimit) << road.road;
        EXPECT_EQ(hourly.msg(), "获取验证码次数过多，请50分钟后再试") << road.road;

        service.advanceClock(50 * 60);
        EXPECT_EQ(ask().status(), kSuccess) << road.road << ": the first code left the hour";
    }
}

TEST_F(AccountSecurity, WrongGuessesAreCountedAcrossNewCodes) {
    ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
    // A code is spent every kMaxAttempts wrong guesses, so a fresh one is requested after the
    // spacing, and the wrong-guess count must carry across codes. The clock moves only at those
    // requests, so the refusal reports less than an hour.
    for (int guess = 1; guess <= SmsCenter::kWrongGuessesPerHour; ++guess) {
        EXPECT_EQ(checkCode(kNewPhone, wrongCode(kNewPhone)).status(), 10007) << "guess " << guess;
        if (guess % SmsCenter::kMaxAttempts == 0) {
            service.advanceClock(SmsCenter::kSecondsBetweenCodes);
            ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
        }
    }
    const auto refused = checkCode(kNewPhone, service.smsCode(kNewPhone));
    EXPECT_EQ(refused.status(), kTooManyWrongCodes) << "a fresh code does not reset the count";
    EXPECT_EQ(refused.msg(), "验证码错误次数过多，请58分钟后再试");
    EXPECT_FALSE(refused.json().contains("token"));

    // A full hour from here is past every wrong guess, so the lock lifts and a right code returns
    // a token again.
    service.advanceClock(3600);
    ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
    const auto accepted = checkCode(kNewPhone, service.smsCode(kNewPhone));
    EXPECT_EQ(accepted.status(), kSuccess);
    EXPECT_FALSE(accepted.json().value("token").toString().isEmpty());
}

TEST_F(AccountSecurity, WrongPasswordsAreLimitedPerPhoneKnownOrNot) {
    // A known and an unknown phone get the same answers and the same lock, so the limit reveals
    // nothing about which phones are registered.
    for (const QString& phone : {QString(kDemoPhone), QString(kNewPhone)}) {
        for (int attempt = 0; attempt < demo::ServiceState::kWrongPasswordsAllowed; ++attempt) {
            const auto wrong = login(phone, "wrong");
            EXPECT_EQ(wrong.status(), kWrongPassword) << phone.toStdString();
            EXPECT_EQ(wrong.msg(), "手机号或密码错误");
        }
        // Once the lock is set, even the right password is refused, and no token is issued.
        const auto refused = login(phone, kDemoPassword);
        EXPECT_EQ(refused.status(), kTooManyWrongPasswords) << phone.toStdString();
        EXPECT_EQ(refused.msg(), "密码错误次数过多，请15分钟后再试");
        EXPECT_FALSE(refused.json().contains("access_token"));
    }
    // Both phones were locked at the same frozen time, so one window's length frees the demo
    // phone.
    service.advanceClock(demo::ServiceState::kWrongPasswordWindowSeconds);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess);

    // A right password clears the count.
    for (int attempt = 0; attempt < demo::ServiceState::kWrongPasswordsAllowed - 1; ++attempt) {
        EXPECT_EQ(login(kDemoPhone, "wrong").status(), kWrongPassword);
    }
    // After one fewer than the allowed wrong passwords, the right one still succeeds and clears
    // the count. The next wrong one is then answered as wrong, not locked.
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess);
    EXPECT_EQ(login(kDemoPhone, "wrong").status(), kWrongPassword);
}

TEST_F(AccountSecurity, WrongPasswordsSentAtOnceCannotPassTheLimit) {
    int checked = 0;
    // Overlapping wrong logins may be answered wrong, locked or busy, but exactly
    // kWrongPasswordsAllowed of them are answered wrong, so racing requests cannot get more
    // wrong-password answers than the limit allows.
    for (const int status : demoLoginsAtOnce("wrong")) {
        EXPECT_TRUE(status == kWrongPassword || status == kTooManyWrongPasswords || status == kBusy)
            << status;
        checked += status == kWrongPassword ? 1 : 0;
    }
    EXPECT_EQ(checked, demo::ServiceState::kWrongPasswordsAllowed);
}

TEST_F(AccountSecurity, RightPasswordsSentAtOnceAreNeverAnsweredAsWrong) {
    int signedIn = 0;
    for (const int status : demoLoginsAtOnce(kDemoPassword)) {
        // Overlap may turn some right logins into busy refusals, never into wrong-password or lock
        // answers. At least one must succeed, and a final login shows that no lock was left
        // behind.
        EXPECT_TRUE(status == kSuccess || status == kBusy) << status;
        signedIn += status == kSuccess ? 1 : 0;
    }
    EXPECT_GE(signedIn, 1);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess);
}

// Other keys, as many as a client may send in a few seconds, flush no lock.
TEST_F(AccountSecurity, LocksOutlastAFloodOfOtherKeys) {
    constexpr int kOtherKeys = 52000;
    // The new phone's codes and the demo phone's password are locked through the API. The state is
    // then flooded directly with one wrong code and one wrong password for each other phone. Each
    // comes from its own client, so no per-client limit refuses them.
    for (int guess = 0; guess < SmsCenter::kWrongGuessesPerHour; ++guess) {
        ASSERT_EQ(checkCode(kNewPhone, "000000").status(), 10007);
    }
    for (int attempt = 0; attempt < demo::ServiceState::kWrongPasswordsAllowed; ++attempt) {
        ASSERT_EQ(login(kDemoPhone, "wrong").status(), kWrongPassword);
    }
    auto& state = service.service().state();
    for (int i = 0; i < kOtherKeys; ++i) {
        const QString phone = otherPhone(i);
        QString proof;
        // The flood itself must not be refused, so that every key really enters the counts.
        ASSERT_FALSE(state.sms.validate(phone, QStringLiteral("000000"), otherClient(i), &proof).refused())
            << i;
        // A start paired with finish(…, false) records a single wrong password outside the HTTP
        // path.
        state.wrongPasswords.start(phone);
        state.wrongPasswords.finish(phone, false);
    }
    // Both locks set before the flood must still hold after it.
    EXPECT_EQ(checkCode(kNewPhone, "000000").status(), kTooManyWrongCodes);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kTooManyWrongPasswords);
}

// Every place holds a lock, each set by a client of its own: a new phone's password is not
// checked, as nothing would count its guesses, but its code is, as a code is spent after a few
// wrong guesses whatever the counts.
TEST_F(AccountSecurity, WhileEveryPlaceHoldsALockNewPhonesLoginsAreRefusedAsBusyButTheirCodesChecked) {
    auto& state = service.service().state();
    // locked is the otherPhone function itself, so locked(i) names the i-th phone. kDefaultMaxKeys
    // + 100 phones are each locked for both passwords and codes, each from its own client.
    const auto locked = otherPhone;
    for (int i = 0; i < demo::AttemptWindow::kDefaultMaxKeys + 100; ++i) {
        for (int attempt = 0; attempt < demo::ServiceState::kWrongPasswordsAllowed; ++attempt) {
            state.wrongPasswords.start(locked(i));
            state.wrongPasswords.finish(locked(i), false);
        }
        for (int guess = 0; guess < SmsCenter::kWrongGuessesPerHour; ++guess) {
            QString proof;
            (void)state.sms.validate(locked(i), QStringLiteral("000000"), otherClient(i), &proof);
        }
    }
    // The demo phone holds no entry in the full counts, so its right password is answered busy. A
    // phone that is already locked still gets its lock answer.
    const auto busy = login(kDemoPhone, kDemoPassword);
    EXPECT_EQ(busy.status(), kBusy);
    EXPECT_EQ(busy.msg(), "服务繁忙，请稍后再试");
    EXPECT_EQ(login(locked(0), kDemoPassword).status(), kTooManyWrongPasswords);
    EXPECT_EQ(checkCode(locked(0), "000000").status(), kTooManyWrongCodes);

    // A new phone's right code is still accepted and yields a token.
    ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
    const auto accepted = checkCode(kNewPhone, service.smsCode(kNewPhone));
    EXPECT_EQ(accepted.status(), kSuccess) << accepted.msg().toStdString();
    EXPECT_FALSE(accepted.json().value("token").toString().isEmpty());
    // A fresh code then takes kMaxAttempts wrong guesses, after which even the right code fails.
    // Guessing stays bounded with no counter entry for the phone.
    service.advanceClock(SmsCenter::kSecondsBetweenCodes);
    ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
    for (int guess = 0; guess < SmsCenter::kMaxAttempts; ++guess) {
        EXPECT_EQ(checkCode(kNewPhone, wrongCode(kNewPhone)).status(), 10007) << guess;
    }
    EXPECT_EQ(checkCode(kNewPhone, service.smsCode(kNewPhone)).status(), 10007) << "the code is spent";
    // locked(1) keeps its lock throughout.
    EXPECT_EQ(checkCode(locked(1), "000000").status(), kTooManyWrongCodes);

    // Six code lifetimes later the demo login succeeds again, so the busy answer does not last.
    service.advanceClock(SmsCenter::kCodeLifetimeSeconds * 6);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess);
}

TEST_F(AccountSecurity, AnUnknownPhoneTakesAsLongAsAKnownOne) {
    // Alternating samples, so that load from other tests falls on both alike.
    std::vector<double> known;
    std::vector<double> unknown;
    // timed returns milliseconds of process CPU time, so the comparison follows the work done, not
    // wall-clock time.
    const auto timed = [](const std::function<void()>& request) {
        // What the service's threads spend on it, whatever else the machine does meanwhile.
        const cpu_time::Timer timer(cpu_time::Scope::WholeProcess);
        request();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // Seven known and seven unknown logins alternate. Each unknown login uses a new phone, so no
    // earlier attempt is counted against it.
    for (int i = 0; i < 7; ++i) {
        known.push_back(timed([this] { EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess); }));
        unknown.push_back(
            timed([this, i] { EXPECT_EQ(login(unknownPhone(i), kDemoPassword).status(), kWrongPassword); }));
    }
    std::sort(known.begin(), known.end());
    std::sort(unknown.begin(), unknown.end());
    // After sorting, index 3 is the median of seven. An unknown phone's median must exceed 30% of
    // a known phone's, so an unknown phone answered with far less work fails the test.
    EXPECT_GT(unknown[3], 0.3 * known[3]) << "known " << known[3] << " ms, unknown " << unknown[3] << " ms";
}

TEST_F(AccountSecurity, PasswordChangeNeedsThatUsersTokenAndEndsTheOtherSessions) {
    addOtherAccount();
    const QString otherToken = tokenOf(kOtherPhone, kOtherPassword);
    const QString changing = demoToken();
    const QString elsewhere = demoToken();
    // change posts exactly the fields it is given, so each case below controls which of token and
    // phone are sent.
    const auto change = [this](const QMap<QString, QString>& fields) {
        return api(client, "/user/modifyLoginPassword", fields);
    };
    // With no token the request is refused as invalid. The other user's token together with the
    // demo phone is also invalid. That token without a phone is checked against its own account,
    // where the demo password is wrong.
    EXPECT_EQ(
        change({{"phone", kDemoPhone}, {"oldpassword", kDemoPassword}, {"password", "taken-over"}}).status(),
        kInvalidToken);
    EXPECT_EQ(change({{"access_token", otherToken},
                      {"phone", kDemoPhone},
                      {"oldpassword", kDemoPassword},
                      {"password", "taken-over"}})
                  .status(),
              kInvalidToken);
    EXPECT_EQ(
        change({{"access_token", otherToken}, {"oldpassword", kDemoPassword}, {"password", "taken-over"}})
            .status(),
        kWrongPassword);
    // None of those attempts set the new password on either account.
    EXPECT_EQ(login(kDemoPhone, "taken-over").status(), kWrongPassword);
    EXPECT_EQ(login(kOtherPhone, "taken-over").status(), kWrongPassword);

    EXPECT_EQ(change({{"access_token", changing},
                      {"phone", kDemoPhone},
                      {"oldpassword", kDemoPassword},
                      {"password", "new-pass-1"}})
                  .status(),
              kSuccess);
    // After the change, the session that made it stays valid. The demo user's other session fails
    // both renaming and dlogin, and the other user's session is untouched.
    EXPECT_EQ(rename(changing).status(), kSuccess) << "the session that changed it goes on";
    EXPECT_EQ(rename(elsewhere).status(), kInvalidToken);
    EXPECT_EQ(api(client, "/user/dlogin", {{"phone", kDemoPhone}, {"access_token", elsewhere}}).status(),
              kInvalidToken);
    EXPECT_EQ(rename(otherToken).status(), kSuccess) << "other users keep their sessions";
}

TEST_F(AccountSecurity, PasswordResetEndsEverySession) {
    const QString token = demoToken();
    ASSERT_EQ(recoveryCode(kDemoPhone).status(), kSuccess);
    // The token returned for a right recovery code is the proof the reset requires. The session
    // taken beforehand must not survive the reset.
    const QString proof = checkCode(kDemoPhone, service.smsCode(kDemoPhone)).json().value("token").toString();
    ASSERT_EQ(api(client, "/user/resetLoginPassword",
                  {{"token", proof}, {"phone", kDemoPhone}, {"password", "reset-pass"}})
                  .status(),
              kSuccess);
    EXPECT_EQ(rename(token).status(), kInvalidToken);
    EXPECT_EQ(login(kDemoPhone, "reset-pass").status(), kSuccess);
}

TEST_F(AccountSecurity, APhoneThatIsNoPhoneNumberIsRefusedBeforeItIsCounted) {
    // The list covers short phones, a 61440-character phone (60 × 1024 ones), a wrong leading
    // digit, a letter, too many digits, surrounding whitespace and non-ASCII digit characters.
    const QString phones[] = {"12345",        QString(60 * 1024, '1'), "23800138000",
                              "1380013800a",  "138001380001",          "13912345678\n",
                              " 13912345678", "1391234567\uFF18",      "1391234567\u0668"};
    for (const QString& phone : phones) {
        // All three paths must refuse with the same status and message. The wrong-password count
        // stays empty, so the format check runs before anything is counted.
        for (const auto& [path, secret] : {std::pair{"/user/login", "password"},
                                           {"/user/validMsgCode", "code"},
                                           {"/user/getMsgCode", "code"}}) {
            const auto refused = api(client, path, {{"phone", phone}, {secret, "123456"}});
            // Only the first 20 characters are printed, so the long phone does not flood the
            // output.
            EXPECT_EQ(refused.status(), 10009) << path << " " << phone.left(20).toStdString();
            EXPECT_EQ(refused.msg(), "手机号码格式不正确");
        }
    }
    EXPECT_EQ(service.service().state().wrongPasswords.size(), 0);
}

TEST_F(AccountSecurity, CodeRequestsAreLimitedPerClientAsWell) {
    int next = 0;
    // A new phone for each request keeps the per-phone spacing from refusing first, so only the
    // client's own count can refuse.
    const auto askForAnotherPhone = [this, &next] { return registrationCode(unknownPhone(next++)); };
    for (int sent = 0; sent < SmsCenter::kCodesPerClientPerMinute; ++sent) {
        ASSERT_EQ(askForAnotherPhone().status(), kSuccess) << "code " << sent;
    }
    const auto refused = askForAnotherPhone();
    EXPECT_EQ(refused.status(), 10024);
    EXPECT_FALSE(refused.msg().isEmpty());
    // The refused request sent no code to its phone.
    EXPECT_TRUE(service.smsCode(unknownPhone(next - 1)).isEmpty());

    // Each advanced minute allows up to kCodesPerClientPerMinute more codes until the hourly total
    // is reached. A minute after that the client is still refused, and so is its recovery request.
    int sentThisHour = SmsCenter::kCodesPerClientPerMinute;
    for (int minute = 1; sentThisHour < SmsCenter::kCodesPerClientPerHour; ++minute) {
        service.advanceClock(60);
        for (int i = 0;
             i < SmsCenter::kCodesPerClientPerMinute && sentThisHour < SmsCenter::kCodesPerClientPerHour;
             ++i, ++sentThisHour) {
            ASSERT_EQ(askForAnotherPhone().status(), kSuccess) << "minute " << minute;
        }
    }
    service.advanceClock(60);
    EXPECT_EQ(askForAnotherPhone().status(), 10024) << "thirty an hour";
    EXPECT_EQ(recoveryCode(kDemoPhone).status(), 10024) << "the recovery road counts as well";
}

TEST_F(AccountSecurity, RegistrationLookupsAreLimitedPerClient) {
    const auto lookUp = [this](int index) {
        return api(client, "/user/isPhoneRegisted", {{"phone", unknownPhone(index)}});
    };
    for (int lookup = 0; lookup < demo::ClientRate::kPerMinute; ++lookup) {
        ASSERT_EQ(lookUp(lookup).status(), kSuccess) << lookup;
    }
    // The refusal carries no isRegisted field, so a refused lookup reveals nothing; a minute later
    // the same lookup succeeds.
    const auto refused = lookUp(99);
    EXPECT_EQ(refused.status(), 10024);
    EXPECT_EQ(refused.msg(), "当前网络查询过于频繁，请1分钟后再试");
    EXPECT_FALSE(refused.json().contains("isRegisted"));
    service.advanceClock(60);
    EXPECT_EQ(lookUp(99).status(), kSuccess);
}

TEST_F(AccountSecurity, WrongCodeChecksAreLimitedPerClient) {
    int next = 0;
    // Wrong codes are sent for phones that were never sent one, a new phone each time, so only the
    // client's count of wrong checks can refuse.
    const auto checkAnotherPhone = [this, &next] { return checkCode(otherPhone(next++), "000000"); };
    for (int check = 0; check < SmsCenter::kWrongCodesPerClientPerMinute; ++check) {
        ASSERT_EQ(checkAnotherPhone().status(), 10007) << "check " << check;
    }
    const auto refused = checkAnotherPhone();
    EXPECT_EQ(refused.status(), 10024);
    EXPECT_EQ(refused.msg(), "当前网络验证码错误次数过多，请1分钟后再试");

    // Another client's code is checked.
    auto& state = service.service().state();
    // Validating through the state under a different client shows the limit is per client: the new
    // phone's right code still yields a proof.
    ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
    QString proof;
    EXPECT_FALSE(state.sms.validate(kNewPhone, service.smsCode(kNewPhone), otherClient(1), &proof).refused());
    EXPECT_FALSE(proof.isEmpty());

    // Fills the rest of the hour minute by minute, as the code-request test does, up to the hourly
    // total of wrong checks.
    int checkedThisHour = SmsCenter::kWrongCodesPerClientPerMinute;
    for (int minute = 1; checkedThisHour < SmsCenter::kWrongCodesPerClientPerHour; ++minute) {
        service.advanceClock(60);
        for (int i = 0; i < SmsCenter::kWrongCodesPerClientPerMinute &&
                        checkedThisHour < SmsCenter::kWrongCodesPerClientPerHour;
             ++i, ++checkedThisHour) {
            ASSERT_EQ(checkAnotherPhone().status(), 10007) << "minute " << minute;
        }
    }
    service.advanceClock(60);
    EXPECT_EQ(checkAnotherPhone().status(), 10024) << "thirty an hour";
}

// Wrong checks from one client, ten for each of more phones than the counts hold, as would fill
// them with locks.
TEST_F(AccountSecurity, OneClientsWrongCodeChecksLeaveRoomForANewcomer) {
    auto& state = service.service().state();
    // A single client sends kWrongGuessesPerHour wrong checks for each of kDefaultMaxKeys + 100
    // phones.
    const QString attacker = otherClient(1);
    for (int i = 0; i < demo::AttemptWindow::kDefaultMaxKeys + 100; ++i) {
        for (int guess = 0; guess < SmsCenter::kWrongGuessesPerHour; ++guess) {
            QString proof;
            (void)state.sms.validate(otherPhone(i), QStringLiteral("000000"), attacker, &proof);
        }
    }
    // A newcomer phone on the test's client still gets its right code accepted, with a token.
    ASSERT_EQ(registrationCode(kNewPhone).status(), kSuccess);
    const auto accepted = checkCode(kNewPhone, service.smsCode(kNewPhone));
    EXPECT_EQ(accepted.status(), kSuccess) << accepted.msg().toStdString();
    EXPECT_FALSE(accepted.json().value("token").toString().isEmpty());
}

TEST_F(AccountSecurity, PendingCodesExpireWithTheirValidity) {
    // Two codes become pending. After one lifetime, a third request finds both earlier codes
    // expired and leaves only its own, and the expired code is answered as a wrong one.
    ASSERT_EQ(registrationCode(unknownPhone(1)).status(), kSuccess);
    ASSERT_EQ(registrationCode(unknownPhone(2)).status(), kSuccess);
    const QString expiring = service.smsCode(unknownPhone(1));
    EXPECT_EQ(service.service().state().sms.pendingCount(), 2);
    service.advanceClock(SmsCenter::kCodeLifetimeSeconds);
    ASSERT_EQ(registrationCode(unknownPhone(3)).status(), kSuccess);
    EXPECT_EQ(service.service().state().sms.pendingCount(), 1);
    EXPECT_EQ(checkCode(unknownPhone(1), expiring).status(), 10007);
}

namespace {

// A pipelined request's replies on one connection, read until `count` have come.
QList<int> statusesOfPipelinedLogins(quint16 port, int count) {
    // A raw socket lets the HTTP/1.1 requests go back to back on one connection without waiting
    // for replies.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected());
    QByteArray requests;
    for (int i = 0; i < count; ++i) {
        // Each form uses a different unknown phone with a wrong password, so no per-phone lock
        // shapes the answers.
        const QByteArray form = "phone=" + unknownPhone(i).toLatin1() + "&password=x";
        requests += "POST /custom/v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                    QByteArray::number(form.size()) + "\r\n\r\n" + form;
    }
    socket.write(requests);
    QByteArray received;
    static const QRegularExpression status(QStringLiteral("\"status\":(\\d+)"));
    // Reads until as many status fields as requests have arrived, or until ten seconds pass with
    // nothing new. A short read returns fewer statuses, which the caller's comparison then
    // catches.
    while (QString::fromLatin1(received).count(status) < count && socket.waitForReadyRead(10000)) {
        received += socket.readAll();
    }
    QList<int> statuses;
    for (const auto& match : status.globalMatch(QString::fromLatin1(received))) {
        statuses.append(match.captured(1).toInt());
    }
    // Sorted so the comparison ignores which request got which answer; kWrongPassword sorts before
    // 10503.
    std::sort(statuses.begin(), statuses.end());
    return statuses;
}

} // namespace

TEST_F(AccountSecurity, AConnectionHasOnePasswordCheckInFlight) {
    // The answers come on the test's thread, while the service's thread is busy with the requests.
    auto statuses = std::async(
        std::launch::async, [port = service.service().port()] { return statusesOfPipelinedLogins(port, 3); });
    // The pipelining runs on another thread. The test thread polls it with qWaitFor, which keeps
    // processing events instead of blocking in get().
    ASSERT_TRUE(QTest::qWaitFor(
        [&statuses] { return statuses.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        15000));
    // One request is checked and answered wrong; the other two are refused as busy while that
    // check is in flight.
    EXPECT_EQ(statuses.get(), (QList<int>{kWrongPassword, 10503, 10503}));
}

TEST_F(AccountSecurity, PasswordChecksAreRefusedWhileTheQueueIsFull) {
    const QString token = demoToken();
    auto& workers = service.service().state().workers;
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    int blocking = 0;
    int released = 0;
    // Submits tasks that block on the shared gate, each under a new owner, until tryRun refuses
    // one. blocking counts the accepted tasks and released counts their completions.
    for (quint64 owner = 1ULL << 40; workers.tryRun<bool>(
             {owner, QString::number(owner)},
             [opened] {
                 opened.wait();
                 return true;
             },
             [&released](bool) { ++released; });
         ++owner) {
        ++blocking;
    }
    const struct {
        const char* path;
        QMap<QString, QString> fields;
    } checks[] = {
        {"/user/login", {{"phone", kDemoPhone}, {"password", kDemoPassword}}},
        {"/user/modifyLoginPassword",
         {{"access_token", token}, {"oldpassword", kDemoPassword}, {"password", "x"}}},
        {"/order/payOrder", {{"access_token", token}, {"order_id", "QL2026000101"}, {"pay_pwd", "135790"}}},
    };
    // Each busy refusal comes after a pause; the checks wait theirs together.
    std::vector<QNetworkReply*> refused;
    // All three password-checking requests are started before any of them is awaited.
    for (const auto& check : checks) {
        refused.push_back(client.startPost(QStringLiteral("/custom/v1") + check.path, check.fields));
    }
    waitForAll(refused);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        const auto busy = ServiceClient::read(refused[i]);
        EXPECT_EQ(busy.status(), 10503) << checks[i].path;
        EXPECT_EQ(busy.msg(), "服务繁忙，请稍后再试") << checks[i].path;
    }
    // Opening the gate lets every blocked task finish. Waiting until released equals blocking
    // makes sure the queue has drained before the next login.
    gate.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return released == blocking; }, 10000));
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess)
        << "a busy refusal counts no wrong password";
    // None of the busy refusals recorded a wrong password.
    EXPECT_EQ(service.service().state().wrongPasswords.size(), 0);
}
