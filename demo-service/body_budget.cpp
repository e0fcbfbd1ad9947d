#include "demo-service/body_budget.h"

namespace demo {

BodyBudget::Verdict BodyBudget::take(const QString& client, qint64 bytes) {
    if (_shares.value(client) + bytes > _limits.perClient) {
        return Verdict::ClientShareTaken;
    }
    if (_held + bytes > _limits.total) {
        return Verdict::Spent;
    }
    _shares[client] += bytes;
    _held += bytes;
    return Verdict::Granted;
}

void BodyBudget::giveBack(const QString& client, qint64 bytes) {
    _held -= bytes;
    const auto it = _shares.find(client);
    if (it != _shares.end() && (*it -= bytes) <= 0) {
        _shares.erase(it);
    }
}

QString BodyBudget::greedierThan(const QString& client, qint64 bytes) const {
    QString greediest;
    qint64 most = _shares.value(client) + bytes;
    for (auto it = _shares.cbegin(); it != _shares.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            greediest = it.key();
        }
    }
    return greediest;
}

} // namespace demo
