#include "tests/demo-service/demo_service_test_fixture.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

// Timed against the service's own threads, so this runs alone: other tests' load would blur it.
namespace {

QString unknownPhone(int index) {
    return QStringLiteral("1360000%1").arg(index, 4, 10, QLatin1Char('0'));
}

QByteArray readReply(QTcpSocket& socket) {
    QByteArray reply;
    while (!reply.endsWith('}') && socket.waitForReadyRead(20000)) {
        reply += socket.readAll();
    }
    return reply;
}

struct BurstTimes {
    bool healthAnswered = false;
    qint64 healthMs = 0;
    qint64 loginsMs = 0;
    int loginsAnswered = 0;
};

// Sends the logins at once on connections of their own, then a health check: how long the check
// took, and how long until the last login was answered.
BurstTimes timeABurst(quint16 port, int logins) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < logins; ++i) {
        const QByteArray form = "phone=" + unknownPhone(i).toLatin1() + "&password=x";
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, port);
        sockets.back()->waitForConnected();
        sockets.back()->write("POST /custom/v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              QByteArray::number(form.size()) + "\r\n\r\n" + form);
        sockets.back()->waitForBytesWritten();
    }
    QElapsedTimer sinceLogins;
    sinceLogins.start();
    QTcpSocket health;
    health.connectToHost(QHostAddress::LocalHost, port);
    health.waitForConnected();
    health.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    BurstTimes times;
    times.healthAnswered = readReply(health).contains("10000");
    times.healthMs = sinceLogins.elapsed();
    for (const auto& socket : sockets) {
        times.loginsAnswered += readReply(*socket).contains("10005") ? 1 : 0;
    }
    times.loginsMs = sinceLogins.elapsed();
    return times;
}

constexpr int kLogins = 80;

} // namespace

using LoginBurst = DemoServiceTest;

TEST_F(LoginBurst, DoesNotStallOtherRequests) {
    // The clients run on a thread of their own, so that they see what the service's thread does.
    auto times = std::async(std::launch::async,
                            [port = service.service().port()] { return timeABurst(port, kLogins); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&times] { return times.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    const BurstTimes result = times.get();
    EXPECT_TRUE(result.healthAnswered);
    EXPECT_EQ(result.loginsAnswered, kLogins);
    // Hashing on the thread that answers would hold the check until the last login.
    EXPECT_LT(result.healthMs * 2, result.loginsMs)
        << "health " << result.healthMs << " ms, logins " << result.loginsMs << " ms";
}
