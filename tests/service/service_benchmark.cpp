/*
 * Benchmarks decoding a product-list reply of about one mebibyte with foundation::decodeJson
 * against Qt's JSON reader, and times a full request round trip through the stub server. The
 * decode benchmark reports only decodeJson's time, adds Qt's mean time as qt_ms, and gives ratio
 * as decodeJson's total time divided by Qt's, so a ratio below 1 means decodeJson was faster.
 */
#include "platform/foundation/json.h"
#include "platform/foundation/settings.h"
#include "service/api_model.h"
#include "tests/support/stub/stub_server.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// A product-list reply of about `bytes` bytes, shaped like the service's.
QByteArray productListReply(qsizetype bytes) {
    QByteArray list;
    // Items are added until the list reaches `bytes`, so the result slightly exceeds the requested
    // size, plus the envelope around the list.
    for (int i = 0; list.size() < bytes; ++i) {
        if (i > 0) {
            list += ',';
        }
        list += R"({"product_id":)" + QByteArray::number(100000 + i) + R"(,"name":"限时抢购 商品名称 )" +
                QByteArray::number(i) +
                R"(","price":9.9,"old_price":"59.00","index_pic_url":"http://127.0.0.1:8080/images/p)" +
                QByteArray::number(i) +
                R"(.jpg","rush_time":1418365200,"sale_count":12,"total_count":100,"remain_count":88,)"
                R"("business":{"buid":7,"shop_name":"小店"}})";
    }
    return R"({"status":10000,"msg":"成功","has_more":1,"product_list":[)" + list + "]}";
}

double secondsSince(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration also decodes the reply with Qt's own reader into the same QVariant, the way replies
// were read before, so `ratio` compares the two on one machine at one moment.
void BM_DecodeProductList(benchmark::State& state) {
    const QByteArray reply = productListReply(state.range(0));
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            const QVariant qt = QJsonDocument::fromJson(reply).toVariant();
            benchmark::DoNotOptimize(qt);
        }
        baseline += secondsSince(start);
        start = std::chrono::steady_clock::now();
        {
            const foundation::JsonResult result = foundation::decodeJson(reply);
            benchmark::DoNotOptimize(result);
        }
        const double seconds = secondsSince(start);
        ours += seconds;
        // With UseManualTime only this time counts for the benchmark; the Qt run feeds only the
        // counters.
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
    state.counters["qt_ms"] = baseline * 1000 / double(state.iterations());
    state.counters["ratio"] = ours / baseline;
}
// The argument 1 << 20 asks for a reply of 1,048,576 bytes.
BENCHMARK(BM_DecodeProductList)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StubServerRoundTrip(benchmark::State& state) {
    teststub::StubServer server;
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
    server.setJsonReply(QStringLiteral("/custom/v1/product/getProductInfo"),
                        R"({"status":10000,"msg":"ok","product":{"product_id":1,"name":"商品"}})");
    APIModel model;
    model.APIGetProductInfo();
    model.setParameters({{"product_id", "1"}, {"access_token", "token"}});
    for (auto _ : state) {
        QEventLoop loop;
        // After ten seconds without a reply the loop exits with 1, which ends the benchmark with
        // an error instead of hanging.
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
        // The same model is reused; each iteration sends one request and waits for its reply in a
        // local event loop.
        model.startFetchingFromServerWithHandler([&loop](const QVariant&) { loop.exit(0); });
        if (loop.exec() != 0) {
            state.SkipWithError("no reply");
            break;
        }
    }
}
BENCHMARK(BM_StubServerRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
