#include "tests/demo-service/demo_service_test_fixture.h"
#include "tests/support/cpu_time.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <vector>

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

struct BurstAnswers {
    bool healthAnswered = false;
    int loginsAnswered = 0;
};

// Sends the logins at once on connections of their own, then a health check, and reads every answer.
BurstAnswers sendABurst(quint16 port, int logins) {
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
    QTcpSocket health;
    health.connectToHost(QHostAddress::LocalHost, port);
    health.waitForConnected();
    health.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    BurstAnswers answers;
    answers.healthAnswered = readReply(health).contains("10000");
    for (const auto& socket : sockets) {
        answers.loginsAnswered += readReply(*socket).contains("10005") ? 1 : 0;
    }
    return answers;
}

constexpr int kLogins = 80;

} // namespace

using LoginBurst = DemoServiceTest;

TEST_F(LoginBurst, DoesNotStallOtherRequests) {
    // The service answers on this thread; the clients run on a thread of their own.
    const cpu_time::Timer answering;
    const cpu_time::Timer everyThread(cpu_time::Scope::WholeProcess);
    auto answers = std::async(std::launch::async,
                              [port = service.service().port()] { return sendABurst(port, kLogins); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&answers] { return answers.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        120'000));
    const qint64 answeringMs = answering.elapsed();
    const qint64 everyThreadMs = everyThread.elapsed();
    const BurstAnswers result = answers.get();
    std::printf("answering %lld ms of %lld ms of CPU time\n", answeringMs, everyThreadMs);
    EXPECT_TRUE(result.healthAnswered);
    EXPECT_EQ(result.loginsAnswered, kLogins);
    // Hashing on the thread that answers would hold the check until the last login: that thread
    // would spend about all the burst's CPU time, where it spends a small part of it.
    EXPECT_LT(answeringMs * 2, everyThreadMs)
        << "answering " << answeringMs << " ms of " << everyThreadMs << " ms of CPU time";
}
