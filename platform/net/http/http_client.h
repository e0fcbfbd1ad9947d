#pragma once

#include "platform/foundation/error.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

class QUrl;

namespace net {

// An http or https URL with a host: the only kind the client and the image loader fetch.
[[nodiscard]] bool isWebUrl(const QUrl& url);

// An HTTP client without a base URL: form-encoded POST bodies and query-string GETs, replies
// handed over as raw bytes. Only HTTP statuses 200 to 299 count as replies; any other status,
// a transport failure, a time-out or a reply over the size cap is a failure, and the body of a
// refused reply is not read. Redirects are followed only within the request's origin, so that a
// form is never sent on to another host.
//
// Requests may be started from any thread. Both callbacks always run on the main thread, later
// (never inside the starting call), and exactly one of them runs once per request. A request in
// flight does not depend on its client: destroying the client neither cancels nor breaks it.
class HttpClient {
public:
    using Success = std::function<void(const QByteArray& body)>;
    using Failure = std::function<void(const foundation::Error& error)>;

    static constexpr double kDefaultTimeoutInterval = 60.0;
    static constexpr double kDefaultDeadlineInterval = 120.0;
    // The largest reply read (the service's JSON, web pages); a longer one fails the request.
    static constexpr qint64 kMaximumReplyBytes = 8 * 1024 * 1024;
    static constexpr auto kErrorDomain = "net.http";
    // Codes of failures that carry no HTTP status. A time-out is kTimedOut once the request went
    // out, and kCannotConnectToHost while no connection was made.
    static constexpr qint64 kTimedOut = -1001;
    static constexpr qint64 kBadUrl = -1000;
    static constexpr qint64 kCannotConnectToHost = -1004;
    static constexpr qint64 kReplyTooLarge = -1103;

    // True when the failure means the server could not be reached at all: no connection could be
    // made in time or at all. A server that took the request is reachable, whatever followed: no
    // answer in time, a refused status or a broken reply.
    [[nodiscard]] static bool isUnreachable(const foundation::Error& error);

    // `fields` are sent as the form body; an empty map sends an empty body.
    void post(const QString& url, const QVariantMap& fields, Success success, Failure failure) const;
    // `fields` are appended to the URL as its query; an empty map adds none.
    void get(const QString& url, const QVariantMap& fields, Success success, Failure failure) const;

    // Seconds without any progress after which a request fails as timed out.
    [[nodiscard]] double timeoutInterval() const { return _timeoutInterval; }
    void setTimeoutInterval(double seconds) { _timeoutInterval = seconds; }
    // Seconds after its start at which a request fails as timed out, progress or not.
    [[nodiscard]] double deadlineInterval() const { return _deadlineInterval; }
    void setDeadlineInterval(double seconds) { _deadlineInterval = seconds; }

private:
    double _timeoutInterval = kDefaultTimeoutInterval;
    double _deadlineInterval = kDefaultDeadlineInterval;
};

} // namespace net
