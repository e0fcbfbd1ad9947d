// The pages that carry lists inside them and the order list, opened with the largest lists a reply
// under the client's 8 MB cap can hold, served by a local stub server: the merchant page with 48,543 gifts,
// the home page with 100,000 banner pictures and 56,987 gifts, the goods detail with 85,476 carousel pictures
// and 49,773 reviews, the goods detail with 100,000 purchase notes, the order list with 2,500,000 empty
// orders; and pages of tall pictures (300 x 20,000 pixels, 20 KB each on the wire): the goods detail with
// 100 of them in its description, and the my-reviews screen with 200 pending and 200 written reviews, each
// with a picture of its own. Each page is pushed over a plain root, its replies are waited for, the page is
// scrolled towards its end with the wheel, and then the user goes back. Figures: the peak resident memory of
// the process while the page was open and its resident memory once the root showed again, the longest the
// main thread was away from its events, the time from the push until the page had taken its replies and
// drawn, and the time from going back until the root showed again.
//
// Run one page per process so that the peak belongs to that page:
//     huge_lists_benchmark --benchmark_filter=Merchant
// A watchdog ends the process when the memory passes kMemoryCapMegabytes or a step takes longer
// than kStepCapSeconds, printing how far it got.

#include "goods/home_models.h"
#include "goods/home_view_controller.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/net/http/http_client.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/page/web_view.h"
#include "reviews/appraise_container_view_controller.h"
#include "reviews/whole_category_view_controller.h"
#include "service/api_model.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stall_meter.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kMemoryCapMegabytes = 3000;
constexpr int kStepCapSeconds = 120;
constexpr int kMerchantGifts = 48543;
constexpr int kHomeBannerPictures = 100000;
constexpr int kHomeGifts = 56987;
constexpr int kCarouselPictures = 85476;
constexpr int kReviews = 49773;
constexpr int kNotes = 100000;
// 7.5 MB of the smallest orders a reply can hold: empty objects.
constexpr int kOrders = 2500000;
constexpr QSize kTallPicture(300, 20000);
constexpr int kDescriptionPictures = 100;
constexpr int kReviewsWithPictures = 200;

// Reads /proc/self/statm, whose second field is the resident size in pages, and turns it into
// megabytes: 25,600 pages of 4,096 bytes give 25,600 × 4,096 / 1,048,576 = 100 MB. It returns 0
// when the file cannot be opened or has fewer than two fields, and then the peak and the before
// and after figures all read 0.
double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The fields are separated by single spaces, so index 1 is the resident page count.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Samples the memory from its own thread, so that a main thread stuck in a long loop is still watched.
class Watchdog {
public:
    // The thread starts in the initializer list and runs watch() at once, so _thread must stay the
    // last member: every field watch() reads is then initialized before the thread can read it.
    explicit Watchdog(const char* page)
        : _page(page)
        , _thread([this] { watch(); }) {}
    // The thread sleeps up to 20 ms between samples, so the join can wait that long after _stop is
    // set.
    ~Watchdog() {
        _stop = true;
        _thread.join();
    }
    // Starts timing a new step; `name` is kept as a pointer and must outlive the watchdog, which
    // holds for the string literals passed here. The start is stored as a tick count because that
    // fits in a std::atomic.
    void step(const char* name) {
        _step = name;
        _stepStart = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    [[nodiscard]] double peakMegabytes() const { return _peak; }

private:
    // Takes a sample every 20 ms. The load-then-store on _peak is not one atomic step, which is
    // enough because only this thread writes it.
    void watch() {
        while (!_stop) {
            const double now = residentMegabytes();
            _peak = std::max(_peak.load(), now);
            // Rebuilds the step's start time from the tick count that step() stored.
            const auto started =
                std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(_stepStart.load()));
            const auto seconds =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
            // _exit ends the process without running destructors and without Google Benchmark
            // printing its report, so the stderr line is the only record. The fflush is needed
            // because _exit does not flush stdio buffers.
            if (now > kMemoryCapMegabytes || seconds.count() > kStepCapSeconds) {
                std::fprintf(stderr, "%s: stopped in step \"%s\" after %lld s at %.0f MB resident\n", _page,
                             _step.load(), static_cast<long long>(seconds.count()), now);
                std::fflush(stderr);
                _exit(2);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The page name shown in the stop message, borrowed from the caller.
    const char* _page;
    std::atomic<bool> _stop = false;
    std::atomic<double> _peak = 0;
    std::atomic<const char*> _step = "start";
    // Set at construction, so the time before the first step() counts against the "start" step.
    std::atomic<std::chrono::steady_clock::rep> _stepStart =
        std::chrono::steady_clock::now().time_since_epoch().count();
    std::thread _thread;
};

// A JSON array of `count` items made by `item`, kept under the client's reply cap with the rest.
QByteArray jsonArray(int count, const std::function<QByteArray(int)>& item) {
    // Puts a comma before every item except the first: a count of 3 gives "[a,b,c]", and a count
    // of 0 gives "[]".
    QByteArray array = "[";
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            array += ',';
        }
        array += item(index);
    }
    return array + "]";
}

// Ends the process with code 3 when a built body reaches net::HttpClient::kMaximumReplyBytes. A
// benchmark therefore never measures a reply that the client would refuse. Only the replies sized
// by the large counts are passed through it.
QByteArray checkedReply(const QByteArray& body) {
    if (body.size() >= net::HttpClient::kMaximumReplyBytes) {
        std::fprintf(stderr, "a reply of %lld bytes passes the cap\n", static_cast<long long>(body.size()));
        _exit(3);
    }
    return body;
}

// A gift object whose id and name carry the index and whose picture address sits under the stub's
// origin, for example origin + "/g/7.png" for index 7.
QByteArray gift(const QByteArray& origin, int index) {
    const QByteArray n = QByteArray::number(index);
    return R"({"product_id":)" + n + R"(,"name":"礼品)" + n +
           R"(","price":9.9,"old_price":20,"rush_time":0,)" + R"("index_pic_url":")" + origin + "/g/" + n +
           R"(.png"})";
}

