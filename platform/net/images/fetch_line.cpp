/*
 * Keeps the waiting URLs per host, each host's map ordered by a place number, plus running counts
 * per host and overall. add and remove keep _places and each host's waiting map in step. start
 * takes the lowest place among hosts under their limit, and ended frees that slot. A host is
 * dropped once nothing of it waits or runs.
 */
#include "platform/net/images/fetch_line.h"

namespace net {

FetchLine::FetchLine(int perHost, int inAll)
    : _perHost(perHost)
    , _inAll(inAll) {}

QString FetchLine::hostOf(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

void FetchLine::add(const QUrl& url, bool first) {
    const auto place = _places.constFind(url);
    // A repeated add that is not first keeps its old place; a first one falls through to be placed
    // again.
    if (place != _places.cend() && !first) {
        return;
    }
    Host& host = _hosts[hostOf(url)];
    if (place != _places.cend()) {
        host.waiting.erase(*place);
    }
    // Front places count down from 0 and back places count up. Adds of first, plain, first get -1,
    // 1, -2, so the later first one leads.
    const qint64 at = first ? --_front : ++_back;
    host.waiting.emplace(at, url);
    _places.insert(url, at);
}

bool FetchLine::remove(const QUrl& url) {
    const auto place = _places.constFind(url);
    if (place == _places.cend()) {
        return false;
    }
    const QString host = hostOf(url);
    _hosts[host].waiting.erase(*place);
    _places.erase(place);
    forgetIfIdle(host);
    return true;
}

std::optional<QUrl> FetchLine::start() {
    if (_running >= _inAll) {
        return std::nullopt;
    }
    // The host whose first picture stands first in line, of those with room.
    Host* next = nullptr;
    QString nextName;
    for (auto host = _hosts.begin(); host != _hosts.end(); ++host) {
        if (host->running < _perHost && !host->waiting.empty() &&
            (next == nullptr || host->waiting.begin()->first < next->waiting.begin()->first)) {
            next = &*host;
            nextName = host.key();
        }
    }
    if (next == nullptr) {
        return std::nullopt;
    }
    const QUrl url = next->waiting.begin()->second;
    next->waiting.erase(next->waiting.begin());
    _places.remove(url);
    ++next->running;
    ++_running;
    return url;
}

void FetchLine::ended(const QUrl& url) {
    const QString name = hostOf(url);
    const auto host = _hosts.find(name);
    // A URL whose host counts nothing running is ignored, so a stray or repeated ended never
    // drives the counts negative.
    if (host == _hosts.end() || host->running == 0) {
        return;
    }
    --host->running;
    --_running;
    forgetIfIdle(name);
}

void FetchLine::clearWaiting() {
    _places.clear();
    for (auto host = _hosts.begin(); host != _hosts.end();) {
        host->waiting.clear();
        // Hosts with requests still running stay, so that ended can still decrement their counts.
        host = host->running == 0 ? _hosts.erase(host) : std::next(host);
    }
}

void FetchLine::forgetIfIdle(const QString& name) {
    if (const auto host = _hosts.find(name);
        host != _hosts.end() && host->running == 0 && host->waiting.empty()) {
        _hosts.erase(host);
    }
}

} // namespace net
