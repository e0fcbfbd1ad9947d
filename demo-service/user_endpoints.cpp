#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QRegularExpression>

namespace demo {

namespace {

bool isPhoneNumber(const QString& phone) {
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(phone).hasMatch();
}

// A fresh token and the account data the app keeps after a login; the last-login record is
// the one before this login, and becomes this one.
Reply signIn(ServiceState& state, Account& account, const Request& request) {
    const QJsonObject payload{
        {QStringLiteral("userid"), account.id},
        {QStringLiteral("name"), account.name},
        {QStringLiteral("avatar"), state.storageUrl(account.avatarPath)},
        {QStringLiteral("ulevel"), account.level},
        {QStringLiteral("balance"), account.balanceCents},
        {QStringLiteral("access_token"), state.tokens.issue(account.id)},
        {QStringLiteral("lastloginip"), account.lastLoginIp},
        {QStringLiteral("lastlogintime"), account.lastLoginTime},
    };
    account.lastLoginIp = request.remoteAddress;
    account.lastLoginTime = state.clock.now();
    return success(payload);
}

Reply login(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"phone", "password"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    Account* account = state.accounts.byPhone(request.fields.value(QStringLiteral("phone")));
    if (account == nullptr || !account->password.matches(request.fields.value(QStringLiteral("password")))) {
        return failure(Status::WrongPassword, QStringLiteral("手机号或密码错误"));
    }
    return signIn(state, *account, request);
}

Reply renew(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"phone", "access_token"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    if (account->phone != request.fields.value(QStringLiteral("phone"))) {
        return failure(Status::InvalidToken, QStringLiteral("登录信息无效，请重新登录"));
    }
    return signIn(state, *account, request);
}

Reply sendCode(ServiceState& state, const Request& request) {
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (phone.isEmpty()) {
        return missingField(QStringLiteral("phone"));
    }
    if (!isPhoneNumber(phone)) {
        return failure(Status::BadPhone, QStringLiteral("手机号码格式不正确"));
    }
    if (state.accounts.byPhone(phone) != nullptr) {
        return failure(Status::PhoneRegistered, QStringLiteral("该手机号已注册"));
    }
    state.sms.send(phone);
    return success();
}

Reply validateCode(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"phone", "code"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    const QString proof = state.sms.validate(request.fields.value(QStringLiteral("phone")),
                                             request.fields.value(QStringLiteral("code")));
    if (proof.isEmpty()) {
        return failure(Status::WrongCode, QStringLiteral("验证码错误或已过期"));
    }
    return success({{QStringLiteral("token"), proof}});
}

Reply checkRegistered(ServiceState& state, const Request& request) {
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (phone.isEmpty()) {
        return missingField(QStringLiteral("phone"));
    }
    const bool registered = state.accounts.byPhone(phone) != nullptr;
    const bool sendsCode =
        registered && request.fields.value(QStringLiteral("reason")) == QLatin1String("ResetPassword");
    if (sendsCode) {
        state.sms.send(phone);
    }
    return success({
        {QStringLiteral("isRegisted"), registered},
        {QStringLiteral("isMsgSended"), sendsCode},
        {QStringLiteral("MsgSendTip"), sendsCode    ? QStringLiteral("验证码已发送")
                                       : registered ? QStringLiteral("未发送验证码")
                                                    : QStringLiteral("该手机号尚未注册")},
    });
}

Reply registerAccount(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"phone", "password", "name", "token"});
        !missing.isEmpty()) {
        return missingField(missing);
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    if (state.accounts.byPhone(phone) != nullptr) {
        return failure(Status::PhoneRegistered, QStringLiteral("该手机号已注册"));
    }
    if (!state.sms.redeemProof(phone, request.fields.value(QStringLiteral("token")))) {
        return failure(Status::InvalidProof, QStringLiteral("验证已失效，请重新获取验证码"));
    }
    state.accounts.create(phone, request.fields.value(QStringLiteral("name")),
                          request.fields.value(QStringLiteral("password")));
    return success();
}

Reply resetPassword(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"token", "phone", "password"});
        !missing.isEmpty()) {
        return missingField(missing);
    }
    const QString phone = request.fields.value(QStringLiteral("phone"));
    Account* account = state.accounts.byPhone(phone);
    if (account == nullptr) {
        return failure(Status::UnknownId, QStringLiteral("该手机号尚未注册"));
    }
    if (!state.sms.redeemProof(phone, request.fields.value(QStringLiteral("token")))) {
        return failure(Status::InvalidProof, QStringLiteral("验证已失效，请重新获取验证码"));
    }
    account->password = PasswordHash::make(request.fields.value(QStringLiteral("password")));
    return success();
}

Reply changePassword(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"phone", "oldpassword", "password"});
        !missing.isEmpty()) {
        return missingField(missing);
    }
    Account* account = state.accounts.byPhone(request.fields.value(QStringLiteral("phone")));
    if (account == nullptr ||
        !account->password.matches(request.fields.value(QStringLiteral("oldpassword")))) {
        return failure(Status::WrongPassword, QStringLiteral("当前密码错误"));
    }
    account->password = PasswordHash::make(request.fields.value(QStringLiteral("password")));
    return success();
}

Reply changeName(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, {QStringLiteral("name")});
    if (account == nullptr) {
        return refusal;
    }
    account->name = request.fields.value(QStringLiteral("name"));
    return success();
}

Reply changeAvatar(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, {QStringLiteral("avatar")});
    if (account == nullptr) {
        return refusal;
    }
    const QString path = request.fields.value(QStringLiteral("avatar"));
    if (!state.storedFiles.contains(path)) {
        return failure(Status::UnknownId, QStringLiteral("头像文件不存在：%1").arg(path));
    }
    account->avatarPath = path;
    return success();
}

} // namespace

void addUserEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/user/login")), withState(state, login));
    router.post(api(QStringLiteral("/user/dlogin")), withState(state, renew));
    router.post(api(QStringLiteral("/user/getMsgCode")), withState(state, sendCode));
    router.post(api(QStringLiteral("/user/validMsgCode")), withState(state, validateCode));
    router.post(api(QStringLiteral("/user/isPhoneRegisted")), withState(state, checkRegistered));
    router.post(api(QStringLiteral("/user/regist")), withState(state, registerAccount));
    router.post(api(QStringLiteral("/user/resetLoginPassword")), withState(state, resetPassword));
    router.post(api(QStringLiteral("/user/modifyLoginPassword")), withState(state, changePassword));
    router.post(api(QStringLiteral("/user/modifyUserName")), withState(state, changeName));
    router.post(api(QStringLiteral("/user/modifyUserAvatar")), withState(state, changeAvatar));
}

} // namespace demo
