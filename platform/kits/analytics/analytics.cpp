/*
 * Records each analytics call on the shared CallRecorder and keeps the log switch and app version
 * in one function-local state. Starting only writes a log line, and only when logging is on.
 * updateOnlineConfig queues its notification on the main thread with an empty user-info map
 * instead of posting it in place.
 */
#include "platform/kits/analytics/analytics.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/log.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/core/kit_notification_center.h"

namespace kits {

namespace {

constexpr auto kKit = "analytics";

struct State {
    bool logEnabled = false;
    QString appVersion;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void Analytics::setLogEnabled(bool enabled) {
    CallRecorder::shared().record(kKit, "setLogEnabled", {enabled});
    state().logEnabled = enabled;
}

void Analytics::setAppVersion(const QString& version) {
    CallRecorder::shared().record(kKit, "setAppVersion", {version});
    state().appVersion = version;
}

void Analytics::startWithAppkeyReportPolicyChannelId(const QString& appKey, int reportPolicy,
                                                     const QString& channelId) {
    CallRecorder::shared().record(kKit, "startWithAppkeyReportPolicyChannelId",
                                  {appKey, reportPolicy, channelId});
    // setLogEnabled and setAppVersion must come before this for the start line to appear and to
    // name the version.
    if (state().logEnabled) {
        foundation::log(QStringLiteral("Analytics started, app version %1").arg(state().appVersion));
    }
}

void Analytics::updateOnlineConfig() {
    CallRecorder::shared().record(kKit, "updateOnlineConfig");
    foundation::dispatchMain([] {
        KitNotificationCenter::defaultCenter().postNotification(kOnlineConfigDidFinishNotification, {});
    });
}

} // namespace kits
