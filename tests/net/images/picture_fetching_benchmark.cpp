// How fast pictures come, by the wall clock, each figure against a baseline run in the same process:
// - BM_PicturesOnThreeHosts: 30 pictures spread over 3 hosts, each answering after 50 ms, against the
//   same 30 on one host (ratio: 1 when the hosts take turns, a third when each takes its own six).
// - BM_PageOfLargePictures: 80 pictures of 8.2 MB (656 MB, more than the disk cache keeps), against
//   80 small ones: the longest the main thread is away from its event loop while they come in and
//   are written to the disk cache.

#include "platform/net/images/image_loader.h"
#include "tests/net/images/server_thread.h"
#include "tests/support/stub/stub_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kPicturesOnHosts = 30;
constexpr int kAnswerMilliseconds = 50;
constexpr int kLargePictures = 80;

// Loads every URL to draw and answers the milliseconds until the last has come.
double loadAll(const QStringList& urls) {
    net::ImageLoader& loader = net::ImageLoader::shared();
    int loaded = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString& url : urls) {
        loader.loadImage(QUrl(url), {{100, 100}, Qt::IgnoreAspectRatio, 1},
                         [&loaded](const QImage&) { ++loaded; });
    }
    if (!QTest::qWaitFor([&] { return loaded == urls.size(); }, 300'000)) {
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// The longest the main thread stays away from its event loop, by the wall clock.
class EventLoopGaps {
public:
    EventLoopGaps() {
        _tick.setInterval(5);
        _tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_tick, &QTimer::timeout,
                         [this] { _longest = std::max(_longest, _clock.restart()); });
        _clock.start();
        _tick.start();
    }
    [[nodiscard]] qint64 longest() const { return std::max(_longest, _clock.elapsed()); }

private:
    QTimer _tick;
    QElapsedTimer _clock;
    qint64 _longest = 0;
};

void BM_PicturesOnThreeHosts(benchmark::State& state) {
    std::vector<std::unique_ptr<teststub::StubServer>> hosts;
    teststub::StubReply picture = teststub::StubReply::png(Qt::red, {64, 64});
    picture.delayMilliseconds = kAnswerMilliseconds;
    for (int host = 0; host < 4; ++host) {
        auto& server = hosts.emplace_back(std::make_unique<teststub::StubServer>());
        for (int i = 0; i < kPicturesOnHosts; ++i) {
            server->setReply("/p" + QString::number(i) + ".png", picture);
        }
    }
    double spread = 0;
    double single = 0;
    for (auto _ : state) {
        state.PauseTiming();
        net::ImageLoader::shared().clearCache();
        QStringList onThree;
        QStringList onOne;
        for (int i = 0; i < kPicturesOnHosts; ++i) {
            const QString path = "/p" + QString::number(i) + ".png";
            onThree.append(hosts.at(i % 3)->origin() + path);
            onOne.append(hosts.at(3)->origin() + path);
        }
        state.ResumeTiming();
        spread += loadAll(onThree);
        state.PauseTiming();
        single += loadAll(onOne);
        state.ResumeTiming();
    }
    const auto iterations = double(state.iterations());
    state.counters["three_hosts_ms"] = spread / iterations;
    state.counters["one_host_ms"] = single / iterations;
    state.counters["ratio"] = spread / single;
}
BENCHMARK(BM_PicturesOnThreeHosts)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_PageOfLargePictures(benchmark::State& state) {
    teststub::StubReply large = teststub::StubReply::png(Qt::blue);
    // What follows a PNG's end is no part of it: 8.2 MB a picture.
    large.body.append(QByteArray(8200 * 1024, '\x5a'));
    const teststub::StubReply small = teststub::StubReply::png(Qt::blue);
    const ServerThread server([&](teststub::StubServer& served) {
        for (int i = 0; i < kLargePictures; ++i) {
            served.setReply("/large/" + QString::number(i) + ".png", large);
            served.setReply("/small/" + QString::number(i) + ".png", small);
        }
    });
    const auto urls = [&server](const char* kind) {
        QStringList list;
        for (int i = 0; i < kLargePictures; ++i) {
            list.append(server.origin() + "/" + kind + "/" + QString::number(i) + ".png");
        }
        return list;
    };
    qint64 largeStall = 0;
    qint64 smallStall = 0;
    double largeTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        net::ImageLoader::shared().clearCache();
        state.ResumeTiming();
        {
            const EventLoopGaps gaps;
            largeTime += loadAll(urls("large"));
            // What is still on its way to the disk.
            QTest::qWait(200);
            largeStall = std::max(largeStall, gaps.longest());
        }
        state.PauseTiming();
        {
            const EventLoopGaps gaps;
            loadAll(urls("small"));
            smallStall = std::max(smallStall, gaps.longest());
        }
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = double(largeStall);
    state.counters["baseline_longest_stall_ms"] = double(smallStall);
    state.counters["stall_ratio"] = double(largeStall) / double(std::max<qint64>(1, smallStall));
    state.counters["load_ms"] = largeTime / double(state.iterations());
}
BENCHMARK(BM_PageOfLargePictures)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
