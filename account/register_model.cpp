/*
 * Builds the three registration requests on one lazily made APIModel and turns their replies into
 * steps. Each step has a setter that picks the endpoint and fills the parameters, and a start call
 * that sends it. The phone and the validation token are kept between calls, so the final request
 * needs a code validation first. Every reply goes through checkReply, which reports failure to
 * onFailure. Only success reaches onSuccess.
 */
#include "account/register_model.h"

#include "account/login_model.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/values.h"
#include "service/service_reply.h"
#include "widgets/app_delegate_services.h"

#include <QSysInfo>

namespace {

// Registration comes from the phone client on its operating system.
constexpr auto kRegisteredFrom = "7";
constexpr auto kOsType = "1";

} // namespace

// Made on first use, so the model's requests share one APIModel.
APIModel& RegisterModel::apiModel() {
    if (!_apiModel) {
        _apiModel = std::make_unique<APIModel>();
    }
    return *_apiModel;
}

// Only prepares the request. Nothing is sent until startFetchingMSGCodeFromServer.
void RegisterModel::setPhone(const QString& phone) {
    apiModel().APIGetMsgCode();
    apiModel().setParameters({{QStringLiteral("phone"), phone}});
    _phoneString = phone;
}

void RegisterModel::startFetchingMSGCodeFromServer() {
    send(&RegisterModel::handleMSGCodeWithInfoDict);
}

void RegisterModel::handleMSGCodeWithInfoDict(const QVariant& reply) {
    if (checkReply(foundation::mapValue(reply))) {
        succeed(kStepCodeSent);
    }
}

void RegisterModel::setPhoneMsgCode(const QString& phone, const QString& code) {
    apiModel().APIValidMsgCode();
    apiModel().setParameters({{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}});
    _phoneString = phone;
}

void RegisterModel::startFetchingMSGCodeValidationFromServer() {
    send(&RegisterModel::handleMSGCodeValidationWithInfoDict);
}

void RegisterModel::handleMSGCodeValidationWithInfoDict(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    if (checkReply(info)) {
        // Kept for setNickNamePassword, whose request sends it back as proof of the number.
        _tokenString = foundation::textOf(info.value(QStringLiteral("token")));
        succeed(kStepCodeValid);
    }
}

void RegisterModel::setNickNamePassword(const QString& nickName, const QString& password) {
    // Built now but saved only when the registration reply succeeds.
    _registeredProfile = {
        {QStringLiteral("userNickName"), nickName},
        {QStringLiteral("userPhoneNumber"), _phoneString},
        {QStringLiteral("userIsLogin"), true},
    };
    apiModel().APIRegist();
    apiModel().setParameters({
        {QStringLiteral("phone"), _phoneString},
        {QStringLiteral("password"), password},
        {QStringLiteral("name"), nickName},
        {QStringLiteral("token"), _tokenString},
        {QStringLiteral("dlfrom"), QLatin1String(kRegisteredFrom)},
        {QStringLiteral("os_type"), QLatin1String(kOsType)},
        {QStringLiteral("os_version"), QSysInfo::productVersion()},
        {QStringLiteral("device_id"), AppDelegateServices::shared().deviceId()},
    });
}

void RegisterModel::startFetchingFinalRegisterInfoFromServer() {
    send(&RegisterModel::handleFinalRegisterInfoWithInfoDict);
}

// Only the profile is stored: the user still signs in to get a token.
void RegisterModel::handleFinalRegisterInfoWithInfoDict(const QVariant& reply) {
    if (!checkReply(foundation::mapValue(reply))) {
        return;
    }
    apiModel().saveUserInfoWithInfoDict(_registeredProfile);
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        QLatin1String(LoginModel::kUpdateMeViewNotification));
    succeed(kStepRegistered);
}

// The callback holds a shared_ptr to the model, so it outlives its owner until the reply comes.
// This needs the model to be owned by a shared_ptr.
void RegisterModel::send(ReplyHandler handler) {
    apiModel().startFetchingFromServerWithHandler(
        [self = shared_from_this(), handler](const QVariant& reply) { ((*self).*handler)(reply); });
}

bool RegisterModel::checkReply(const QVariantMap& reply) {
    // reportFailure answers true for a failed reply and hands its message to onFailure.
    return !ServiceReply::reportFailure(reply, _onFailure);
}

void RegisterModel::succeed(int step) {
    // A copy is called, so the block may replace or clear onSuccess while it runs.
    if (const auto block = _onSuccess) {
        block(step);
    }
}
