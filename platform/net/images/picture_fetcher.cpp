#include "platform/net/images/picture_fetcher.h"

#include "platform/foundation/data_folder.h"
#include "platform/net/images/picture_disk_cache.h"
#include "platform/net/images/picture_header.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace net {

namespace {

constexpr int kHttpSuccessFirst = 200;
constexpr int kHttpSuccessLast = 299;

bool succeeded(const QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= kHttpSuccessFirst && status <= kHttpSuccessLast;
}

} // namespace

PictureFetcher::PictureFetcher(QObject* parent)
    : QObject(parent)
    , _network(new QNetworkAccessManager(this))
    , _apartNetwork(new QNetworkAccessManager(this))
    , _disk(new PictureDiskCache(foundation::DataFolder::ownerOnlyFolder(QStringLiteral("Caches/images")),
                                 kDiskCacheBytes, this)) {
    // The network waits while the disk has much to write: what it waits for is held in memory.
    _disk->setWritten([this] { _starting.start(); });
    // What is started as others end or are cancelled is started on the next turn of the event loop,
    // in one go: cancelling a page's pictures one by one starts none of those cancelled next.
    _starting.setSingleShot(true);
    _starting.setInterval(0);
    connect(&_starting, &QTimer::timeout, this, [this] { fetchQueued(); });
}

void PictureFetcher::stopNetwork() {
    // The replies going with the managers would start those waiting in line on them as they go.
    _starting.stop();
    _line.clearWaiting();
    _apart.clearWaiting();
    delete std::exchange(_network, nullptr);
    delete std::exchange(_apartNetwork, nullptr);
    _disk->stop();
}

PictureFetcher::Ticket PictureFetcher::fetch(const QUrl& url, Completion completion, qint64 firstBytes) {
    const Ticket ticket = ++_lastTicket;
    _ticketUrls.insert(ticket, url);
    const bool started = _fetches.contains(url);
    Fetch& fetch = _fetches[url];
    fetch.waiters.emplace(ticket, Waiter{std::move(completion), firstBytes});
    if (started) {
        // A picture to draw goes before the sizes of a page waiting for the network.
        if (firstBytes == 0 && fetch.stage == Stage::InLine) {
            lineOf(fetch).add(url, true);
        }
        return ticket;
    }
    if (!_network || _refused.contains(url)) {
        failLater(url);
        return ticket;
    }
    // The disk first, then the network.
    _disk->read(url, [this, url](const QByteArray& bytes) { readFromDisk(url, bytes); });
    return ticket;
}

bool PictureFetcher::toDraw(const Fetch& fetch) {
    return std::any_of(fetch.waiters.cbegin(), fetch.waiters.cend(),
                       [](const auto& waiter) { return waiter.second.firstBytes == 0; });
}

void PictureFetcher::readFromDisk(const QUrl& url, const QByteArray& bytes) {
    const auto fetch = _fetches.find(url);
    if (fetch == _fetches.end() || fetch->stage != Stage::OnDisk) {
        return;
    }
    if (!bytes.isEmpty()) {
        finished(url, bytes);
        return;
    }
    fetch->stage = Stage::InLine;
    _line.add(url, toDraw(*fetch));
    _starting.start();
}

void PictureFetcher::cancel(Ticket ticket) {
    const QUrl url = _ticketUrls.take(ticket);
    const auto fetch = _fetches.find(url);
    if (fetch == _fetches.end()) {
        return;
    }
    fetch->waiters.erase(ticket);
    if (!fetch->waiters.empty()) {
        return;
    }
    switch (fetch->stage) {
    case Stage::OnDisk:
        // Read from the disk, or fetched into it: a view reused before its picture came finds it
        // there when it shows that picture again.
        break;
    case Stage::InLine:
        lineOf(*fetch).remove(url);
        _fetches.erase(fetch);
        break;
    case Stage::OnNetwork:
        // Goes on into the disk cache, unless it waits apart: it has hung once already.
        if (fetch->apart) {
            QNetworkReply* reply = fetch->reply;
            takeOffNetwork(url, *fetch);
            _fetches.erase(fetch);
            reply->abort();
            _starting.start();
        }
        break;
    }
}

void PictureFetcher::fetchQueued() {
    if (!_network) {
        return;
    }
    for (FetchLine* line : {&_line, &_apart}) {
        while (_disk->bytesToWrite() < kBytesToWriteAtMost) {
            const std::optional<QUrl> url = line->start();
            if (!url) {
                break;
            }
            request(*url, line == &_apart);
        }
    }
}