// A JSON string literal with its quotes: index 7 gives "<origin>/p/7.png" in quotes, ready to be
// an array item.
QByteArray pictureUrl(const QByteArray& origin, int index) {
    return '"' + origin + "/p/" + QByteArray::number(index) + ".png\"";
}

// Every review has the same score and text, and only the user's name carries the index.
QByteArray review(int index) {
    return R"({"custom":{"name":"用户)" + QByteArray::number(index) +
           R"(","avatar":""},"updated_at":1767139200,"description_score":5,"content":"很好吃，下次还来"})";
}

// The path prefix shared by every endpoint these benchmarks serve.
const QString kApi = QStringLiteral("/custom/v1");

// The merchant detail reply carries the whole gift list, which is the size being measured. The job
// list beside it stays at one item so that it adds little to the figures.
void serveMerchant(teststub::StubServer& server) {
    const QByteArray origin = server.origin().toUtf8();
    server.setJsonReply(
        kApi + "/user/getBusinessDetail",
        checkedReply(R"({"status":10000,"msg":"ok","business":{"buid":12,"shop_name":"蜀香阁火锅",)"
                     R"("address":"中山路18号","full_desc":"川味火锅","tel":"025"},"product_list":)" +
                     jsonArray(kMerchantGifts, [&](int index) { return gift(origin, index); }) + "}"));
    server.setJsonReply(
        kApi + "/job/getJobListByBuid",
        R"({"status":10000,"msg":"ok","job_list":[{"id":1,"buid":12,"shop_name":"蜀香阁火锅",)"
        R"("requirement":"服务员","updated_at":0}]})");
}

// Only the banner and gift replies are large. The ticket, activity and job replies are small or
// empty so that they add little to the home page's figures.
void serveHome(teststub::StubServer& server) {
    const QByteArray origin = server.origin().toUtf8();
    server.setJsonReply(
        kApi + "/common/appIndexTopImage",
        checkedReply(R"({"status":10000,"msg":"ok","guide_pics":)" +
                     jsonArray(kHomeBannerPictures, [&](int index) { return pictureUrl(origin, index); }) +
                     "}"));
    server.setJsonReply(kApi + "/common/appIndexSixGift",
                        checkedReply(R"({"status":10000,"msg":"ok","promotion":"每天10点","product_list":)" +
                                     jsonArray(kHomeGifts, [&](int index) { return gift(origin, index); }) +
                                     "}"));
    server.setJsonReply(kApi + "/common/appIndexSixTicket",
                        R"({"status":10000,"msg":"ok","promotion":"","product_list":[]})");
    server.setJsonReply(kApi + "/common/appIndexFourActivity",
                        R"({"status":10000,"msg":"ok","activity_list":[]})");
    server.setJsonReply(
        kApi + "/common/appIndexFiveJob",
        R"({"status":10000,"msg":"ok","job_list":[{"id":1,"buid":12,"shop_name":"蜀香阁火锅",)"
        R"("requirement":"服务员","updated_at":0}]})");
}

