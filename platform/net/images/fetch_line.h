#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>

namespace net {

// The pictures waiting for the network, and how many of each host are on it: at most `perHost` of
// one host and `inAll` of every host at once, so that a page of thousands of pictures costs the
// network stack no more than a few, and one host's pictures hold back none of another's. Those put
// first go first, the latest first; then the others, in the order they came. A host is a scheme,
// a name and a port, as the network stack shares its connections.
class FetchLine {
public:
    FetchLine(int perHost, int inAll);

    // Puts `url` in line, at the front when `first`; one already waiting moves to the front when
    // `first` and stays where it is otherwise.
    void add(const QUrl& url, bool first);
    // Takes `url` out of line; false when it was not waiting.
    bool remove(const QUrl& url);
    // The next picture whose host may take one more request, counted on the network from now; none
    // when no picture may go.
    [[nodiscard]] std::optional<QUrl> start();
    // `url`, started before, is off the network: its host's place goes to the next.
    void ended(const QUrl& url);
    // Forgets the pictures waiting.
    void clearWaiting();

    [[nodiscard]] int waiting() const { return int(_places.size()); }
    [[nodiscard]] int running() const { return _running; }

private:
    struct Host {
        std::map<qint64, QUrl> waiting; // by place in line
        int running = 0;
    };

    [[nodiscard]] static QString hostOf(const QUrl& url);
    void forgetIfIdle(const QString& host);

    int _perHost;
    int _inAll;
    QHash<QString, Host> _hosts;
    QHash<QUrl, qint64> _places; // where each waiting picture stands
    qint64 _front = 0;
    qint64 _back = 0;
    int _running = 0;
};

} // namespace net
