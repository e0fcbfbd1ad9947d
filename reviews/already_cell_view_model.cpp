/*
 * Fetches the user's written reviews page by page through a ReviewListRequest and keeps them as a
 * flat list of field maps. requestPage sends a page number and routes the reply to
 * handleReceivedInfo, which resets on page 0, appends only reviews whose key has not been seen,
 * and updates the page number and end flag before calling onSuccess. A failed reply calls
 * onFailure and changes no state. The index accessors turn one item's fields into display text, a
 * date string or picture URLs.
 */
#include "reviews/already_cell_view_model.h"

#include "platform/foundation/url_escaping.h"
#include "platform/foundation/values.h"
#include "reviews/emoji.h"
#include "service/service_reply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// What tells one review from another: its id, or the whole review when it has none.
QString itemKey(const QVariantMap& item) {
    // Example: a review with a comment_id is keyed as "id:" followed by that id's text, so the
    // same review on two pages is kept only once.
    const QVariant id = item.value(QStringLiteral("comment_id"));
    if (!foundation::isNull(id)) {
        return QStringLiteral("id:") + foundation::textOf(id);
    }
    // A review without an id is keyed by its compact JSON, so only an identical copy counts as a
    // duplicate.
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(item)).toJson(QJsonDocument::Compact));
}

} // namespace

std::shared_ptr<AlreadyCellViewModel> AlreadyCellViewModel::create() {
    // The constructor is private, and the model is always owned by a shared_ptr, which
    // requestPage's weak_from_this needs.
    return std::shared_ptr<AlreadyCellViewModel>(new AlreadyCellViewModel());
}

AlreadyCellViewModel::AlreadyCellViewModel()
    : _request(ReviewListRequest::create(&APIModel::APIGetCommentedList)) {}

void AlreadyCellViewModel::loadAlreadyInfoFromServer() {
    requestPage(0);
}

void AlreadyCellViewModel::loadNextPageFromServer() {
    if (_request->isFetching() || _pageId < 0 || _isAtEnd) {
        return;
    }
    requestPage(_pageId + 1);
}

void AlreadyCellViewModel::requestPage(qint64 pageId) {
    _request->send({{QStringLiteral("page_id"), QString::number(pageId)}},
                   [weak = weak_from_this(), pageId](const QVariantMap& reply) {
                       if (const auto self = weak.lock()) {
                           self->handleReceivedInfo(pageId, reply);
                       }
                   });
}

void AlreadyCellViewModel::handleReceivedInfo(qint64 pageId, const QVariantMap& reply) {
    // A success without the list says nothing about the reviews: the rows stay as after a failure.
    if (!ServiceReply::isSuccess(reply) || !reply.contains(QStringLiteral("comment_list"))) {
        if (onFailure) {
            onFailure(ServiceReply::message(reply));
        }
        return;
    }
    // Only page 0 clears the items and the seen keys, so a reload starts the list afresh.
    if (pageId == 0) {
        _receivedInfoArray.clear();
        _itemKeys.clear();
    }
    const int added = appendNewItems(foundation::listValue(reply.value(QStringLiteral("comment_list"))));
    // Example: after page 2, a page 3 holding only reviews already shown adds 0, so the list is at
    // its end and _pageId stays 2.
    _isAtEnd = added == 0;
    if (added > 0 || pageId == 0) {
        _pageId = pageId;
    }
    // onSuccess runs even when nothing new was added, so the view still ends its pull and reloads.
    if (onSuccess) {
        onSuccess();
    }
}

int AlreadyCellViewModel::appendNewItems(const QVariantList& items) {
    int added = 0;
    for (const QVariant& item : items) {
        const QVariantMap fields = foundation::mapValue(item);
        const QString key = itemKey(fields);
        // Empty maps are skipped, as are repeats within the same page.
        if (fields.isEmpty() || _itemKeys.contains(key)) {
            continue;
        }
        _itemKeys.insert(key);
        _receivedInfoArray.append(fields);
        ++added;
    }
    return added;
}

QVariantMap AlreadyCellViewModel::itemAt(int index) const {
    // QVariantList::value gives a null QVariant for an index out of range.
    return foundation::mapValue(_receivedInfoArray.value(index));
}

QString AlreadyCellViewModel::barTitleAtIndex(int index) const {
    return foundation::textOf(itemAt(index).value(QStringLiteral("pname")));
}

QString AlreadyCellViewModel::barTimeAtIndex(int index) const {
    const QVariant updated = itemAt(index).value(QStringLiteral("updated_at"));
    if (foundation::isNull(updated)) {
        return {};
    }
    // updated_at is read as seconds since 1970 and shown as year-month-day.
    return _dateFormatter.stringFromDate(
        foundation::DateFormatter::dateWithTimeIntervalSince1970(foundation::doubleValue(updated)));
}

QString AlreadyCellViewModel::contentAtIndex(int index) const {
    const QString decoded =
        EmojiString::decodeString(foundation::textOf(itemAt(index).value(QStringLiteral("content"))));
    // Escapes that came percent-escaped appear only now; decoding them keeps their escape
    // characters off the label.
    return EmojiString::decodeString(foundation::removingPercentEncoding(decoded).value_or(decoded));
}

QString AlreadyCellViewModel::contentTitleAtIndex(int index) const {
    return foundation::textOf(itemAt(index).value(QStringLiteral("shop_name")));
}

QList<QUrl> AlreadyCellViewModel::imagesAtIndex(int index) const {
    QList<QUrl> urls;
    for (const QVariant& url : foundation::listValue(itemAt(index).value(QStringLiteral("pic_urls")))) {
        // A review without pic_urls gives an empty list, which makes the cell hide its picture
        // strip.
        urls.append(QUrl(foundation::textOf(url)));
    }
    return urls;
}
