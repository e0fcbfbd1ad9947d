#pragma once

#include "demo-service/http.h"

#include <QHash>
#include <QList>
#include <functional>

namespace demo {

using Handler = std::function<Reply(const Request&)>;
// Hands a reply to the client; a handler that answers later calls it once, on the thread that
// answers requests.
using Respond = std::function<void(Reply)>;
using DeferredHandler = std::function<void(const Request&, const Respond&)>;

// Finds the handler of a request by method and path. Exact paths win over prefixes; the
// longest prefix wins among prefixes. Paths under the API base that match nothing, or match
// with the wrong method, get the envelope; other paths get a plain 404.
class Router {
public:
    static constexpr auto kApiBase = "/custom/v1";
    // Forms are small; a path that takes more says so with setBodyLimit.
    static constexpr qint64 kDefaultBodyLimit = 64 * 1024;

    void post(const QString& path, Handler handler);
    void get(const QString& path, Handler handler);
    // Serves every path that starts with the prefix; the rest of the path is the request's pathTail.
    void getPrefix(const QString& prefix, Handler handler);
    void postPrefix(const QString& prefix, Handler handler);
    // A route whose handler answers later, e.g. after hashing a password off the request thread.
    void postDeferred(const QString& path, DeferredHandler handler);

    void dispatch(Request request, const Respond& respond) const;

    // Requests under the prefix may carry bodies up to the limit; the longest prefix wins.
    void setBodyLimit(const QString& prefix, qint64 bytes) { _bodyLimits.insert(prefix, bytes); }
    [[nodiscard]] qint64 bodyLimit(const QString& path) const;

private:
    struct Route {
        QString method;
        QString path;
        bool prefix = false;
        DeferredHandler handler;
    };
    void add(Route route);
    [[nodiscard]] const Route* find(const QString& path, bool prefix, const QString& method,
                                    bool* otherMethod) const;

    QList<Route> _routes;
    QHash<QString, qint64> _bodyLimits;
};

} // namespace demo
