// Opening the goods detail with a 100 KB HTML detail and 20 reviews with pictures, served by a local
// stub server: until the first frame with every reply in (the detail's text in the web view and
// its first screen laid out), and until the frame with every block laid out to its end. Each iteration
// also opens the page with a 1 KB detail and no reviews, so the figures are read as ratios against
// that baseline. Apart from these, the longest the main thread stays away from its event loop while
// either page opens.
// The soak opens and closes the same page 200 times and reports what each cycle leaves behind.

#include "goods/snatch_goods_detail_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kReviews = 20;
constexpr int kPicturesPerReview = 3;
constexpr qsizetype kHeavyHtmlBytes = 100 * 1024;
constexpr qsizetype kLightHtmlBytes = 1024;

QByteArray html(qsizetype bytes) {
    QByteArray body = "<html><head><meta charset=\"utf-8\"></head><body><h1>双人麻辣火锅套餐</h1>";
    for (int i = 0; body.size() < bytes; ++i) {
        body += "<p>第" + QByteArray::number(i) +
                "段：午市晚市通用，含毛肚鸭肠。凭商品领取码到店领取，过期作废。请提前一天电话预约。</p>";
    }
    return body + "</body></html>";
}

QByteArray png() {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What one product serves: the product, its HTML detail and its brief reviews.
struct Served {
    QString productId;
    qsizetype htmlBytes;
    int reviews;
};

void serve(teststub::StubServer& server, const Served& served) {
    const QString api = QStringLiteral("/custom/v1");
    const QJsonObject product{
        {"product_id", served.productId},
        {"name", "双人麻辣火锅套餐"},
        {"sale_title", "午市晚市通用"},
        {"price", 99},
        {"old_price", 228},
        {"rush_time", 0},
        {"remain_count", 13},
        {"sale_count", 37},
        {"attention", QJsonArray{QJsonObject{{"title", "有效期"}, {"content", "14天内到店使用"}}}},
        {"business",
         QJsonObject{{"buid", 1}, {"shop_name", "蜀香阁火锅"}, {"address", "中山路18号"}, {"tel", "025"}}},
        {"job_info", QJsonObject{{"id", 1}, {"requirement", "招聘服务员"}}},
        {"is_follow", false}};
    QJsonArray reviews;
    for (int i = 0; i < served.reviews; ++i) {
        QJsonArray pictures;
        for (int p = 0; p < kPicturesPerReview; ++p) {
            pictures.append(QStringLiteral("%1/pictures/%2/%3-%4.png")
                                .arg(server.origin(), served.productId)
                                .arg(i)
                                .arg(p));
        }
        reviews.append(
            QJsonObject{{"comment_id", i},
                        {"custom", QJsonObject{{"name", QStringLiteral("用户%1").arg(i)}, {"avatar", ""}}},
                        {"updated_at", 1767139200},
                        {"description_score", 1 + i % 5},
                        {"content", "毛肚很新鲜，鸭肠脆嫩，锅底香而不燥，两个人吃得很饱，下次还来！"},
                        {"pic_urls", pictures}});
    }
    server.setJsonReply(
        api + "/product/getProductInfo",
        QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"product_info", product}}).toJson());
    server.setJsonReply(
        api + "/comment/getBriefCommentByPid",
        QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"comment_list", reviews}}).toJson());
    server.setReply(api + "/product/getProductDetail/" + served.productId,
                    {200, html(served.htmlBytes), "text/html; charset=utf-8"});
    const QByteArray picture = png();
    for (int i = 0; i < served.reviews; ++i) {
        for (int p = 0; p < kPicturesPerReview; ++p) {
            server.setReply(QStringLiteral("/pictures/%1/%2-%3.png").arg(served.productId).arg(i).arg(p),
                            {200, picture, "image/png"});
        }
    }
}

struct Timings {
    double firstFrame = 0;   // from the push to the first frame with every reply in, milliseconds
    double afterReplies = 0; // from the last reply asked for to the frame with every block laid out
    double total = 0;        // from the push to that frame
};

