#pragma once

#include "demo-service/demo_service.h"

#include <QString>
#include <memory>

namespace demo::testing {

// The demo service started in-process on a free loopback port with the checked-in fixtures and
// the storage secret and bucket of the settings, for end-to-end tests.
class RunningDemoService {
public:
    explicit RunningDemoService(int tokenLifetimeSeconds = 900, ConnectionLimits limits = {});

    [[nodiscard]] bool started() const { return _started; }
    [[nodiscard]] const QString& error() const { return _error; }
    [[nodiscard]] QString origin() const { return _service->origin(); }
    [[nodiscard]] DemoService& service() { return *_service; }

    // The last SMS code the service "sent" to the phone; empty when none.
    [[nodiscard]] QString smsCode(const QString& phone) const;
    // Moves the service's clock forward, e.g. past the tokens' lifetime.
    void advanceClock(qint64 seconds);
    // Points the app's settings (service hosts and storage host) at this service.
    void pointSettingsHere() const;

private:
    std::unique_ptr<DemoService> _service;
    bool _started = false;
    QString _error;
};

// The demo user of the fixtures.
inline constexpr auto kDemoPhone = "13800138000";
inline constexpr auto kDemoPassword = "demo123456";

} // namespace demo::testing
