#include "account/login_model.h"

#include "platform/foundation/notification_center.h"
#include "platform/foundation/values.h"
#include "service/service_reply.h"
#include "service/user_info_store.h"
#include "widgets/money_text.h"

namespace {

// Shown when the signed-in state could not be stored: the user is not signed in.
constexpr auto kNotStoredMessage = "登录信息保存失败，请稍后重试";

} // namespace

LoginModel::LoginModel() {
    _apiModel.APILogin();
}

void LoginModel::setPhoneAndPassword(const QString& phone, const QString& password) {
    _phone = phone;
    _password = password;
    _apiModel.setParameters({{QStringLiteral("phone"), phone}, {QStringLiteral("password"), password}});
}

void LoginModel::startFetchingFromServer() {
    _apiModel.startFetchingFromServerWithHandler(
        [self = shared_from_this()](const QVariant& reply) { self->handleLoginWithInfoDict(reply); });
}

void LoginModel::handleLoginWithInfoDict(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    if (ServiceReply::reportFailure(info, _onFailure)) {
        return;
    }
    _apiModel.generateUserInfo();
    if (!_apiModel.saveUserInfoWithInfoDict(storedUserInfo(info))) {
        if (const auto block = _onFailure) {
            block(QString::fromUtf8(kNotStoredMessage));
        }
        return;
    }
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        QLatin1String(kUpdateMeViewNotification));
    if (const auto block = _onSuccess) {
        block();
    }
}

// A reply without an amount for the balance stores "0", so no earlier session's balance stays.
QString LoginModel::storedBalance(const QVariant& cents) {
    return MoneyText::isAmountInCents(cents) ? UserInfoStore::balanceOfCents(cents) : QStringLiteral("0");
}

// A null from the service, at any depth, would make the store refuse the whole write and lose
// the login, so every null is stored as empty text instead.
QVariantMap LoginModel::storedUserInfo(const QVariantMap& reply) const {
    const auto valueOf = [&reply](const char* key) { return ServiceReply::storableValue(reply, key); };
    return {
        {QStringLiteral("userId"), foundation::textOf(reply.value(QStringLiteral("userid")))},
        {QStringLiteral("userNickName"), valueOf("name")},
        {QStringLiteral("avatar"), valueOf("avatar")},
        {QStringLiteral("ulevel"), valueOf("ulevel")},
        {QStringLiteral("balance"), storedBalance(reply.value(QStringLiteral("balance")))},
        {QStringLiteral("accessToken"), valueOf("access_token")},
        {QStringLiteral("userLastLoginIP"), valueOf("lastloginip")},
        {QStringLiteral("userLastLoginTime"), valueOf("lastlogintime")},
        {QStringLiteral("userIsLogin"), true},
        {QStringLiteral("phone"), _phone},
        {QStringLiteral("password"), _password},
    };
}
