/*
 * Drives the demo service's HTTP server, run in this process by RunningDemoService with a chosen
 * ConnectionLimits, through raw sockets, checking how it treats heads and bodies that are too
 * large or too slow, clients holding many connections or much of the body budget, queued requests
 * and unread replies. Fixture subclasses differ only in the limits they pass. Tests write
 * hand-built bytes with RawConnection or UnreadConnection and split what came back with repliesIn.
 * HeldWorkers occupies every worker thread until released, so that logins queue, and the memory
 * helpers read this process's bytes, which include the service's.
 */
#include "tests/demo-service/raw_connection.h"
#include "tests/demo-service/service_client.h"
#include "tests/support/demo/running_demo_service.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using demo::ConnectionLimits;
using demo::testing::RunningDemoService;

namespace {

// Replies stuck behind many queued password checks get the longer wait.
constexpr int kWaitMs = RawConnection::kWaitMs;
constexpr int kQueuedChecksWaitMs = 60000;

// A client that sends and never reads, with a small receive buffer, so that the replies pile up
// in the service rather than in the kernel.
class UnreadConnection {
public:
    // The receive buffer is shrunk before connecting, so replies soon stop fitting in the kernel;
    // the socket turns non-blocking only after the connect has finished, so send sees EAGAIN
    // instead of blocking when the service stops reading.
    explicit UnreadConnection(quint16 port)
        : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int receiveBuffer = 4096;
        ::setsockopt(_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::fcntl(_socket, F_SETFL, ::fcntl(_socket, F_GETFL) | O_NONBLOCK);
    }
    ~UnreadConnection() { ::close(_socket); }
    UnreadConnection(const UnreadConnection&) = delete;
    UnreadConnection& operator=(const UnreadConnection&) = delete;

    // Sends all the bytes while the service reads them; false once it has closed the connection.
    bool send(const QByteArray& bytes) {
        // Partial writes advance sent; EAGAIN means the service's socket buffer is full, and qWait
        // turns the event loop for 5 ms before trying again. MSG_NOSIGNAL makes writing to a
        // closed connection an error return instead of SIGPIPE, so any other error reads as
        // closed.
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t written =
                ::send(_socket, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written >= 0) {
                sent += written;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                QTest::qWait(5);
            } else {
                return false;
            }
        }
        return true;
    }
    [[nodiscard]] bool closedByService() const {
        // No events are requested and the timeout is 0: POLLHUP and POLLERR are reported
        // regardless, so this is an instant check that never waits for data.
        pollfd state{.fd = _socket, .events = 0, .revents = 0};
        return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR)) != 0;
    }

private:
    // Owned descriptor, closed once by the destructor; copying is deleted for that reason.
    int _socket;
};

// Holds every worker of the service busy until it goes, so that logins wait for theirs.
class HeldWorkers {
public:
    // Queues one job per default worker thread, each blocking on its own copy of the shared future
    // until the promise is set; the completion callback counts it back in _released. The callbacks
    // capture this, so the object must outlive them, which the destructor's release ensures by
    // waiting for all of them.
    explicit HeldWorkers(demo::WorkerPool& workers)
        : _opened(_gate.get_future().share()) {
        for (int worker = 0; worker < demo::WorkerPool::defaultThreadCount(); ++worker) {
            EXPECT_TRUE(workers.tryRun<bool>(
                {1000 + quint64(worker), QStringLiteral("worker %1").arg(worker)},
                [opened = _opened] {
                    opened.wait();
                    return true;
                },
                [this](bool) { ++_released; }));
        }
    }
    ~HeldWorkers() { release(); }

    void release() {
        // Returns when the gate is already open, so calling release and then destroying the object
        // opens it once.
        if (!_opened.valid() || _opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            return;
        }
        _gate.set_value();
        // Waits until every held job has reported back, so the workers are free before the caller
        // goes on.
        EXPECT_TRUE(QTest::qWaitFor([this] { return _released == demo::WorkerPool::defaultThreadCount(); }));
    }

private:
    std::promise<void> _gate;
    std::shared_future<void> _opened;
    int _released = 0;
};

// The replies in a connection's bytes, each from its status line to the end of its body.
QList<QByteArray> repliesIn(const QByteArray& received) {
    QList<QByteArray> replies;
    qsizetype start = 0;
    while (start < received.size()) {
        const qsizetype headEnd = received.indexOf("\r\n\r\n", start);
        const qsizetype lengthAt = received.indexOf("Content-Length: ", start);
        if (headEnd < 0 || lengthAt < 0 || lengthAt > headEnd) {
            break;
        }
        const qsizetype lengthEnd = received.indexOf("\r\n", lengthAt);
        const qsizetype end =
            headEnd + 4 + received.mid(lengthAt + 16, lengthEnd - lengthAt - 16).toLongLong();
        if (end > received.size()) {
            break;
        }
        replies.append(received.mid(start, end - start));
        start = end;
    }
    return replies;
}

