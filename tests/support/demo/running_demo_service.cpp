/*
 * Runs a DemoService in-process, configured from the app's settings, and gives tests access to its
 * SMS codes and its clock, plus a way to point the app's settings back at it. The constructor
 * builds the configuration from the storage settings, then starts the service and keeps whether it
 * started and any error text.
 */
#include "tests/support/demo/running_demo_service.h"

#include "platform/foundation/settings.h"

#include <QUrl>

namespace demo::testing {

namespace {

// The secret and bucket come from the settings, so uploads that the app signs with the same
// settings pass the service's check. Only the path of the storage host is used, and an empty path
// keeps the config's default.
ServiceConfig configFromSettings(int tokenLifetimeSeconds, ConnectionLimits limits) {
    const auto& settings = foundation::Settings::shared();
    ServiceConfig config;
    config.dataFolder = QStringLiteral(QUELLARY_DEMO_DATA_DIR);
    config.tokenLifetimeSeconds = tokenLifetimeSeconds;
    config.connectionLimits = limits;
    config.formApiSecret = settings.string(QStringLiteral("storage/form_api_secret"));
    config.bucket = settings.string(QStringLiteral("storage/bucket"));
    const QString storagePath = QUrl(settings.string(QStringLiteral("storage/host"))).path();
    if (!storagePath.isEmpty()) {
        config.storagePath = storagePath;
    }
    return config;
}

} // namespace

RunningDemoService::RunningDemoService(int tokenLifetimeSeconds, ConnectionLimits limits)
    : _service(std::make_unique<DemoService>(configFromSettings(tokenLifetimeSeconds, limits))) {
    // A failed start is not thrown; started() and error() report it.
    _started = _service->start(&_error);
}

QString RunningDemoService::smsCode(const QString& phone) const {
    return _service->state().sms.lastCode(phone);
}

void RunningDemoService::advanceClock(qint64 seconds) {
    _service->state().clock.advance(seconds);
}

void RunningDemoService::pointSettingsHere() const {
    auto& settings = foundation::Settings::shared();
    settings.setValue(QStringLiteral("service/api_host"), origin());
    settings.setValue(QStringLiteral("service/web_host"), origin());
    // The storage host is origin plus the storage path the service actually uses, so it agrees
    // with configFromSettings' choice or with the default.
    settings.setValue(QStringLiteral("storage/host"),
                      QString(origin() + _service->state().config().storagePath));
}

} // namespace demo::testing