// Serves the goods page's information with its carousel addresses, its brief comment list and its
// description page. The description's path ends in 1001, the id that goodsDetailPage sets.
void serveGoodsDetail(teststub::StubServer& server) {
    const QByteArray origin = server.origin().toUtf8();
    server.setJsonReply(
        kApi + "/product/getProductInfo",
        checkedReply(R"({"status":10000,"msg":"ok","product_info":{"name":"双人火锅套餐","price":99,)"
                     R"("old_price":228,"rush_time":0,"remain_count":1,"sale_count":1,"business":{"buid":12,)"
                     R"("shop_name":"蜀香阁火锅","address":"中山路18号","tel":"025"},"pic_urls":)" +
                     jsonArray(kCarouselPictures, [&](int index) { return pictureUrl(origin, index); }) +
                     "}}"));
    server.setJsonReply(
        kApi + "/comment/getBriefCommentByPid",
        checkedReply(R"({"status":10000,"msg":"ok","comment_list":)" + jsonArray(kReviews, review) + "}"));
    server.setReply(kApi + "/product/getProductDetail/1001",
                    {200, "<html><body><p>双人火锅套餐</p></body></html>", "text/html; charset=utf-8"});
}

// The goods information here carries the purchase notes under "attention". Comments are empty, so
// the notes list is the only large part.
void serveNotes(teststub::StubServer& server) {
    server.setJsonReply(
        kApi + "/product/getProductInfo",
        checkedReply(R"({"status":10000,"msg":"ok","product_info":{"name":"双人火锅套餐","price":99,)"
                     R"("business":{"buid":12,"shop_name":"蜀香阁火锅"},"attention":)" +
                     jsonArray(kNotes,
                               [](int index) -> QByteArray {
                                   return R"({"title":"须知)" + QByteArray::number(index) +
                                          R"(","content":"抢购成功后14天内到店使用"})";
                               }) +
                     "}}"));
    server.setJsonReply(kApi + "/comment/getBriefCommentByPid",
                        R"({"status":10000,"msg":"ok","comment_list":[]})");
    server.setReply(kApi + "/product/getProductDetail/1001",
                    {200, "<html><body><p>双人火锅套餐</p></body></html>", "text/html; charset=utf-8"});
}

// One tall picture, served at `count` addresses under `folder`: as many pictures to the app.
void serveTallPictures(teststub::StubServer& server, const QString& folder, int count) {
    // One PNG is encoded once and its bytes are copied into every reply. The server builds a
    // single picture, while the app downloads and decodes `count` of them.
    QImage picture(kTallPicture, QImage::Format_RGB32);
    picture.fill(QColor(230, 120, 40));
    teststub::StubReply reply;
    // The QBuffer writes the encoded PNG straight into the reply body.
    QBuffer buffer(&reply.body);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    reply.contentType = "image/png";
    for (int index = 0; index < count; ++index) {
        // The address is the folder plus the index: "/tall/0.png" for the first, matching the
        // `src` paths written in serveTallDescription.
        server.setReply(folder + QString::number(index) + ".png", reply);
    }
}

// The goods information has no carousel pictures and no comments, so the tall pictures in the
// description are the only heavy content.
void serveTallDescription(teststub::StubServer& server) {
    server.setJsonReply(kApi + "/product/getProductInfo",
                        R"({"status":10000,"msg":"ok","product_info":{"name":"双人火锅套餐","price":99,)"
                        R"("business":{"buid":12,"shop_name":"蜀香阁火锅"}}})");
    server.setJsonReply(kApi + "/comment/getBriefCommentByPid",
                        R"({"status":10000,"msg":"ok","comment_list":[]})");
    // The `src` values are root-relative, so they resolve against the origin of the stub server
    // that served the page.
    QByteArray page = "<html><body><p>双人火锅套餐</p>";
    for (int index = 0; index < kDescriptionPictures; ++index) {
        page += "<img src=\"/tall/" + QByteArray::number(index) + ".png\">";
    }
    server.setReply(kApi + "/product/getProductDetail/1001",
                    {200, page + "</body></html>", "text/html; charset=utf-8"});
    serveTallPictures(server, QStringLiteral("/tall/"), kDescriptionPictures);
}