// A bodiless request answered without a worker, used as a marker that the service has read what
// came before it.
QByteArray healthRequest() {
    return "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A request whose reply is a picture of about 20 KB.
QByteArray pictureRequest() {
    return "GET /images/activity/4001.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// This process's resident bytes, the service's among them.
qint64 residentBytes() {
    // /proc/self/statm gives sizes in pages; its second field is the resident set. An unreadable
    // file gives 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// The bytes this process has allocated and not freed, the service's among them; whether freed
// memory goes back to the system at once is the allocator's business.
qint64 allocatedBytes() {
#if defined(__GLIBC__)
    // uordblks is what the heap arenas have handed out and hblkhd what lies in mmapped blocks;
    // without glibc the result is 0, and the test using it skips there.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
#else
    return 0;
#endif
}

// What a burst of requests leaves in the heap: blocks of a form's size, touched and freed, but
// for the last, which keeps the allocator from giving them back on its own.
class HeapLeftBehind {
public:
    // 64 KiB blocks stay below glibc's default mmap threshold, so they come from the heap; memset
    // makes each page resident. Example: 96 MiB gives 1536 blocks, of which 1535 are freed and the
    // last, lying above them, is kept until destruction.
    explicit HeapLeftBehind(qint64 bytes) {
        constexpr size_t kBlockBytes = 64 * 1024;
        std::vector<void*> blocks;
        for (qint64 taken = 0; taken < bytes; taken += kBlockBytes) {
            blocks.push_back(std::malloc(kBlockBytes));
            std::memset(blocks.back(), 1, kBlockBytes);
        }
        _last = blocks.back();
        blocks.pop_back();
        for (void* block : blocks) {
            std::free(block);
        }
    }
    ~HeapLeftBehind() { std::free(_last); }
    HeapLeftBehind(const HeapLeftBehind&) = delete;
    HeapLeftBehind& operator=(const HeapLeftBehind&) = delete;

private:
    void* _last;
};

class ConnectionLimitsTest : public ::testing::Test {
protected:
    // 900 is passed through unchanged; a default-constructed ConnectionLimits leaves every limit
    // at the service's default.
    explicit ConnectionLimitsTest(ConnectionLimits limits = {})
        : service(900, limits) {}
    // Every test needs a running service, so a failed start stops it and shows the service's
    // error.
    void SetUp() override { ASSERT_TRUE(service.started()) << service.error().toStdString(); }

    RunningDemoService service;
};

class ShortIdleTimeout : public ConnectionLimitsTest {
protected:
    // Connections idle for 150 ms are closed.
    ShortIdleTimeout()
        : ConnectionLimitsTest({.idleTimeoutMs = 150}) {}
};

class ThreeConnections : public ConnectionLimitsTest {
protected:
    // At most three connections at a time, so a fourth must take one's place or be refused.
    ThreeConnections()
        : ConnectionLimitsTest({.maxConnections = 3}) {}
};

// The budget alone: a client's share is larger.
class SmallBodyBudget : public ConnectionLimitsTest {
protected:
    // Two uploads of 600 KiB pass the 1 MiB budget but fit in one client's 2 MiB share, so only
    // the budget can refuse either.
    static constexpr qint64 kUploadBytes = 600 * 1024;

    SmallBodyBudget()
        : ConnectionLimitsTest(
              {.maxArrivingBodyBytes = 1024 * 1024, .maxArrivingBodyBytesPerClient = 2 * 1024 * 1024}) {}
};

// A client may hold a quarter of the budget.
class SharedBodyBudget : public ConnectionLimitsTest {
protected:
    static constexpr qint64 kShareBytes = 256 * 1024;

    // Budget of 1 MiB, four shares of 256 KiB.
    SharedBodyBudget()
        : ConnectionLimitsTest(
              {.maxArrivingBodyBytes = 4 * kShareBytes, .maxArrivingBodyBytesPerClient = kShareBytes}) {}

    static QHostAddress client(int index) {
        return QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + index));
    }
    // An upload's head and as much of its body as given, the rest to follow.
    static QByteArray uploadOnItsWay(qint64 bytes, qint64 sent) {
        // The head declares bytes and only sent of them follow: (250 KiB, 249 KiB) leaves 1 KiB
        // owed, so the body stays on its way and keeps its part of the budget.
        return postHead("/storage/quellary", bytes) + QByteArray(sent, 'x');
    }
    // An upload on its way from each of the first `count` clients, as `upload` gives it for the
    // client, once the service has read what came of them.
    std::vector<std::unique_ptr<RawConnection>>
    uploadsOnTheirWay(int count, const std::function<QByteArray(int)>& upload) {
        // The connections are returned so the caller keeps them open; closing them would give
        // their parts back.
        const quint16 port = service.service().port();
        std::vector<std::unique_ptr<RawConnection>> uploads;
        for (int c = 0; c < count; ++c) {
            uploads.push_back(std::make_unique<RawConnection>(port, client(c)));
            uploads.back()->send(upload(c));
        }
        // Waits until every upload's bytes have left this side before asking for the health reply.
        EXPECT_TRUE(QTest::qWaitFor([&uploads] {
            return std::all_of(uploads.cbegin(), uploads.cend(), [](const auto& c) { return c->sent(); });
        }));
        // The service reads what came before a later request.
        RawConnection health(port);
        health.send(healthRequest());
        EXPECT_TRUE(health.waitForReply().startsWith("HTTP/1.1 200 "));
        return uploads;
    }
    // A form of the largest size under the form limit.
    static QByteArray largestForm() {
        // 60 KiB, below the 64 KiB at which a form is refused; "x=" plus the filler make exactly
        // bytes.
        const qint64 bytes = 60 * 1024;
        return postHead("/custom/v1/common/getAppUpdate", bytes) + "x=" + QByteArray(bytes - 2, 'a');
    }
    static QByteArray demoLogin() {
        const QByteArray login =
            QByteArray("phone=") + demo::testing::kDemoPhone + "&password=" + demo::testing::kDemoPassword;
        return postHead("/custom/v1/user/login", login.size()) + login;
    }
    static bool startsWith(const RawConnection& connection, const char* status) {
        // Pass the status with its trailing space, such as "429 ", so that a longer code is not
        // matched.
        return connection.received().startsWith(QByteArray("HTTP/1.1 ").append(status));
    }
    // The largest form from one client and the demo user's login from another are answered.
    void expectFormAndLoginAnswered(int formClient, int loginClient) {
        // Fresh connections from the given clients, to show that a budget already loaded still
        // leaves room for these two.
        RawConnection form(service.service().port(), client(formClient));
        form.send(largestForm());
        EXPECT_TRUE(form.waitForReply().startsWith("HTTP/1.1 200 ")) << form.received().toStdString();
        RawConnection login(service.service().port(), client(loginClient));
        login.send(demoLogin());
        EXPECT_TRUE(login.waitForReply().contains("access_token")) << login.received().toStdString();
    }
};

class ShortRequestDeadlines : public ConnectionLimitsTest {
protected:
    // A head must be complete within 500 ms; a body may fall below 2000 bytes a second for at most
    // 300 ms.
    ShortRequestDeadlines()
        : ConnectionLimitsTest(
              {.headTimeoutMs = 500, .slowRequestGraceMs = 300, .slowestBytesPerSecond = 2000}) {}
};

class ShortRequestQueue : public ConnectionLimitsTest {
protected:
    // A connection may have four requests waiting for an earlier reply.
    static constexpr int kQueuedRequests = 4;

    ShortRequestQueue()
        : ConnectionLimitsTest({.maxQueuedRequests = kQueuedRequests}) {}
};

class SmallUnreadReplies : public ConnectionLimitsTest {
protected:
    // Less than one picture's reply.
    SmallUnreadReplies()
        : ConnectionLimitsTest({.maxUnreadReplyBytes = 1024}) {}
};

} // namespace

