#pragma once

#include "platform/foundation/error.h"
#include "service/api_model.h"

#include <memory>

// Receives the outcome of each token request; all methods are optional.
class FetchAccessTokenDelegate {
public:
    virtual ~FetchAccessTokenDelegate() = default;
    virtual void didReceiveAccessToken(const QString& accessToken) { (void)accessToken; }
    virtual void failedToReceiveAccessTokenWithError(const foundation::Error& error) { (void)error; }
    // The session is over: the service refused the fallback login, or there was no password to
    // log in with. The stored token is dead and will not come back by itself.
    virtual void accessTokenCannotBeRenewed() {}
};

// Renews the access token with the stored phone and token ("/user/dlogin"). When the first
// request of the run fails it retries the renewal once; when that fails too it logs in with the
// stored phone and password ("/user/login"); later failures are only reported. A fallback that the
// service refuses, or one without a stored password (which is then not sent), ends the session.
// Works on the main thread; a renewal asked for on another thread (the refresh timer's) is handed
// to the main thread. Create it with create(): a reply in flight keeps it alive.
class FetchAccessToken : public std::enable_shared_from_this<FetchAccessToken> {
public:
    static constexpr auto kErrorDomain = "fetch error";
    static constexpr qint64 kErrorCode = 104;
    static constexpr auto kUnknownError = "unknown error happened.";

    [[nodiscard]] static std::shared_ptr<FetchAccessToken> create();

    [[nodiscard]] std::weak_ptr<FetchAccessTokenDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<FetchAccessTokenDelegate> delegate) { _delegate = std::move(delegate); }
    [[nodiscard]] APIModel& apiModel() { return _apiModel; }
    // Requests sent since creation; never reset.
    [[nodiscard]] qint64 requestTime() const { return _requestTime; }

    // Sends a renewal; without a user-info store it sends nothing. Callable from any thread.
    void startFetchingFromServer();
    // Sends a login with the stored phone and password; without a password it sends nothing and
    // tells the delegate that the token cannot be renewed.
    void startFetchingFromServerWithLoginAPI();
    // Evaluates the reply (or failure) of either request.
    void handleReceivedInfoDict(const QVariant& reply);

private:
    FetchAccessToken() = default;
    void send(const QVariantMap& fields, APIModel::Handler handler);
    void reportCannotRenew() const;

    std::weak_ptr<FetchAccessTokenDelegate> _delegate;
    APIModel _apiModel;
    qint64 _requestTime = 0;
};
