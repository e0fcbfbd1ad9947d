/*
 * Serves the HTML pages the app opens in web views: a product's description, and share pages for a
 * product and for an activity. Each handler looks up a fixture record by the rest of the request
 * path. It answers a 404 page when the lookup comes back empty, and otherwise wraps escaped pieces
 * of the record in one shared page template. The routes are GET prefixes, so the id arrives in the
 * request's path tail rather than in a field.
 */
#include "demo-service/endpoints.h"
#include "demo-service/service_state.h"

#include <QJsonArray>

namespace demo {

namespace {

// The title is HTML-escaped here but the body goes in as given, so every caller must escape the
// text it builds into the body. The two-argument arg fills %1 and %2 in one pass, so a "%2" inside
// the title is not replaced by the body.
QString page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:8px;color:#333}img{width:100%}"
                          "h1{font-size:18px}p{font-size:14px;line-height:1.5}.price{color:#f60}</style>"
                          "</head><body>%2</body></html>\n")
        .arg(title.toHtmlEscaped(), body);
}

Reply notFound(const QString& what) {
    return htmlReply(page(what, QStringLiteral("<h1>%1</h1>").arg(what.toHtmlEscaped())), 404);
}

// Each array entry becomes one escaped paragraph. An entry that is not a JSON string gives an
// empty paragraph, because toString returns an empty string for it.
QString paragraphs(const QJsonArray& texts) {
    QString html;
    for (const QJsonValue& text : texts) {
        html += QStringLiteral("<p>%1</p>").arg(text.toString().toHtmlEscaped());
    }
    return html;
}

QString images(const QJsonArray& urls) {
    QString html;
    for (const QJsonValue& url : urls) {
        // Escaping the URL keeps a quote inside it from closing the src attribute.
        html += QStringLiteral("<img src=\"%1\">").arg(url.toString().toHtmlEscaped());
    }
    return html;
}

QJsonObject product(ServiceState& state, const QString& id) {
    return state.fixtures.findById(QStringLiteral("products"), QStringLiteral("products"),
                                   QStringLiteral("product_id"), id);
}

// The product's own HTML description, shown in the goods detail's web view.
Reply productDetail(ServiceState& state, const Request& request) {
    // The router matches a prefix route only when the path is longer than the prefix, so the tail
    // holding the id is never empty here.
    const QJsonObject item = product(state, request.pathTail);
    if (item.isEmpty()) {
        return notFound(QStringLiteral("商品不存在"));
    }
    const QString name = item.value(QStringLiteral("name")).toString();
    // Description paragraphs come first, then every picture listed in pic_urls.
    return htmlReply(page(name, paragraphs(item.value(QStringLiteral("description")).toArray()) +
                                    images(item.value(QStringLiteral("pic_urls")).toArray())));
}

// Prices go through toVariant so that JSON numbers print as digits, for example 9.9 prints as
// "9.9". QJsonValue::toString would give an empty string for a number.
QString priceLine(const QJsonObject& item) {
    return QStringLiteral("<p class=\"price\">￥%1元 <s>￥%2元</s></p>")
        .arg(item.value(QStringLiteral("price")).toVariant().toString(),
             item.value(QStringLiteral("old_price")).toVariant().toString());
}

Reply productShare(ServiceState& state, const Request& request) {
    const QJsonObject item = product(state, request.pathTail);
    if (item.isEmpty()) {
        return notFound(QStringLiteral("商品不存在"));
    }
    const QString name = item.value(QStringLiteral("name")).toString();
    return htmlReply(
        page(name, QStringLiteral("<h1>%1</h1>").arg(name.toHtmlEscaped()) +
                       images({item.value(QStringLiteral("index_pic_url"))}) + priceLine(item) +
                       QStringLiteral("<p>%1</p>")
                           .arg(item.value(QStringLiteral("sale_title")).toString().toHtmlEscaped())));
}

Reply activityShare(ServiceState& state, const Request& request) {
    const QJsonObject item =
        state.fixtures.findById(QStringLiteral("activities"), QStringLiteral("activities"),
                                QStringLiteral("activity_id"), request.pathTail);
    if (item.isEmpty()) {
        return notFound(QStringLiteral("活动不存在"));
    }
    const QString name = item.value(QStringLiteral("name")).toString();
    // Unlike the product share page, this one has no price line and shows short_title instead of
    // sale_title.
    return htmlReply(
        page(name, QStringLiteral("<h1>%1</h1>").arg(name.toHtmlEscaped()) +
                       images({item.value(QStringLiteral("index_pic_url"))}) +
                       QStringLiteral("<p>%1</p>")
                           .arg(item.value(QStringLiteral("short_title")).toString().toHtmlEscaped())));
}

} // namespace

void addPageEndpoints(Router& router, ServiceState& state) {
    // Only the detail page sits under the api base. The two share paths are registered exactly as
    // written.
    router.getPrefix(api(QStringLiteral("/product/getProductDetail/")), withState(state, productDetail));
    router.getPrefix(QStringLiteral("/activity/product/getByID/"), withState(state, productShare));
    router.getPrefix(QStringLiteral("/activity/activity/getByID/"), withState(state, activityShare));
}

} // namespace demo