// A body over its path's limit, or one whose length is in doubt: the server reads one of the
// lengths, and the guard would have to guess which.
TEST_F(ConnectionLimitsTest, ABodyTheServiceWillNotReadIsRefusedFromTheHeadAlone) {
    // One Content-Length line; cases with two lengths join two of them.
    const auto length = [](qint64 bytes) -> QByteArray {
        return "Content-Length: " + QByteArray::number(bytes) + "\r\n";
    };
    // One length too large for its path gives 413, whatever the path; two lengths that differ,
    // even in a lowercase header name, or a length beside chunked coding gives 400. Only heads are
    // sent, so each refusal comes from the head alone.
    const struct {
        const char* what;
        QByteArray path;
        QByteArray lengths;
        int httpStatus;
    } cases[] = {
        {"a form", "/custom/v1/user/login", length(64 * 1024 + 1), 413},
        {"a path no endpoint set a limit for", "/custom/v1/product/anything", length(100000), 413},
        {"an upload", "/storage/quellary", length(8 * 1024 * 1024 + 1), 413},
        {"a huge upload", "/storage/quellary", length(500LL * 1024 * 1024), 413},
        {"an upload's whole length, then a short one", "/storage/quellary", length(8388608) + length(10),
         400},
        {"a form's far too long length, then a short one", "/custom/v1/user/login",
         length(4294967296) + length(10), 400},
        {"a short length, then a longer one", "/custom/v1/user/login",
         length(10) + "content-length: 60000\r\n", 400},
        {"a length beside the chunked coding", "/custom/v1/user/login",
         length(10) + "Transfer-Encoding: chunked\r\n", 400},
        {"the chunked coding, then a length", "/storage/quellary",
         "Transfer-Encoding: chunked\r\n" + length(10), 400},
    };
    for (const auto& c : cases) {
        RawConnection connection(service.service().port());
        // The head ends with its blank line and no body follows; the service closes after its
        // reply.
        connection.send("POST " + c.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.lengths + "\r\n");
        EXPECT_TRUE(connection.waitUntilClosed()) << c.what;
        const QByteArray status = QByteArray::number(c.httpStatus);
        // The status line and the JSON body's code carry the same status.
        EXPECT_TRUE(connection.received().startsWith(QByteArray("HTTP/1.1 " + status + ' ')))
            << c.what << ": " << connection.received().toStdString();
        EXPECT_TRUE(connection.received().contains(QByteArray(R"("code":)" + status))) << c.what;
    }

    // The same length twice is one length.
    const QByteArray form = "os_type=1&os_version=1.0.0";
    QByteArray head = postHead("/custom/v1/common/getAppUpdate", form.size());
    // Inserted before the final "\r\n", the copy stays inside the head; an equal length given
    // twice is accepted.
    head.insert(head.size() - 2, "Content-Length: " + QByteArray::number(form.size()) + "\r\n");
    RawConnection repeated(service.service().port());
    repeated.send(head + form);
    EXPECT_TRUE(repeated.waitForReply().contains(R"("status":10000)")) << repeated.received().toStdString();
}

TEST_F(ConnectionLimitsTest, MemoryABurstLeftGoesBackWhileLightTrafficGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer, freed memory stays resident, so the test could not pass.
    GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
#endif
    constexpr qint64 kLeftBytes = 96 * 1024 * 1024;
    const qint64 before = residentBytes();
    // Makes 96 MiB resident in this process, freed but for the last block, and checks that at
    // least half of it shows.
    const HeapLeftBehind left(kLeftBytes);
    ASSERT_GT(residentBytes(), before + kLeftBytes / 2);
    // A form every 300 ms on a connection kept open, for ten seconds at the most.
    const QByteArray form = "os_type=1&os_version=1.0.0";
    RawConnection connection(service.service().port());
    qint64 resident = residentBytes();
    // Up to 33 forms about 300 ms apart, roughly ten seconds, stopping early once resident bytes
    // fall under before plus 48 MiB; passing requires the freed blocks to go back to the system
    // while the top block stays in use.
    for (int sent = 1; sent <= 33 && resident > before + kLeftBytes / 2; ++sent) {
        connection.send(postHead("/custom/v1/common/getAppUpdate", form.size()) + form);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return repliesIn(connection.received()).size() == sent; }, kWaitMs));
        QTest::qWait(300);
        resident = residentBytes();
    }
    EXPECT_LT(resident, before + kLeftBytes / 2);
}

TEST_F(ConnectionLimitsTest, AnUploadingClientReadsTheRefusal) {
    ServiceClient client(service.origin());
    // 9 MiB passes the upload limit refused at just over 8 MiB; the client must still read the
    // 413, and the following health check shows the service carries on.
    const auto refused =
        client.postMultipart("/storage/quellary", {{"file", QByteArray(9 * 1024 * 1024, 'x'), "big.png"}});
    EXPECT_EQ(refused.httpStatus, 413);
    EXPECT_EQ(client.get("/health").status(), 10000);
}

TEST_F(ConnectionLimitsTest, BodiesUpToTheLimitReachTheEndpoints) {
    const struct {
        const char* what;
        QByteArray path;
        qint64 length;
        QByteArray answer;
    } cases[] = {
        {"a form at the limit", "/custom/v1/common/getAppUpdate", 64 * 1024, "HTTP/1.1 200 "},
        {"an upload of a few megabytes", "/storage/quellary", 4 * 1024 * 1024, "HTTP/1.1 400 "},
    };
    for (const auto& c : cases) {
        RawConnection connection(service.service().port());
        connection.send(postHead(c.path, c.length) + "x=" + QByteArray(c.length - 2, 'a'));
        EXPECT_TRUE(connection.waitForReply().startsWith(c.answer))
            << c.what << ": " << connection.received().left(80).toStdString();
    }
}

