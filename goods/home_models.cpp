/*
 * Fetches and holds one home-page section's list through the model's own APIModel. startFetching
 * calls the section's endpoint member function on that APIModel, then starts the request with a
 * handler that keeps a shared_ptr to the model. handleReply drops failed replies; otherwise it
 * stores the promotion when the section has one, stores the list under the section's key, and
 * emits listChanged. count and itemAtIndex re-read the stored list on every call.
 */
#include "goods/home_models.h"

#include "platform/foundation/values.h"
#include "service/service_reply.h"

HomeSectionModel::HomeSectionModel(Endpoint endpoint, QString listKey, bool hasPromotion)
    : _endpoint(endpoint)
    , _listKey(std::move(listKey))
    , _hasPromotion(hasPromotion) {}

void HomeSectionModel::startFetching() {
    (_apiModel.*_endpoint)();
    _apiModel.startFetchingFromServerWithHandler(
        [model = shared_from_this()](const QVariant& reply) { model->handleReply(reply); });
}

void HomeSectionModel::handleReply(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        return;
    }
    // The promotion first: the observer reads it when told of the list.
    if (_hasPromotion) {
        _promotion = foundation::textOf(info.value(QStringLiteral("promotion")));
    }
    // A reply without the key stores a null QVariant, and that change is still announced.
    _list = info.value(_listKey);
    Q_EMIT listChanged();
}

int HomeSectionModel::count() const {
    return int(foundation::listValue(_list).size());
}

std::optional<QVariantMap> HomeSectionModel::itemAtIndex(qsizetype index) const {
    const QVariantList entries = foundation::listValue(_list);
    // For example, with three entries the valid indices are 0 to 2; index 3 or -1 gives nothing.
    if (index < 0 || index >= entries.size()) {
        return std::nullopt;
    }
    return foundation::mapValue(entries.at(index));
}

AppIndexSixGiftModel::AppIndexSixGiftModel()
    : HomeSectionModel(&APIModel::APIAppIndexSixGift, QStringLiteral("product_list"), true) {}

AppIndexSixTicketModel::AppIndexSixTicketModel()
    : HomeSectionModel(&APIModel::APIAppIndexSixTicket, QStringLiteral("product_list"), true) {}

APPIndexFourActivityModel::APPIndexFourActivityModel()
    : HomeSectionModel(&APIModel::APIAppIndexFourActivity, QStringLiteral("activity_list"), false) {}