// The product and its reviews are shown and the detail's text is in the web view.
bool everyReplyIsIn(SnatchGoodsDetailViewController& page, const Served& served) {
    return !page.productInfo().isEmpty() &&
           !page.webView()->findChild<QTextBrowser*>()->document()->isEmpty() &&
           page.appraiseView()->appraiseModel()->count() == served.reviews &&
           page.appraiseView()->frame().height() == page.appraiseView()->tableHeight() &&
           page.appraiseView()->tableHeight() > 0;
}

// Waits until every reply is in, then until every block of the page is laid out to its end.
bool waitUntilLaidOut(SnatchGoodsDetailViewController& page, const Served& served,
                      const std::function<void()>& firstFrame = {}) {
    if (!driver::waitFor([&] { return everyReplyIsIn(page, served); }, 10000)) {
        return false;
    }
    if (firstFrame) {
        firstFrame();
    }
    const bool ready = driver::waitFor(
        [&] {
            return !page.webView()->isLoading() &&
                   page.webView()->frame().height() != SnatchGoodsDetailViewController::kWebViewInitialHeight;
        },
        10000);
    driver::settle();
    return ready;
}

// The next frame as the event loop draws it: posted events, the window's layout and paint requests
// among them, are handled before timers, so what is left to a timer comes after the frame.
QImage nextFrame(ui::Window& window) {
    QCoreApplication::sendPostedEvents();
    window.layoutIfNeeded();
    return window.grab().toImage();
}

// Opens the page, draws the first frame with every reply in, waits until every block is laid out,
// then draws that frame.
Timings open(teststub::StubServer& server, const Served& served) {
    auto root = ui::ViewController::create<ui::ViewController>();
    auto navigation = ui::ViewController::create<ui::NavigationController>(root);
    const auto window = driver::showWindow(navigation);
    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(served.productId);

    QElapsedTimer clock;
    qint64 lastRequest = 0;
    const auto connection = QObject::connect(&server, &teststub::StubServer::requestReceived,
                                             [&](const teststub::RecordedRequest& request) {
                                                 if (!request.path.startsWith(u"/pictures/")) {
                                                     lastRequest = clock.nsecsElapsed();
                                                 }
                                             });
    qint64 firstFrame = 0;
    clock.start();
    navigation->pushViewController(page, false);
    const bool ready = waitUntilLaidOut(*page, served, [&] {
        benchmark::DoNotOptimize(nextFrame(*window));
        firstFrame = clock.nsecsElapsed();
    });
    benchmark::DoNotOptimize(driver::grab(window.get()));
    const qint64 frame = clock.nsecsElapsed();
    QObject::disconnect(connection);
    if (!ready) {
        return {-1, -1, -1};
    }
    return {double(firstFrame) / 1e6, double(frame - lastRequest) / 1e6, double(frame) / 1e6};
}

