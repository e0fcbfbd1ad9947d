/*
 * Runs the three password-recovery requests on one lazily made APIModel, and each call sends at
 * once. send checks every reply for failure in one place. Each handler therefore sees only
 * successful replies, already turned into a map. The phone and token from the earlier steps are
 * kept for updateLoginPassword, so the calls must come in order.
 */
#include "account/reset_password_model.h"

#include "platform/foundation/values.h"
#include "service/service_reply.h"

namespace {

constexpr auto kResetReason = "ResetPassword";

} // namespace

APIModel& ResetPasswordModel::apiModel() {
    if (!_apiModel) {
        _apiModel = std::make_unique<APIModel>();
    }
    return *_apiModel;
}

void ResetPasswordModel::validatePhoneRegisteredWithPhoneNumber(const QString& phone) {
    // Stored for updateLoginPassword.
    _phone = phone;
    apiModel().APIIsPhoneRegistered();
    apiModel().setParameters(
        {{QStringLiteral("phone"), phone}, {QStringLiteral("reason"), QLatin1String(kResetReason)}});
    // Every reply is checked for failure once, in send.
    send(&ResetPasswordModel::handleRegistrationCheck);
}

void ResetPasswordModel::validateVerifyCodeWithPhoneVerifyCode(const QString& phone, const QString& code) {
    _phone = phone;
    apiModel().APIValidMsgCode();
    apiModel().setParameters({{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}});
    send(&ResetPasswordModel::handleCodeValidation);
}

// Needs a prior successful validateVerifyCodeWithPhoneVerifyCode. Without one, an empty token and
// whatever phone was last set are sent.
void ResetPasswordModel::updateLoginPassword(const QString& password) {
    apiModel().APIResetLoginPassword();
    apiModel().setParameters({
        {QStringLiteral("token"), _token},
        {QStringLiteral("phone"), _phone},
        {QStringLiteral("password"), password},
    });
    send(&ResetPasswordModel::handlePasswordReset);
}

void ResetPasswordModel::send(ReplyHandler handler) {
    apiModel().startFetchingFromServerWithHandler(
        [self = shared_from_this(), handler](const QVariant& reply) {
            const QVariantMap info = foundation::mapValue(reply);
            if (!ServiceReply::reportFailure(info, self->_onFailure)) {
                ((*self).*handler)(info);
            }
        });
}

void ResetPasswordModel::handleRegistrationCheck(const QVariantMap& reply) {
    // The service's "isRegisted" key is handed on as "isRegistered". The other two keys keep their
    // names.
    const QVariantMap info{
        {QStringLiteral("isRegistered"), foundation::boolValue(reply.value(QStringLiteral("isRegisted")))},
        {QStringLiteral("isMsgSended"), foundation::boolValue(reply.value(QStringLiteral("isMsgSended")))},
        {QStringLiteral("MsgSendTip"), foundation::textOf(reply.value(QStringLiteral("MsgSendTip")))},
    };
    // A copy is called, so the block may replace onSuccess while it runs.
    if (const auto block = _onSuccess) {
        block(kStepRegistrationChecked, info);
    }
}

void ResetPasswordModel::handleCodeValidation(const QVariantMap& reply) {
    // Kept for the new-password request.
    _token = foundation::textOf(reply.value(QStringLiteral("token")));
    if (const auto block = _onSuccess) {
        block(kStepCodeValid, {{QStringLiteral("token"), _token}});
    }
}

void ResetPasswordModel::handlePasswordReset(const QVariantMap& reply) {
    QString message = ServiceReply::message(reply);
    // The service's plain "all is well" is shown to the user as what happened.
    if (message == QStringLiteral("状态正常")) {
        message = QStringLiteral("密码重置成功");
    }
    if (const auto block = _onSuccess) {
        block(kStepPasswordReset, {{QStringLiteral("msg"), message}});
    }
}
