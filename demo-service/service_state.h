#pragma once

#include "demo-service/accounts.h"
#include "demo-service/addresses.h"
#include "demo-service/attempt_window.h"
#include "demo-service/client_rate.h"
#include "demo-service/clock.h"
#include "demo-service/connection_guard.h"
#include "demo-service/envelope.h"
#include "demo-service/fixtures.h"
#include "demo-service/follows.h"
#include "demo-service/goods_state.h"
#include "demo-service/guess_limit.h"
#include "demo-service/http.h"
#include "demo-service/order_book.h"
#include "demo-service/pictures.h"
#include "demo-service/reviews.h"
#include "demo-service/router.h"
#include "demo-service/sms_center.h"
#include "demo-service/tokens.h"
#include "demo-service/upload_store.h"
#include "demo-service/wallets.h"
#include "demo-service/worker_pool.h"

#include <QHash>

namespace demo {

struct ServiceConfig {
    QString dataFolder;
    quint16 port = 0;
    int tokenLifetimeSeconds = 900;
    // From a password login to the end of the session, however often its token is renewed.
    qint64 sessionLifetimeSeconds = TokenStore::kDefaultSessionSeconds;
    QString formApiSecret;
    QString bucket = QStringLiteral("quellary");
    // Path of the storage host on this service, e.g. "/storage" for http://127.0.0.1:8080/storage.
    QString storagePath = QStringLiteral("/storage");
    ConnectionLimits connectionLimits;
};

// Everything the endpoints share for one run. Nothing here is written back to the fixture folder.
class ServiceState {
public:
    // Wrong passwords a phone may give in the window before its logins are refused.
    static constexpr int kWrongPasswordsAllowed = 5;
    static constexpr qint64 kWrongPasswordWindowSeconds = 900;
    // A busy refusal comes after this pause: a client that tries again at once would otherwise
    // keep the request thread answering refusals.
    static constexpr int kBusyReplyDelayMs = 1000;

    ServiceState(ServiceConfig config, QString origin);

    [[nodiscard]] const ServiceConfig& config() const { return _config; }
    [[nodiscard]] const QString& origin() const { return _origin; }
    [[nodiscard]] QString bucketUrl() const;
    [[nodiscard]] QString storageUrl(const QString& path) const { return bucketUrl() + path; }

    // The account of the request's "access_token" when the required fields are given too, or
    // null with the refusal to send in *refusal.
    [[nodiscard]] Account* authorise(const Request& request, Reply* refusal,
                                     const QStringList& requiredFields = {});
    // The refusal of a token that is not valid.
    [[nodiscard]] static Reply tokenRefusal(TokenStore::Check check);
    // Runs a password check or hash on a worker for the request's connection, or answers the
    // busy refusal when the workers have no room: false then, and nothing runs.
    template <typename Result>
    bool runOffThread(const Request& request, const Respond& respond, std::function<Result()> work,
                      std::function<void(Result)> done) {
        if (workers.tryRun<Result>(callerOf(request), std::move(work), std::move(done))) {
            return true;
        }
        refuseAsBusy(respond);
        return false;
    }
    // Runs the check of a secret guessed for the key on a worker, within the limit's count:
    // `done` answers with the result and tells whether the guess was right. A locked key is
    // answered with lockedRefusal(seconds to wait), an undecided one, and one the count has no
    // room for, with the busy refusal.
    template <typename Result>
    void runGuess(GuessLimit& limit, const QString& key, const Request& request, const Respond& respond,
                  std::function<Result()> work, std::function<bool(Result)> done,
                  const std::function<Reply(qint64)>& lockedRefusal) {
        qint64 wait = 0;
        switch (limit.verdict(key, &wait)) {
        case GuessLimit::Verdict::Locked:
            respond(lockedRefusal(wait));
            return;
        case GuessLimit::Verdict::Undecided:
        case GuessLimit::Verdict::Busy:
            refuseAsBusy(respond);
            return;
        case GuessLimit::Verdict::Open:
            break;
        }
        const bool started = runOffThread<Result>(request, respond, std::move(work),
                                                  [&limit, key, done = std::move(done)](Result result) {
                                                      limit.finish(key, done(std::move(result)));
                                                  });
        if (started) {
            limit.start(key);
        }
    }
    void refuseAsBusy(const Respond& respond);
    [[nodiscard]] static WorkerPool::Caller callerOf(const Request& request) {
        return {request.connection, request.remoteAddress};
    }
    // Every product of a paid order waits for its buyer's review.
    void awaitReviewsOf(const QJsonObject& order, qint64 now);
    // The canonical paths of the uploads that an avatar or a review shows.
    [[nodiscard]] QSet<QString> referencedUploads() const;

    Clock clock;
    Fixtures fixtures;
    Accounts accounts;
    Follows follows;
    TokenStore tokens;
    SmsCenter sms;
    Pictures pictures;
    OrderBook orders;
    Wallets wallets;
    GoodsState goods;
    Reviews reviews;
    Addresses addresses;
    // Files stored through the form upload.
    UploadStore storedFiles;
    // Wrong passwords per phone, known or not, at login and at a password change.
    GuessLimit wrongPasswords;
    // Wrong payment passwords per user: six digits fall to guessing without a limit.
    GuessLimit wrongPaymentPasswords;
    // Lookups of whether a phone is registered, per client: they tell who has an account.
    ClientRate phoneLookups;
    // Password hashing, off the thread that answers requests.
    WorkerPool workers;

private:
    ServiceConfig _config;
    QString _origin;
};

} // namespace demo
