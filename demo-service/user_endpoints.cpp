/*
 * Handles the user API: login and token renewal, SMS codes, registration checks, registration,
 * password reset and change, name and avatar. Handlers that hash or check passwords take a Respond
 * and answer later. Their work lambda runs on a worker with values copied in. Their done lambda
 * looks the account up again by phone or id, because accounts can change while the worker runs. An
 * SMS code goes out through sendCode or checkRegistered; validateCode returns a proof, which the
 * app sends back as the "token" field for registerAccount or resetPassword to spend.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <algorithm>
#include <optional>

namespace demo {

namespace {

// Eleven ASCII digits, the first a 1, and nothing around them.
bool isPhoneNumber(const QString& phone) {
    constexpr qsizetype kDigits = 11;
    // The size test comes first, so front() is never reached on an empty string. "+8613800000000"
    // fails on size, and "23800000000" fails on its first digit.
    return phone.size() == kDigits && phone.front() == u'1' &&
           std::all_of(phone.cbegin(), phone.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Reply badPhone() {
    return failure(Status::BadPhone, QStringLiteral("手机号码格式不正确"));
}

// Maps each SmsLimit kind to a status and message. TooSoon reports seconds; the others report
// minutes through minutesToWait. ClientLimit and ClientWrongCodes share one status but differ in
// message. Every kind not tested above falls to the wrong-codes refusal at the end.
Reply smsRefusal(const SmsLimit& limit) {
    if (limit.kind == SmsLimit::Kind::Busy) {
        return busy();
    }
    if (limit.kind == SmsLimit::Kind::TooSoon) {
        return failure(Status::CodeTooSoon,
                       QStringLiteral("获取验证码过于频繁，请%1秒后再试").arg(limit.waitSeconds));
    }
    if (limit.kind == SmsLimit::Kind::ClientLimit) {
        return failure(Status::CodeClientLimit, QStringLiteral("当前网络获取验证码过于频繁，请%1分钟后再试")
                                                    .arg(minutesToWait(limit.waitSeconds)));
    }
    if (limit.kind == SmsLimit::Kind::ClientWrongCodes) {
        return failure(Status::CodeClientLimit, QStringLiteral("当前网络验证码错误次数过多，请%1分钟后再试")
                                                    .arg(minutesToWait(limit.waitSeconds)));
    }
    if (limit.kind == SmsLimit::Kind::HourlyLimit) {
        return failure(
            Status::CodeHourlyLimit,
            QStringLiteral("获取验证码次数过多，请%1分钟后再试").arg(minutesToWait(limit.waitSeconds)));
    }
    return failure(
        Status::TooManyWrongCodes,
        QStringLiteral("验证码错误次数过多，请%1分钟后再试").arg(minutesToWait(limit.waitSeconds)));
}

// Handed to runGuess as the answer when the phone's count of wrong passwords blocks a check.
Reply wrongPasswordsRefusal(qint64 waitSeconds) {
    return failure(Status::TooManyWrongPasswords,
                   QStringLiteral("密码错误次数过多，请%1分钟后再试").arg(minutesToWait(waitSeconds)));
}

// Runs a password check for the phone on a worker, within the phone's count of wrong passwords.
template <typename Result>
void checkPassword(ServiceState& state, const Request& request, const Respond& respond, const QString& phone,
                   std::function<Result()> work, std::function<bool(Result)> done) {
    // Both callers' done lambdas return false for a wrong password and true for a success, and
    // that result goes back to runGuess with the phone.
    state.runGuess<Result>(state.wrongPasswords, phone, request, respond, std::move(work), std::move(done),
                           wrongPasswordsRefusal);
}

// The account data the app keeps after a login, with the session's token; the last-login record
// is the one before this login, and becomes this one.
Reply signIn(ServiceState& state, Account& account, const QString& remoteAddress, const QString& token) {
    const QJsonObject payload{
        {QStringLiteral("userid"), account.id},
        {QStringLiteral("name"), account.name},
        {QStringLiteral("avatar"), state.storageUrl(account.avatarPath)},
        {QStringLiteral("ulevel"), account.level},
        {QStringLiteral("balance"), account.balanceCents},
        {QStringLiteral("access_token"), token},
        {QStringLiteral("lastloginip"), account.lastLoginIp},
        {QStringLiteral("lastlogintime"), account.lastLoginTime},
    };
    // These updates come after the payload is built, so the reply still holds the previous values.
    account.lastLoginIp = remoteAddress;
    account.lastLoginTime = state.clock.now();
    return success(payload);
}

// An unknown phone is checked against the decoy hash: it takes as long as a known one and is
// limited the same way, so neither time nor answer tells whether the phone is registered.
void login(ServiceState& state, const Request& request, const Respond& respond) {
    // Both fields must be present before anything else runs; the first missing one is named in the
    // reply.
    if (const QString missing = request.fields.firstMissing({"phone", "password"}); !missing.isEmpty()) {
        respond(missingField(missing));
        return;
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (!isPhoneNumber(phone)) {
        respond(badPhone());
        return;
    }
    const Account* account = state.accounts.byPhone(phone);
    const PasswordHash hash = account != nullptr ? account->password : state.accounts.decoy();
    // The work lambda gets copies of the hash and password only, so the worker touches no shared
    // state.
    checkPassword<bool>(
        state, request, respond, phone,
        [hash, password = request.fields.value(QStringLiteral("password"))] {
            return hash.matches(password);
        },
        [&state, phone, hash, remoteAddress = request.remoteAddress, respond](bool matches) {
            // The account is looked up again rather than reused from before the check. A password
            // that matched the decoy hash still fails here, because an unknown phone has no
            // account.
            Account* account = state.accounts.byPhone(phone);
            // A password changed while this one was checked no longer counts.
            if (!matches || account == nullptr || account->password.hash != hash.hash) {
                respond(failure(Status::WrongPassword, QStringLiteral("手机号或密码错误")));
                return false;
            }
            // A fresh session token is issued for the account on each successful login.
            respond(signIn(state, *account, remoteAddress, state.tokens.issue(account->id)));
            return true;
        });
}

// The next token of the session; the one presented ends.
Reply renew(ServiceState& state, const Request& request) {
    // renew needs both the phone and the token: the token through authorise, the phone compared
    // below.
    if (const QString missing = request.fields.firstMissing({"phone", "access_token"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    // A token presented with another account's phone is answered exactly as an unknown token.
    if (account->phone != request.fields.value(QStringLiteral("phone"))) {
        return ServiceState::tokenRefusal(TokenStore::Check::Unknown);
    }
    QString renewed;
    // Any result other than Valid is turned into its refusal, and renewed is then not used.
    if (const auto check = state.tokens.renew(request.fields.value(QStringLiteral("access_token")), &renewed);
        check != TokenStore::Check::Valid) {
        return ServiceState::tokenRefusal(check);
    }
    // A renewal goes through signIn as well, so it updates the last-login address and time like a
    // login.
    return signIn(state, *account, request.remoteAddress, renewed);
}

Reply sendCode(ServiceState& state, const Request& request) {
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (phone.isEmpty()) {
        return missingField(QStringLiteral("phone"));
    }
    if (!isPhoneNumber(phone)) {
        return badPhone();
    }
    // A phone that already has an account gets no code from here; checkRegistered sends codes for
    // password resets.
    if (state.accounts.byPhone(phone) != nullptr) {
        return failure(Status::PhoneRegistered, QStringLiteral("该手机号已注册"));
    }
    if (const SmsLimit limit = state.sms.send(phone, request.remoteAddress); limit.refused()) {
        return smsRefusal(limit);
    }
    return success();
}

Reply validateCode(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"phone", "code"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (!isPhoneNumber(phone)) {
        return badPhone();
    }
    QString proof;
    // validate fills proof only for a correct, live code. A refusal from the limits is checked
    // first, so an empty proof below means a wrong or expired code.
    const SmsLimit limit = state.sms.validate(phone, request.fields.value(QStringLiteral("code")),
                                              request.remoteAddress, &proof);
    if (limit.refused()) {
        return smsRefusal(limit);
    }
    if (proof.isEmpty()) {
        return failure(Status::WrongCode, QStringLiteral("验证码错误或已过期"));
    }
    // The proof is returned under "token", the field registerAccount and resetPassword later read
    // and redeem.
    return success({{QStringLiteral("token"), proof}});
}

Reply checkRegistered(ServiceState& state, const Request& request) {
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (phone.isEmpty()) {
        return missingField(QStringLiteral("phone"));
    }
    // Lookups are limited per remote address. A wait over zero refuses with minutes, and no room
    // answers busy. Only then is the lookup recorded.
    if (const qint64 wait = state.phoneLookups.waitSeconds(request.remoteAddress); wait > 0) {
        return failure(Status::CodeClientLimit,
                       QStringLiteral("当前网络查询过于频繁，请%1分钟后再试").arg(minutesToWait(wait)));
    }
    if (!state.phoneLookups.hasRoomFor(request.remoteAddress)) {
        return busy();
    }
    state.phoneLookups.record(request.remoteAddress);
    const bool registered = state.accounts.byPhone(phone) != nullptr;
    // A code is sent only for a registered phone whose reason is "ResetPassword". Any other
    // request just reports whether the phone is registered.
    const bool sendsCode =
        registered && request.fields.value(QStringLiteral("reason")) == QLatin1String("ResetPassword");
    if (sendsCode) {
        if (const SmsLimit limit = state.sms.send(phone, request.remoteAddress); limit.refused()) {
            return smsRefusal(limit);
        }
    }
    return success({
        {QStringLiteral("isRegisted"), registered},
        {QStringLiteral("isMsgSended"), sendsCode},
        {QStringLiteral("MsgSendTip"), sendsCode    ? QStringLiteral("验证码已发送")
                                       : registered ? QStringLiteral("未发送验证码")
                                                    : QStringLiteral("该手机号尚未注册")},
    });
}

// Spends the request's proof of an SMS code, once a worker can hash the new password: a busy
// refusal leaves the proof for the next try. False with the refusal sent.
bool redeemProofWhenWorkersHaveRoom(ServiceState& state, const Request& request, const Respond& respond,
                                    const QString& phone) {
    // Room is tested before the proof is spent, so a busy refusal leaves the proof usable for the
    // next try.
    if (!state.workers.hasRoomFor(ServiceState::callerOf(request))) {
        state.refuseAsBusy(respond);
        return false;
    }
    if (!state.sms.redeemProof(phone, request.fields.value(QStringLiteral("token")))) {
        respond(failure(Status::InvalidProof, QStringLiteral("验证已失效，请重新获取验证码")));
        return false;
    }
    return true;
}

void registerAccount(ServiceState& state, const Request& request, const Respond& respond) {
    if (const QString missing = request.fields.firstMissing({"phone", "password", "name", "token"});
        !missing.isEmpty()) {
        respond(missingField(missing));
        return;
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    // Checked before redeeming, so a proof is not spent on a phone that is already registered.
    if (state.accounts.byPhone(phone) != nullptr) {
        respond(failure(Status::PhoneRegistered, QStringLiteral("该手机号已注册")));
        return;
    }
    if (!redeemProofWhenWorkersHaveRoom(state, request, respond, phone)) {
        return;
    }
    state.runOffThread<PasswordHash>(
        request, respond,
        [password = request.fields.value(QStringLiteral("password"))] {
            return PasswordHash::make(password);
        },
        [&state, phone, name = request.fields.value(QStringLiteral("name")), respond](PasswordHash hash) {
            // Checked again after hashing, because another registration for the same phone may
            // finish while this one hashes.
            if (state.accounts.byPhone(phone) != nullptr) {
                respond(failure(Status::PhoneRegistered, QStringLiteral("该手机号已注册")));
                return;
            }
            state.accounts.create(phone, name, std::move(hash));
            respond(success());
        });
}

// A reset ends every session of the account and lifts the limit on wrong passwords.
void resetPassword(ServiceState& state, const Request& request, const Respond& respond) {
    if (const QString missing = request.fields.firstMissing({"token", "phone", "password"});
        !missing.isEmpty()) {
        respond(missingField(missing));
        return;
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    // The account pointer is used only for its id. The done lambda finds the account again by id.
    const Account* account = state.accounts.byPhone(phone);
    if (account == nullptr) {
        respond(failure(Status::UnknownId, QStringLiteral("该手机号尚未注册")));
        return;
    }
    if (!redeemProofWhenWorkersHaveRoom(state, request, respond, phone)) {
        return;
    }
    state.runOffThread<PasswordHash>(
        request, respond,
        [password = request.fields.value(QStringLiteral("password"))] {
            return PasswordHash::make(password);
        },
        [&state, id = account->id, phone, respond](PasswordHash hash) {
            // All sessions of the account end, and the phone's wrong-password count is cleared,
            // once the new hash is in place.
            state.accounts.byId(id)->password = std::move(hash);
            state.tokens.revokeAll(id);
            state.wrongPasswords.clear(phone);
            respond(success());
        });
}

// Needs the account's own token and its current password; the change ends the account's other
// sessions and keeps the one that made it.
void changePassword(ServiceState& state, const Request& request, const Respond& respond) {
    Reply refusal;
    // authorise also requires oldpassword and password, and fills refusal when the token or a
    // field is not right.
    const Account* account =
        state.authorise(request, &refusal, {QStringLiteral("oldpassword"), QStringLiteral("password")});
    if (account == nullptr) {
        respond(refusal);
        return;
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    // The phone is optional here. When it is given, it must be the account's own, or the reply is
    // the unknown-token refusal.
    if (!phone.isEmpty() && phone != account->phone) {
        respond(ServiceState::tokenRefusal(TokenStore::Check::Unknown));
        return;
    }
    const PasswordHash current = account->password;
    // The check runs under the account's phone, so wrong current passwords count toward the same
    // limit as wrong logins.
    checkPassword<std::optional<PasswordHash>>(
        state, request, respond, account->phone,
        [current, old = request.fields.value(QStringLiteral("oldpassword")),
         fresh = request.fields.value(QStringLiteral("password"))]() -> std::optional<PasswordHash> {
            // Verifying the old password and hashing the new one happen in one worker run; a
            // mismatch returns nullopt without hashing.
            if (!current.matches(old)) {
                return std::nullopt;
            }
            return PasswordHash::make(fresh);
        },
        [&state, id = account->id, current, token = request.fields.value(QStringLiteral("access_token")),
         respond](std::optional<PasswordHash> replacement) {
            Account* account = state.accounts.byId(id);
            // A replacement is refused if the old password was wrong, or if the stored hash
            // changed since current was copied.
            if (!replacement || account->password.hash != current.hash) {
                respond(failure(Status::WrongPassword, QStringLiteral("当前密码错误")));
                return false;
            }
            account->password = std::move(*replacement);
            state.tokens.revokeAll(id, token);
            respond(success());
            return true;
        });
}

Reply changeName(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, {QStringLiteral("name")});
    if (account == nullptr) {
        return refusal;
    }
    const QString name = request.fields.value(QStringLiteral("name"));
    // Characters as they are seen, not as UTF-16 counts them.
    if (name.toUcs4().size() > Accounts::kLongestName) {
        return failure(Status::NicknameTooLong,
                       QStringLiteral("用户名不能超过%1个字符").arg(Accounts::kLongestName));
    }
    account->name = name;
    return success();
}

// The avatar is a file the user uploaded from the client that asks.
Reply changeAvatar(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, {QStringLiteral("avatar")});
    if (account == nullptr) {
        return refusal;
    }
    // Another user's file or one of the service's own is answered as missing: whether it exists
    // is not the caller's business.
    const QString path = request.fields.value(QStringLiteral("avatar"));
    // claimAvatar canonicalises the path itself. A kept fixture, another client's upload, or one
    // another account owns fails here just like a missing file.
    if (!state.storedFiles.claimAvatar(path, request.remoteAddress, account->id)) {
        return failure(Status::UnknownId, QStringLiteral("头像文件不存在：%1").arg(path));
    }
    // The canonical form is stored, so the avatar names the same entry the store keys on, whatever
    // case the request used.
    account->avatarPath = UploadStore::canonicalPath(path);
    return success();
}

} // namespace

// postDeferred is used for the four handlers that answer through Respond after worker runs. post
// is used for those that return their Reply at once.
void addUserEndpoints(Router& router, ServiceState& state) {
    router.postDeferred(api(QStringLiteral("/user/login")), withState(state, login));
    router.post(api(QStringLiteral("/user/dlogin")), withState(state, renew));
    router.post(api(QStringLiteral("/user/getMsgCode")), withState(state, sendCode));
    router.post(api(QStringLiteral("/user/validMsgCode")), withState(state, validateCode));
    router.post(api(QStringLiteral("/user/isPhoneRegisted")), withState(state, checkRegistered));
    router.postDeferred(api(QStringLiteral("/user/regist")), withState(state, registerAccount));
    router.postDeferred(api(QStringLiteral("/user/resetLoginPassword")), withState(state, resetPassword));
    router.postDeferred(api(QStringLiteral("/user/modifyLoginPassword")), withState(state, changePassword));
    router.post(api(QStringLiteral("/user/modifyUserName")), withState(state, changeName));
    router.post(api(QStringLiteral("/user/modifyUserAvatar")), withState(state, changeAvatar));
}

} // namespace demo
