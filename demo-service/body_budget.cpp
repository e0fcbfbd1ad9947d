/*
 * Tracks the bytes of bodies in transit in three places: per-body holdings, per-client shares, and
 * the total held. take refuses before writing anything, and on a grant it adds the bytes to all
 * three. giveBack subtracts exactly what the body holds, so the total stays the sum of the
 * holdings. A body that is never given back keeps its bytes counted against both limits.
 * waitForTurn may record a body that holds no bytes; giveBack forgets it too.
 */
#include "demo-service/body_budget.h"

namespace demo {

BodyBudget::Verdict BodyBudget::take(Body body, const QString& client, qint64 bytes, qint64 nowMs) {
    // The client's share is checked before the total, so with perClient 100, a share of 80 and 30
    // more bytes the verdict is ClientShareTaken even when the total is also spent.
    if (_shares.value(client) + bytes > _limits.perClient) {
        return Verdict::ClientShareTaken;
    }
    if (_held + bytes > _limits.total) {
        return Verdict::Spent;
    }
    Holding& holding = _bodies[body];
    holding.client = client;
    // The start time is set only on the body's first granted bytes, so its age counts from then
    // across later takes.
    if (holding.bytes == 0) {
        holding.sinceMs = nowMs;
    }
    holding.bytes += bytes;
    _shares[client] += bytes;
    _held += bytes;
    return Verdict::Granted;
}

void BodyBudget::giveBack(Body body) {
    const auto it = _bodies.constFind(body);
    if (it == _bodies.cend()) {
        return;
    }
    if (it->bytes > 0) {
        _held -= it->bytes;
        const auto share = _shares.find(it->client);
        // A client whose share falls to zero is erased, so _shares holds only clients that still
        // hold bytes.
        if ((*share -= it->bytes) <= 0) {
            _shares.erase(share);
        }
    }
    _bodies.erase(it);
}

void BodyBudget::waitForTurn(Body body, const QString& client) {
    Holding& holding = _bodies[body];
    holding.client = client;
    holding.turn = Turn::Waiting;
}

void BodyBudget::takeTurn(Body body) {
    if (const auto it = _bodies.find(body); it != _bodies.end()) {
        it->turn = Turn::Taken;
    }
}

BodyBudget::Body BodyBudget::largestOfGreediest(const QString& client, qint64 bytes) const {
    // Each other client's largest body of those that never waited their turn.
    QHash<QString, std::pair<Body, qint64>> largest;
    for (auto it = _bodies.cbegin(); it != _bodies.cend(); ++it) {
        if (it->turn == Turn::None && it->client != client && it->bytes > largest.value(it->client).second) {
            largest.insert(it->client, {it.key(), it->bytes});
        }
    }
    Body chosen = 0;
    // A caller holding 10 who wants 20 more sets the bar at 30. A client sharing 50 across bodies
    // of 30 and 20 clears it, and its 30-byte body is chosen. A share equal to the bar chooses
    // nothing.
    qint64 most = _shares.value(client) + bytes;
    for (auto it = largest.cbegin(); it != largest.cend(); ++it) {
        if (const qint64 share = _shares.value(it.key()); share > most) {
            most = share;
            chosen = it->first;
        }
    }
    return chosen;
}

BodyBudget::Body BodyBudget::longestHeldBeside(const QString& client) const {
    Body longest = 0;
    qint64 since = 0;
    for (auto it = _bodies.cbegin(); it != _bodies.cend(); ++it) {
        // Bodies holding no bytes, such as one only waiting for its turn, are skipped. On equal
        // times the first one found is kept.
        if (it->bytes > 0 && it->client != client && (longest == 0 || it->sinceMs < since)) {
            longest = it.key();
            since = it->sinceMs;
        }
    }
    return longest;
}

} // namespace demo
