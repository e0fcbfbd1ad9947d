// Scrolling the goods list with 1,000 running products in real cells whose pictures come from the
// image cache, a screen height per step, each step drawn as a frame; beside it, as the baseline of
// the same run, a table of 1,000 plain text rows of the same height.

#include "goods/snatch_goods_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kPictures = 100;
constexpr int kPicturePixels = 168;

QByteArray picturePng(int index) {
    QImage image(kPicturePixels, kPicturePixels, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 120, 230));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString pictureUrl(const teststub::StubServer& server, int index) {
    return server.origin() + QStringLiteral("/images/%1.png").arg(index % kPictures);
}

QByteArray productPage(const teststub::StubServer& server) {
    QJsonArray products;
    for (int row = 0; row < kRows; ++row) {
        products.append(QJsonObject{{"product_id", 10000 + row},
                                    {"name", QStringLiteral("第%1号商品 限时抢购双人套餐").arg(row)},
                                    {"price", 9.9 + row % 50},
                                    {"old_price", 99 + row % 100},
                                    {"index_pic_url", pictureUrl(server, row)},
                                    {"rush_time", 1772436605},
                                    {"sale_count", row % 40},
                                    {"total_count", 40}});
    }
    return QJsonDocument(
               QJsonObject{{"status", 10000}, {"msg", "ok"}, {"product_list", products}, {"has_more", false}})
        .toJson(QJsonDocument::Compact);
}

// The service's replies and every picture, loaded once into the image cache.
struct Service {
    Service() {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        server.setJsonReply(QStringLiteral("/custom/v1/product/getProductList"), productPage(server));
        server.setJsonReply(QStringLiteral("/custom/v1/city/getSubCityList"),
                            R"({"status":10000,"all_city":[]})");
        for (int index = 0; index < kPictures; ++index) {
            server.setReply(QStringLiteral("/images/%1.png").arg(index),
                            {200, picturePng(index), "image/png"});
            net::ImageLoader::shared().loadImage(QUrl(pictureUrl(server, index)), [](const QImage&) {});
        }
        (void)driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 30000);
    }
    teststub::StubServer server;
};

struct Steps {
    std::vector<double> milliseconds;
    int mostLive = 0;
};

// One step: move a screen height (back to the top after the end), lay the new cells out, draw.
void step(ui::TableView& table, QPixmap& frame, Steps& steps) {
    const auto start = std::chrono::steady_clock::now();
    double y = table.contentOffset().y() + table.bounds().height();
    if (y > table.maximumContentOffset().y()) {
        y = 0;
    }
    table.setContentOffset({0, y});
    table.layoutIfNeeded();
    table.render(&frame);
    steps.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    steps.mostLive = std::max(steps.mostLive, table.numberOfLiveCells());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void report(benchmark::State& state, const Steps& steps) {
    state.counters["median_step_ms"] = median(steps.milliseconds);
    state.counters["worst_step_ms"] =
        steps.milliseconds.empty() ? 0
                                   : *std::max_element(steps.milliseconds.begin(), steps.milliseconds.end());
    state.counters["live_cells"] = steps.mostLive;
}

class PlainRows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView* /*table*/, int /*section*/) override { return kRows; }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* table,
                                                      const ui::IndexPath& path) override {
        ui::TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("Plain"));
        cell->textLabel()->setText(QStringLiteral("第%1号商品 限时抢购双人套餐").arg(path.row));
        return cell;
    }
};

double baselineMedian = 0;

// The baseline: the same table, rows and steps with one text label per row.
void BM_ScrollThousandPlainRows(benchmark::State& state) {
    PlainRows rows;
    ui::TableView table;
    table.setFrame({0, 0, 320, 455});
    table.setRowHeight(SnatchGoodsViewController::kRowHeight);
    table.registerClassForCellReuseIdentifier<ui::TableViewCell>(QStringLiteral("Plain"));
    table.setDataSource(&rows);
    table.reloadData();
    table.layoutIfNeeded();
    QPixmap frame(320, 455);
    Steps steps;
    for (auto _ : state) {
        step(table, frame, steps);
    }
    report(state, steps);
    baselineMedian = median(steps.milliseconds);
}
BENCHMARK(BM_ScrollThousandPlainRows)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_ScrollThousandGoodsRowsWithCachedPictures(benchmark::State& state) {
    Service service;
    auto screen = ui::ViewController::create<SnatchGoodsViewController>();
    auto navigation = ui::ViewController::create<ui::NavigationController>(screen);
    const auto window = driver::showWindow(navigation);
    if (!driver::waitFor([&] { return screen->productListArray().size() == kRows; }, 30000)) {
        state.SkipWithError("the product list did not arrive");
        return;
    }
    driver::settle();
    ui::TableView& table = *screen->tableView();
    QPixmap frame(table.bounds().size().toSize());
    Steps steps;
    for (auto _ : state) {
        step(table, frame, steps);
    }
    report(state, steps);
    state.counters["vs_plain_rows"] = baselineMedian > 0 ? median(steps.milliseconds) / baselineMedian : 0;
    state.counters["image_loads_in_flight"] = net::ImageLoader::shared().loadsInFlight();
}
BENCHMARK(BM_ScrollThousandGoodsRowsWithCachedPictures)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace
