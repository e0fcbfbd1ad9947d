/*
 * Unit tests of three bounding parts of the service, with the clock frozen so that time moves only
 * through advance(). AttemptWindow counts attempts per key, locks a key after enough of them, and
 * caps how many keys it holds. TokenStore expires tokens and drops expired ones as new ones are
 * issued. WorkerPool turns away a job when its connection already has one, when its client holds
 * half the places, or when every place is taken.
 */
#include "demo-service/attempt_window.h"
#include "demo-service/tokens.h"
#include "demo-service/worker_pool.h"

#include <QTest>
#include <future>
#include <gtest/gtest.h>

using demo::AttemptWindow;
using demo::Clock;
using demo::TokenStore;
using demo::WorkerPool;

TEST(AttemptWindow, HoldsABoundedNumberOfKeysAndKeepsTheNewest) {
    Clock clock;
    clock.freeze();
    // With these arguments, as the tests use them, a key's fifth record locks it for 900 seconds,
    // and the window holds at most 100 keys.
    AttemptWindow window(clock, 5, 900, 100);
    // A thousand distinct keys force evictions well past the cap.
    for (int i = 0; i < 1000; ++i) {
        window.record(QString::number(i));
    }
    EXPECT_LE(window.size(), 100);
    for (int i = 0; i < 3; ++i) {
        window.record(QStringLiteral("counting"));
    }
    window.record(QStringLiteral("newest"));
    EXPECT_TRUE(window.hasRoomFor(QStringLiteral("one more")));
    window.record(QStringLiteral("one more"));
    window.record(QStringLiteral("counting"));
    window.record(QStringLiteral("counting"));
    // "counting" reached five records only by surviving the evictions of "newest" and "one more",
    // so it must have been kept as recently used.
    EXPECT_EQ(window.waitSeconds(QStringLiteral("counting")), 900) << "the most recently used stay";
}

TEST(AttemptWindow, ALockedKeyStaysLockedWhateverElseArrives) {
    Clock clock;
    clock.freeze();
    AttemptWindow window(clock, 5, 900, 100);
    for (int i = 0; i < 5; ++i) {
        window.record(QStringLiteral("locked"));
    }
    // Each of the 52,000 new keys must find room, so unlocked entries are the ones evicted, never
    // the locked key.
    for (int i = 0; i < 52000; ++i) {
        const QString key = QString::number(i);
        ASSERT_TRUE(window.hasRoomFor(key)) << i;
        window.record(key);
    }
    EXPECT_LE(window.size(), 100);
    EXPECT_EQ(window.waitSeconds(QStringLiteral("locked")), 900);
    clock.advance(900);
    EXPECT_EQ(window.waitSeconds(QStringLiteral("locked")), 0) << "until its time ends";
}

TEST(AttemptWindow, NewKeysAreRefusedWhileEveryPlaceHoldsALock) {
    Clock clock;
    clock.freeze();
    // A limit of one means each first record locks its key for 60 seconds.
    AttemptWindow window(clock, 1, 60, 100);
    for (int i = 0; i < 100; ++i) {
        window.record(QString::number(i));
        // Keys 0 to 49 are locked at time t and keys 50 to 99 at t+30, so all 100 places hold a
        // lock.
        clock.advance(i == 49 ? 30 : 0);
    }
    EXPECT_FALSE(window.hasRoomFor(QStringLiteral("new")));
    window.record(QStringLiteral("new"));
    EXPECT_EQ(window.waitSeconds(QStringLiteral("new")), 0) << "nothing recorded without room";
    EXPECT_TRUE(window.hasRoomFor(QStringLiteral("7"))) << "a key already held has its place";
    for (int i = 0; i < 100; ++i) {
        EXPECT_GT(window.waitSeconds(QString::number(i)), 0) << i;
    }
    // At t+60 the first fifty locks end; key 99 was locked at t+30, so it has 30 seconds left.
    clock.advance(30);
    EXPECT_TRUE(window.hasRoomFor(QStringLiteral("new"))) << "the first locks have ended";
    window.record(QStringLiteral("new"));
    EXPECT_EQ(window.waitSeconds(QStringLiteral("new")), 60);
    EXPECT_EQ(window.waitSeconds(QStringLiteral("99")), 30);
}

TEST(TokenStore, ExpiredTokensAreDroppedAsNewOnesAreIssued) {
    Clock clock;
    clock.freeze();
    // Tokens live 900 seconds; advancing 901 puts the first token just past its end.
    TokenStore tokens(clock, 900);
    const QString first = tokens.issue(1);
    for (int i = 1; i < 5000; ++i) {
        (void)tokens.issue(1);
    }
    clock.advance(901);
    qint64 user = 0;
    EXPECT_EQ(tokens.check(first, &user), TokenStore::Check::Expired);
    // Issuing 10,000 more tokens sweeps out the expired ones, so the first token goes from
    // Expired, which checking it did not change, to Unknown.
    for (int i = 0; i < 10000; ++i) {
        (void)tokens.issue(2);
    }
    EXPECT_EQ(tokens.check(first, &user), TokenStore::Check::Unknown);
}

TEST(WorkerPool, HoldsABoundedNumberOfJobsOnePerConnectionAndHalfOfThemPerClient) {
    // Per the messages below: one running place and three queued, four in all, of which one client
    // may hold two.
    WorkerPool pool(1, 3);
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    int done = 0;
    // Every job blocks on the shared gate until set_value, so each accepted job keeps its place
    // until then.
    const auto start = [&](quint64 connection, const char* client) {
        return pool.tryRun<bool>(
            {connection, QLatin1String(client)},
            [opened] {
                opened.wait();
                return true;
            },
            [&done](bool) { ++done; });
    };
    EXPECT_TRUE(start(1, "a"));
    EXPECT_FALSE(start(1, "a")) << "the connection has a job in flight";
    EXPECT_TRUE(start(2, "a"));
    // Client "a" already holds two of the four places.
    EXPECT_FALSE(start(3, "a")) << "half of the four places are the client's";
    EXPECT_TRUE(start(4, "b"));
    EXPECT_TRUE(start(5, "c"));
    EXPECT_FALSE(start(6, "d")) << "one running and three queued";
    gate.set_value();
    // Once the gate opens, the four accepted jobs finish and each completion callback counts one.
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done == 4; }, 30'000));
    // Connection 1's earlier job has finished, so the connection may run another.
    EXPECT_TRUE(start(1, "a"));
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done == 5; }, 30'000));
}
