#pragma once

#include "platform/foundation/dispatch.h"

#include <QTest>
#include <QVariant>
#include <QVariantList>

// Collects what request handlers receive, and whether each call ran on the main thread.
class ReplyRecorder {
public:
    [[nodiscard]] auto handler() {
        return [this](const QVariant& reply) {
            _replies.append(reply);
            _allOnMainThread = _allOnMainThread && foundation::isMainThread();
        };
    }
    [[nodiscard]] bool waitForReplies(qsizetype count, int timeoutMilliseconds = 10000) {
        return QTest::qWaitFor([this, count] { return _replies.size() >= count; }, timeoutMilliseconds);
    }
    [[nodiscard]] const QVariantList& replies() const { return _replies; }
    [[nodiscard]] QVariant last() const { return _replies.isEmpty() ? QVariant() : _replies.last(); }
    [[nodiscard]] bool allOnMainThread() const { return _allOnMainThread; }

private:
    QVariantList _replies;
    bool _allOnMainThread = true;
};

#include "service/api_model.h"
#include "tests/support/stub/stub_server.h"

// The probe path that waitForRoundTrip() uses; tests leave it out when they list requests.
inline const QString kProbePath = QStringLiteral("/custom/v1/common/appIndexTopImage");

// A round trip through `server` on a fresh request object: whatever earlier requests would
// still send or report has happened by the time it returns.
[[nodiscard]] inline bool waitForRoundTrip(teststub::StubServer& server) {
    server.setJsonReply(kProbePath, "{}");
    APIModel probe;
    probe.APIAppIndexTopImage();
    ReplyRecorder recorder;
    probe.startFetchingFromServerWithHandler(recorder.handler());
    return recorder.waitForReplies(1);
}
