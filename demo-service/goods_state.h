#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace demo {

// The products each user won in a snatch during the run. The fixtures keep the starting counts; the
// counts served are theirs less the snatches won.
class GoodsState {
public:
    [[nodiscard]] bool hasWon(qint64 userId, const QString& productId) const;
    void recordWin(qint64 userId, const QString& productId);
    // How many snatches of the product were won during the run.
    [[nodiscard]] int winsOf(const QString& productId) const { return _wins.value(productId); }
    // A product's counts as the run changed them: every won snatch takes one from the remaining stock.
    [[nodiscard]] int remainCountOf(const QJsonObject& product) const;
    [[nodiscard]] int saleCountOf(const QJsonObject& product) const;

private:
    QHash<qint64, QSet<QString>> _won;
    QHash<QString, int> _wins;
};

} // namespace demo