TEST_F(ConnectionLimitsTest, AChunkedBodyIsCutOffOnceItPassesTheLimit) {
    RawConnection connection(service.service().port());
    connection.send(
        "POST /custom/v1/user/login HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    // "1000" is hex for 4096: twenty chunks make 80 KiB, past the 64 KiB form limit, so the
    // refusal comes while chunks are still arriving.
    for (int chunk = 0; chunk < 20; ++chunk) {
        connection.send("1000\r\n" + QByteArray(4096, 'a') + "\r\n");
    }
    EXPECT_TRUE(connection.waitUntilClosed());
    EXPECT_TRUE(connection.received().startsWith("HTTP/1.1 413 "));
}

TEST_F(ConnectionLimitsTest, AnOversizedHeadIsRefused) {
    RawConnection connection(service.service().port());
    // The head never ends; 20000 filler bytes pass the head size limit and draw 431.
    connection.send("GET /health HTTP/1.1\r\nX-Filler: " + QByteArray(20000, 'a'));
    EXPECT_TRUE(connection.waitUntilClosed());
    EXPECT_TRUE(connection.received().startsWith("HTTP/1.1 431 "));
}

TEST_F(ConnectionLimitsTest, RepliesToClientsThatLeftAreDropped) {
    // Ten logins whose clients leave at once; their password checks still queue unless the service
    // drops them.
    const QByteArray form = "phone=13800138000&password=x";
    for (int i = 0; i < 10; ++i) {
        RawConnection(service.service().port())
            .sendAndLeave(postHead("/custom/v1/user/login", form.size()) + form);
    }
    // Checks queued after theirs: once these are answered, theirs have been dropped.
    ServiceClient client(service.origin());
    std::vector<QNetworkReply*> later;
    // Wrong passwords on six new numbers, so each must run a full check and answer 10005.
    for (int i = 0; i < 6; ++i) {
        later.push_back(client.startPost(
            "/custom/v1/user/login", {{"phone", QStringLiteral("1360000000%1").arg(i)}, {"password", "x"}}));
    }
    for (QNetworkReply* reply : later) {
        ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs));
        EXPECT_EQ(ServiceClient::read(reply).status(), 10005);
    }
    EXPECT_EQ(client.get("/health").status(), 10000);
}

TEST_F(ShortIdleTimeout, IdleConnectionsAreClosedButNotWhileAReplyIsPending) {
    // silent never sends and served goes idle after its reply; both must be closed, and no sooner
    // than 150 ms after the start.
    QElapsedTimer timer;
    timer.start();
    RawConnection silent(service.service().port());
    RawConnection served(service.service().port());
    served.send(healthRequest());
    EXPECT_TRUE(served.waitForReply().startsWith("HTTP/1.1 200 "));
    EXPECT_TRUE(silent.waitUntilClosed());
    EXPECT_TRUE(served.waitUntilClosed());
    EXPECT_GE(timer.elapsed(), 150);

    // A reply can take longer than the time-out when password checks queue up; its connection
    // waits for it.
    RunningDemoService busy(900, {.idleTimeoutMs = 50});
    std::vector<std::unique_ptr<ServiceClient>> clients;
    std::vector<QNetworkReply*> queued;
    // 16 clients with 6 logins each, 96 checks; numbers are padded to two digits, so c = 1, r = 2
    // gives "13500000008".
    for (int c = 0; c < 16; ++c) {
        clients.push_back(std::make_unique<ServiceClient>(busy.origin()));
        for (int r = 0; r < 6; ++r) {
            queued.push_back(clients.back()->startPost(
                "/custom/v1/user/login",
                {{"phone", QStringLiteral("135000000%1").arg(c * 6 + r, 2, 10, QChar('0'))},
                 {"password", "x"}}));
        }
    }
    // The first check has been answered, so the queue is being worked through when the raw login
    // is sent behind it.
    ASSERT_TRUE(QTest::qWaitFor([&queued] { return queued.front()->isFinished(); }, kWaitMs));
    RawConnection login(busy.service().port());
    const QByteArray form = "phone=13600000000&password=x";
    login.send(postHead("/custom/v1/user/login", form.size()) + form);
    // Its reply comes after the 96 checks queued ahead of it, which take seconds in a slow build.
    EXPECT_TRUE(login.waitForReply(kQueuedChecksWaitMs).contains(R"("status":10005)"))
        << login.received().toStdString();
}

TEST_F(ThreeConnections, ANewConnectionTakesThePlaceOfTheIdlest) {
    std::vector<std::unique_ptr<RawConnection>> open;
    // Each connection is answered and then left idle, filling the three places.
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<RawConnection>(service.service().port()));
        open.back()->send(healthRequest());
        ASSERT_TRUE(open.back()->waitForReply().startsWith("HTTP/1.1 200 "));
    }
    // A connection gives way once it has been idle for a second.
    QTest::qWait(1100);
    ServiceClient client(service.origin());
    EXPECT_EQ(client.get("/health").status(), 10000);
    // Only the longest-idle connection gives way; the other two stay open.
    EXPECT_TRUE(open[0]->waitUntilClosed()) << "the connection idle the longest gave way";
    EXPECT_FALSE(open[1]->closed());
    EXPECT_FALSE(open[2]->closed());
}

