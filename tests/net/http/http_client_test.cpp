/*
 * Exercises net::HttpClient against a local StubServer: which statuses count as replies, the idle
 * time-out and the overall deadline, unreachable versus silent services, form-encoded posts and
 * queries, the reply size cap, and redirects kept to the origin. Outcome records how one request
 * ended through the success and failure closures it hands out. Its wait pumps the event loop for
 * up to ten seconds until either closure has run. SilentHost supplies a loopback port whose listen
 * queue is already full, so connecting to it never completes. Other tests check that callbacks
 * arrive on the main thread and that the in-flight count drops only after a callback returns. They
 * also check that callbacks are released before their reply object.
 */
#include "platform/foundation/dispatch.h"
#include "platform/net/http/access_manager.h"
#include "platform/net/http/form_encoding.h"
#include "platform/net/http/http_client.h"
#include "platform/net/http/requests_in_flight.h"
#include "tests/support/stub/stub_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QThread>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using teststub::StubReply;
using teststub::StubServer;

namespace {

// What one request ended with.
struct Outcome {
    // Counts both closures; wait() ends as soon as either has run once.
    int calls = 0;
    bool onMainThread = true;
    std::optional<QByteArray> body;
    std::optional<foundation::Error> error;

    net::HttpClient::Success success() {
        return [this](const QByteArray& bytes) {
            ++calls;
            // Once any callback runs off the main thread this stays false, even if later ones run
            // on it.
            onMainThread = onMainThread && foundation::isMainThread();
            body = bytes;
        };
    }
    net::HttpClient::Failure failure() {
        return [this](const foundation::Error& failed) {
            ++calls;
            onMainThread = onMainThread && foundation::isMainThread();
            error = failed;
        };
    }
    // qWaitFor processes events while polling, which lets replies delivered on the main loop
    // arrive. It returns false after 10000 ms.
    bool wait() {
        return QTest::qWaitFor([this] { return calls > 0; }, 10000);
    }
};

// A host that takes no connection: its listening queue is full, so a new connection attempt is
// never answered, as with a server that is down behind a silent network.
class SilentHost {
public:
    // Binds to loopback with port 0 so the system picks a free port, then listens with a backlog
    // of 0. It reads the chosen port back with getsockname, then connects its own second socket to
    // fill the queue, so the client's later attempt is left unanswered.
    SilentHost() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        // The checks short-circuit, so the first failing call stops the rest and records a test
        // failure.
        if (::bind(_listener, generic, length) != 0 || ::listen(_listener, 0) != 0 ||
            ::getsockname(_listener, generic, &length) != 0 || ::connect(_queued, generic, length) != 0) {
            ADD_FAILURE() << "no silent host";
        }
        // getsockname wrote the port in network byte order, hence ntohs.
        _port = ntohs(address.sin_port);
    }
    ~SilentHost() {
        ::close(_queued);
        ::close(_listener);
    }
    // Not copyable, so two objects never close the same descriptors.
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }

private:
    // Both sockets are opened by member initializers, before the constructor body binds and
    // connects them.
    int _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int _queued = ::socket(AF_INET, SOCK_STREAM, 0);
    quint16 _port = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    QString url(const QString& path) const { return _server.origin() + path; }

    StubServer _server;
    net::HttpClient _client;
};

// 200 to 299 reach success. 304 and every error status reach failure, with the HTTP status as the
// error code and a non-empty description.
TEST_F(HttpClientTest, OnlyStatusesFrom200To299AreReplies) {
    const struct {
        int status;
        bool accepted;
    } cases[] = {{200, true},  {201, true},  {299, true}, {304, false},
                 {400, false}, {404, false}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The same path is rescripted for each status, so each request gets only its case's reply.
        _server.setJsonReply(QStringLiteral("/s"), "body", c.status);
        Outcome outcome;
        _client.post(url(QStringLiteral("/s")), {}, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_TRUE(outcome.onMainThread);
        if (c.accepted) {
            ASSERT_TRUE(outcome.body.has_value());
            EXPECT_EQ(*outcome.body, "body");
        } else {
            ASSERT_TRUE(outcome.error.has_value());
            EXPECT_EQ(outcome.error->code, c.status);
            EXPECT_FALSE(outcome.error->localizedDescription.isEmpty());
        }
    }
}

// The default idle time-out is 60 seconds. At 0.4 seconds a never-answering endpoint fails with
// kTimedOut and that exact description. At 5 seconds, a reply delayed by 100 ms still succeeds.
TEST_F(HttpClientTest, TimeOutIsSixtySecondsUnlessSet) {
    EXPECT_EQ(net::HttpClient().timeoutInterval(), 60.0);

    _client.setTimeoutInterval(0.4);
    _server.setReply(QStringLiteral("/silent"), StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    Outcome silent;
    _client.get(url(QStringLiteral("/silent")), {}, silent.success(), silent.failure());
    ASSERT_TRUE(silent.wait());
    ASSERT_TRUE(silent.error.has_value());
    EXPECT_EQ(silent.error->code, net::HttpClient::kTimedOut);
    EXPECT_EQ(silent.error->localizedDescription, QStringLiteral("The request timed out."));

    _client.setTimeoutInterval(5);
    StubReply late = StubReply::json("late");
    late.delayMilliseconds = 100;
    _server.setReply(QStringLiteral("/late"), late);
    Outcome answered;
    _client.get(url(QStringLiteral("/late")), {}, answered.success(), answered.failure());
    ASSERT_TRUE(answered.wait());
    EXPECT_EQ(answered.body, QByteArray("late"));
}

// Only a service that could not be reached at all is unreachable: one that took the request and
// then said nothing in time is there but not answering.
TEST_F(HttpClientTest, ATimeOutIsUnreachableOnlyWhenNoConnectionWasMade) {
    // The first case never gets a connection and must read as unreachable; the second is accepted
    // by the stub but never answered and must not.
    SilentHost silentHost;
    _server.setReply(QStringLiteral("/silent"), StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    // The request that gets a connection is given the seconds a busy machine may take to send it.
    const struct {
        const char* what;
        QString url;
        bool unreachable;
        double timeout;
    } cases[] = {{"no connection", silentHost.origin() + QStringLiteral("/silent"), true, 0.3},
                 {"sent, no answer", url(QStringLiteral("/silent")), false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _client.setTimeoutInterval(c.timeout);
        // A post without fields has no body to upload, which changes how it goes out.
        const std::function<void(Outcome&)> sends[] = {
            [&](Outcome& o) { _client.get(c.url, {}, o.success(), o.failure()); },
            [&](Outcome& o) { _client.post(c.url, {}, o.success(), o.failure()); },
            [&](Outcome& o) {
                _client.post(c.url, {{"k", "v"}}, o.success(), o.failure());
            }};
        for (const auto& send : sends) {
            Outcome outcome;
            send(outcome);
            ASSERT_TRUE(outcome.wait());
            ASSERT_TRUE(outcome.error.has_value());
            // On a mismatch, the error's description is printed to show which failure it was.
            EXPECT_EQ(net::HttpClient::isUnreachable(*outcome.error), c.unreachable)
                << outcome.error->localizedDescription.toStdString();
        }
    }
}

// The app may quit while a request is still out. What the request holds must be freed as the
// application shuts down; a sanitizer build's leak check at exit judges it.
TEST_F(HttpClientTest, ARequestStillOutWhenTheAppQuitsLeavesNothingBehind) {
    // The endpoint never answers and the test ends without waiting, so the request is still out
    // when the binary exits.
    _server.setReply(QStringLiteral("/held"), StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    // Outlives the test: in a run of the whole binary the request fails during a later test.
    auto calls = std::make_shared<int>(0);
    _client.post(
        url(QStringLiteral("/held")), {{"k", "v"}}, [calls](const QByteArray&) { ++*calls; },
        [calls](const foundation::Error&) { ++*calls; });
    ASSERT_TRUE(_server.waitForRequests(1));
    EXPECT_EQ(*calls, 0);
}

TEST_F(HttpClientTest, PostsGoOutAsFormsWithTheirLengthBodyOrNot) {
    _server.setJsonReply(QStringLiteral("/form"), "{}");
    // With no fields and with one field, the Content-Length header must equal the body's byte
    // count (0 for the empty body), the type must be URL-encoded form, and the body must match
    // formEncoded.
    for (const QVariantMap& fields : {QVariantMap{}, QVariantMap{{"k", "v w"}}}) {
        Outcome outcome;
        _client.post(url(QStringLiteral("/form")), fields, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        const teststub::RecordedRequest sent = _server.lastRequest();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.headers.value("content-length"), QByteArray::number(sent.body.size()));
        EXPECT_TRUE(sent.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        EXPECT_EQ(sent.body, net::formEncoded(fields));
    }
}

TEST_F(HttpClientTest, ARequestOutlivesItsClientAndAnswersOnTheMainThreadWhenStartedElsewhere) {
    StubReply slow = StubReply::json("kept");
    slow.delayMilliseconds = 100;
    _server.setReply(QStringLiteral("/slow"), slow);
    Outcome fromThread;
    // The client is created and destroyed on the other thread right after posting. The request
    // must still complete, and its callback must run on the main thread.
    QThread* thread = QThread::create([&] {
        net::HttpClient shortLived;
        shortLived.post(url(QStringLiteral("/slow")), {{"k", "v"}}, fromThread.success(),
                        fromThread.failure());
    });
    thread->start();
    // Waits for the outcome first, pumping the main loop the callback needs, then joins and frees
    // the thread.
    ASSERT_TRUE(fromThread.wait());
    thread->wait();
    delete thread;
    EXPECT_TRUE(fromThread.onMainThread);
    EXPECT_EQ(fromThread.body, QByteArray("kept"));
    EXPECT_EQ(_server.lastRequest().formFields.value("k"), QStringLiteral("v"));
}

// An empty string, a URL without a scheme, an FTP URL and a URL with no host all fail with
// kBadUrl, never during the call itself, only once the event loop runs.
TEST_F(HttpClientTest, ABadUrlFailsLaterNotInsideTheCall) {
    for (const QString& bad :
         {QString(), QStringLiteral("no scheme"), QStringLiteral("ftp://h/x"), QStringLiteral("http://")}) {
        Outcome outcome;
        _client.get(bad, {}, outcome.success(), outcome.failure());
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(outcome.wait());
        ASSERT_TRUE(outcome.error.has_value()) << bad.toStdString();
        EXPECT_EQ(outcome.error->code, net::HttpClient::kBadUrl);
    }
}

// Whoever waits for the network to go quiet sees every callback done once the count is back.
TEST_F(HttpClientTest, ARequestIsInFlightUntilItsCallbackHasReturned) {
    const int before = net::requestsInFlight();
    StubReply held = StubReply::json("held");
    // The stub holds this reply until releaseHeld().
    held.held = true;
    _server.setReply(QStringLiteral("/held"), held);
    std::optional<int> countInside;
    _client.get(url(QStringLiteral("/held")), {},
                [&](const QByteArray&) { countInside = net::requestsInFlight(); }, {});
    Outcome refused;
    // Even a request refused for its empty URL counts as in flight until its deferred failure has
    // run, which makes before + 2 right after both calls.
    _client.get(QString(), {}, refused.success(), refused.failure());
    EXPECT_EQ(net::requestsInFlight(), before + 2);
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(net::requestsInFlight(), before + 1);

    ASSERT_TRUE(_server.waitForRequests(1));
    _server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return net::requestsInFlight() == before; }));
    // Inside the success callback, the count still included that request (before + 1); it dropped
    // to before only after the callback returned.
    EXPECT_EQ(countInside, before + 1);
}

TEST_F(HttpClientTest, QueryFieldsJoinAQueryTheUrlAlreadyHas) {
    _server.setJsonReply(QStringLiteral("/q"), "{}");
    Outcome outcome;
    _client.get(url(QStringLiteral("/q?a=1")), {{"b", "2 3"}}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    // The URL's own a=1 stays first and b is appended, with the space encoded as %20.
    EXPECT_EQ(_server.lastRequest().rawQuery, "a=1&b=2%203");
}

TEST_F(HttpClientTest, ATricklingReplyFailsAtTheDeadlineThoughItNeverIdles) {
    // The default overall deadline is 120 seconds.
    EXPECT_EQ(net::HttpClient().deadlineInterval(), 120.0);
    StubReply trickling = StubReply::json(QByteArray(1000, ' '));
    trickling.behaviour = StubReply::Behaviour::Trickle;
    trickling.delayMilliseconds = 50;
    _server.setReply(QStringLiteral("/trickle"), trickling);
    // An idle time-out far past the trickle's pauses, even on a busy machine, and a deadline past it.
    _client.setTimeoutInterval(2);
    // Pauses of 50 ms never reach the 2-second idle time-out, so only the 3-second deadline can
    // end the request, and it must still count as timed out and reachable.
    _client.setDeadlineInterval(3);
    Outcome outcome;
    QElapsedTimer timer;
    timer.start();
    _client.get(url(QStringLiteral("/trickle")), {}, outcome.success(), outcome.failure());
    ASSERT_TRUE(outcome.wait());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, net::HttpClient::kTimedOut);
    EXPECT_FALSE(net::HttpClient::isUnreachable(*outcome.error));
    // The deadline is a wait on the wall clock: from below, less the 5% a coarse timer may fire early,
    // and from above with seconds to spare for a busy machine, well short of the fifty seconds the
    // trickle would take.
    EXPECT_GE(timer.elapsed(), 2700);
    EXPECT_LT(timer.elapsed(), 10'000);
}

TEST_F(HttpClientTest, RepliesOverTheSizeCapFailAnnouncedOrStreamed) {
    // One byte over the cap fails with kReplyTooLarge in both forms: sent whole, and streamed in 1
    // MiB chunks with 1 ms pauses. A body of exactly kMaximumReplyBytes is delivered in full.
    const QByteArray oversized(net::HttpClient::kMaximumReplyBytes + 1, 'x');
    StubReply streamed = StubReply::json(oversized);
    streamed.behaviour = StubReply::Behaviour::Trickle;
    streamed.chunkBytes = 1024 * 1024;
    streamed.delayMilliseconds = 1;
    const StubReply replies[] = {StubReply::json(oversized), streamed};
    for (const StubReply& reply : replies) {
        _server.setReply(QStringLiteral("/big"), reply);
        Outcome outcome;
        _client.get(url(QStringLiteral("/big")), {}, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->code, net::HttpClient::kReplyTooLarge);
        EXPECT_FALSE(net::HttpClient::isUnreachable(*outcome.error));
    }
    _server.setReply(QStringLiteral("/fits"),
                     StubReply::json(QByteArray(net::HttpClient::kMaximumReplyBytes, 'x')));
    Outcome fits;
    _client.get(url(QStringLiteral("/fits")), {}, fits.success(), fits.failure());
    ASSERT_TRUE(fits.wait());
    ASSERT_TRUE(fits.body.has_value());
    EXPECT_EQ(fits.body->size(), net::HttpClient::kMaximumReplyBytes);
}

// A 307 to the same origin is followed. Redirects to another server, or to its port under the host
// name localhost, end without a body, and that server must have received no request.
TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheOriginOnly) {
    StubServer elsewhere;
    elsewhere.setJsonReply(QStringLiteral("/steal"), "stolen");
    _server.setJsonReply(QStringLiteral("/moved"), "here");
    const struct {
        QString location;
        bool followed;
    } cases[] = {{url(QStringLiteral("/moved")), true},
                 {elsewhere.origin() + QStringLiteral("/steal"), false},
                 {QStringLiteral("http://localhost:%1/steal").arg(elsewhere.port()), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // 307 keeps the method and body, so a followed redirect sends the posted fields again to
        // the new location.
        StubReply redirect = StubReply::json({}, 307);
        redirect.headers = {"Location: " + c.location.toUtf8()};
        _server.setReply(QStringLiteral("/login"), redirect);
        Outcome outcome;
        _client.post(url(QStringLiteral("/login")), {{"phone", "13800138000"}, {"password", "secret"}},
                     outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.body.has_value(), c.followed);
        if (c.followed) {
            EXPECT_EQ(*outcome.body, "here");
        }
    }
    // Gives a request to the other server time to arrive before checking that none did.
    QTest::qWait(100);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// Keys come out sorted. A bool is sent as 1, a list as repeated key[] pairs, a map as key[sub],
// and a null as the bare key. Spaces become %20, a plus becomes %2B, and non-ASCII text is UTF-8
// percent-encoded. An empty map gives an empty body.
TEST(FormEncodingTest, EncodesEveryKindOfValue) {
    const QVariantMap fields{
        {"text", QStringLiteral("a+b &=%中")},
        {"number", 9.9},
        {"flag", true},
        {"list", QVariantList{1, "x"}},
        {"map", QVariantMap{{"k", "v"}}},
        {"null", QVariant::fromValue(nullptr)},
    };
    EXPECT_EQ(net::formEncoded(fields), "flag=1&list%5B%5D=1&list%5B%5D=x&map%5Bk%5D=v&null&number=9.9&"
                                        "text=a%2Bb%20%26%3D%25%E4%B8%AD");
    EXPECT_EQ(net::formEncoded({}), QByteArray());
    EXPECT_EQ(StubServer::decodeForm(net::formEncoded(fields)),
              (QMultiMap<QString, QString>{{"flag", "1"},
                                           {"list[]", "1"},
                                           {"list[]", "x"},
                                           {"map[k]", "v"},
                                           {"null", ""},
                                           {"number", "9.9"},
                                           {"text", QStringLiteral("a+b &=%中")}}));
    // decodeForm reads a plus as a space and %2B as a plus.
    EXPECT_EQ(StubServer::decodeForm("a=1+2&b=1%2B2"),
              (QMultiMap<QString, QString>{{"a", "1 2"}, {"b", "1+2"}}));
}

} // namespace

// A callback may hold a screen. Once one has run, both are let go at once, on the main thread, and
// not with the reply: Qt may free a reply's connections on its network thread, and a screen whose last
// holder they were would be torn down there.
TEST_F(HttpClientTest, TheCallbacksAreLetGoAsSoonAsOneHasRunNotWithTheReply) {
    _server.setJsonReply(QStringLiteral("/s"), "body");
    _server.setJsonReply(QStringLiteral("/missing"), "", 404);
    for (const char* path : {"/s", "/missing"}) {
        SCOPED_TRACE(path);
        auto screen = std::make_shared<int>(0);
        const std::weak_ptr<int> held = screen;
        std::optional<bool> heldWhenTheReplyWent;
        const auto watchTheReply = [&] {
            // Runs inside whichever callback fires. It hooks every live reply under the shared
            // access manager and records whether the pointer was still held when that reply was
            // destroyed; false means the callbacks were released first.
            for (QNetworkReply* reply : net::sharedAccessManager().findChildren<QNetworkReply*>()) {
                QObject::connect(reply, &QObject::destroyed, [&] { heldWhenTheReplyWent = !held.expired(); });
            }
        };
        _client.get(
            url(QString::fromLatin1(path)), {},
            [screen, watchTheReply](const QByteArray&) { watchTheReply(); },
            [screen, watchTheReply](const foundation::Error&) { watchTheReply(); });
        screen.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return heldWhenTheReplyWent.has_value(); }));
        EXPECT_FALSE(*heldWhenTheReplyWent);
    }
}
