/*
 * Counts snatches won during the run, per user and per product. The stock it serves is derived
 * from the fixture counts: each win moves one from remain_count to sale_count.
 */
#include "demo-service/goods_state.h"

#include "demo-service/fixtures.h"

#include <algorithm>

namespace demo {

bool GoodsState::hasWon(qint64 userId, const QString& productId) const {
    return _won.value(userId).contains(productId);
}

void GoodsState::recordWin(qint64 userId, const QString& productId) {
    _won[userId].insert(productId);
    ++_wins[productId];
}

int GoodsState::remainCountOf(const QJsonObject& product) const {
    const int wins = winsOf(idText(product.value(QStringLiteral("product_id"))));
    // Example: remain_count 5 with 7 wins gives 0, not -2. A missing remain_count reads as 0.
    return std::max(0, product.value(QStringLiteral("remain_count")).toInt() - wins);
}

int GoodsState::saleCountOf(const QJsonObject& product) const {
    return product.value(QStringLiteral("sale_count")).toInt() +
           winsOf(idText(product.value(QStringLiteral("product_id"))));
}

} // namespace demo
