#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>

namespace demo {

namespace {

constexpr int kBriefCount = 3;
constexpr int kPageSize = 5;

// The product's reviews, newest first as the fixtures list them.
QJsonArray commentsOf(const ServiceState& state, const QString& productId) {
    QJsonArray comments;
    for (const QJsonValue& comment :
         state.fixtures.list(QStringLiteral("comments"), QStringLiteral("comments"))) {
        if (idText(comment.toObject().value(QStringLiteral("product_id"))) == productId) {
            comments.append(comment);
        }
    }
    return comments;
}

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
    return success({{QStringLiteral("comment_list"), slice(commentsOf(state, productId), 0, kBriefCount)}});
}

// Pages of five from page 0; a page past the end is an empty list.
Reply pagedComments(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"product_id", "page_id"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    bool isNumber = false;
    const int page = request.fields.value(QStringLiteral("page_id")).toInt(&isNumber);
    if (!isNumber || page < 0) {
        return failure(Status::MissingField, QStringLiteral("页码无效"));
    }
    const QJsonArray comments = commentsOf(state, request.fields.value(QStringLiteral("product_id")));
    return success(
        {{QStringLiteral("comment_list"), slice(comments, qsizetype(page) * kPageSize, kPageSize)}});
}

} // namespace

void addCommentEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/comment/getBriefCommentByPid")), withState(state, briefComments));
    router.post(api(QStringLiteral("/comment/getCommentByPid")), withState(state, pagedComments));
}

} // namespace demo
