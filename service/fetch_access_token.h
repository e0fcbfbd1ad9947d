#pragma once

#include "platform/foundation/error.h"
#include "service/api_model.h"

#include <memory>

// Receives the outcome of each token request; both methods are optional.
class FetchAccessTokenDelegate {
public:
    virtual ~FetchAccessTokenDelegate() = default;
    virtual void didReceiveAccessToken(const QString& accessToken) { (void)accessToken; }
    virtual void failedToReceiveAccessTokenWithError(const foundation::Error& error) { (void)error; }
};

// Renews the access token with the stored phone and token ("/user/dlogin"). When the first
// request of the run fails it retries the renewal once; when that fails too it logs in with the
// stored phone and password ("/user/login"); later failures are only reported.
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
    // Sends a login with the stored phone and password (empty texts when there is no store).
    void startFetchingFromServerWithLoginAPI();
    // Evaluates the reply (or failure) of either request.
    void handleReceivedInfoDict(const QVariant& reply);

private:
    FetchAccessToken() = default;
    void send(const QVariantMap& fields);

    std::weak_ptr<FetchAccessTokenDelegate> _delegate;
    APIModel _apiModel;
    qint64 _requestTime = 0;
};