void PictureFetcher::request(const QUrl& url, bool apart) {
    Fetch& fetch = _fetches[url];
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMilliseconds);
    QNetworkReply* reply = (apart ? _apartNetwork : _network)->get(request);
    fetch.stage = Stage::OnNetwork;
    fetch.apart = apart;
    fetch.reply = reply;
    // Reading pauses when twice the cap waits unread, past the cap where the reply is refused.
    reply->setReadBufferSize(2 * kMaximumImageBytes);
    // The whole reply may have arrived by the time it is found too large, so the finish checks too.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        if (received > kMaximumImageBytes || total > kMaximumImageBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, url] { arrived(url, reply); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, url, tooLarge] { replied(url, reply, *tooLarge); });
    if (apart) {
        return;
    }
    // Looked at every kQuietMilliseconds: quiet when nothing came since the last look. A timer
    // started again on each piece that comes would cost a large picture hundreds of restarts.
    auto* silence = new QTimer(reply);
    silence->setInterval(kQuietMilliseconds);
    auto heard = std::make_shared<bool>(false);
    connect(silence, &QTimer::timeout, this, [this, reply, url, heard] {
        if (!std::exchange(*heard, false)) {
            quiet(url, reply);
        }
    });
    const auto hearing = [heard] { *heard = true; };
    connect(reply, &QNetworkReply::metaDataChanged, silence, hearing);
    connect(reply, &QNetworkReply::downloadProgress, silence, hearing);
    silence->start();
}

void PictureFetcher::replied(const QUrl& url, QNetworkReply* reply, bool tooLarge) {
    reply->deleteLater();
    const auto fetch = _fetches.find(url);
    // Taken off the network before: asked again apart, or nobody waits for it.
    if (fetch == _fetches.end() || fetch->reply != reply) {
        return;
    }
    takeOffNetwork(url, *fetch);
    if (tooLarge) {
        _refused.insert(url);
    }
    if (tooLarge || reply->error() != QNetworkReply::NoError || !succeeded(reply)) {
        finished(url, {});
    } else {
        const QByteArray bytes = reply->readAll();
        if (PictureHeader::startsAsPicture(bytes)) {
            _disk->write(url, bytes);
        }
        finished(url, bytes);
    }
    _starting.start();
}

void PictureFetcher::arrived(const QUrl& url, QNetworkReply* reply) {
    const auto fetch = _fetches.find(url);
    // A reply refused, or saying it is larger than a picture may be, is answered as it finishes: a
    // size read from it would hold room for a picture never drawn. One that does not tell its length
    // is answered again as it finishes, for what was read from its first bytes to be withdrawn if it
    // fails.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (fetch == _fetches.end() || fetch->reply != reply || !succeeded(reply) ||
        length.toLongLong() > kMaximumImageBytes) {
        return;
    }
    const Part part = length.isValid() ? Part::FirstBytes : Part::FirstBytesUntilWhole;
    QList<Waiter> answered;
    for (auto waiter = fetch->waiters.begin(); waiter != fetch->waiters.end();) {
        Waiter& waiting = waiter->second;
        if (waiting.answered || waiting.firstBytes == 0 || reply->bytesAvailable() < waiting.firstBytes) {
            ++waiter;
            continue;
        }
        waiting.answered = true;
        answered.append(waiting);
        if (part == Part::FirstBytes) {
            _ticketUrls.remove(waiter->first);
            waiter = fetch->waiters.erase(waiter);
        } else {
            ++waiter;
        }
    }
    for (const Waiter& waiter : std::as_const(answered)) {
        if (waiter.completion) {
            waiter.completion(reply->peek(waiter.firstBytes), part);
        }
    }
}

void PictureFetcher::quiet(const QUrl& url, QNetworkReply* reply) {
    const auto fetch = _fetches.find(url);
    if (fetch == _fetches.end() || fetch->reply != reply) {
        return;
    }
    takeOffNetwork(url, *fetch);
    if (fetch->waiters.empty()) {
        _fetches.erase(fetch);
    } else {
        fetch->stage = Stage::InLine;
        fetch->apart = true;
        _apart.add(url, toDraw(*fetch));
    }
    reply->abort();
    _starting.start();
}

void PictureFetcher::takeOffNetwork(const QUrl& url, Fetch& fetch) {
    lineOf(fetch).ended(url);
    fetch.reply = nullptr;
}

void PictureFetcher::finished(const QUrl& url, const QByteArray& bytes) {
    const std::map<Ticket, Waiter> waiters = _fetches.take(url).waiters;
    for (const auto& [ticket, waiter] : waiters) {
        _ticketUrls.remove(ticket);
    }
    for (const auto& [ticket, waiter] : waiters) {
        if (waiter.completion) {
            waiter.completion(bytes, Part::Whole);
        }
    }
}

void PictureFetcher::failLater(const QUrl& url) {
    QMetaObject::invokeMethod(
        this, [this, url] { finished(url, {}); }, Qt::QueuedConnection);
}

void PictureFetcher::clear() {
    _disk->clear();
    _refused.clear();
}

qint64 PictureFetcher::diskCacheSize() const {
    return _disk->size();
}

QString PictureFetcher::cacheDirectory() const {
    return _disk->directory();
}

} // namespace net
