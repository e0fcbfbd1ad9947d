// Scrolling the goods list with 1,000 running products in real cells whose pictures come from the
// image cache, a screen height per step, each step drawn as a frame by the window when the step returns
// to the event loop; in turns with it, as the baseline of the same run, a table of 1,000 plain text
// rows of the same height.

#include "goods/snatch_goods_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/table_view.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kPictures = 100;
constexpr int kPicturePixels = 168;
constexpr int kStepsPerTurn = 20;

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

// The service's replies and every picture, fetched once into the image cache on disk.
struct Service {
    Service() {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        server.setJsonReply(QStringLiteral("/custom/v1/product/getProductList"), productPage(server));
        server.setJsonReply(QStringLiteral("/custom/v1/city/getSubCityList"),
                            R"({"status":10000,"all_city":[]})");
        for (int index = 0; index < kPictures; ++index) {
            server.setReply(QStringLiteral("/images/%1.png").arg(index),
                            {200, picturePng(index), "image/png"});
            net::ImageLoader::shared().loadImageSize(QUrl(pictureUrl(server, index)),
                                                     [](const QSize&, bool) {});
        }
        (void)driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 30000);
    }
    teststub::StubServer server;
};

struct Steps {
    std::vector<double> milliseconds;
    int mostLive = 0;
};

// What the app does between frames: posted events run, deferred deletions too (outside an event loop
// they would pile up, and every object deleted scans the queue for its own).
void returnToEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One step: move a screen height (back to the top after the end), lay the new cells out and return to
// the event loop, where the window draws the frame.
void step(ui::TableView& table, Steps& steps) {
    const auto start = std::chrono::steady_clock::now();
    double y = table.contentOffset().y() + table.bounds().height();
    if (y > table.maximumContentOffset().y()) {
        y = 0;
    }
    table.setContentOffset({0, y});
    table.layoutIfNeeded();
    returnToEventLoop();
    steps.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    steps.mostLive = std::max(steps.mostLive, table.numberOfLiveCells());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The same table, rows and steps with one text label per row, in a window like the goods list's,
// below a strip as high as its filter bar.
class PlainRowsScreen : public ui::ViewController, public ui::TableViewDataSource {
public:
    static constexpr double kFilterBarHeight = 33;

    [[nodiscard]] ui::TableView* tableView() const { return _table; }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        setEdgesForExtendedLayout(ui::RectEdgeNone);
        const QRectF area = view()->bounds();
        _table = new ui::TableView(ui::TableViewStyle::Plain);
        _table->setFrame(area.adjusted(0, kFilterBarHeight, 0, 0));
        _table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        _table->setRowHeight(SnatchGoodsViewController::kRowHeight);
        _table->registerClassForCellReuseIdentifier<ui::TableViewCell>(QStringLiteral("Plain"));
        _table->setDataSource(this);
        view()->addSubview(_table);
        _table->reloadData();
    }

    int tableViewNumberOfRowsInSection(ui::TableView* /*table*/, int /*section*/) override { return kRows; }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* table,
                                                      const ui::IndexPath& path) override {
        ui::TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("Plain"));
        cell->textLabel()->setText(QStringLiteral("第%1号商品 限时抢购双人套餐").arg(path.row));
        return cell;
    }

private:
    ui::TableView* _table = nullptr;
};

// The goods rows and the plain rows step in turns of a few steps each, so that what the machine does
// meanwhile falls on both alike, while neither steps right after the other has filled the caches.
void BM_ScrollThousandGoodsRowsAgainstPlainRows(benchmark::State& state) {
    Service service;
    auto goodsScreen = ui::ViewController::create<SnatchGoodsViewController>();
    auto goodsNavigation = ui::ViewController::create<ui::NavigationController>(goodsScreen);
    const auto goodsWindow = driver::showWindow(goodsNavigation);
    auto plainScreen = ui::ViewController::create<PlainRowsScreen>();
    auto plainNavigation = ui::ViewController::create<ui::NavigationController>(plainScreen);
    const auto plainWindow = driver::showWindow(plainNavigation);
    if (!driver::waitFor([&] { return goodsScreen->productListArray().size() == kRows; }, 30000)) {
        state.SkipWithError("the product list did not arrive");
        return;
    }
    driver::settle();
    ui::TableView& goodsTable = *goodsScreen->tableView();
    ui::TableView& plainTable = *plainScreen->tableView();
    Steps goods;
    Steps plain;
    int iteration = 0;
    for (auto _ : state) {
        const bool plainTurn = (iteration++ / kStepsPerTurn) % 2 == 0;
        if (plainTurn) {
            step(plainTable, plain);
        } else {
            step(goodsTable, goods);
        }
    }
    const double goodsMedian = median(goods.milliseconds);
    const double plainMedian = median(plain.milliseconds);
    state.counters["median_step_ms"] = goodsMedian;
    state.counters["worst_step_ms"] = *std::max_element(goods.milliseconds.begin(), goods.milliseconds.end());
    state.counters["live_cells"] = goods.mostLive;
    state.counters["plain_median_step_ms"] = plainMedian;
    state.counters["plain_worst_step_ms"] =
        *std::max_element(plain.milliseconds.begin(), plain.milliseconds.end());
    state.counters["table_heights_equal"] = goodsTable.bounds().height() == plainTable.bounds().height();
    state.counters["vs_plain_rows"] = plainMedian > 0 ? goodsMedian / plainMedian : 0;
    state.counters["image_loads_in_flight"] = net::ImageLoader::shared().loadsInFlight();
}
BENCHMARK(BM_ScrollThousandGoodsRowsAgainstPlainRows)->Unit(benchmark::kMillisecond)->Iterations(800);

} // namespace
