#include "platform/kits/core/kit_notification_center.h"
#include "platform/kits/push/push_kit.h"
#include "platform/kits/push/push_message_server.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kits;

namespace {

// Collects the custom messages the kit posts, as the app delegate observes them.
struct MessageObserver {
    MessageObserver() {
        KitNotificationCenter::defaultCenter().addObserver(
            PushKit::kNetworkDidReceiveMessageNotification,
            [this](const KitNotification& note) { contents << note.userInfo.value("content").toString(); },
            &context);
    }
    QObject context;
    QStringList contents;
};

} // namespace

TEST(PushKit, CustomMessageIsPostedWithItsContent) {
    MessageObserver observer;
    PushKit::deliverCustomMessage({{"content", "今晚八点 抢购开始"}, {"extras", QVariantMap()}});
    EXPECT_EQ(observer.contents, QStringList({"今晚八点 抢购开始"}));
}

TEST(PushKit, ObserverGoneHearsNothing) {
    auto observer = std::make_unique<MessageObserver>();
    observer.reset();
    PushKit::deliverCustomMessage({{"content", "x"}});
    MessageObserver later;
    PushKit::deliverCustomMessage({{"content", "y"}});
    EXPECT_EQ(later.contents, QStringList({"y"}));
}

TEST(PushKit, LocalCommandDeliversThroughTheKitsOwnerOnlySocket) {
    MessageObserver observer;
    // A second set-up (another launch in the same run) keeps the socket.
    PushKit::setupWithOption({});
    PushKit::setupWithOption({});
    const QString path = PushKit::messageSocketPath();
    const QFileInfo socket(path);
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    ASSERT_TRUE(PushMessageServer::send(path, "第一条"));
    ASSERT_TRUE(PushMessageServer::send(path, "second, with a link http://127.0.0.1:8080/"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return observer.contents.size() == 2; }));
    EXPECT_EQ(observer.contents, QStringList({"第一条", "second, with a link http://127.0.0.1:8080/"}));
}

TEST(PushMessageServer, OversizedOrEmptyMessagesAreDropped) {
    QTemporaryDir dir;
    PushMessageServer server;
    ASSERT_TRUE(server.listen(dir.filePath("push.sock")));
    QSignalSpy messages(&server, &PushMessageServer::messageReceived);

    // Nothing sent, then too much: neither is a message. The last one shows both were handled.
    QLocalSocket empty;
    empty.connectToServer(dir.filePath("push.sock"));
    ASSERT_TRUE(empty.waitForConnected());
    empty.disconnectFromServer();
    PushMessageServer::send(dir.filePath("push.sock"), QString(PushMessageServer::kMaxMessageBytes + 1, 'a'));
    ASSERT_TRUE(PushMessageServer::send(dir.filePath("push.sock"), "last"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() >= 1; }));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().first().toString(), "last");
}

TEST(PushMessageServer, NoServerMeansTheCommandFails) {
    QTemporaryDir dir;
    EXPECT_FALSE(PushMessageServer::send(dir.filePath("nobody.sock"), "x", 500));
}

TEST(PushMessageServer, AFewConnectionsAreServedAndEachOnlyUntilItsTimeOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("push.sock");
    PushMessageServer server;
    server.setReadTimeoutMilliseconds(300);
    ASSERT_TRUE(server.listen(path));
    QSignalSpy messages(&server, &PushMessageServer::messageReceived);

    // Held open without a word, or trickling: far more than are served.
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int index = 0; index < PushMessageServer::kMaxConnections * 4; ++index) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        ASSERT_TRUE(socket->waitForConnected());
        socket->write("partial ");
        held.push_back(std::move(socket));
    }
    const auto closedByServer = [&] {
        return std::count_if(held.begin(), held.end(), [](const auto& socket) {
            return socket->state() == QLocalSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return closedByServer() >= long(held.size()) - PushMessageServer::kMaxConnections; }, 30'000));
    EXPECT_LE(server.connectionCount(), PushMessageServer::kMaxConnections);

    // At their time-out the served ones are closed too, and none of them is a message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == 0; }, 30'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedByServer() == long(held.size()); }, 30'000));
    ASSERT_TRUE(PushMessageServer::send(path, "after the flood"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() >= 1; }));
    QTest::qWait(50);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().first().toString(), "after the flood");
}

// At the limit a new connection is served all the same: the connection whose sender has been
// quiet the longest gives way, so connections held open cannot keep a message out.
TEST(PushMessageServer, TheIdlestConnectionMakesRoomForANewOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("push.sock");
    PushMessageServer server;
    ASSERT_TRUE(server.listen(path));
    QSignalSpy messages(&server, &PushMessageServer::messageReceived);

    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int index = 0; index < PushMessageServer::kMaxConnections; ++index) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        ASSERT_TRUE(socket->waitForConnected());
        held.push_back(std::move(socket));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionCount() == index + 1; }));
    }
    // The first one speaks again, so the second is now the idlest.
    held.front()->write("still ");
    held.front()->flush();
    QTest::qWait(50);

    ASSERT_TRUE(PushMessageServer::send(path, "抢购开始"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() == 1; }));
    EXPECT_EQ(messages.first().first().toString(), QStringLiteral("抢购开始"));
    // Waits long for what is to close, and a moment for what is to stay open.
    const auto closedWithin = [](const std::unique_ptr<QLocalSocket>& socket, int milliseconds) {
        return QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; },
                               milliseconds);
    };
    EXPECT_TRUE(closedWithin(held[1], 30'000));
    EXPECT_FALSE(closedWithin(held[0], 300));
    EXPECT_FALSE(closedWithin(held[2], 300));
    EXPECT_LE(server.connectionCount(), PushMessageServer::kMaxConnections);
}
