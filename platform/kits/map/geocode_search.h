#pragma once

#include "platform/kits/map/coordinate.h"

#include <QObject>
#include <QString>

namespace kits {

struct ReverseGeoCodeOption {
    Coordinate reverseGeoPoint;
};

struct AddressComponent {
    QString province;
};

struct ReverseGeoCodeResult {
    AddressComponent addressDetail;
    Coordinate location;
};

enum SearchErrorCode { kSearchNoError = 0, kSearchResultNotFound = 4 };

class GeoCodeSearch;

class GeoCodeSearchDelegate {
public:
    virtual ~GeoCodeSearchDelegate() = default;
    virtual void onGetReverseGeoCodeResult(GeoCodeSearch* searcher, const ReverseGeoCodeResult& result,
                                           int errorCode) {
        Q_UNUSED(searcher)
        Q_UNUSED(result)
        Q_UNUSED(errorCode)
    }
};

// Reverse geocoding to the province, offline (ProvinceLocator). The answer reaches the
// delegate on the main thread after the request call has returned.
class GeoCodeSearch : public QObject {
    Q_OBJECT
public:
    void setDelegate(GeoCodeSearchDelegate* delegate) { _delegate = delegate; }
    [[nodiscard]] GeoCodeSearchDelegate* delegate() const { return _delegate; }

    // False, and no answer, for a coordinate that is not on the globe.
    bool reverseGeoCode(const ReverseGeoCodeOption& option);

private:
    GeoCodeSearchDelegate* _delegate = nullptr;
};

} // namespace kits
