/*
 * Serves a merchant's data from the fixtures: the job detail by jid, the business detail with the
 * merchant's products as gifts, and an HTML page for a merchant QR code's scan link. The JSON
 * endpoints answer through the envelope's success or failure forms. Job-detail refusals instead go
 * through jobFailure, so their text also sits under "info". The scan page answers with HTML, and
 * with a 404 page when type is not "1" or the merchant is unknown.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>

namespace demo {

namespace {

QJsonObject merchant(const ServiceState& state, const QString& buid) {
    return state.fixtures.findById(QStringLiteral("merchants"), QStringLiteral("merchants"),
                                   QStringLiteral("buid"), buid);
}

// The job detail reads its failure text from "info", so a refusal carries it beside "msg".
Reply jobFailure(Status status, const QString& text) {
    // Built by hand rather than with failure() so that the body can carry "info"; serviceStatus is
    // set to the same code the body holds.
    Reply reply = jsonReply({{QStringLiteral("status"), static_cast<int>(status)},
                             {QStringLiteral("msg"), text},
                             {QStringLiteral("info"), text}});
    reply.serviceStatus = static_cast<int>(status);
    return reply;
}

Reply jobById(ServiceState& state, const Request& request) {
    const QString id = request.fields.value(QStringLiteral("jid"));
    if (id.isEmpty()) {
        return jobFailure(Status::MissingField, QStringLiteral("缺少参数：jid"));
    }
    const QJsonObject job =
        state.fixtures.findById(QStringLiteral("jobs"), QStringLiteral("jobs"), QStringLiteral("id"), id);
    if (job.isEmpty()) {
        return jobFailure(Status::UnknownId, QStringLiteral("该职位已下线"));
    }
    return success({{QStringLiteral("job_info"), job}});
}

// A merchant's gifts: its products in the catalogue's order, as the merchant page lists them.
QJsonArray productsOf(const ServiceState& state, const QString& buid) {
    QJsonArray gifts;
    for (const QJsonValue& value :
         state.fixtures.list(QStringLiteral("products"), QStringLiteral("products"))) {
        const QJsonObject product = value.toObject();
        // A product with a different buid is skipped; the matching ones keep the catalogue's order
        // and are not re-sorted.
        if (idText(product.value(QStringLiteral("buid"))) != buid) {
            continue;
        }
        QJsonObject gift;
        // Only these six keys are copied into a gift; a key the product lacks is an undefined
        // value and is left out.
        for (const char* key : {"product_id", "name", "price", "old_price", "index_pic_url", "rush_time"}) {
            gift.insert(QLatin1String(key), product.value(QLatin1String(key)));
        }
        gifts.append(gift);
    }
    return gifts;
}

Reply businessDetail(ServiceState& state, const Request& request) {
    const QString buid = request.fields.value(QStringLiteral("buid"));
    if (buid.isEmpty()) {
        return missingField(QStringLiteral("buid"));
    }
    const QJsonObject business = merchant(state, buid);
    if (business.isEmpty()) {
        return failure(Status::UnknownId, QStringLiteral("商家不存在"));
    }
    return success(
        {{QStringLiteral("business"), business}, {QStringLiteral("product_list"), productsOf(state, buid)}});
}

// The page a merchant's QR code names, for phones that scan it with another app.
Reply scanPage(ServiceState& state, const Request& request) {
    const QString type = request.fields.value(QStringLiteral("type"));
    // Only type "1" looks up a merchant, with "content" taken as its buid; any other type falls
    // through to the 404 page.
    const QJsonObject business = type == QLatin1String("1")
                                     ? merchant(state, request.fields.value(QStringLiteral("content")))
                                     : QJsonObject();
    if (business.isEmpty()) {
        return htmlReply(
            QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>未找到</title>"
                           "</head><body><h1>未找到该商家</h1></body></html>\n"),
            404);
    }
    const auto text = [&business](const char* key) {
        // Each field is trimmed and HTML-escaped before it enters the page; a missing or
        // non-string field becomes an empty string.
        return business.value(QLatin1String(key)).toString().trimmed().toHtmlEscaped();
    };
    return htmlReply(
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                       "<style>body{font-family:sans-serif;margin:8px;color:#333}img{width:100%}"
                       "</style></head><body><img src=\"%2\"><h1>%1</h1><p>%3</p><p>%4</p><p>%5</p>"
                       "<p>下载 Quellary，扫一扫了解更多店家优惠。</p></body></html>\n")
            .arg(text("shop_name"), text("index_pic_url"), text("address"), text("tel"), text("full_desc")));
}

} // namespace

void addMerchantEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/job/getJobByID")), withState(state, jobById));
    router.post(api(QStringLiteral("/user/getBusinessDetail")), withState(state, businessDetail));
    // Registered for GET on a bare path, not under api() like the JSON endpoints.
    router.get(QStringLiteral("/activity/scan"), withState(state, scanPage));
}

} // namespace demo
