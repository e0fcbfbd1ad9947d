#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

namespace demo {

namespace {

const QString kCarts = QStringLiteral("carts");
const QString kProducts = QStringLiteral("products");
const QString kMerchants = QStringLiteral("merchants");

// A cart line as the cart screen shows it: the product's picture, name and prices, and how many.
QJsonObject cartItem(const QJsonObject& product, const QJsonValue& count) {
    return {
        {QStringLiteral("product_id"), product.value(QStringLiteral("product_id"))},
        {QStringLiteral("pname"), product.value(QStringLiteral("name"))},
        {QStringLiteral("index_pic_url"), product.value(QStringLiteral("index_pic_url"))},
        {QStringLiteral("price"), product.value(QStringLiteral("price"))},
        {QStringLiteral("old_price"), product.value(QStringLiteral("old_price"))},
        {QStringLiteral("count"), count},
    };
}

// The caller's cart, one entry per shop with its name and its goods; products the service no longer
// has are left out. An account without a cart gets an empty one.
Reply shoppingCart(ServiceState& state, const Request& request) {
    Reply refusal;
    const Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    const QJsonObject cart =
        state.fixtures.findById(kCarts, kCarts, QStringLiteral("userid"), QString::number(account->id));
    QJsonArray shops;
    for (const QJsonValue& value : cart.value(QStringLiteral("shops")).toArray()) {
        const QJsonObject shop = value.toObject();
        const QString buid = idText(shop.value(QStringLiteral("buid")));
        QJsonArray items;
        for (const QJsonValue& line : shop.value(QStringLiteral("items")).toArray()) {
            const QJsonObject product =
                state.fixtures.findById(kProducts, kProducts, QStringLiteral("product_id"),
                                        idText(line.toObject().value(QStringLiteral("product_id"))));
            if (!product.isEmpty()) {
                items.append(cartItem(product, line.toObject().value(QStringLiteral("count"))));
            }
        }
        const QJsonObject merchant =
            state.fixtures.findById(kMerchants, kMerchants, QStringLiteral("buid"), buid);
        shops.append(QJsonObject{
            {QStringLiteral("buid"), shop.value(QStringLiteral("buid"))},
            {QStringLiteral("shop_name"), merchant.value(QStringLiteral("shop_name"))},
            {QStringLiteral("p_list"), items},
        });
    }
    return success({{QStringLiteral("shopping_cart"), shops}});
}

} // namespace

void addCartEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/order/getShoppingCart")), withState(state, shoppingCart));
}

} // namespace demo
