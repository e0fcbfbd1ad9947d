#pragma once

#include "service/api_model.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

// One section of the home page: sends its "/common" request once when asked, keeps the list of a
// successful reply and announces every new list with listChanged (also a list set to nothing by a
// reply without it). Failures change nothing and announce nothing. Create the models with
// std::make_shared: a request keeps its model alive until the reply has been handled.
class HomeSectionModel : public QObject, public std::enable_shared_from_this<HomeSectionModel> {
    Q_OBJECT

public:
    // The section's list, as the reply holds it; null before the first successful reply.
    [[nodiscard]] const QVariant& list() const { return _list; }
    [[nodiscard]] int count() const;
    // The entry at the index, or nothing below 0, at or past the count and while there is no list.
    [[nodiscard]] std::optional<QVariantMap> itemAtIndex(qsizetype index) const;

    void handleReply(const QVariant& reply);

Q_SIGNALS:
    // The observed list property was set.
    void listChanged();

protected:
    using Endpoint = void (APIModel::*)();
    HomeSectionModel(Endpoint endpoint, QString listKey, bool hasPromotion);
    void startFetching();
    [[nodiscard]] const QString& storedPromotion() const { return _promotion; }

private:
    Endpoint _endpoint;
    QString _listKey;
    bool _hasPromotion;
    APIModel _apiModel;
    QString _promotion;
    QVariant _list;
};

// The gift section "抢赠品": six products and a promotion line from "/common/appIndexSixGift".
class AppIndexSixGiftModel : public HomeSectionModel {
    Q_OBJECT

public:
    AppIndexSixGiftModel();

    void startFetchingAppIndexSixGiftFromServer() { startFetching(); }
    void handleAPIIndexSixGiftWithInfoDict(const QVariant& reply) { handleReply(reply); }
    [[nodiscard]] const QString& promotion() const { return storedPromotion(); }
    [[nodiscard]] const QVariant& productList() const { return list(); }
    [[nodiscard]] int productListCount() const { return count(); }
    [[nodiscard]] std::optional<QVariantMap> productListItemAtIndex(qsizetype index) const {
        return itemAtIndex(index);
    }
};

// The coupon section "抢优惠券": the same reply shape from "/common/appIndexSixTicket".
class AppIndexSixTicketModel : public HomeSectionModel {
    Q_OBJECT

public:
    AppIndexSixTicketModel();

    void startFetchingAppIndexSixTicketFromServer() { startFetching(); }
    void handleAppIndexSixTicketWithInfoDict(const QVariant& reply) { handleReply(reply); }
    [[nodiscard]] const QString& promotion() const { return storedPromotion(); }
    [[nodiscard]] const QVariant& ticketArray() const { return list(); }
    [[nodiscard]] int ticketCount() const { return count(); }
    [[nodiscard]] std::optional<QVariantMap> ticketItemAtIndex(qsizetype index) const {
        return itemAtIndex(index);
    }
};

// The activity section: four activities from "/common/appIndexFourActivity".
class APPIndexFourActivityModel : public HomeSectionModel {
    Q_OBJECT

public:
    APPIndexFourActivityModel();

    void startFetchingFourActivityFromServer() { startFetching(); }
    void handleFourActivityWithInfoDict(const QVariant& reply) { handleReply(reply); }
    [[nodiscard]] const QVariant& activityList() const { return list(); }
    [[nodiscard]] int activityListCount() const { return count(); }
    [[nodiscard]] std::optional<QVariantMap> activityListItemAtIndex(qsizetype index) const {
        return itemAtIndex(index);
    }
};
