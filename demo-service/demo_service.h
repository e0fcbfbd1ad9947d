#pragma once

#include "demo-service/service_state.h"

#include <QObject>
#include <memory>

namespace demo {

class HttpFrontend;
class Router;

// The demo service on loopback: fixture data, state for the run, one log line per request.
// Runs on the thread that created it; tests start it in-process.
class DemoService : public QObject {
    Q_OBJECT
public:
    explicit DemoService(ServiceConfig config, QObject* parent = nullptr);
    ~DemoService() override;

    // Listens on 127.0.0.1 (port 0 picks a free one) and loads the fixtures; false with a message.
    bool start(QString* error);

    [[nodiscard]] quint16 port() const { return _port; }
    [[nodiscard]] QString origin() const;
    [[nodiscard]] ServiceState& state() { return *_state; }

private:
    ServiceConfig _config;
    quint16 _port = 0;
    std::unique_ptr<Router> _router;
    std::unique_ptr<ServiceState> _state;
    std::unique_ptr<HttpFrontend> _frontend;
};

} // namespace demo
