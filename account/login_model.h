#pragma once

#include "service/api_model.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Signs a user in: POST "/user/login" with the phone and password as typed. A successful reply
// fills the user-info store with the account, the access token and the credentials, and posts
// "UPDATE_ME_VIEW"; the credentials are written only then.
class LoginModel : public std::enable_shared_from_this<LoginModel> {
public:
    static constexpr auto kUpdateMeViewNotification = "UPDATE_ME_VIEW";

    LoginModel();
    LoginModel(const LoginModel&) = delete;
    LoginModel& operator=(const LoginModel&) = delete;

    // Called after a successful reply, once the store is written.
    [[nodiscard]] const std::function<void()>& onSuccess() const { return _onSuccess; }
    void setOnSuccess(std::function<void()> block) { _onSuccess = std::move(block); }
    // Called with the reply's message after any other reply, and when the store refuses the
    // signed-in state.
    [[nodiscard]] const std::function<void(const QString&)>& onFailure() const { return _onFailure; }
    void setOnFailure(std::function<void(const QString&)> block) { _onFailure = std::move(block); }

    [[nodiscard]] APIModel& apiModel() { return _apiModel; }

    void setPhoneAndPassword(const QString& phone, const QString& password);
    // The reply goes to handleLoginWithInfoDict; the request keeps this model alive until then.
    void startFetchingFromServer();
    void handleLoginWithInfoDict(const QVariant& reply);

private:
    [[nodiscard]] QVariantMap storedUserInfo(const QVariantMap& reply) const;
    [[nodiscard]] static QString storedBalance(const QVariant& cents);

    APIModel _apiModel;
    QString _phone;
    QString _password;
    std::function<void()> _onSuccess;
    std::function<void(const QString&)> _onFailure;
};
