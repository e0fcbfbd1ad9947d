// Views inside a scrolling page: what cannot scroll along a move hands the wheel and the drag to the
// page; what can keeps them. Every input goes through the window, as the mouse sends it.

#include "platform/foundation/settings.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The page is 400 tall over 3000 points of content, so it can scroll 2600 points down. Each inner
// view is placed 60 points below the page's top.
constexpr double kPageWidth = 320;
constexpr double kPageHeight = 400;
constexpr double kPageContentHeight = 3000;
constexpr double kInnerTop = 60;

// Every row is 50 tall and gets a new cell, so a table's content height is count * 50.
// tableSizedToItsRows relies on this to leave nothing to scroll.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(int count)
        : count(count) {}
    int tableViewNumberOfRowsInSection(TableView* /*table*/, int /*section*/) override { return count; }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* /*table*/, const IndexPath& /*path*/) override {
        return new TableViewCell(TableViewCellStyle::Default, QStringLiteral("Cell"));
    }
    double tableViewHeightForRowAtIndexPath(TableView* /*table*/, const IndexPath& /*path*/) override {
        return 50;
    }
    int count;
};

// One source serves both the carousel (three pages, left blank) and the sideways strip (twelve
// items).
class Pictures : public ImageCarouselDataSource, public CollectionViewDataSource {
public:
    int numberOfItemsInCarousel(ImageCarousel* /*carousel*/) override { return 3; }
    void carouselSetUpImageViewAtIndex(ImageCarousel* /*carousel*/, ImageView* /*imageView*/,
                                       int /*index*/) override {}
    int collectionViewNumberOfItemsInSection(CollectionView* /*view*/, int /*section*/) override {
        return 12;
    }
    CollectionViewCell* collectionViewCellForItemAtIndexPath(CollectionView* view,
                                                             const IndexPath& path) override {
        return view->dequeueReusableCellWithReuseIdentifierForIndexPath(QStringLiteral("Cell"), path);
    }
};

// A scrolling page in a window with one view of the kind under test near its top.
struct NestedScrollingTest : ::testing::Test {
    void SetUp() override {
        root = ViewController::create<ViewController>();
        window = driver::showWindow(root);
        // The page is added to the root view after the window is shown. Each test then puts its
        // inner views into the page, mostly through place.
        page = new ScrollView({0, 0, kPageWidth, kPageHeight});
        page->setContentSize({kPageWidth, kPageContentHeight});
        root->view()->addSubview(page);
    }
    void TearDown() override {
        window.reset();
        root.reset();
    }
    void place(View* inner, double height) {
        inner->setFrame({0, kInnerTop, kPageWidth, height});
        page->addSubview(inner);
        driver::settle();
    }

    // A table as tall as its rows, bouncing as tables do, or not.
    TableView* tableSizedToItsRows(bool bounces) {
        auto* table = new TableView;
        table->setBounces(bounces);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        // The frame matches the content: 5 rows * 50 = 250 points. The table therefore has nothing
        // to scroll vertically, with bounce or without.
        place(table, rows.count * 50);
        table->reloadData();
        return table;
    }

    teststub::StubServer server;
    Rows rows{5};
    Pictures pictures;
    ViewControllerPtr root;
    std::unique_ptr<Window> window;
    ScrollView* page = nullptr;
};

} // namespace

TEST_F(NestedScrollingTest, ViewsThatCannotScrollVerticallyHandTheWheelAndTheDragToThePage) {
    const struct {
        const char* kind;
        std::function<View*(NestedScrollingTest&)> make;
    } kinds[] = {
        {"bouncing table sized to its rows",
         [](NestedScrollingTest& t) { return t.tableSizedToItsRows(true); }},
        {"table without bounce sized to its rows",
         [](NestedScrollingTest& t) { return t.tableSizedToItsRows(false); }},
        {"carousel",
         [](NestedScrollingTest& t) {
             auto* carousel = new ImageCarousel;
             carousel->setDataSource(&t.pictures);
             t.place(carousel, 120);
             carousel->reloadData();
             return carousel;
         }},
        {"sideways picture strip",
         [](NestedScrollingTest& t) {
             CollectionViewFlowLayout layout;
             layout.setScrollDirection(ScrollDirection::Horizontal);
             auto* strip = new CollectionView({}, layout);
             strip->setDataSource(&t.pictures);
             t.place(strip, 60);
             strip->reloadData();
             return strip;
         }},
        {"web view showing all its page",
         [](NestedScrollingTest& t) {
             t.server.setReply(QStringLiteral("/detail"),
                               {200, "<html><body><p>双人火锅套餐</p><p>凭码到店领取</p></body></html>",
                                "text/html; charset=utf-8"});
             // The service host setting is pointed at the stub server, which also serves the page
             // that the web view loads.
             foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), t.server.origin());
             auto* web = new WebView;
             t.place(web, 300);
             web->loadRequest(QUrl(t.server.origin() + QStringLiteral("/detail")));
             EXPECT_TRUE(driver::waitFor([web] { return !web->isLoading(); }));
             // Once loaded, the view is made as tall as its content, so it has nothing left to
             // scroll vertically.
             web->setFrame({0, kInnerTop, kPageWidth, web->contentHeight()});
             driver::settle();
             return web;
         }},
    };
    // Each kind is built, tried with both inputs, then deleted before the next kind is built, so
    // the page holds one inner view at a time.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        View* inner = kind.make(*this);
        const struct {
            const char* input;
            std::function<void()> send;
        } inputs[] = {
            {"wheel", [inner] { driver::wheel(inner, 2); }},
            {"drag",
             [inner] {
                 // Dragging the finger 40 points up asks the content to scroll down.
                 driver::drag(inner, {0, -40});
             }},
        };
        for (const auto& input : inputs) {
            SCOPED_TRACE(input.input);
            // The page goes back to the top before each input, so any offset afterwards comes from
            // that input alone.
            page->setContentOffset({});
            input.send();
            EXPECT_GT(page->contentOffset().y(), 0);
            // The page moved while the inner view moved by nothing, so the whole move went to the
            // page.
            EXPECT_EQ(driver::scrolledDistance(inner), 0);
        }
        delete inner;
    }
}

TEST_F(NestedScrollingTest, AViewThatCanScrollKeepsTheMovesItCanFollow) {
    // 40 rows of 50 give 2000 points of content in a 200-point frame, so the table can scroll down
    // and keeps both the wheel and the drag.
    rows.count = 40;
    auto* table = new TableView;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    place(table, 200);
    table->reloadData();
    driver::wheel(table, 2);
    EXPECT_EQ(page->contentOffset().y(), 0);
    EXPECT_GT(table->contentOffset().y(), 0);
    // The table is reset so that the drag's effect can be seen apart from the wheel's.
    table->setContentOffset({});
    driver::drag(table, {0, -40});
    EXPECT_EQ(page->contentOffset().y(), 0);
    EXPECT_GT(table->contentOffset().y(), 0);

    // A carousel still turns with a sideways drag, and the page stays.
    auto* carousel = new ImageCarousel;
    carousel->setDataSource(&pictures);
    page->addSubview(carousel);
    // At y 280, the 100-point carousel ends at 380, inside the 400-tall page, so it is in view
    // without scrolling.
    carousel->setFrame({0, 280, kPageWidth, 100});
    carousel->reloadData();
    // A 180-point leftward drag across the 320-wide carousel turns it to page 1, and the page
    // stays at its origin.
    driver::drag(carousel, {-180, 0});
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_EQ(page->contentOffset(), QPointF());
}
