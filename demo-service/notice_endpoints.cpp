/*
 * Serves two notice lists from the notices fixture. One belongs to the signed-in account and is
 * looked up by its numeric id. The other is shared by all devices and needs only a device_id
 * field.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

namespace demo {

namespace {

const QString kNotices = QStringLiteral("notices");

// The notices the service holds for the caller's account; an account without any gets an empty list.
Reply userNoticeList(ServiceState& state, const Request& request) {
    Reply refusal;
    const Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    const QJsonObject entry = state.fixtures.findById(kNotices, QStringLiteral("user_notices"),
                                                      QStringLiteral("userid"), QString::number(account->id));
    return success({{QStringLiteral("notice_list"), entry.value(QStringLiteral("notice_list")).toArray()}});
}

// The notices sent to every device.
Reply deviceNoticeList(ServiceState& state, const Request& request) {
    // device_id only has to be present; its value does not choose the notices.
    if (const QString missing = request.fields.firstMissing({"device_id"}); !missing.isEmpty()) {
        return missingField(missing);
    }
    return success(
        {{QStringLiteral("notice_list"), state.fixtures.list(kNotices, QStringLiteral("device_notices"))}});
}

} // namespace

void addNoticeEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/user/getUserNoticeList")), withState(state, userNoticeList));
    router.post(api(QStringLiteral("/common/getDeviceNoticeList")), withState(state, deviceNoticeList));
}

} // namespace demo
