#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QVersionNumber>

namespace demo {

namespace {

// Offers the newest release of the caller's platform when the caller's version is older.
Reply appUpdate(ServiceState& state, const Request& request) {
    if (const QString missing = request.fields.firstMissing({"os_type", "os_version"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    const QJsonObject latest = state.fixtures.file(QStringLiteral("app"))
                                   .value(QStringLiteral("new_version"))
                                   .toObject()
                                   .value(request.fields.value(QStringLiteral("os_type")))
                                   .toObject();
    const auto current = QVersionNumber::fromString(request.fields.value(QStringLiteral("os_version")));
    const auto newest = QVersionNumber::fromString(latest.value(QStringLiteral("os_version")).toString());
    if (latest.isEmpty() || QVersionNumber::compare(newest, current) <= 0) {
        return success();
    }
    return success({{QStringLiteral("new_version"), latest}});
}

} // namespace

void addCommonEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/common/getAppUpdate")), withState(state, appUpdate));
    // For monitors and the load script: answers at once, touching no state.
    router.get(QStringLiteral("/health"), [](const Request&) { return success(); });
}

} // namespace demo