// Two lists of 200 entries, pending and written. Each entry names its own picture address under
// /pending/ or /written/, and the pictures are then served at those addresses.
void serveTallReviews(teststub::StubServer& server) {
    const QByteArray origin = server.origin().toUtf8();
    server.setJsonReply(
        kApi + "/comment/getUncommentList",
        checkedReply(R"({"status":10000,"msg":"ok","uncomment_list":)" +
                     jsonArray(kReviewsWithPictures,
                               [&](int index) -> QByteArray {
                                   const QByteArray n = QByteArray::number(index);
                                   return R"({"id":)" + n + R"(,"product_id":)" + n +
                                          R"(,"pname":"待评商品)" + n +
                                          R"(","price":9.9,"old_price":20,"created_at":1767139200,)"
                                          R"("index_pic_url":")" +
                                          origin + "/pending/" + n + R"(.png"})";
                               }) +
                     "}"));
    server.setJsonReply(
        kApi + "/comment/getCommentedList",
        checkedReply(R"({"status":10000,"msg":"ok","comment_list":)" +
                     jsonArray(kReviewsWithPictures,
                               [&](int index) -> QByteArray {
                                   const QByteArray n = QByteArray::number(index);
                                   return R"({"comment_id":)" + n + R"(,"pname":"已评商品)" + n +
                                          R"(","updated_at":1767139200,"content":"味道不错，下次还来。",)"
                                          R"("shop_name":"店铺","pic_urls":[")" +
                                          origin + "/written/" + n + R"(.png"]})";
                               }) +
                     "}"));
    serveTallPictures(server, QStringLiteral("/pending/"), kReviewsWithPictures);
    serveTallPictures(server, QStringLiteral("/written/"), kReviewsWithPictures);
}

void serveOrders(teststub::StubServer& server) {
    server.setJsonReply(kApi + "/order/getAllOrder",
                        checkedReply(R"({"status":10000,"msg":"ok","all_order":)" +
                                     jsonArray(kOrders, [](int) -> QByteArray { return "{}"; }) + "}"));
}

// Scrolls the page towards its end with the wheel over its middle, at most 200 turns of 10 notches
// (a page of tens of thousands of rows is far longer); returns the turns made.
int wheelToTheEnd(ui::ScrollView* page) {
    // The loop stops at 200 turns or as soon as the offset reaches the maximum. A page no taller
    // than its view returns 0 without a turn.
    int turn = 0;
    for (; turn < 200 && page->contentOffset().y() < page->maximumContentOffset().y(); ++turn) {
        driver::wheel(page, 10);
    }
    return turn;
}

// The product id "1001" matches the description path served by serveGoodsDetail, serveNotes and
// serveTallDescription.
ui::ViewControllerPtr goodsDetailPage() {
    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(QStringLiteral("1001"));
    return page;
}

// The static_cast holds only for pages made by goodsDetailPage.
ui::ScrollView* goodsDetailScrollView(ui::ViewController& page) {
    return static_cast<SnatchGoodsDetailViewController&>(page).scrollView();
}

// Stores an access token and the signed-in flag so that the order list and review screens send
// their requests as a signed-in user. The user information is generated before it is saved.
void signIn() {
    APIModel model;
    model.generateUserInfo();
    model.saveUserInfoWithInfoDict({{"accessToken", "token-1"}, {"userIsLogin", true}});
}

