#include "demo-service/goods_state.h"

namespace demo {

bool GoodsState::hasWon(qint64 userId, const QString& productId) const {
    return _won.value(userId).contains(productId);
}

void GoodsState::recordWin(qint64 userId, const QString& productId) {
    _won[userId].insert(productId);
    ++_wins[productId];
}

} // namespace demo
