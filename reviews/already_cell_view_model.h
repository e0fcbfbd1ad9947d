#pragma once

#include "platform/foundation/date_format.h"
#include "reviews/review_list_request.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

// The reviews the user has written, a page at a time from page 0. The first page of a successful
// reply replaces the items and each later page adds the reviews not shown yet; a failed reply
// changes nothing. One page is asked for at a time, the page number moves only when a page
// arrives, and a page that adds nothing ends the list until the next reload.
class AlreadyCellViewModel : public std::enable_shared_from_this<AlreadyCellViewModel> {
public:
    [[nodiscard]] static std::shared_ptr<AlreadyCellViewModel> create();

    // Page 0, whatever is under way.
    void loadAlreadyInfoFromServer();
    // The page after the last one received; nothing while a page is under way, before the first
    // page has arrived, or at the end of the list.
    void loadNextPageFromServer();
    void handleReceivedInfo(qint64 pageId, const QVariantMap& reply);

    // The last page received; -1 before the first.
    [[nodiscard]] qint64 pageId() const { return _pageId; }
    [[nodiscard]] bool isFetching() const { return _request->isFetching(); }
    [[nodiscard]] bool isAtEnd() const { return _isAtEnd; }

    [[nodiscard]] int count() const { return int(_receivedInfoArray.size()); }
    [[nodiscard]] bool hasData() const { return !_receivedInfoArray.isEmpty(); }
    [[nodiscard]] QString barTitleAtIndex(int index) const;
    [[nodiscard]] QString barTimeAtIndex(int index) const;
    // The review text with its emoji restored and its percent-escapes removed; a text whose
    // escapes are no valid UTF-8 shows as it came, emoji restored.
    [[nodiscard]] QString contentAtIndex(int index) const;
    [[nodiscard]] QString contentTitleAtIndex(int index) const;
    [[nodiscard]] QList<QUrl> imagesAtIndex(int index) const;

    std::function<void()> onSuccess;
    std::function<void(const QString& message)> onFailure;

private:
    AlreadyCellViewModel();
    void requestPage(qint64 pageId);
    [[nodiscard]] QVariantMap itemAt(int index) const;
    // Appends the reviews not shown yet; answers how many were new.
    int appendNewItems(const QVariantList& items);

    std::shared_ptr<ReviewListRequest> _request;
    foundation::DateFormatter _dateFormatter{QStringLiteral("yyyy-MM-dd")};
    QVariantList _receivedInfoArray;
    QSet<QString> _itemKeys;
    qint64 _pageId = -1;
    bool _isAtEnd = false;
};
