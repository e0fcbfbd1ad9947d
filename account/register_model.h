#pragma once

#include "service/api_model.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The three registration requests: the SMS code ("/user/getMsgCode"), its validation
// ("/user/validMsgCode", whose token proves the number) and the account itself ("/user/regist").
// Each reply reports its step to onSuccess: 0 the code was sent, 1 the code is valid,
// 2 the account is registered.
class RegisterModel : public std::enable_shared_from_this<RegisterModel> {
public:
    static constexpr int kStepCodeSent = 0;
    static constexpr int kStepCodeValid = 1;
    static constexpr int kStepRegistered = 2;

    RegisterModel() = default;
    RegisterModel(const RegisterModel&) = delete;
    RegisterModel& operator=(const RegisterModel&) = delete;

    [[nodiscard]] const std::function<void(int step)>& onSuccess() const { return _onSuccess; }
    void setOnSuccess(std::function<void(int step)> block) { _onSuccess = std::move(block); }
    [[nodiscard]] const std::function<void(const QString&)>& onFailure() const { return _onFailure; }
    void setOnFailure(std::function<void(const QString&)> block) { _onFailure = std::move(block); }

    [[nodiscard]] APIModel& apiModel();
    // The phone of the last code request or validation, and the token of the last valid code.
    [[nodiscard]] const QString& phoneString() const { return _phoneString; }
    [[nodiscard]] const QString& tokenString() const { return _tokenString; }

    void setPhone(const QString& phone);
    void startFetchingMSGCodeFromServer();
    void handleMSGCodeWithInfoDict(const QVariant& reply);

    void setPhoneMsgCode(const QString& phone, const QString& code);
    void startFetchingMSGCodeValidationFromServer();
    void handleMSGCodeValidationWithInfoDict(const QVariant& reply);

    void setNickNamePassword(const QString& nickName, const QString& password);
    void startFetchingFinalRegisterInfoFromServer();
    void handleFinalRegisterInfoWithInfoDict(const QVariant& reply);

private:
    using ReplyHandler = void (RegisterModel::*)(const QVariant& reply);
    void send(ReplyHandler handler);
    // The failure path shared by the three replies; true when the reply succeeded.
    bool checkReply(const QVariantMap& reply);
    void succeed(int step);

    std::unique_ptr<APIModel> _apiModel;
    QString _phoneString;
    QString _tokenString;
    // What a successful registration stores: the nickname and phone number sent.
    QVariantMap _registeredProfile;
    std::function<void(int)> _onSuccess;
    std::function<void(const QString&)> _onFailure;
};
