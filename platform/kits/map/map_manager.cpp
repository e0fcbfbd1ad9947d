/*
 * Reports how the map kit's start went. The key only has to be non-blank. The delegate then gets
 * two states later on the main thread: the network state first, taken from the reachability status
 * at that moment, then the permission state.
 */
#include "platform/kits/map/map_manager.h"

#include "platform/foundation/dispatch.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/net/reachability/reachability.h"

namespace kits {

namespace {

constexpr auto kKit = "map";

} // namespace

bool MapManager::startGeneralDelegate(const QString& key, MapGeneralDelegate* delegate) {
    CallRecorder::shared().record(kKit, "startGeneralDelegate", {key, delegate != nullptr});
    const bool hasKey = !key.trimmed().isEmpty();
    // Only the manager is guarded here; the delegate is captured as a raw pointer, and a destroyed
    // manager sends nothing.
    foundation::dispatchMain([self = QPointer<MapManager>(this), delegate, hasKey] {
        if (self.isNull() || delegate == nullptr) {
            return;
        }
        const bool online =
            net::Reachability::reachabilityForInternetConnection().currentReachabilityStatus() !=
            net::NetworkStatus::NotReachable;
        delegate->onGetNetworkState(online ? kStateOk : kNetworkStateUnreachable);
        delegate->onGetPermissionState(hasKey ? kStateOk : kPermissionStateNoKey);
    });
    return hasKey;
}

void MapViews::willBackGround() {
    CallRecorder::shared().record(kKit, "willBackGround");
}

void MapViews::didForeGround() {
    CallRecorder::shared().record(kKit, "didForeGround");
}

} // namespace kits
