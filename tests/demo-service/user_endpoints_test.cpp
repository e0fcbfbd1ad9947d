/*
 * Drives the demo service's user API through the fixture's api helper, checking JSON status codes
 * and messages. It covers login, token renewal, registration by SMS code, password recovery and
 * change, and nickname and avatar changes. Registration and recovery share one flow: a code is
 * sent, service.smsCode reads it back, validMsgCode trades it for a proof token, and regist or
 * resetLoginPassword spends that proof. Tokens expire with the service clock, which tests move
 * with advanceClock. One test runs its own service with day-long tokens to reach the thirty-day
 * session limit.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QImage>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {
// The status of every success. The refusals these tests expect are 10001 for a missing field and
// 10002 for an unknown token. An expired token gets 10003, and a missing file or unregistered
// phone 10004. A wrong password is 10005, a phone already registered 10006, and a wrong or spent
// code 10007. A bad proof gets 10008, a malformed phone 10009, and a name that is too long 10013.
constexpr int kSuccess = 10000;
// A phone with no account at the start, which the registration tests claim.
constexpr auto kNewPhone = "13912345678";
} // namespace

class UserEndpoints : public DemoServiceTest {
protected:
    // Asks for a registration code and validates it; answers the proof token.
    QString validatedProof(const QString& phone) {
        EXPECT_EQ(api(client, "/user/getMsgCode", {{"phone", phone}}).status(), kSuccess);
        // The code is the one the service recorded for this phone. The proof is the token field of
        // the validation reply, and it is empty if validation fails.
        return api(client, "/user/validMsgCode", {{"phone", phone}, {"code", service.smsCode(phone)}})
            .json()
            .value("token")
            .toString();
    }
    ServiceClient::Response registerAccount(const QString& phone, const QString& token) {
        // Login later uses the same password string, spaces and plus sign included, so it must
        // arrive unchanged.
        return api(client, "/user/regist",
                   {{"phone", phone},
                    {"password", "secret 1+1"},
                    {"name", "新用户"},
                    {"token", token},
                    {"dlfrom", "7"},
                    {"os_type", "1"},
                    {"os_version", "17.0"},
                    {"device_id", "0F0E0D0C-0000-4000-8000-000000000001"}});
    }
};

// Login answers every field the app reads, a 32-character token, and an avatar URL that serves a
// decodable image. A second login gets a different token, reports the loopback address, and gives
// a login time no earlier than the first.
TEST_F(UserEndpoints, LoginAnswersTheAccountAndAFreshToken) {
    const QJsonObject first = login(kDemoPhone, kDemoPassword).json();
    EXPECT_EQ(first.value("status").toInt(), kSuccess);
    EXPECT_EQ(first.value("msg").toString(), "状态正常");
    for (const char* key :
         {"userid", "name", "avatar", "ulevel", "balance", "access_token", "lastloginip", "lastlogintime"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    EXPECT_TRUE(first.value("userid").isDouble());
    EXPECT_TRUE(first.value("balance").isDouble());
    EXPECT_EQ(first.value("access_token").toString().size(), 32);

    const auto avatar = client.getUrl(first.value("avatar").toString());
    EXPECT_EQ(avatar.httpStatus, 200);
    EXPECT_FALSE(QImage::fromData(avatar.body).isNull());

    const QJsonObject second = login(kDemoPhone, kDemoPassword).json();
    EXPECT_NE(second.value("access_token"), first.value("access_token"));
    EXPECT_EQ(second.value("lastloginip").toString(), "127.0.0.1");
    EXPECT_GE(second.value("lastlogintime").toInteger(), first.value("lastlogintime").toInteger());
}

// Missing or empty fields are 10001. A wrong password, one with a trailing space, and an unknown
// phone all share 10005. Every refusal is still HTTP 200, with a message and no token.
TEST_F(UserEndpoints, LoginRefusals) {
    const struct {
        QMap<QString, QString> fields;
        int status;
    } cases[] = {
        {{{"password", kDemoPassword}}, 10001},
        {{{"phone", kDemoPhone}}, 10001},
        {{{"phone", kDemoPhone}, {"password", ""}}, 10001},
        {{{"phone", kDemoPhone}, {"password", "wrong"}}, 10005},
        {{{"phone", kDemoPhone}, {"password", QString(kDemoPassword) + " "}}, 10005},
        {{{"phone", "13000000000"}, {"password", kDemoPassword}}, 10005},
    };
    for (const auto& c : cases) {
        const auto reply = api(client, "/user/login", c.fields);
        EXPECT_EQ(reply.httpStatus, 200);
        EXPECT_EQ(reply.status(), c.status) << c.fields.keys().join(",").toStdString();
        EXPECT_FALSE(reply.msg().isEmpty());
        EXPECT_FALSE(reply.json().contains("access_token"));
    }
}

// A renewal returns a different token. 901 seconds later, one more than fifteen minutes, that
// token is refused as expired (10003), while a password login still works.
TEST_F(UserEndpoints, RenewalGivesANewTokenUntilTheTokenExpires) {
    const QString token = demoToken();
    const auto renewed = api(client, "/user/dlogin", {{"phone", kDemoPhone}, {"access_token", token}});
    ASSERT_EQ(renewed.status(), kSuccess);
    const QString fresh = renewed.json().value("access_token").toString();
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_NE(fresh, token);

    service.advanceClock(901);
    const auto expired = api(client, "/user/dlogin", {{"phone", kDemoPhone}, {"access_token", fresh}});
    EXPECT_EQ(expired.status(), 10003);
    EXPECT_EQ(expired.msg(), "登录已过期，请重新登录");
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess);
}

// Missing fields are 10001. An unknown token, or a real token sent with another phone, is 10002.
TEST_F(UserEndpoints, RenewalRefusals) {
    const QString token = demoToken();
    const struct {
        QMap<QString, QString> fields;
        int status;
    } cases[] = {
        {{{"phone", kDemoPhone}}, 10001},
        {{{"access_token", token}}, 10001},
        {{{"phone", kDemoPhone}, {"access_token", "0123456789abcdef0123456789abcdef"}}, 10002},
        {{{"phone", "13000000000"}, {"access_token", token}}, 10002},
    };
    for (const auto& c : cases) {
        const auto reply = api(client, "/user/dlogin", c.fields);
        EXPECT_EQ(reply.status(), c.status) << c.fields.keys().join(",").toStdString();
        EXPECT_FALSE(reply.msg().isEmpty());
    }
}

// After registering, a login with the new password shows the chosen name, a zero balance and a
// served avatar. The phone is then taken, so asking for another code or reusing the proof answers
// 10006.
TEST_F(UserEndpoints, RegistrationWithAnSmsCodeThenLogin) {
    const QString proof = validatedProof(kNewPhone);
    ASSERT_FALSE(proof.isEmpty());
    EXPECT_EQ(registerAccount(kNewPhone, proof).status(), kSuccess);

    const QJsonObject account = login(kNewPhone, "secret 1+1").json();
    EXPECT_EQ(account.value("status").toInt(), kSuccess);
    EXPECT_EQ(account.value("name").toString(), "新用户");
    EXPECT_EQ(account.value("balance").toInteger(), 0);
    EXPECT_EQ(client.getUrl(account.value("avatar").toString()).httpStatus, 200);

    EXPECT_EQ(api(client, "/user/getMsgCode", {{"phone", kNewPhone}}).status(), 10006);
    EXPECT_EQ(registerAccount(kNewPhone, proof).status(), 10006);
}

TEST_F(UserEndpoints, RegistrationRefusals) {
    // getMsgCode refuses a missing phone, a malformed one and a registered one, and records no
    // code for the registered phone.
    EXPECT_EQ(api(client, "/user/getMsgCode", {}).status(), 10001);
    EXPECT_EQ(api(client, "/user/getMsgCode", {{"phone", "12345"}}).status(), 10009);
    EXPECT_EQ(api(client, "/user/getMsgCode", {{"phone", kDemoPhone}}).status(), 10006);
    EXPECT_TRUE(service.smsCode(kDemoPhone).isEmpty());

    // Validating a code that was never sent is 10007. A proof never issued, or issued for another
    // phone, is 10008.
    EXPECT_EQ(api(client, "/user/validMsgCode", {{"phone", kNewPhone}, {"code", "123456"}}).status(), 10007);
    EXPECT_EQ(api(client, "/user/validMsgCode", {{"phone", kNewPhone}}).status(), 10001);
    EXPECT_EQ(registerAccount(kNewPhone, "0123456789abcdef0123456789abcdef").status(), 10008);

    const QString proof = validatedProof(kNewPhone);
    EXPECT_EQ(registerAccount("13700000000", proof).status(), 10008) << "a proof belongs to its phone";
    // Without a password and name the request is 10001, even with a valid proof.
    EXPECT_EQ(api(client, "/user/regist", {{"phone", kNewPhone}, {"token", proof}}).status(), 10001);
}

// Five wrong tries spend the code, so the right code then fails too.
TEST_F(UserEndpoints, ACodeIsSpentByUseAndByTooManyWrongTries) {
    ASSERT_EQ(api(client, "/user/getMsgCode", {{"phone", kNewPhone}}).status(), kSuccess);
    const QString code = service.smsCode(kNewPhone);
    // Picks a wrong code that differs from the real one whatever it is: if the code is 000000, the
    // wrong one is 111111.
    const QString wrong = code == "000000" ? "111111" : "000000";
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(api(client, "/user/validMsgCode", {{"phone", kNewPhone}, {"code", wrong}}).status(), 10007);
    }
    EXPECT_EQ(api(client, "/user/validMsgCode", {{"phone", kNewPhone}, {"code", code}}).status(), 10007);

    // After kSecondsBetweenCodes a new code can be sent. Once it has been validated, validating it
    // again is refused, so one use spends a code.
    service.advanceClock(demo::SmsCenter::kSecondsBetweenCodes);
    const QString proof = validatedProof(kNewPhone);
    EXPECT_FALSE(proof.isEmpty());
    EXPECT_EQ(api(client, "/user/validMsgCode", {{"phone", kNewPhone}, {"code", service.smsCode(kNewPhone)}})
                  .status(),
              10007);
}

// For an unknown phone, isPhoneRegisted sends nothing. For a registered one with reason
// ResetPassword, it sends a code and a tip. That code's proof resets the password once: the new
// password works, the old one is 10005, and repeating the reset is 10008.
TEST_F(UserEndpoints, PasswordRecovery) {
    const QJsonObject unknown =
        api(client, "/user/isPhoneRegisted", {{"phone", kNewPhone}, {"reason", "ResetPassword"}}).json();
    EXPECT_EQ(unknown.value("status").toInt(), kSuccess);
    EXPECT_FALSE(unknown.value("isRegisted").toBool());
    EXPECT_FALSE(unknown.value("isMsgSended").toBool());
    EXPECT_TRUE(service.smsCode(kNewPhone).isEmpty());

    const QJsonObject known =
        api(client, "/user/isPhoneRegisted", {{"phone", kDemoPhone}, {"reason", "ResetPassword"}}).json();
    EXPECT_TRUE(known.value("isRegisted").toBool());
    EXPECT_TRUE(known.value("isMsgSended").toBool());
    EXPECT_TRUE(known.value("MsgSendTip").isString());

    const QString proof =
        api(client, "/user/validMsgCode", {{"phone", kDemoPhone}, {"code", service.smsCode(kDemoPhone)}})
            .json()
            .value("token")
            .toString();
    const QMap<QString, QString> reset{{"token", proof}, {"phone", kDemoPhone}, {"password", "新密码-2026"}};
    const auto done = api(client, "/user/resetLoginPassword", reset);
    EXPECT_EQ(done.status(), kSuccess);
    EXPECT_EQ(done.msg(), "状态正常");
    EXPECT_EQ(login(kDemoPhone, "新密码-2026").status(), kSuccess);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), 10005);
    EXPECT_EQ(api(client, "/user/resetLoginPassword", reset).status(), 10008) << "the proof is spent";
}

TEST_F(UserEndpoints, PasswordRecoveryRefusals) {
    // A reset for an unregistered phone is 10004, and a bad proof for a registered one is 10008.
    // Without a reason, isPhoneRegisted reports registration but sends no code.
    EXPECT_EQ(api(client, "/user/isPhoneRegisted", {}).status(), 10001);
    EXPECT_EQ(api(client, "/user/resetLoginPassword", {{"phone", kDemoPhone}, {"password", "x"}}).status(),
              10001);
    EXPECT_EQ(
        api(client, "/user/resetLoginPassword", {{"token", "abc"}, {"phone", kNewPhone}, {"password", "x"}})
            .status(),
        10004);
    EXPECT_EQ(
        api(client, "/user/resetLoginPassword", {{"token", "abc"}, {"phone", kDemoPhone}, {"password", "x"}})
            .status(),
        10008);
    const QJsonObject noReason = api(client, "/user/isPhoneRegisted", {{"phone", kDemoPhone}}).json();
    EXPECT_TRUE(noReason.value("isRegisted").toBool());
    EXPECT_FALSE(noReason.value("isMsgSended").toBool());
}

TEST_F(UserEndpoints, ChangePasswordNeedsTheTokenAndTheCurrentPassword) {
    const QString token = demoToken();
    // Every call names the same phone and new password; only the token and the current password
    // vary.
    const auto change = [this](const QString& token, const QString& old) {
        return api(client, "/user/modifyLoginPassword",
                   {{"access_token", token},
                    {"phone", kDemoPhone},
                    {"oldpassword", old},
                    {"password", "another-pass"}});
    };
    // An empty or unknown token is 10002 and a wrong current password is 10005. The login that
    // follows shows none of them changed the password.
    EXPECT_EQ(change("", kDemoPassword).status(), 10002);
    EXPECT_EQ(change("0123456789abcdef0123456789abcdef", kDemoPassword).status(), 10002);
    EXPECT_EQ(change(token, "wrong").status(), 10005);
    EXPECT_EQ(api(client, "/user/modifyLoginPassword", {{"access_token", token}, {"password", "x"}}).status(),
              10001);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), kSuccess);

    EXPECT_EQ(change(token, kDemoPassword).status(), kSuccess);
    EXPECT_EQ(login(kDemoPhone, "another-pass").status(), kSuccess);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).status(), 10005);
}

TEST_F(UserEndpoints, ChangeNicknameWithTheToken) {
    const QString token = demoToken();
    // Without a valid token the request is 10002; with a token but no name, it is 10001.
    EXPECT_EQ(api(client, "/user/modifyUserName", {{"name", "鲸落"}}).status(), 10002);
    EXPECT_EQ(api(client, "/user/modifyUserName", {{"access_token", "nope"}, {"name", "鲸落"}}).status(),
              10002);
    EXPECT_EQ(api(client, "/user/modifyUserName", {{"access_token", token}}).status(), 10001);
    EXPECT_EQ(api(client, "/user/modifyUserName", {{"access_token", token}, {"name", "鲸落"}}).status(),
              kSuccess);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).json().value("name").toString(), "鲸落");

    // Twenty characters at most, however many UTF-16 units they take.
    const QString longest = QString(19, QChar(u'鲸')) + QString::fromUcs4(U"\U0001F40B");
    EXPECT_EQ(api(client, "/user/modifyUserName", {{"access_token", token}, {"name", longest}}).status(),
              kSuccess);
    const auto tooLong =
        api(client, "/user/modifyUserName", {{"access_token", token}, {"name", longest + QLatin1Char('a')}});
    EXPECT_EQ(tooLong.status(), 10013);
    EXPECT_EQ(tooLong.msg(), "用户名不能超过20个字符");
    EXPECT_EQ(login(kDemoPhone, kDemoPassword).json().value("name").toString(), longest);

    // The same token has expired after 901 seconds, for renaming as well.
    service.advanceClock(901);
    EXPECT_EQ(api(client, "/user/modifyUserName", {{"access_token", token}, {"name", "x"}}).status(), 10003);
}

TEST_F(UserEndpoints, AnAvatarIsAFileTheUserUploaded) {
    const QString token = demoToken();
    const auto setAvatar = [this](const QString& token, const QString& path) {
        return api(client, "/user/modifyUserAvatar", {{"access_token", token}, {"avatar", path}});
    };
    // A path no file was uploaded to is 10004. A missing avatar field is 10001, and a missing
    // token is 10002.
    EXPECT_EQ(setAvatar(token, "/uavatar/missing.png").status(), 10004);
    EXPECT_EQ(api(client, "/user/modifyUserAvatar", {{"access_token", token}}).status(), 10001);
    EXPECT_EQ(api(client, "/user/modifyUserAvatar", {{"avatar", "/uavatar/default.png"}}).status(), 10002);

    // The three JPEG opening bytes are enough for the file to be served as image/jpeg.
    const QByteArray photo("\xFF\xD8\xFF jpeg");
    ASSERT_EQ(uploadSigned(photo, "/uavatar/new.png").httpStatus, 200);
    EXPECT_EQ(setAvatar(token, "/uavatar/new.png").status(), kSuccess);
    const QString avatar = login(kDemoPhone, kDemoPassword).json().value("avatar").toString();
    EXPECT_EQ(avatar, service.origin() + "/storage/quellary/uavatar/new.png");
    const auto served = client.getUrl(avatar);
    EXPECT_EQ(served.body, photo);
    EXPECT_EQ(served.contentType, "image/jpeg");

    auto& state = service.service().state();
    // A second account, and a file stored directly for another address, set up paths an avatar may
    // not take. These are another user's avatar in any letter case, another client's upload, and
    // the service's own default picture.
    state.accounts.create(kNewPhone, "另一位", demo::PasswordHash::make("other-pass"));
    const QString other = login(kNewPhone, "other-pass").json().value("access_token").toString();
    ASSERT_EQ(state.storedFiles.store("/uavatar/elsewhere.png", photo, state.clock.now(), "192.0.2.7", {}),
              demo::UploadStore::Outcome::Stored);
    const struct {
        const char* path;
        const char* why;
    } notTheirs[] = {
        {"/uavatar/new.png", "another user's avatar"},
        {"/UAVATAR/new.png", "another user's avatar, in other letters"},
        {"/uavatar/elsewhere.png", "uploaded by another client"},
        {"/uavatar/default.png", "a picture of the service's own"},
    };
    // Each path is 10004 with the path in the message, and the second account keeps the default
    // avatar.
    for (const auto& [path, why] : notTheirs) {
        const auto refused = setAvatar(other, path);
        EXPECT_EQ(refused.status(), 10004) << why;
        EXPECT_EQ(refused.msg(), QStringLiteral("头像文件不存在：%1").arg(path)) << why;
    }
    EXPECT_EQ(login(kNewPhone, "other-pass").json().value("avatar").toString(),
              service.origin() + "/storage/quellary/uavatar/default.png");
}

// Renewing retires the old token for renewal at once (10002). It still serves other requests for
// kRenewalGraceSeconds, after which it counts as expired (10003), while the new token works.
TEST_F(UserEndpoints, RenewalEndsTheTokenItRenews) {
    const QString token = demoToken();
    const auto renew = [this](const QString& token) {
        return api(client, "/user/dlogin", {{"phone", kDemoPhone}, {"access_token", token}});
    };
    const auto rename = [this](const QString& token) {
        return api(client, "/user/modifyUserName", {{"access_token", token}, {"name", "小鲸鱼"}}).status();
    };
    const QString fresh = renew(token).json().value("access_token").toString();
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_EQ(renew(token).status(), 10002) << "a renewed token is not renewed again";
    EXPECT_EQ(rename(token), kSuccess) << "requests already on their way with it still pass";
    service.advanceClock(demo::TokenStore::kRenewalGraceSeconds);
    EXPECT_EQ(rename(token), 10003);
    EXPECT_EQ(rename(fresh), kSuccess);
}

TEST_F(UserEndpoints, ASessionEndsThirtyDaysAfterItsPasswordLogin) {
    constexpr qint64 kDay = 86400;
    // A separate service with day-long tokens, 86400 seconds, lets the thirty-day limit be reached
    // in thirty renewals.
    demo::testing::RunningDemoService dayTokens(static_cast<int>(kDay));
    ServiceClient dayClient(dayTokens.origin());
    QString token = api(dayClient, "/user/login", {{"phone", kDemoPhone}, {"password", kDemoPassword}})
                        .json()
                        .value("access_token")
                        .toString();
    // Renewed a little sooner each day, the thirtieth time less than four hours before the end.
    constexpr qint64 kRenewedAfter = kDay - 400;
    // Each renewal comes 400 seconds short of a day. After 30 of them, 30 × 86000 = 2580000
    // seconds have passed, which is 12000 short of 2592000, or thirty days.
    for (int day = 1; day <= 30; ++day) {
        dayTokens.advanceClock(kRenewedAfter);
        const auto renewed = api(dayClient, "/user/dlogin", {{"phone", kDemoPhone}, {"access_token", token}});
        ASSERT_EQ(renewed.status(), kSuccess) << "day " << day;
        token = renewed.json().value("access_token").toString();
    }
    // Advances the remaining 12000 seconds to exactly thirty days after the password login. The
    // last token is well within its day, yet renewal and renaming both answer 10003. A new
    // password login starts a fresh session.
    dayTokens.advanceClock(30 * kDay - 30 * kRenewedAfter);
    for (const char* path : {"/user/dlogin", "/user/modifyUserName"}) {
        const auto ended =
            api(dayClient, path, {{"phone", kDemoPhone}, {"access_token", token}, {"name", "小鲸鱼"}});
        EXPECT_EQ(ended.status(), 10003) << path;
        EXPECT_EQ(ended.msg(), "登录已过期，请重新登录") << path;
    }
    EXPECT_EQ(api(dayClient, "/user/login", {{"phone", kDemoPhone}, {"password", kDemoPassword}}).status(),
              kSuccess);
}
