/*
 * Keeps a flat list of named observers, each given a token from an increasing counter, and calls
 * the matching handlers in registration order on the calling thread. An observer with a context
 * object ends once that object is gone. Posting detects this through the guarded pointer turning
 * null, and posting and counting both skip such observers.
 */
#include "platform/foundation/notification_center.h"

#include <QObject>
#include <algorithm>

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, std::function<void()> handler,
                                                          QObject* context) {
    const Token token = _nextToken++;
    // hasContext records that a context was given, since a destroyed context and no context both
    // leave the pointer null.
    _observers.push_back({token, name, std::move(handler), context, context != nullptr});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::erase_if(_observers, [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::postNotificationName(const QString& name) {
    std::erase_if(_observers, [](const Observer& o) { return o.hasContext && o.context.isNull(); });
    // Handlers may add or remove observers while we post: run a snapshot of the tokens.
    std::vector<Token> tokens;
    for (const auto& o : _observers) {
        if (o.name == name) {
            tokens.push_back(o.token);
        }
    }
    for (Token token : tokens) {
        auto it = std::find_if(_observers.begin(), _observers.end(),
                               [token](const Observer& o) { return o.token == token; });
        // A handler run earlier in this post may have removed this observer or destroyed its
        // context.
        if (it == _observers.end() || (it->hasContext && it->context.isNull())) {
            continue;
        }
        // The handler is copied before the call because a handler that adds an observer can
        // reallocate the vector and move the stored function.
        auto handler = it->handler;
        handler();
    }
}

int NotificationCenter::observerCount(const QString& name) const {
    return static_cast<int>(std::count_if(_observers.begin(), _observers.end(), [&name](const Observer& o) {
        return o.name == name && !(o.hasContext && o.context.isNull());
    }));
}

} // namespace foundation
