#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QObject;

namespace foundation {

// Name-only notifications without payload, posted synchronously on the main thread.
class NotificationCenter {
public:
    using Token = quint64;

    static NotificationCenter& defaultCenter();

    // The observer stays registered until removed; with a context object it also ends
    // when that object is destroyed.
    Token addObserver(const QString& name, std::function<void()> handler, QObject* context = nullptr);
    void removeObserver(Token token);
    void postNotificationName(const QString& name);
    [[nodiscard]] int observerCount(const QString& name) const;

private:
    struct Observer {
        Token token;
        QString name;
        std::function<void()> handler;
        QPointer<QObject> context;
        bool hasContext;
    };
    std::vector<Observer> _observers;
    Token _nextToken = 1;
};

} // namespace foundation
