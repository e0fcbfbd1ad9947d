#pragma once

#include "tests/support/stub/stub_server.h"

#include <QObject>
#include <QThread>
#include <functional>

// A stub server answering on a thread of its own, so that what the main thread is measured to spend
// holds nothing of sending the replies. `setUp` gives it its replies on that thread.
class ServerThread {
public:
    explicit ServerThread(const std::function<void(teststub::StubServer& server)>& setUp)
        : _anchor(new QObject) {
        _anchor->moveToThread(&_thread);
        _thread.start();
        QMetaObject::invokeMethod(
            _anchor,
            [this, &setUp] {
                _server = new teststub::StubServer;
                setUp(*_server);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            _anchor,
            [this] {
                delete _server;
                _anchor->deleteLater();
            },
            Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    [[nodiscard]] QString origin() const { return _server->origin(); }

private:
    QThread _thread;
    QObject* _anchor;
    teststub::StubServer* _server = nullptr;
};