TEST_F(ConnectionLimitsTest, AClientThatExpectsToContinueIsAskedForTheBody) {
    const QByteArray form = "os_type=1&os_version=1.0.0";
    RawConnection connection(service.service().port());
    QByteArray head = postHead("/custom/v1/common/getAppUpdate", form.size());
    // Placed before the blank line ending the head; the service must answer with the interim
    // status alone and wait for the body.
    head.insert(head.size() - 2, "Expect: 100-continue\r\n");
    connection.send(head);
    EXPECT_TRUE(
        QTest::qWaitFor([&connection] { return connection.received().contains("\r\n\r\n"); }, kWaitMs));
    EXPECT_EQ(connection.received(), "HTTP/1.1 100 Continue\r\n\r\n");
    connection.send(form);
    const QByteArray replies = connection.waitForReply();
    // 25 is the length of "HTTP/1.1 100 Continue\r\n\r\n", so the final reply follows it directly.
    EXPECT_TRUE(replies.sliced(25).startsWith("HTTP/1.1 200 ")) << replies.toStdString();
    EXPECT_TRUE(replies.contains(R"("status":10000)")) << replies.toStdString();

    RawConnection tooLarge(service.service().port());
    // One byte over the form limit: with Expect, the service refuses with 413 instead of asking
    // for the body.
    QByteArray largeHead = postHead("/custom/v1/user/login", 64 * 1024 + 1);
    largeHead.insert(largeHead.size() - 2, "Expect: 100-continue\r\n");
    tooLarge.send(largeHead);
    EXPECT_TRUE(tooLarge.waitUntilClosed());
    EXPECT_TRUE(tooLarge.received().startsWith("HTTP/1.1 413 ")) << tooLarge.received().toStdString();
}

TEST_F(ThreeConnections, AClientHoldingMostConnectionsGivesOneUpToAnotherClient) {
    auto& workers = service.service().state().workers;
    // With every worker held, each login below queues, and its connection stays busy waiting for
    // its reply.
    const HeldWorkers held(workers);
    const QByteArray form = "phone=13600000000&password=x";
    std::vector<std::unique_ptr<RawConnection>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(std::make_unique<RawConnection>(service.service().port()));
        waiting.back()->send(postHead("/custom/v1/user/login", form.size()) + form);
    }
    // The job count rises above the held ones by three once all three logins are queued.
    ASSERT_TRUE(QTest::qWaitFor(
        [&workers] { return workers.jobCount() == demo::WorkerPool::defaultThreadCount() + 3; }, kWaitMs));

    RawConnection sameClient(service.service().port());
    sameClient.send(healthRequest());
    // The same address holding all three connections, each waiting, gets 503 instead of one of
    // them.
    EXPECT_TRUE(sameClient.waitForReply().startsWith("HTTP/1.1 503 ")) << "all of its connections wait";

    // A different address makes the service give up one of the first client's waiting connections.
    RawConnection otherClient(service.service().port(), QHostAddress(QStringLiteral("127.0.0.2")));
    otherClient.send(healthRequest());
    EXPECT_TRUE(otherClient.waitForReply().startsWith("HTTP/1.1 200 "))
        << otherClient.received().toStdString();
    const auto closed = [&waiting] {
        return std::count_if(waiting.cbegin(), waiting.cend(), [](const auto& c) { return c->closed(); });
    };
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed() > 0; }, kWaitMs));
    // Exactly one connection is closed, checked after at least one has been.
    EXPECT_EQ(closed(), 1);
}

TEST_F(ThreeConnections, ANewConnectionMayFirstSendItsRequest) {
    std::vector<std::unique_ptr<RawConnection>> fresh;
    // Three connections that have sent nothing yet fill the places.
    for (int i = 0; i < 3; ++i) {
        fresh.push_back(std::make_unique<RawConnection>(service.service().port()));
    }
    RawConnection fourth(service.service().port());
    fourth.send(healthRequest());
    // None of the three is taken for a fourth connection; it gets 503, and the second fresh one is
    // still served afterwards.
    EXPECT_TRUE(fourth.waitForReply().startsWith("HTTP/1.1 503 ")) << fourth.received().toStdString();
    fresh[1]->send(healthRequest());
    EXPECT_TRUE(fresh[1]->waitForReply().startsWith("HTTP/1.1 200 ")) << "none of them had to give way";
}

TEST_F(SmallBodyBudget, ABodyPastWhatTheBodiesOnTheirWayMayHoldIsRefusedAsItComes) {
    const quint16 port = service.service().port();
    // Each upload withholds its last byte, so its body stays on its way; together they pass the 1
    // MiB budget.
    const QByteArray allButOne(kUploadBytes - 1, 'x');
    RawConnection first(port);
    first.send(postHead("/storage/quellary", kUploadBytes) + allButOne);
    RawConnection second(port);
    second.send(postHead("/storage/quellary", kUploadBytes) + allButOne);
    const auto refused = [](const RawConnection& c) { return c.received().startsWith("HTTP/1.1 503 "); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused(first) || refused(second); }, kWaitMs));
    // Whichever upload was refused, the other holds 600 KiB minus a byte of the budget.
    RawConnection& arriving = refused(first) ? second : first;
    const RawConnection& turnedAway = refused(first) ? first : second;
    EXPECT_TRUE(turnedAway.received().contains(R"("code":503)")) << turnedAway.received().toStdString();

    // A form fits beside the upload on its way.
    const QByteArray form = "os_type=1&os_version=1.0.0";
    RawConnection formConnection(port);
    // A 26-byte form fits in the room left.
    formConnection.send(postHead("/custom/v1/common/getAppUpdate", form.size()) + form);
    EXPECT_TRUE(formConnection.waitForReply().startsWith("HTTP/1.1 200 "))
        << formConnection.received().toStdString();

    // A chunked body is turned away once its bytes pass what is left.
    RawConnection chunked(port);
    chunked.send("POST /storage/quellary HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    // 125 chunks of 4096 bytes, 500 KiB, pass the roughly 424 KiB left beside the upload, so it
    // draws 503 and is closed.
    for (int chunk = 0; chunk < 125; ++chunk) {
        chunked.send("1000\r\n" + QByteArray(4096, 'a') + "\r\n");
    }
    EXPECT_TRUE(chunked.waitUntilClosed());
    EXPECT_TRUE(chunked.received().startsWith("HTTP/1.1 503 ")) << chunked.received().toStdString();

    // Once the upload's connection goes, another upload has room.
    arriving.sendAndLeave({});
    RawConnection later(port);
    later.send(postHead("/storage/quellary", kUploadBytes) + allButOne + "x");
    EXPECT_TRUE(later.waitForReply().startsWith("HTTP/1.1 400 ")) << later.received().left(80).toStdString();
}

