/*
 * Builds the demo service: a router at construction, then, on start, a guarded HTTP frontend on
 * loopback, the run's state seeded from the fixture files, and every group of endpoints added to
 * the router. The steps of start run in this order because the origin is made from the port
 * actually bound, and the state and the fixtures' placeholders are both built from that origin.
 */
#include "demo-service/demo_service.h"

#include "demo-service/endpoints.h"
#include "demo-service/http_frontend.h"
#include "demo-service/router.h"

#include <QHostAddress>

namespace demo {

DemoService::DemoService(ServiceConfig config, QObject* parent)
    : QObject(parent)
    , _config(std::move(config))
    , _router(std::make_unique<Router>()) {}

DemoService::~DemoService() = default;

QString DemoService::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

bool DemoService::start(QString* error) {
    _frontend = std::make_unique<HttpFrontend>(*_router, _config.connectionLimits);
    // A port of 0 back from the frontend is taken as a failure to listen; any other value is the
    // bound port, even when the config asked for 0.
    _port = _frontend->listenGuarded(QHostAddress::LocalHost, _config.port);
    if (_port == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(_config.port);
        return false;
    }
    // Made only now, once origin() carries the real port.
    _state = std::make_unique<ServiceState>(_config, origin());
    const Fixtures::Placeholders placeholders{origin(), _state->bucketUrl(), _state->clock.now()};
    if (!_state->fixtures.load(_config.dataFolder, placeholders, error)) {
        // On a failed load, the frontend made above is dropped and false is returned with the
        // loader's message.
        _frontend.reset();
        return false;
    }
    _state->accounts.load(_state->fixtures.list(QStringLiteral("users"), QStringLiteral("users")));
    _state->orders.load(_state->fixtures.list(QStringLiteral("orders"), QStringLiteral("orders")));
    _state->reviews.load(_state->fixtures.list(QStringLiteral("comments"), QStringLiteral("comments")));
    // Every order whose status is not kUnpaid is set to await its reviews from its pay_at time.
    for (const QJsonValue& order :
         _state->fixtures.list(QStringLiteral("orders"), QStringLiteral("orders"))) {
        if (order.toObject().value(QStringLiteral("status")).toInt() != OrderBook::kUnpaid) {
            _state->awaitReviewsOf(order.toObject(),
                                   order.toObject().value(QStringLiteral("pay_at")).toInteger());
        }
    }
    _state->wallets.load(_state->fixtures.list(QStringLiteral("wallet"), QStringLiteral("records")));
    _state->addresses.load(_state->fixtures.list(QStringLiteral("addresses"), QStringLiteral("addresses")));
    _state->follows.load(_state->fixtures.list(QStringLiteral("follows"), QStringLiteral("follows")));
    // Routes are added only after every store has been loaded from the fixtures.
    addCommonEndpoints(*_router, *_state);
    addUserEndpoints(*_router, *_state);
    addPageEndpoints(*_router, *_state);
    addImageEndpoints(*_router, *_state);
    addStorageEndpoints(*_router, *_state);
    addOrderEndpoints(*_router, *_state);
    addFollowedProductEndpoints(*_router, *_state);
    addNoticeEndpoints(*_router, *_state);
    addProductEndpoints(*_router, *_state);
    addCommentEndpoints(*_router, *_state);
    addCatalogEndpoints(*_router, *_state);
    addCartEndpoints(*_router, *_state);
    addMerchantEndpoints(*_router, *_state);
    addPlazaEndpoints(*_router, *_state);
    addHomeEndpoints(*_router, *_state);
    addJobEndpoints(*_router, *_state);
    addCityListEndpoints(*_router, *_state);
    addWalletEndpoints(*_router, *_state);
    addGiftEndpoints(*_router, *_state);
    addAddressEndpoints(*_router, *_state);
    return true;
}

} // namespace demo
