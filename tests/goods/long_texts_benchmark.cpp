// Opening the home page when every text of its replies (names, promotions, the job's shop and
// requirement) is one 2 MB word without a space, served by a local stub server, until the first
// frame with every section filled. Each iteration also opens the page with ordinary texts, so the
// figure is read against that baseline.

#include "goods/home_models.h"
#include "goods/home_view_controller.h"
#include "merchants/business_recruit_view.h"
#include "merchants/business_recruit_view_model.h"
#include "platform/foundation/settings.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// 2,097,152 characters, all 'x', with no space in them.
constexpr int kLongText = 2 * 1024 * 1024;

QByteArray json(const QJsonObject& object) {
    // Compact output keeps each reply's size close to the size of its texts.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One reply per section; `text` fills every text a section shows.
void serve(teststub::StubServer& server, const QString& text) {
    const QString api = QStringLiteral("/custom/v1");
    // Only the first product carries `text`; the others are named 商品, so each goods section has
    // exactly one long name.
    const auto products = [&](int count) {
        QJsonArray list;
        for (int index = 0; index < count; ++index) {
            list.append(QJsonObject{{"product_id", 1001 + index},
                                    {"name", index == 0 ? text : QStringLiteral("商品")},
                                    {"price", 9.9},
                                    {"old_price", 20},
                                    {"index_pic_url", ""}});
        }
        return list;
    };
    // An empty guide_pics list, so the carousel has nothing to load.
    server.setJsonReply(api + "/common/appIndexTopImage",
                        json({{"status", 10000}, {"guide_pics", QJsonArray{}}}));
    server.setJsonReply(api + "/common/appIndexSixGift",
                        json({{"status", 10000}, {"promotion", text}, {"product_list", products(6)}}));
    server.setJsonReply(api + "/common/appIndexSixTicket",
                        json({{"status", 10000}, {"promotion", text}, {"product_list", products(6)}}));
    server.setJsonReply(api + "/common/appIndexFourActivity",
                        json({{"status", 10000},
                              {"activity_list", QJsonArray{QJsonObject{{"activity_id", 4001},
                                                                       {"name", text},
                                                                       {"short_title", "老街"},
                                                                       {"index_pic_url", ""}}}}}));
    server.setJsonReply(api + "/common/appIndexFiveJob",
                        json({{"status", 10000},
                              {"job_list", QJsonArray{QJsonObject{{"id", 3001},
                                                                  {"buid", 2001},
                                                                  {"shop_name", text},
                                                                  {"requirement", text},
                                                                  {"updated_at", 0}}}}}));
}

// Milliseconds from the push to the first frame with every section filled; -1 when it never was.
double open() {
    // A fresh page and navigation controller on each call, so no state carries over from the
    // previous open. The clock starts before showWindow, so the time includes showing the window
    // and the section requests.
    auto page = ui::ViewController::create<HomeViewController>();
    auto navigation = ui::ViewController::create<ui::NavigationController>(page);
    QElapsedTimer clock;
    clock.start();
    const auto window = driver::showWindow(navigation);
    // The counts match what serve() sends: six gifts, six coupons, one activity and one job row.
    // The wait gives up after 60000 ms.
    const bool filled = driver::waitFor(
        [&] {
            return page->appIndexSixGiftModel()->productListCount() == 6 &&
                   page->appIndexSixTicketModel()->ticketCount() == 6 &&
                   page->appIndexFourActivityModel()->activityListCount() == 1 &&
                   page->businessRecruitView()->businessRecruitViewModel()->numberOfRowsInSection() == 1;
        },
        60000);
    driver::settle();
    // Grabbing the window makes it draw a frame with the filled sections, and DoNotOptimize keeps
    // that work from being dropped.
    benchmark::DoNotOptimize(driver::grab(window.get()));
    // Nanoseconds to milliseconds; for example, 1,500,000 ns gives 1.5.
    return filled ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

void BM_OpenHomeWithLongTexts(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    const QString longText(kLongText, QLatin1Char('x'));
    double longSum = 0;
    double ordinarySum = 0;
    for (auto _ : state) {
        // Both serve calls and the ordinary-text open run with timing paused, so the benchmark's
        // own time covers only the long-text open; the ordinary figure is kept only in a counter.
        state.PauseTiming();
        serve(server, QStringLiteral("每天10点准时开抢"));
        const double ordinary = open();
        serve(server, longText);
        state.ResumeTiming();
        const double measured = open();
        // A failure of either open ends the whole run with an error, and nothing from that
        // iteration is added.
        if (measured < 0 || ordinary < 0) {
            state.SkipWithError("the page did not fill");
            return;
        }
        longSum += measured;
        ordinarySum += ordinary;
    }
    // Averages over the iterations; for example, three iterations summing to 300 ms and 90 ms give
    // 100 and 30.
    const double n = double(state.iterations());
    state.counters["long_texts_ms"] = longSum / n;
    state.counters["ordinary_texts_ms"] = ordinarySum / n;
}
BENCHMARK(BM_OpenHomeWithLongTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