TEST_F(SmallBodyBudget, AnUploadReadInFullGivesItsPartBackWhileItsConnectionStays) {
    const quint16 port = service.service().port();
    // The full body, so the endpoint answers 400; with the first upload's part still held, the
    // second could not fit in the 1 MiB budget.
    const QByteArray upload = postHead("/storage/quellary", kUploadBytes) + QByteArray(kUploadBytes, 'x');
    RawConnection first(port);
    first.send(upload);
    ASSERT_TRUE(first.waitForReply().startsWith("HTTP/1.1 400 ")) << first.received().left(80).toStdString();
    RawConnection second(port);
    second.send(upload);
    EXPECT_TRUE(second.waitForReply().startsWith("HTTP/1.1 400 "))
        << second.received().left(80).toStdString();
    // The second upload fit although the first's connection stays open.
    EXPECT_FALSE(first.closed());
}

// Two clients send heads of forms and uploads that would fill the budget, and then no body.
TEST_F(SharedBodyBudget, HeadsHoldNothingOfTheBudgetUntilTheirBodiesCome) {
    const quint16 port = service.service().port();
    std::vector<std::unique_ptr<RawConnection>> heads;
    // Per client: ten 64 KiB form heads and two 256 KiB upload heads, 1152 KiB declared, over its
    // share and, for both clients, past the budget.
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 12; ++i) {
            heads.push_back(std::make_unique<RawConnection>(port, client(c)));
            heads.back()->send(i < 10 ? postHead("/custom/v1/user/login", 64 * 1024)
                                      : postHead("/storage/quellary", kShareBytes));
        }
    }
    expectFormAndLoginAnswered(2, 0);
    // None of the 24 connections received anything, so none was refused.
    EXPECT_TRUE(std::none_of(heads.cbegin(), heads.cend(), [](const auto& c) {
        return !c->received().isEmpty();
    })) << "no head was refused";
}

// An upload and a form of one client on their way: whichever comes first, the other passes the
// client's share.
TEST_F(SharedBodyBudget, AClientsFormsAndUploadsShareItsShareAndASmallFormAlwaysHasRoom) {
    const quint16 port = service.service().port();
    RawConnection upload(port, client(0));
    // 220 KiB of client 0's share of 256 KiB, plus the form's 60 KiB less a byte, pass the share
    // whichever arrives second; that one draws 429.
    upload.send(uploadOnItsWay(kShareBytes, 220 * 1024));
    const QByteArray wholeForm = largestForm();
    RawConnection form(port, client(0));
    form.send(wholeForm.chopped(1));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return startsWith(upload, "429 ") || startsWith(form, "429 "); }, kWaitMs))
        << form.received().toStdString();
    const RawConnection& refused = startsWith(upload, "429 ") ? upload : form;
    EXPECT_TRUE(refused.received().contains(R"("code":429)")) << refused.received().toStdString();
    if (&refused == &upload) {
        // The form's last byte completes it once the upload's part has been given back.
        form.send(wholeForm.right(1));
        EXPECT_TRUE(form.waitForReply().startsWith("HTTP/1.1 200 ")) << form.received().toStdString();
    } else {
        EXPECT_FALSE(upload.closed());
    }
    // A small login from client 0, whose share was just contested, still gets through.
    expectFormAndLoginAnswered(1, 0);
}

// Four clients' uploads on their way fill nearly all the budget; a fifth client's form passes it:
// the client holding the most, though its body came first, gives it up.
TEST_F(SharedBodyBudget, TheClientHoldingTheMostGivesABodyUpToAnother) {
    const quint16 port = service.service().port();
    // Client c holds (249 − c) KiB: 249 + 248 + 247 + 246 = 990 KiB of the 1024 KiB budget, so a
    // 60 KiB form does not fit.
    const auto uploads =
        uploadsOnTheirWay(4, [](int c) { return uploadOnItsWay(250 * 1024, (250 - 1 - c) * 1024); });

    RawConnection form(port, client(4));
    form.send(largestForm());
    EXPECT_TRUE(form.waitForReply().startsWith("HTTP/1.1 200 ")) << form.received().toStdString();
    // Client 0 holds the most and loses its upload with 503; the other three stay open.
    EXPECT_TRUE(uploads.front()->waitUntilClosed());
    EXPECT_TRUE(startsWith(*uploads.front(), "503 ")) << uploads.front()->received().toStdString();
    EXPECT_TRUE(
        std::none_of(uploads.cbegin() + 1, uploads.cend(), [](const auto& c) { return c->closed(); }));
}

// Four clients' uploads on their way, all but a byte, leave less room than a fifth client's
// upload needs, though none holds more than it would: it waits, and goes on once one of them is
// read and let go.
TEST_F(SharedBodyBudget, ABodyThatFindsNoRoomWaitsForIt) {
    const quint16 port = service.service().port();
    constexpr qint64 kHeldBytes = 200 * 1024;
    // Four uploads hold 200 KiB less a byte each, leaving 224 KiB and 4 bytes.
    const auto uploads = uploadsOnTheirWay(4, [](int) { return uploadOnItsWay(kHeldBytes, kHeldBytes - 1); });

    // Its bytes that found no room are read; what comes after them waits.
    constexpr qint64 kRestBytes = 1024;
    RawConnection waiting(port, client(4));
    // Declares 255 KiB and sends 254 KiB, more than is left but more than any of the four holds,
    // so none gives way.
    waiting.send(uploadOnItsWay(kShareBytes - kRestBytes, kShareBytes - 2 * kRestBytes));
    ASSERT_TRUE(QTest::qWaitFor([&waiting] { return waiting.sent(); }));
    RawConnection later(port);
    later.send(healthRequest());
    ASSERT_TRUE(later.waitForReply().startsWith("HTTP/1.1 200 "));
    // The last KiB is sent but must not be answered while no room frees up; 300 ms of silence and
    // an open connection show the body waiting.
    waiting.send(QByteArray(kRestBytes, 'x'));
    QTest::qWait(300);
    EXPECT_TRUE(waiting.received().isEmpty()) << waiting.received().toStdString();
    EXPECT_FALSE(waiting.closed());

    // The first upload's last byte completes it; its endpoint's 400 comes with its part given
    // back, letting the waiting upload finish.
    uploads.front()->send("x");
    EXPECT_TRUE(uploads.front()->waitForReply().startsWith("HTTP/1.1 400 "));
    EXPECT_TRUE(waiting.waitForReply().startsWith("HTTP/1.1 400 ")) << waiting.received().toStdString();
    EXPECT_TRUE(
        std::none_of(uploads.cbegin() + 1, uploads.cend(), [](const auto& c) { return c->closed(); }));
}

