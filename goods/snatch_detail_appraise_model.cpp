/*
 * Keeps a product's reviews as plain maps taken from service replies and answers per-row questions
 * about them. A fetch sends the product id (and, for the full list, the page) with the current
 * access token, marks a request as running, and routes the reply through a weak pointer to
 * handleReceivedInfo. That handler clears the running flag and appends only reviews not seen
 * before. It steps the page back when nothing new came, then calls onSuccess, even after a
 * failure. The getters read fields of the stored maps by index.
 */
#include "goods/snatch_detail_appraise_model.h"

#include "platform/foundation/log.h"
#include "platform/foundation/values.h"
#include "service/service_reply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only the space reserved up front; the list grows past it.
constexpr int kCommentCapacity = 10;

// What tells one review from another: its id, or the whole review when it has none.
QString commentKey(const QVariantMap& comment) {
    // The "id:" prefix keeps id keys apart from the compact JSON used for reviews without an id,
    // which starts with a brace. Two identical reviews without an id give the same text and so
    // count once.
    const QVariant id = comment.value(QStringLiteral("comment_id"));
    if (!foundation::isNull(id)) {
        return QStringLiteral("id:") + foundation::textOf(id);
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(comment)).toJson(QJsonDocument::Compact));
}

} // namespace

std::shared_ptr<SnatchDetailAppraiseModel> SnatchDetailAppraiseModel::create() {
    // Built through a shared_ptr because fetch needs weak_from_this. The private constructor
    // forces every model through this path.
    return std::shared_ptr<SnatchDetailAppraiseModel>(new SnatchDetailAppraiseModel());
}

SnatchDetailAppraiseModel::SnatchDetailAppraiseModel() {
    _commentList.reserve(kCommentCapacity);
}

void SnatchDetailAppraiseModel::startFetchingBriefCommentFromServer() {
    // A second call while a request runs returns before touching _apiModel, so the running
    // request's parameters stay as sent.
    if (_isFetching) {
        return;
    }
    _apiModel.APIGetBriefCommentByPid();
    fetch({{QStringLiteral("product_id"), _productId}});
}

void SnatchDetailAppraiseModel::startFetchingCommentFromServer() {
    if (_isFetching) {
        return;
    }
    _apiModel.APIGetCommentByPid();
    fetch({{QStringLiteral("product_id"), _productId},
           {QStringLiteral("page_id"), QString::number(_pageNumber)}});
}

void SnatchDetailAppraiseModel::fetch(QVariantMap fields) {
    // The token is read as the request goes, so a login since the list opened counts.
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    fields.insert(QStringLiteral("access_token"),
                  foundation::textOf(info.value(QStringLiteral("accessToken"))));
    _apiModel.setParameters(fields);
    _isFetching = true;
    // The handler holds only a weak pointer: if the model is gone when the reply comes, the reply
    // is dropped.
    _apiModel.startFetchingFromServerWithHandler([weak = weak_from_this()](const QVariant& reply) {
        if (const auto self = weak.lock()) {
            self->handleReceivedInfo(reply);
        }
    });
}

void SnatchDetailAppraiseModel::handleReceivedInfo(const QVariant& reply) {
    // Cleared first, so the callbacks below may start the next request.
    _isFetching = false;
    const QVariantMap info = foundation::mapValue(reply);
    int added = 0;
    if (ServiceReply::isSuccess(info)) {
        added = appendNewComments(foundation::listValue(info.value(QStringLiteral("comment_list"))));
    } else {
        const QString message = ServiceReply::message(info);
        foundation::log(QStringLiteral("AppraiseModel fetch error: %1").arg(message));
        if (onFailure) {
            onFailure(message);
        }
    }
    // A failure and a page of only duplicates both leave added at 0, which undoes the increment
    // the view made before asking. For example, page 3 bringing nothing leaves pageNumber at 2.
    if (added == 0) {
        pageNumberMinusOne();
    }
    // Runs after failures too, right after onFailure.
    if (onSuccess) {
        onSuccess();
    }
}

int SnatchDetailAppraiseModel::appendNewComments(const QVariantList& comments) {
    int added = 0;
    for (const QVariant& comment : comments) {
        const QVariantMap fields = foundation::mapValue(comment);
        const QString key = commentKey(fields);
        // Keys are recorded as the loop goes, so a review repeated within one reply is also added
        // once.
        if (fields.isEmpty() || _commentKeys.contains(key)) {
            continue;
        }
        _commentKeys.insert(key);
        _commentList.append(fields);
        ++added;
    }
    return added;
}

QVariantMap SnatchDetailAppraiseModel::itemAt(int index) const {
    // QList::value gives a default QVariant for an out-of-range index instead of failing.
    return foundation::mapValue(_commentList.value(index));
}

QString SnatchDetailAppraiseModel::getTitleAtIndex(int index) const {
    return foundation::textOf(
        foundation::mapValue(itemAt(index).value(QStringLiteral("custom"))).value("name"));
}

QString SnatchDetailAppraiseModel::getTimeAtIndex(int index) const {
    if (_commentList.isEmpty()) {
        return {};
    }
    const double seconds = foundation::doubleValue(itemAt(index).value(QStringLiteral("updated_at")));
    return _dateFormatter.stringFromDate(foundation::DateFormatter::dateWithTimeIntervalSince1970(seconds));
}

QUrl SnatchDetailAppraiseModel::getUserImageAtIndex(int index) const {
    return QUrl(foundation::textOf(
        foundation::mapValue(itemAt(index).value(QStringLiteral("custom"))).value("avatar")));
}

int SnatchDetailAppraiseModel::getScoreAtIndex(int index) const {
    return int(foundation::integerValue(itemAt(index).value(QStringLiteral("description_score"))));
}

QString SnatchDetailAppraiseModel::getContentAtIndex(int index) const {
    return foundation::textOf(itemAt(index).value(QStringLiteral("content")));
}

QList<QUrl> SnatchDetailAppraiseModel::getImageArrayAtIndex(int index) const {
    QList<QUrl> urls;
    for (const QVariant& url : foundation::listValue(itemAt(index).value(QStringLiteral("pic_urls")))) {
        urls.append(QUrl(foundation::textOf(url)));
    }
    return urls;
}