// Each benchmark runs one iteration. In order: serve, show a plain root, push the page, wait for
// its replies, draw, wheel, go back, wait for the root, then release the page. The watchdog's step
// names mark these phases, and every failure returns through SkipWithError.
void openAndGoBack(benchmark::State& state, const char* name, const std::function<void()>& serve,
                   const std::function<ui::ViewControllerPtr()>& makePage,
                   const std::function<bool(ui::ViewController&)>& repliesTaken,
                   const std::function<ui::ScrollView*(ui::ViewController&)>& pageScrollView) {
    for (auto _ : state) {
        // The watchdog and the stall meter live for this iteration only. Their peak and longest
        // stall therefore cover serving, opening, scrolling and going back.
        Watchdog watchdog(name);
        const StallMeter stalls;
        watchdog.step("serve");
        // The replies are built after the watchdog starts, so building several megabytes of JSON
        // is watched under the "serve" step.
        serve();
        auto root = ui::ViewController::create<ui::ViewController>();
        auto navigation = ui::ViewController::create<ui::NavigationController>(root);
        const auto window = driver::showWindow(navigation);
        driver::settle();
        // Taken after the root has shown and settled, before the page exists; the "before" figure
        // excludes the page but includes the replies already built.
        const double before = residentMegabytes();
        ui::ViewControllerPtr page = makePage();

        watchdog.step("open");
        QElapsedTimer clock;
        clock.start();
        // Pushing without animation keeps animation time out of the open figure.
        navigation->pushViewController(page, false);
        // The wait gives up after kStepCapSeconds, the same limit the watchdog enforces, so
        // whichever of the two reaches it first ends the run.
        if (!driver::waitFor([&] { return repliesTaken(*page); }, kStepCapSeconds * 1000)) {
            state.SkipWithError("the replies were not taken");
            return;
        }
        driver::settle();
        // Grabbing the window forces a draw, so the open time includes drawing. DoNotOptimize
        // keeps the grab from being discarded.
        benchmark::DoNotOptimize(driver::grab(window.get()));
        const double openMs = double(clock.nsecsElapsed()) / 1e6;
        std::fprintf(stderr, "%s: opened in %.0f ms, %.0f MB resident at the peak\n", name, openMs,
                     watchdog.peakMegabytes());

        watchdog.step("scroll");
        clock.restart();
        // The scroll view is looked up only after the replies are in, once the page has built its
        // content.
        ui::ScrollView* scrollView = pageScrollView(*page);
        const int turns = wheelToTheEnd(scrollView);
        const double scrollMs = double(clock.nsecsElapsed()) / 1e6;
        std::fprintf(stderr,
                     "%s: %d wheel turns in %.0f ms, to %.0f of %.0f points, %.0f MB resident at the peak\n",
                     name, turns, scrollMs, scrollView->contentOffset().y(),
                     scrollView->maximumContentOffset().y(), watchdog.peakMegabytes());

        watchdog.step("back");
        clock.restart();
        // Waits until the navigation controller's top is the root again, which is how "back showed
        // the root" is detected.
        driver::goBack(navigation.get());
        if (!driver::waitFor([&] { return navigation->topViewController() == root.get(); },
                             kStepCapSeconds * 1000)) {
            state.SkipWithError("back did not answer");
            return;
        }
        driver::settle();
        const double backMs = double(clock.nsecsElapsed()) / 1e6;
        // The test's reference to the page is dropped before the "after" reading, and the settle
        // lets pending work from that release run first.
        page.reset();
        driver::settle();
        const double after = residentMegabytes();
        std::fprintf(stderr, "%s: %.0f MB resident before, %.0f MB after going back, longest stall %lld ms\n",
                     name, before, after, static_cast<long long>(stalls.longestMilliseconds()));

        // These counters appear in Google Benchmark's report beside the fixed stderr lines above.
        state.counters["resident_before_MB"] = before;
        state.counters["resident_after_MB"] = after;
        state.counters["longest_stall_ms"] = double(stalls.longestMilliseconds());
        state.counters["peak_resident_MB"] = watchdog.peakMegabytes();
        state.counters["open_ms"] = openMs;
        state.counters["wheel_ms"] = scrollMs;
        state.counters["back_ms"] = backMs;
    }
}

