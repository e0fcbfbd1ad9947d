/*
 * Maps a method and path to a handler. Routes are exact or prefix matches. dispatch tries the
 * exact routes first, then the longest matching prefix, and hands on the rest of the path as
 * pathTail. Synchronous handlers are wrapped, so every route is stored as a deferred handler that
 * gets a respond callback.
 */
#include "demo-service/router.h"

#include "demo-service/envelope.h"

namespace demo {

namespace {

DeferredHandler answeringNow(Handler handler) {
    // The wrapper answers with the handler's reply at once, inside the call.
    return [handler = std::move(handler)](const Request& request, const Respond& respond) {
        respond(handler(request));
    };
}

} // namespace

void Router::post(const QString& path, Handler handler) {
    add({QStringLiteral("POST"), path, false, answeringNow(std::move(handler))});
}

void Router::get(const QString& path, Handler handler) {
    add({QStringLiteral("GET"), path, false, answeringNow(std::move(handler))});
}

void Router::getPrefix(const QString& prefix, Handler handler) {
    add({QStringLiteral("GET"), prefix, true, answeringNow(std::move(handler))});
}

void Router::postPrefix(const QString& prefix, Handler handler) {
    add({QStringLiteral("POST"), prefix, true, answeringNow(std::move(handler))});
}

void Router::postDeferred(const QString& path, DeferredHandler handler) {
    add({QStringLiteral("POST"), path, false, std::move(handler)});
}

void Router::add(Route route) {
    _routes.append(std::move(route));
}

const Router::Route* Router::find(const QString& path, bool prefix, const QString& method,
                                  bool* otherMethod) const {
    const Route* best = nullptr;
    for (const Route& route : _routes) {
        if (route.prefix != prefix) {
            continue;
        }
        // A prefix route matches only a longer path, so pathTail is never empty. Prefix
        // "/activity/product/getByID/" with path "/activity/product/getByID/12" gives the tail
        // "12".
        const bool matches =
            prefix ? path.startsWith(route.path) && path.size() > route.path.size() : path == route.path;
        if (!matches) {
            continue;
        }
        // A path that matches under another method is flagged, so dispatch can answer wrong method
        // instead of unknown path. otherMethod must not be null.
        if (route.method != method) {
            *otherMethod = true;
            continue;
        }
        // The longest path wins; among equal lengths, the route added first stays.
        if (best == nullptr || route.path.size() > best->path.size()) {
            best = &route;
        }
    }
    return best;
}

qint64 Router::bodyLimit(const QString& path) const {
    qint64 limit = kDefaultBodyLimit;
    qsizetype longest = -1;
    for (auto it = _bodyLimits.cbegin(); it != _bodyLimits.cend(); ++it) {
        // The longest key that prefixes the path sets the limit; with no such key the default
        // applies.
        if (path.startsWith(it.key()) && it.key().size() > longest) {
            longest = it.key().size();
            limit = it.value();
        }
    }
    return limit;
}

void Router::dispatch(Request request, const Respond& respond) const {
    bool otherMethod = false;
    const Route* route = find(request.path, false, request.method, &otherMethod);
    if (route == nullptr) {
        route = find(request.path, true, request.method, &otherMethod);
        if (route != nullptr) {
            request.pathTail = request.path.mid(route->path.size());
        }
    }
    if (route != nullptr) {
        route->handler(request, respond);
        return;
    }
    // Paths under the API base always get HTTP 200 with the error in the envelope. Other paths get
    // 405 or 404.
    const bool underApi = request.path.startsWith(QLatin1String(kApiBase) + QLatin1Char('/'));
    if (otherMethod) {
        respond(failure(Status::WrongMethod, QStringLiteral("不支持的请求方式：%1").arg(request.method),
                        underApi ? 200 : 405));
        return;
    }
    respond(failure(Status::UnknownPath, QStringLiteral("接口不存在：%1").arg(request.path),
                    underApi ? 200 : 404));
}

} // namespace demo
