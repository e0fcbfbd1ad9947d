#pragma once

#include "service/api_model.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

// The three password-recovery requests: whether the number is registered (the service then sends
// the SMS code), the code's validation (its token proves the number) and the new password. Each
// sends at once and reports its step to onSuccess with a dictionary: 0 { isRegistered,
// isMsgSended, MsgSendTip }, 1 { token }, 2 { msg }. Nothing is stored.
class ResetPasswordModel : public std::enable_shared_from_this<ResetPasswordModel> {
public:
    static constexpr int kStepRegistrationChecked = 0;
    static constexpr int kStepCodeValid = 1;
    static constexpr int kStepPasswordReset = 2;

    ResetPasswordModel() = default;
    ResetPasswordModel(const ResetPasswordModel&) = delete;
    ResetPasswordModel& operator=(const ResetPasswordModel&) = delete;

    using SuccessBlock = std::function<void(int step, const QVariantMap& info)>;
    [[nodiscard]] const SuccessBlock& onSuccess() const { return _onSuccess; }
    void setOnSuccess(SuccessBlock block) { _onSuccess = std::move(block); }
    [[nodiscard]] const std::function<void(const QString&)>& onFailure() const { return _onFailure; }
    void setOnFailure(std::function<void(const QString&)> block) { _onFailure = std::move(block); }

    [[nodiscard]] APIModel& apiModel();
    [[nodiscard]] const QString& phone() const { return _phone; }
    [[nodiscard]] const QString& token() const { return _token; }

    void validatePhoneRegisteredWithPhoneNumber(const QString& phone);
    void validateVerifyCodeWithPhoneVerifyCode(const QString& phone, const QString& code);
    void updateLoginPassword(const QString& password);

private:
    using ReplyHandler = void (ResetPasswordModel::*)(const QVariantMap& reply);
    void send(ReplyHandler handler);
    void handleRegistrationCheck(const QVariantMap& reply);
    void handleCodeValidation(const QVariantMap& reply);
    void handlePasswordReset(const QVariantMap& reply);

    std::unique_ptr<APIModel> _apiModel;
    QString _phone;
    QString _token;
    SuccessBlock _onSuccess;
    std::function<void(const QString&)> _onFailure;
};