// The server is created before openAndGoBack and outlives its iteration. The shared setting points
// the client's API host at this server before any page is made.
void BM_MerchantWith48543Gifts(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    openAndGoBack(
        state, "merchant", [&] { serveMerchant(server); },
        [] {
            auto page = ui::ViewController::create<BusinessDetailViewController>();
            page->setBuidString(QStringLiteral("12"));
            return page;
        },
        [](ui::ViewController& page) {
            const auto& gifts = static_cast<BusinessDetailViewController&>(page).productList();
            // The list is empty until the merchant reply is parsed. The check passes only when it
            // holds exactly kMerchantGifts items, so a shortened list times out.
            return gifts && gifts->size() == kMerchantGifts;
        },
        [](ui::ViewController& page) {
            return static_cast<BusinessDetailViewController&>(page).scrollView();
        });
}
// One iteration in milliseconds: the page is opened once, and its peak memory is the figure that
// counts.
BENCHMARK(BM_MerchantWith48543Gifts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HomeWith100000BannerPicturesAnd56987Gifts(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    openAndGoBack(
        state, "home", [&] { serveHome(server); },
        [] { return ui::ViewController::create<HomeViewController>(); },
        [](ui::ViewController& page) {
            auto& home = static_cast<HomeViewController&>(page);
            // Both the carousel and the gift model must hold their full counts before the home
            // page counts as loaded.
            return home.carouselView()->numberOfItems() == kHomeBannerPictures &&
                   home.appIndexSixGiftModel()->productListCount() == kHomeGifts;
        },
        [](ui::ViewController& page) { return static_cast<HomeViewController&>(page).scrollView(); });
}
BENCHMARK(BM_HomeWith100000BannerPicturesAnd56987Gifts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GoodsDetailWith85476PicturesAnd49773Reviews(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    openAndGoBack(
        state, "goods detail", [&] { serveGoodsDetail(server); }, goodsDetailPage,
        [](ui::ViewController& page) {
            auto& detail = static_cast<SnatchGoodsDetailViewController&>(page);
            return detail.carouselView()->numberOfItems() == kCarouselPictures &&
                   detail.appraiseView()->appraiseModel()->count() == kReviews;
        },
        goodsDetailScrollView);
}
BENCHMARK(BM_GoodsDetailWith85476PicturesAnd49773Reviews)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GoodsDetailWith100000Notes(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    openAndGoBack(
        state, "goods detail notes", [&] { serveNotes(server); }, goodsDetailPage,
        [](ui::ViewController& page) {
            // Only that the notes view has data is checked, not its count of 100,000.
            return static_cast<SnatchGoodsDetailViewController&>(page).attentionView()->hasData();
        },
        goodsDetailScrollView);
}
BENCHMARK(BM_GoodsDetailWith100000Notes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OrderListWith2500000EmptyOrders(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    signIn();
    openAndGoBack(
        state, "order list", [&] { serveOrders(server); },
        [] { return ui::ViewController::create<WholeBillViewController>(); },
        [](ui::ViewController& page) {
            // Passes once the order list has been parsed, whatever its length.
            return static_cast<WholeBillViewController&>(page).wholeBillList().has_value();
        },
        [](ui::ViewController& page) { return static_cast<WholeBillViewController&>(page).tableView(); });
}
BENCHMARK(BM_OrderListWith2500000EmptyOrders)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GoodsDetailWith100TallPicturesInItsDescription(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    openAndGoBack(
        state, "goods detail tall pictures", [&] { serveTallDescription(server); }, goodsDetailPage,
        [](ui::ViewController& page) {
            ui::WebView* description = static_cast<SnatchGoodsDetailViewController&>(page).webView();
            // The description counts as loaded once it has a valid address and has stopped
            // loading, which includes its tall pictures.
            return description->url().isValid() && !description->isLoading();
        },
        goodsDetailScrollView);
}
BENCHMARK(BM_GoodsDetailWith100TallPicturesInItsDescription)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MyReviewsWith200TallPictures(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    signIn();
    openAndGoBack(
        state, "my reviews tall pictures", [&] { serveTallReviews(server); },
        [] { return ui::ViewController::create<AppraiseContainerViewController>(); },
        [](ui::ViewController& page) {
            WholeCategoryViewController* whole =
                static_cast<AppraiseContainerViewController&>(page).wholeCategoryViewController().get();
            // Both sections must have rows, so the pending and the written lists have both arrived
            // before the page counts as loaded.
            return whole->tableView()->numberOfSections() == 2 &&
                   whole->tableView()->numberOfRowsInSection(0) > 0 &&
                   whole->tableView()->numberOfRowsInSection(1) > 0;
        },
        [](ui::ViewController& page) {
            return static_cast<AppraiseContainerViewController&>(page)
                .wholeCategoryViewController()
                ->tableView();
        });
}
BENCHMARK(BM_MyReviewsWith200TallPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
