#include "demo-service/body_budget.h"

namespace demo {

BodyBudget::Verdict BodyBudget::take(const QString& client, qint64 bytes) {
    const bool form = isForm(bytes);
    if (held() + bytes > _limits.total || (!form && _uploads + bytes > _limits.total - _limits.formReserve)) {
        return Verdict::Spent;
    }
    const Share share = _shares.value(client);
    if ((form ? share.forms : share.uploads) + bytes > _limits.perClient) {
        return Verdict::ClientShareTaken;
    }
    Share& taken = _shares[client];
    (form ? taken.forms : taken.uploads) += bytes;
    (form ? _forms : _uploads) += bytes;
    return Verdict::Granted;
}

void BodyBudget::giveBack(const QString& client, qint64 bytes) {
    const bool form = isForm(bytes);
    (form ? _forms : _uploads) -= bytes;
    const auto it = _shares.find(client);
    if (it == _shares.end()) {
        return;
    }
    (form ? it->forms : it->uploads) -= bytes;
    if (it->forms == 0 && it->uploads == 0) {
        _shares.erase(it);
    }
}

} // namespace demo
