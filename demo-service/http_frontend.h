#pragma once

#include "demo-service/router.h"

#include <QAbstractHttpServer>

namespace demo {

// Turns each HTTP request into a Request for the router, writes the reply and logs one line
// (method, path, HTTP status, envelope status, time) without fields, so no secret reaches the log.
class HttpFrontend : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit HttpFrontend(const Router& router, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    const Router& _router;
};

} // namespace demo