void BM_OpenGoodsDetail(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    const Served heavy{QStringLiteral("1001"), kHeavyHtmlBytes, kReviews};
    const Served light{QStringLiteral("1002"), kLightHtmlBytes, 0};
    serve(server, heavy);
    Timings heavySum;
    Timings lightSum;
    for (auto _ : state) {
        state.PauseTiming();
        serve(server, light);
        const Timings baseline = open(server, light);
        serve(server, heavy);
        state.ResumeTiming();
        const Timings measured = open(server, heavy);
        if (measured.total < 0 || baseline.total < 0) {
            state.SkipWithError("the page did not finish");
            return;
        }
        heavySum.firstFrame += measured.firstFrame;
        heavySum.afterReplies += measured.afterReplies;
        heavySum.total += measured.total;
        lightSum.firstFrame += baseline.firstFrame;
        lightSum.afterReplies += baseline.afterReplies;
        lightSum.total += baseline.total;
    }
    const double n = double(state.iterations());
    state.counters["first_frame_ms"] = heavySum.firstFrame / n;
    state.counters["baseline_first_frame_ms"] = lightSum.firstFrame / n;
    state.counters["first_frame_ratio"] = heavySum.firstFrame / lightSum.firstFrame;
    state.counters["after_replies_ms"] = heavySum.afterReplies / n;
    state.counters["total_ms"] = heavySum.total / n;
    state.counters["baseline_after_replies_ms"] = lightSum.afterReplies / n;
    state.counters["baseline_total_ms"] = lightSum.total / n;
    state.counters["laid_out_ratio"] = heavySum.total / lightSum.total;
}
BENCHMARK(BM_OpenGoodsDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

// The longest the main thread stayed away from its event loop: a timer that fires on every pass of
// the loop notes the widest gap between two passes. Input waits as long.
class LongestStall {
public:
    LongestStall() {
        _pass.setInterval(0);
        QObject::connect(&_pass, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
        _clock.start();
        _pass.start();
    }
    [[nodiscard]] double milliseconds() const { return double(_longest) / 1e6; }

private:
    QTimer _pass;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
};

// The longest stall from the push until every block of the page is laid out.
double longestStallOpening(const Served& served) {
    auto navigation = ui::ViewController::create<ui::NavigationController>(
        ui::ViewController::create<ui::ViewController>());
    const auto window = driver::showWindow(navigation);
    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(served.productId);
    const LongestStall stall;
    navigation->pushViewController(page, false);
    return waitUntilLaidOut(*page, served) ? stall.milliseconds() : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The median over the opens of each one's longest stall, the light page beside the heavy one.
void BM_LongestStallOpeningGoodsDetail(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    const Served heavy{QStringLiteral("1001"), kHeavyHtmlBytes, kReviews};
    const Served light{QStringLiteral("1002"), kLightHtmlBytes, 0};
    std::vector<double> heavyStalls;
    std::vector<double> lightStalls;
    for (auto _ : state) {
        serve(server, light);
        lightStalls.push_back(longestStallOpening(light));
        serve(server, heavy);
        heavyStalls.push_back(longestStallOpening(heavy));
    }
    if (std::ranges::min(heavyStalls) < 0 || std::ranges::min(lightStalls) < 0) {
        state.SkipWithError("the page did not finish");
        return;
    }
    state.counters["longest_stall_ms"] = median(heavyStalls);
    state.counters["baseline_longest_stall_ms"] = median(lightStalls);
}
BENCHMARK(BM_LongestStallOpeningGoodsDetail)->Unit(benchmark::kMillisecond)->Iterations(10);

// Memory the process holds: the heap in use and the resident pages, in kilobytes.
struct Footprint {
    double heapKB = 0;
    double residentKB = 0;
};

Footprint footprint() {
    const struct mallinfo2 heap = mallinfo2();
    Footprint now{double(heap.uordblks + heap.hblkhd) / 1024, 0};
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1) {
            now.residentKB = fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024;
        }
    }
    return now;
}

// Soak: the heavy page opened and closed again and again in one window. A warm-up fills what is
// cached on purpose (pictures, fonts, the web engine's pools); after it, what each cycle leaves
// behind should be close to nothing.
void BM_OpenAndCloseGoodsDetail(benchmark::State& state) {
    constexpr int kWarmUpCycles = 20;
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    const Served heavy{QStringLiteral("1001"), kHeavyHtmlBytes, kReviews};
    serve(server, heavy);
    auto navigation = ui::ViewController::create<ui::NavigationController>(
        ui::ViewController::create<ui::ViewController>());
    const auto window = driver::showWindow(navigation);
    const auto cycle = [&] {
        auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
        page->setProductId(heavy.productId);
        navigation->pushViewController(page, false);
        const bool ready = waitUntilLaidOut(*page, heavy);
        navigation->popViewController(false);
        page.reset();
        driver::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the stub records is the benchmark's, not the app's.
        server.clearRequests();
        return ready;
    };
    for (int i = 0; i < kWarmUpCycles; ++i) {
        if (!cycle()) {
            state.SkipWithError("the page did not finish");
            return;
        }
    }
    const Footprint before = footprint();
    for (auto _ : state) {
        if (!cycle()) {
            state.SkipWithError("the page did not finish");
            return;
        }
    }
    const Footprint after = footprint();
    const double cycles = double(state.iterations());
    state.counters["heap_growth_per_cycle_KB"] = (after.heapKB - before.heapKB) / cycles;
    state.counters["rss_growth_per_cycle_KB"] = (after.residentKB - before.residentKB) / cycles;
    state.counters["heap_after_MB"] = after.heapKB / 1024;
    state.counters["rss_after_MB"] = after.residentKB / 1024;
}
BENCHMARK(BM_OpenAndCloseGoodsDetail)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
