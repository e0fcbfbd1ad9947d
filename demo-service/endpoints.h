#pragma once

#include "demo-service/http.h"
#include "demo-service/router.h"

namespace demo {

class ServiceState;

// One group of endpoints per file (<group>_endpoints.cpp); each adds its routes to the router.
// A new group is declared here and added in DemoService::start.
void addCommonEndpoints(Router& router, ServiceState& state);
void addUserEndpoints(Router& router, ServiceState& state);
void addPageEndpoints(Router& router, ServiceState& state);
void addImageEndpoints(Router& router, ServiceState& state);
void addStorageEndpoints(Router& router, ServiceState& state);
void addOrderEndpoints(Router& router, ServiceState& state);
void addFollowedProductEndpoints(Router& router, ServiceState& state);
void addNoticeEndpoints(Router& router, ServiceState& state);
void addProductEndpoints(Router& router, ServiceState& state);
void addCommentEndpoints(Router& router, ServiceState& state);
void addCatalogEndpoints(Router& router, ServiceState& state);
void addCartEndpoints(Router& router, ServiceState& state);
void addMerchantEndpoints(Router& router, ServiceState& state);
void addPlazaEndpoints(Router& router, ServiceState& state);
void addHomeEndpoints(Router& router, ServiceState& state);
void addJobEndpoints(Router& router, ServiceState& state);
void addCityListEndpoints(Router& router, ServiceState& state);
void addWalletEndpoints(Router& router, ServiceState& state);
void addGiftEndpoints(Router& router, ServiceState& state);
void addAddressEndpoints(Router& router, ServiceState& state);

using StateHandler = Reply (*)(ServiceState&, const Request&);
[[nodiscard]] Handler withState(ServiceState& state, StateHandler handler);
using DeferredStateHandler = void (*)(ServiceState&, const Request&, const Respond&);
[[nodiscard]] DeferredHandler withState(ServiceState& state, DeferredStateHandler handler);
// The full path of an endpoint under the API base, e.g. api("/user/login").
[[nodiscard]] QString api(const QString& path);

} // namespace demo