// Eight clients hold a little each of what the bodies on their way may hold, and none more than a
// ninth client's upload would: it waits its turn and then takes the place of those that have held
// theirs the longest.
TEST_F(SharedBodyBudget, ManySmallHoldersCannotKeepALargerBodyOutForGood) {
    const quint16 port = service.service().port();
    // Eight clients hold 125 KiB each, 1000 KiB of the 1024 KiB budget, with 500 KiB declared
    // apiece.
    constexpr qint64 kHeldBytes = 125 * 1024;
    const auto holders = uploadsOnTheirWay(8, [](int) { return uploadOnItsWay(4 * kHeldBytes, kHeldBytes); });

    RawConnection larger(port, client(8));
    // 250 KiB, more than the 24 KiB left but less than each holder's declared upload, so no holder
    // gives way for holding more than it.
    const qint64 largerBytes = kShareBytes - 6 * 1024;
    larger.send(uploadOnItsWay(largerBytes, largerBytes));
    EXPECT_TRUE(larger.waitForReply().startsWith("HTTP/1.1 400 ")) << larger.received().toStdString();
    // At least one holder gave its body up with 503 for the larger upload to go through.
    EXPECT_GT(
        std::count_if(holders.cbegin(), holders.cend(), [](const auto& c) { return startsWith(*c, "503 "); }),
        0);
}

// Uploads read in full on connections that stay open: the service lets their bodies go at once,
// not when the next request comes.
TEST_F(ConnectionLimitsTest, ABodyReadInFullIsLetGoWhileItsConnectionStays) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    // Needs glibc's counts, which a sanitizer's allocator does not give.
    GTEST_SKIP() << "the allocator does not tell what it holds";
#endif
    // Six uploads just under 8 MiB, each from its own address, about 47.9 MiB in all.
    constexpr qint64 kUploadBytes = 8 * 1024 * 1024 - 1024;
    constexpr int kUploads = 6;
    const qint64 before = allocatedBytes();
    std::vector<std::unique_ptr<RawConnection>> uploads;
    for (int c = 0; c < kUploads; ++c) {
        uploads.push_back(std::make_unique<RawConnection>(
            service.service().port(), QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + c))));
        uploads.back()->send(postHead("/storage/quellary", kUploadBytes) + QByteArray(kUploadBytes, 'x'));
    }
    for (const auto& upload : uploads) {
        ASSERT_TRUE(upload->waitForReply().startsWith("HTTP/1.1 400 "))
            << upload->received().left(80).toStdString();
    }
    // Allocated bytes must fall below a third of that, about 16 MiB over the starting count, while
    // all six connections stay open.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return allocatedBytes() < before + kUploads * kUploadBytes / 3; }, kWaitMs))
        << (allocatedBytes() - before) / (1024 * 1024) << " MiB more than before";
    EXPECT_TRUE(std::none_of(uploads.cbegin(), uploads.cend(), [](const auto& c) { return c->closed(); }));
}

TEST_F(ShortRequestDeadlines, ARequestThatComesTooSlowlyIsClosed) {
    const struct {
        const char* what;
        QByteArray start;
        QByteArray piece;
    } cases[] = {
        {"a head that keeps coming but never ends",
         "GET /health HTTP/1.1\r\nX-Filler: ", QByteArray(200, 'a')},
        {"a body under the floor",
         postHead("/custom/v1/common/getAppUpdate", 60000) + "x=", QByteArray(10, 'a')},
    };
    for (const auto& c : cases) {
        RawConnection connection(service.service().port());
        connection.send(c.start);
        connection.trickle(c.piece, 50);
        EXPECT_TRUE(connection.waitUntilClosed()) << c.what;
        // Both are closed without any reply.
        EXPECT_TRUE(connection.received().isEmpty()) << c.what << ": " << connection.received().toStdString();
    }
}

// Sent up front but for a few bytes, then a byte now and then: what came earlier buys no more
// than the grace.
TEST_F(ShortRequestDeadlines, ABodyThatStopsComingIsClosedHoweverMuchCameBefore) {
    RawConnection connection(service.service().port());
    // 50002 of the 60000 body bytes arrive at once; the trickle that follows must not be judged
    // against that early rate.
    connection.send(postHead("/custom/v1/common/getAppUpdate", 60000) + "x=" + QByteArray(50000, 'a'));
    connection.trickle("a", 100);
    EXPECT_TRUE(connection.waitUntilClosed());
    EXPECT_TRUE(connection.received().isEmpty()) << connection.received().toStdString();
}

TEST_F(ShortRequestDeadlines, AConnectionWaitingForItsNextRequestIsNotHeldToTheHeadDeadline) {
    RawConnection connection(service.service().port());
    connection.send(healthRequest());
    ASSERT_TRUE(connection.waitForReply().startsWith("HTTP/1.1 200 "));
    // 1000 ms is twice the head deadline; an idle connection after a reply is not under it.
    QTest::qWait(1000);
    EXPECT_FALSE(connection.closed());
}

TEST(ConnectionShares, ClientsFillingTheConnectionsInEqualSharesLeaveOneForANewClient) {
    constexpr int kConnections = 8;
    // Eight connections spread over 2 or 4 addresses, so each client holds 4 or 2 of them.
    for (const int clients : {2, 4}) {
        // Slow as they are, they stay for the test.
        RunningDemoService service(
            900, {.maxConnections = kConnections, .headTimeoutMs = 60000, .slowRequestGraceMs = 60000});
        ASSERT_TRUE(service.started());
        std::vector<std::unique_ptr<RawConnection>> trickling;
        for (int i = 0; i < kConnections; ++i) {
            trickling.push_back(std::make_unique<RawConnection>(
                service.service().port(), QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i % clients))));
            trickling.back()->send("GET /health HTTP/1.1\r\n");
            trickling.back()->trickle("X", 200);
        }
        RawConnection newcomer(service.service().port(), QHostAddress(QStringLiteral("127.0.0.99")));
        newcomer.send(healthRequest());
        EXPECT_TRUE(newcomer.waitForReply().startsWith("HTTP/1.1 200 "))
            << clients << " clients: " << newcomer.received().toStdString();
        // A newcomer gets a place, and exactly one trickling connection gives it up, though no
        // client holds more than another.
        EXPECT_EQ(
            std::count_if(trickling.cbegin(), trickling.cend(), [](const auto& c) { return c->closed(); }), 1)
            << clients << " clients";
    }
}

