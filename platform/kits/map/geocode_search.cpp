/*
 * Answers a reverse geocode locally: after recording the request and refusing out-of-range
 * coordinates, it queues the lookup on the main thread and reports the nearest province, if any,
 * to the delegate.
 */
#include "platform/kits/map/geocode_search.h"

#include "platform/foundation/dispatch.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/map/province_locator.h"

#include <QPointer>

namespace kits {

bool GeoCodeSearch::reverseGeoCode(const ReverseGeoCodeOption& option) {
    const Coordinate coordinate = option.reverseGeoPoint;
    CallRecorder::shared().record("location", "reverseGeoCode", {coordinate.latitude, coordinate.longitude});
    if (!coordinate.isValid()) {
        return false;
    }
    // The QPointer makes a search destroyed before the queued call runs get skipped, not used; the
    // delegate is read when the call runs, not now.
    foundation::dispatchMain([self = QPointer<GeoCodeSearch>(this), coordinate] {
        if (self.isNull() || self->_delegate == nullptr) {
            return;
        }
        const auto province = ProvinceLocator::provinceNear(coordinate);
        ReverseGeoCodeResult result;
        result.location = coordinate;
        result.addressDetail.province = province.value_or(QString());
        self->_delegate->onGetReverseGeoCodeResult(self, result,
                                                   province ? kSearchNoError : kSearchResultNotFound);
    });
    return true;
}

} // namespace kits
