#pragma once

#include <QHash>
#include <QString>

namespace demo {

// What the request bodies still on their way may hold, by the lengths the server will read: all
// of them together at most `total`; the bodies larger than a form (uploads) at most all but
// `formReserve`, so that uploads never take what logins and payments need; and one client's forms,
// and its uploads, each at most `perClient`, so that one client cannot hold what every other needs.
class BodyBudget {
public:
    struct Limits {
        qint64 total = 0;
        qint64 formReserve = 0;
        qint64 perClient = 0;
        // The largest body that counts as a form.
        qint64 largestForm = 0;
    };
    enum class Verdict { Granted, ClientShareTaken, Spent };

    explicit BodyBudget(Limits limits)
        : _limits(limits) {}

    // Takes the bytes of one body of the client; nothing when they are refused.
    [[nodiscard]] Verdict take(const QString& client, qint64 bytes);
    // Gives back what take() granted for the body.
    void giveBack(const QString& client, qint64 bytes);
    [[nodiscard]] qint64 held() const { return _forms + _uploads; }

private:
    struct Share {
        qint64 forms = 0;
        qint64 uploads = 0;
    };

    [[nodiscard]] bool isForm(qint64 bytes) const { return bytes <= _limits.largestForm; }

    Limits _limits;
    qint64 _forms = 0;
    qint64 _uploads = 0;
    QHash<QString, Share> _shares;
};

} // namespace demo