TEST_F(ConnectionLimitsTest, RequestsSentBeforeTheirRepliesAreAnsweredInTheirOrder) {
    auto& workers = service.service().state().workers;
    HeldWorkers held(workers);
    const QByteArray login =
        QByteArray("phone=") + demo::testing::kDemoPhone + "&password=" + demo::testing::kDemoPassword;
    const QByteArray update = "os_type=1&os_version=1.0.0";
    RawConnection connection(service.service().port());
    // Three requests in one write: a login that needs a worker, then two that do not.
    connection.send(postHead("/custom/v1/user/login", login.size()) + login + healthRequest() +
                    postHead("/custom/v1/common/getAppUpdate", update.size()) + update);
    // The login waits for a worker, while the two after it could be answered, as a request on
    // another connection, sent later, is.
    ASSERT_TRUE(QTest::qWaitFor(
        [&workers] { return workers.jobCount() == demo::WorkerPool::defaultThreadCount() + 1; }, kWaitMs));
    RawConnection other(service.service().port());
    other.send(healthRequest());
    // The health reply on another connection comes while the login waits; its body is the
    // reference for the second reply below.
    const QByteArray health = repliesIn(other.waitForReply()).value(0);
    const QByteArray healthBody = health.mid(health.indexOf("\r\n\r\n") + 4);
    ASSERT_FALSE(healthBody.isEmpty());

    // Opening the gate lets the login run; all three replies must then come, in the order sent.
    held.release();
    ASSERT_TRUE(
        QTest::qWaitFor([&connection] { return repliesIn(connection.received()).size() == 3; }, kWaitMs))
        << connection.received().toStdString();
    const QList<QByteArray> replies = repliesIn(connection.received());
    EXPECT_TRUE(replies[0].contains("access_token")) << replies[0].toStdString();
    EXPECT_TRUE(replies[1].endsWith(healthBody)) << replies[1].toStdString();
    EXPECT_TRUE(replies[2].contains(R"("status":10000)") && !replies[2].endsWith(healthBody))
        << replies[2].toStdString();
}

TEST_F(ShortRequestQueue, AConnectionIsClosedWhenMoreRequestsWaitForAnEarlierReplyThanItMayQueue) {
    auto& workers = service.service().state().workers;
    const QByteArray login =
        QByteArray("phone=") + demo::testing::kDemoPhone + "&password=" + demo::testing::kDemoPassword;
    const struct {
        const char* what;
        int requestsAfterTheLogin;
        int repliesExpected;
    } cases[] = {
        {"as many as it may queue", kQueuedRequests - 1, kQueuedRequests},
        {"one more", kQueuedRequests, 0},
    };
    // Four waiting requests are allowed (the login plus three health checks); a fifth closes the
    // connection without any reply, before the workers are released.
    for (const auto& c : cases) {
        HeldWorkers held(workers);
        RawConnection connection(service.service().port());
        connection.send(postHead("/custom/v1/user/login", login.size()) + login +
                        healthRequest().repeated(c.requestsAfterTheLogin));
        // The login is queued, so the health checks behind it wait on its reply.
        ASSERT_TRUE(QTest::qWaitFor(
            [&workers] { return workers.jobCount() == demo::WorkerPool::defaultThreadCount() + 1; }, kWaitMs))
            << c.what;
        // The requests after the login are read once the server has handed it on.
        if (c.repliesExpected == 0) {
            EXPECT_TRUE(connection.waitUntilClosed()) << c.what;
        }
        held.release();
        if (c.repliesExpected > 0) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return repliesIn(connection.received()).size() == c.repliesExpected; }, kWaitMs))
                << c.what << ": " << connection.received().toStdString();
            EXPECT_FALSE(connection.closed()) << c.what;
        }
        EXPECT_TRUE(connection.received().isEmpty() == (c.repliesExpected == 0)) << c.what;
        // All jobs, held and queued, must be done before the next case holds the workers again.
        EXPECT_TRUE(QTest::qWaitFor([&workers] { return workers.jobCount() == 0; }, kWaitMs));
    }
}

TEST_F(SmallUnreadReplies, AClientThatReadsNoRepliesIsClosedAndOneThatReadsThemIsServed) {
    // Each reply read before the next request: however large, it never piles up.
    RawConnection reading(service.service().port());
    // Each picture reply is read before the next request, so however large, it never counts as
    // unread.
    for (int request = 1; request <= 10; ++request) {
        reading.send(pictureRequest());
        ASSERT_TRUE(QTest::qWaitFor([&] { return repliesIn(reading.received()).size() == request; }, kWaitMs))
            << request;
    }
    EXPECT_TRUE(repliesIn(reading.received()).last().startsWith("HTTP/1.1 200 "));

    // Sent back to back and never read, the replies fill what the kernel takes, then pile up in
    // the service: far more of them than would fill the kernel's buffers.
    constexpr int kBatch = 50;
    constexpr int kMostRequests = 2000;
    UnreadConnection unread(service.service().port());
    int sent = 0;
    // Batches of 50 requests until the service closes, sending fails, or 2000 have gone.
    while (sent < kMostRequests && !unread.closedByService() &&
           unread.send(pictureRequest().repeated(kBatch))) {
        sent += kBatch;
        QTest::qWait(1);
    }
    // The replies to what was sent pile up past the 1024-byte limit until the service closes the
    // connection.
    EXPECT_TRUE(QTest::qWaitFor([&unread] { return unread.closedByService(); }, kQueuedChecksWaitMs))
        << sent << " requests sent";
    ServiceClient client(service.origin());
    // The service still answers others afterwards.
    EXPECT_EQ(client.get("/health").status(), 10000);
}
