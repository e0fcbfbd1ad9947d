#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include "reviews/emoji.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <optional>

namespace demo {

namespace {

constexpr int kBriefCount = 3;
constexpr int kPageSize = 5;

constexpr int kMaxPhotos = 3;
constexpr qsizetype kShortestText = 10;
constexpr qsizetype kLongestText = 500;
const QString kPhotoFolder = QStringLiteral("/comments/");

QJsonArray slice(const QJsonArray& comments, qsizetype from, qsizetype count) {
    QJsonArray page;
    for (qsizetype i = from; i >= 0 && i < comments.size() && i < from + count; ++i) {
        page.append(comments.at(i));
    }
    return page;
}

Reply briefComments(ServiceState& state, const Request& request) {
    const QString productId = request.fields.value(QStringLiteral("product_id"));
    if (productId.isEmpty()) {
        return missingField(QStringLiteral("product_id"));
    }
    return success(
        {{QStringLiteral("comment_list"), slice(state.reviews.ofProduct(productId), 0, kBriefCount)}});
}

// The "page_id" of the request: a page of five from page 0. Null with the refusal in *refusal.
std::optional<int> pageOf(const Request& request, Reply* refusal) {
    bool isNumber = false;
    const int page = request.fields.value(QStringLiteral("page_id")).toInt(&isNumber);
    if (!isNumber || page < 0) {
        *refusal = failure(Status::MissingField, QStringLiteral("页码无效"));
        return std::nullopt;
    }
    return page;
}

// A page past the end is an empty list.
Reply commentPage(const QJsonArray& comments, int page) {
    return success(
        {{QStringLiteral("comment_list"), slice(comments, qsizetype(page) * kPageSize, kPageSize)}});
}

Reply pagedComments(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"product_id", "page_id"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    Reply refusal;
    const std::optional<int> page = pageOf(request, &refusal);
    if (!page) {
        return refusal;
    }
    return commentPage(state.reviews.ofProduct(request.fields.value(QStringLiteral("product_id"))), *page);
}

// The products of the user's paid orders that still wait for a review, newest first.
Reply uncommentedProducts(ServiceState& state, const Request& request) {
    Reply refusal;
    const Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    QJsonArray items;
    for (const QJsonObject& item : state.reviews.pendingOf(account->id)) {
        items.append(item);
    }
    return success({{QStringLiteral("uncomment_list"), items}});
}

// The review text as it travels: emoji as escapes, then percent-escaped UTF-8 in which only the
// escapes' control characters stay as they are.
QString sentText(const QString& text) {
    return QString::fromLatin1(
        QUrl::toPercentEncoding(EmojiString::encodeString(text), QByteArrayLiteral("\x02\x03")));
}

// The user's reviews, newest first, with the product's name and its shop's, a page of five at a time.
Reply commentedReviews(ServiceState& state, const Request& request) {
    Reply refusal;
    const Account* account = state.authorise(request, &refusal, {"page_id"});
    if (account == nullptr) {
        return refusal;
    }
    const std::optional<int> page = pageOf(request, &refusal);
    if (!page) {
        return refusal;
    }
    QJsonArray reviews;
    for (QJsonObject review : state.reviews.writtenBy(account->id)) {
        const QString productId = idText(review.value(QStringLiteral("product_id")));
        const QJsonObject product = state.fixtures.findById(
            QStringLiteral("products"), QStringLiteral("products"), QStringLiteral("product_id"), productId);
        const QJsonObject merchant =
            state.fixtures.findById(QStringLiteral("merchants"), QStringLiteral("merchants"),
                                    QStringLiteral("buid"), idText(product.value(QStringLiteral("buid"))));
        review.insert(QStringLiteral("pname"), product.value(QStringLiteral("name")));
        review.insert(QStringLiteral("shop_name"), merchant.value(QStringLiteral("shop_name")));
        review.insert(QStringLiteral("content"),
                      sentText(review.value(QStringLiteral("content")).toString()));
        reviews.append(review);
    }
    return commentPage(reviews, *page);
}

// A score is one of the texts "1" to "5".
bool isScore(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[1-5]$"));
    return pattern.match(text).hasMatch();
}

// The review text as readers see it: the sent text is percent-escaped UTF-8 whose emoji travel as
// escapes. Null when it is no such text, or holds an escape that names no emoji.
QString readableText(const QString& sent) {
    const QByteArray escaped = sent.toLatin1();
    if (QString::fromLatin1(escaped) != sent) {
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(QByteArray::fromPercentEncoding(escaped));
    if (utf8.hasError()) {
        return {};
    }
    if (!EmojiString::namesOnlyEmoji(text)) {
        return {};
    }
    return EmojiString::decodeString(text);
}

// The review's photos as their URLs: each a file stored under the review folder for this review
// alone.
std::optional<QJsonArray> photoUrls(const ServiceState& state, const QStringList& paths) {
    if (paths.size() > kMaxPhotos) {
        return std::nullopt;
    }
    QJsonArray urls;
    for (const QString& given : paths) {
        const QString path = UploadStore::canonicalPath(given);
        const QString url = state.storageUrl(path);
        if (!path.startsWith(kPhotoFolder) || !state.storedFiles.contains(path) || urls.contains(url) ||
            state.reviews.isPhotoUsed(url)) {
            return std::nullopt;
        }
        urls.append(url);
    }
    return urls;
}

// The buyer reviews a product that waits for it: three scores, a text of 10 to 500 characters
// and up to three photos uploaded to the review folder.
Reply createComment(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(
        request, &refusal,
        {"comment_id", "description_score", "attitude_score", "environment_score", "content"});
    if (account == nullptr) {
        return refusal;
    }
    const Fields& fields = request.fields;
    const QString commentId = fields.value(QStringLiteral("comment_id"));
    if (state.reviews.pending(commentId, account->id) == nullptr) {
        return failure(Status::NotAwaitingReview, QStringLiteral("该商品不在待评价列表中"));
    }
    for (const char* key : {"description_score", "attitude_score", "environment_score"}) {
        if (!isScore(fields.value(QLatin1String(key)))) {
            return failure(Status::BadScore, QStringLiteral("评分应为1到5分"));
        }
    }
    const QString text = readableText(fields.value(QStringLiteral("content")));
    if (text.isNull()) {
        return failure(Status::BadReviewText, QStringLiteral("评价内容无法识别"));
    }
    if (text.size() < kShortestText || text.size() > kLongestText) {
        return failure(Status::BadReviewText, QStringLiteral("评价内容应为10到500个字"));
    }
    const std::optional<QJsonArray> photos = photoUrls(state, fields.values(QStringLiteral("pic_urls[]")));
    if (!photos) {
        return failure(Status::BadReviewPhoto, QStringLiteral("评价图片无效"));
    }
    state.reviews.publish(
        commentId, account->id,
        {
            {QStringLiteral("custom"),
             QJsonObject{{QStringLiteral("name"), account->name},
                         {QStringLiteral("avatar"), state.storageUrl(account->avatarPath)}}},
            {QStringLiteral("updated_at"), state.clock.now()},
            {QStringLiteral("description_score"), fields.value("description_score").toInt()},
            {QStringLiteral("attitude_score"), fields.value("attitude_score").toInt()},
            {QStringLiteral("environment_score"), fields.value("environment_score").toInt()},
            {QStringLiteral("content"), text},
            {QStringLiteral("pic_urls"), *photos},
        });
    return success();
}

} // namespace

void addCommentEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/comment/getBriefCommentByPid")), withState(state, briefComments));
    router.post(api(QStringLiteral("/comment/getCommentByPid")), withState(state, pagedComments));
    router.post(api(QStringLiteral("/comment/createComment")), withState(state, createComment));
    router.post(api(QStringLiteral("/comment/getUncommentList")), withState(state, uncommentedProducts));
    router.post(api(QStringLiteral("/comment/getCommentedList")), withState(state, commentedReviews));
}

} // namespace demo
