// Every screen that loads a URL picture into a view made with a bundle picture: while the picture is
// on its way, when it fails and when there is no URL at all, the view shows the picture it was made
// with (or the placeholder its screen passes), never nothing.

#include "account/my_account_cell_views.h"
#include "account/my_account_view_controller.h"
#include "goods/home_tiles.h"
#include "goods/home_view_controller.h"
#include "goods/snatch_detail_appraise_cell.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "goods/snatch_goods_table_view_cells.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/business_card_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_detail_views.h"
#include "merchants/found_view_controller.h"
#include "merchants/found_views.h"
#include "merchants/merchant_views.h"
#include "orders/bill_detail_view_controller.h"
#include "orders/bill_detail_views.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_gift_views.h"
#include "orders/shopping_car_view_controller.h"
#include "orders/shopping_car_views.h"
#include "orders/whole_bill_view_controller.h"
#include "orders/whole_bill_views.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/table_view.h"
#include "tests/app/stub_sign_in.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Turns a reply map into the compact JSON bytes the stub server sends; a nested QVariantList
// becomes a JSON array and a nested QVariantMap an object, which is how the places below build
// their list replies.
QByteArray json(const QVariantMap& reply) {
    return QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact);
}

// Declared ahead because Place's opener takes a Placeholders& before the fixture class is defined.
class Placeholders;

// One place: the bundle picture its view shows until its picture arrives, and how to open its screen
// with a picture URL; it answers the view.
struct Place {
    // Serves as the gtest case suffix, the text PrintTo writes and the file name in the picture
    // path, so each place asks for its own URL, e.g. "/pictures/CartRow.png"; it must stay a plain
    // identifier for gtest to accept it in a test name.
    const char* name;
    // Looked up with ui::imageNamed and compared pixel for pixel with what the view shows.
    const char* bundlePicture;
    // Called twice per test, first with a stubbed picture URL and then with an empty string; it
    // returns nullptr when the expected row cell is not found, which the test turns into a failed
    // assertion.
    std::function<ui::ImageView*(Placeholders& test, const QString& url)> open;
};

// gtest calls this to print a parameter in failure messages and test listings; without it a Place
// would be printed as raw bytes.
void PrintTo(const Place& place, std::ostream* out) {
    *out << place.name;
}

// Parameterized over kPlaces; each test gets its own fixture, so the stub server, sign-in,
// navigation controller and window start fresh for every place.
class Placeholders : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        // Empties the shared picture cache, so a URL loaded by an earlier test still makes a
        // request, which the test waits for before checking the loading state.
        net::ImageLoader::shared().clearCache();
        // Signs in with the base info only; places that show an avatar sign in again with their
        // own.
        signIn();
        // Gives any screen that asks for the sub-city list an empty one with a success status.
        reply("/city/getSubCityList", R"({"status":10000,"all_city":[]})");
    }
    // Releases in the reverse of how show() and signIn() build things up: the window, then the
    // navigation controller it shows, then the sign-in.
    void TearDown() override {
        _window.reset();
        _navigation.reset();
        _signIn.reset();
    }

public:
    // Signs in with the stored user info `user` (the service at the stub).
    void signIn(const QVariantMap& user = {}) {
        // Base info for every sign-in; QVariantMap::insert(map) then adds the caller's keys and
        // replaces any of these that share a key, so `user` can also override the token.
        QVariantMap info{{"userIsLogin", true}, {"accessToken", "token-1"}};
        info.insert(user);
        _signIn.reset();
        _signIn.emplace(_server.origin(), info);
    }
    // Endpoints are written without the service prefix: "/city/getSubCityList" is stubbed at
    // "/custom/v1/city/getSubCityList".
    void reply(const QString& endpoint, const QByteArray& body) {
        _server.setJsonReply(QStringLiteral("/custom/v1") + endpoint, body);
    }
    [[nodiscard]] QString origin() const { return _server.origin(); }
    teststub::StubServer& server() { return _server; }

    // Shows the screen and waits until what it asked of the service as it opened has been answered.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen, bool asksTheService = true) {
        // Drops the screen of an earlier call first, so the second open in a test does not start
        // with the first screen still on display.
        _window.reset();
        // Counts the requests already made, so only requests from the new screen satisfy the wait.
        const qsizetype before = _server.requests().size();
        _navigation = ui::ViewController::create<ui::NavigationController>(screen);
        _window = driver::showWindow(_navigation);
        // With asksTheService, the wait needs at least one new request and then none in flight;
        // screens shown with false need only that nothing is in flight, as they may make no
        // request. A timeout fails the expectation but still returns the screen.
        EXPECT_TRUE(driver::waitFor([&] {
            return (!asksTheService || _server.requests().size() > before) && net::requestsInFlight() == 0;
        }));
        // Lets layout and work posted by the replies run before the caller reads the screen's
        // views.
        driver::settle();
        return screen;
    }

private:
    teststub::StubServer _server;
    // Optional so signIn() can replace it with one built from different user info.
    std::optional<StubSignIn> _signIn;
    // Keeps the screen alive while the test reads its views; the next show() replaces it.
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

// The first row of the table once its reply has filled it.
template <class Cell> Cell* firstCell(ui::TableView* table) {
    // A timeout only fails the expectation; the lookup below still runs and may yield null.
    EXPECT_TRUE(driver::waitFor([table] { return table->numberOfRowsInSection(0) > 0; }));
    driver::settle();
    // Null when no cell comes back for row 0 or the cell is of another class; each place checks
    // for that and returns nullptr.
    return dynamic_cast<Cell*>(table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
}

// The home page with one item in the gift section and one in the activity section.
std::shared_ptr<HomeViewController> homePage(Placeholders& test, const QString& url) {
    // The gift and activity lists carry the same URL, so one set of replies serves both home
    // places.
    test.reply(
        "/common/appIndexSixGift",
        json({{"status", 10000},
              {"product_list",
               QVariantList{QVariantMap{{"product_id", 1001}, {"name", "火锅"}, {"index_pic_url", url}}}}}));
    test.reply(
        "/common/appIndexFourActivity",
        json({{"status", 10000},
              {"activity_list",
               QVariantList{QVariantMap{{"activity_id", 4001}, {"name", "咖啡"}, {"index_pic_url", url}}}}}));
    // The home page's other sections get a bare success status, so every request it makes on
    // opening is answered before show() returns.
    for (const char* endpoint :
         {"/common/appIndexTopImage", "/common/appIndexSixTicket", "/common/appIndexFiveJob"}) {
        test.reply(QLatin1String(endpoint), R"({"status":10000})");
    }
    return test.show(ui::ViewController::create<HomeViewController>());
}

// Each opener sets up the replies its screen needs, shows the screen and walks down to the picture
// view. Openers whose URL comes from sign-in info or a setter pass false to show(), since their
// screen is not waited on for a request.
const Place kPlaces[] = {
    {"MeHeader", "MePhoto",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The avatar URL rides in the stored user info, not in a service reply.
         test.signIn({{"userNickName", "小橘"}, {"avatar", url}});
         return test.show(ui::ViewController::create<MeViewController>(), false)
             ->meInfoView()
             ->mePhotoImageView();
     }},
    {"AccountPage", "MyAccountImageViewDefaultImage",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         test.signIn({{"userNickName", "小橘"}, {"avatar", url}});
         return test.show(ui::ViewController::create<MyAccountViewController>(), false)
             ->myAccountImageView()
             ->userImageView();
     }},
    {"HomeGoodsTile", "GiftImage",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         return homePage(test, url)
             ->homeSnatchGoodsView()
             ->homeImageViews_1()
             ->homeImageView_1()
             ->imageView();
     }},
    {"HomeActivityTile", "PlaceHolderImageCircle",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         return homePage(test, url)
             ->homeFourActivityView()
             ->homeActivityViews_1()
             ->homeActivityView_1()
             ->imageView();
     }},
    {"GoodsListCell", "GiftImage",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The list's only product carries the URL; the screen shows it in a
         // SnatchGoodsRunningTableViewCell, the class firstCell casts to.
         test.reply("/product/getProductList",
                    json({{"status", 10000},
                          {"has_more", false},
                          {"product_list", QVariantList{QVariantMap{{"product_id", 1},
                                                                    {"name", "充电头"},
                                                                    {"price", 9.9},
                                                                    {"rush_time", 1e9},
                                                                    {"index_pic_url", url}}}}}));
         auto list = test.show(ui::ViewController::create<SnatchGoodsViewController>());
         auto* cell = firstCell<SnatchGoodsRunningTableViewCell>(list->tableView());
         return cell ? cell->cellImageView() : nullptr;
     }},
    {"ReviewCellAvatar", "QuellaryIcon",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The reviewer's avatar sits in the review's nested "custom" map.
         test.reply("/comment/getCommentByPid",
                    json({{"status", 10000},
                          {"comment_list", QVariantList{QVariantMap{
                                               {"comment_id", 1},
                                               {"custom", QVariantMap{{"name", "用户1"}, {"avatar", url}}},
                                               {"content", "味道不错，下次还来。"}}}}}));
         auto screen = ui::ViewController::create<SnatchDetailAppraiseViewController>();
         // Set before show(), which waits for the request the screen makes as it opens.
         screen->setProductId(QStringLiteral("1001"));
         test.show(screen);
         auto* cell = firstCell<SnatchDetailAppraiseCell>(screen->appraiseView()->tableView());
         return cell ? cell->cellBar()->imageView() : nullptr;
     }},
    {"MyGiftRow", "GiftImage",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The picture URL is nested in the gift's "product_info" map.
         test.reply("/order/getCaptchaList",
                    json({{"status", 10000},
                          {"captcha_list",
                           QVariantList{QVariantMap{{"orderid", "QL1"},
                                                    {"product_id", 1001},
                                                    {"product_info", QVariantMap{{"index_pic_url", url},
                                                                                 {"name", "双人火锅"}}}}}}}));
         auto gifts = test.show(ui::ViewController::create<MyGiftViewController>());
         auto* cell = firstCell<MyGiftTableViewCell>(gifts->tableView());
         return cell ? cell->mainImageView() : nullptr;
     }},
    {"OrderListRow", "ShoppingImagePlaceholder",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // One order line with its picture URL under "product"; it goes into the "detail" list of
         // the order below.
         const QVariantMap item{{"pname", "双人套餐"},
                                {"orderid", "QL1"},
                                {"product_id", 1001},
                                {"product", QVariantMap{{"index_pic_url", url}}}};
         test.reply("/order/getAllOrder",
                    json({{"status", 10000},
                          {"all_order",
                           QVariantList{QVariantMap{
                               {"orderid", "QL1"}, {"status", 50002}, {"detail", QVariantList{item}}}}}}));
         auto list = test.show(ui::ViewController::create<WholeBillViewController>());
         auto* cell = firstCell<WholeBillTableViewCell>(list->tableView());
         return cell ? cell->wholeBillTableContentView()->photoImageView() : nullptr;
     }},
    {"OrderDetailHeader", "ShoppingImagePlaceholder",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The picture URL is in "product_info", beside the order info.
         test.reply("/order/getCaptchaDetail",
                    json({{"status", 10000},
                          {"order_info", QVariantMap{{"orderid", "ql1"}}},
                          {"product_info", QVariantMap{{"name", "双人套餐"}, {"index_pic_url", url}}}}));
         // Order id, product id and status are all set before show() opens the screen.
         auto detail = ui::ViewController::create<BillDetailViewController>();
         detail->setOrderId(QStringLiteral("ql1"));
         detail->setProductId(QStringLiteral("1001"));
         detail->setOrderStatus(50002);
         return test.show(detail)->billDetailHeaderView()->billDetailImageView();
     }},
    {"CartRow", "ShoppingImagePlaceholder",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The cart groups products by shop; the URL is on the shop's single product in "p_list".
         test.reply(
             "/order/getShoppingCart",
             json({{"status", 10000},
                   {"shopping_cart",
                    QVariantList{QVariantMap{{"shop_name", "数码小铺"},
                                             {"p_list", QVariantList{QVariantMap{{"index_pic_url", url},
                                                                                 {"pname", "充电头"}}}}}}}}));
         auto cart = test.show(ui::ViewController::create<ShoppingCarViewController>());
         auto* cell = firstCell<ShoppingCarTableViewCell>(cart->tableView());
         return cell ? cell->shoppingImageView() : nullptr;
     }},
    {"MerchantGiftRow", "GiftImage",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         test.reply(
             "/user/getBusinessDetail",
             json({{"status", 10000},
                   {"business", QVariantMap{{"buid", 12}, {"shop_name", "蜀香阁火锅"}}},
                   {"product_list", QVariantList{QVariantMap{
                                        {"product_id", 1024}, {"name", "礼物"}, {"index_pic_url", url}}}}}));
         // The merchant page also asks for its job list; an empty one lets that request finish
         // too.
         test.reply("/job/getJobListByBuid", R"({"status":10000,"job_list":[]})");
         auto screen = ui::ViewController::create<BusinessDetailViewController>();
         screen->setBuidString(QStringLiteral("12"));
         test.show(screen);
         ui::ScrollView* page = screen->scrollView();
         // Scrolls the page to its end and lets it settle before the gift row is looked up, so
         // that row is on screen.
         page->setContentOffset(QPointF(0, page->maximumContentOffset().y()));
         driver::settle();
         auto* cell = firstCell<BusinessDetailGiftTableViewCell>(screen->tableView());
         return cell ? cell->giftImageView() : nullptr;
     }},
    {"MerchantQRCard", "ShoppingImagePlaceholder",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         auto card = ui::ViewController::create<BusinessCardViewController>();
         card->setBuidString(QStringLiteral("12"));
         card->setTitleString(QStringLiteral("蜀香阁火锅"));
         // The URL goes straight in through a setter, so the screen is shown without waiting for a
         // request.
         card->setPhotoImageUrlString(url);
         return test.show(card, false)->photoImageView();
     }},
    {"DiscoveryAuthor", "PhotoMask",
     [](Placeholders& test, const QString& url) -> ui::ImageView* {
         // The picture is the activity author's avatar, nested in "user".
         test.reply(
             "/plaza/getActivityList",
             json({{"status", 10000},
                   {"has_more", false},
                   {"activity_list",
                    QVariantList{QVariantMap{
                        {"activity_id", 1}, {"name", "活动"}, {"user", QVariantMap{{"avatar", url}}}}}}}));
         auto feed = test.show(ui::ViewController::create<FoundViewController>());
         auto* cell = firstCell<FoundActivityCell>(feed->tableView());
         return cell ? cell->foundImageInfoView()->authorImageView() : nullptr;
     }},
};

bool showsBundlePicture(const ui::ImageView* view, const char* name) {
    // A view showing nothing converts to a null image and fails the check, so an empty view never
    // counts as the bundle picture.
    const QImage shown = view->image().toImage();
    return !shown.isNull() && shown == ui::imageNamed(QLatin1String(name)).toImage();
}

TEST_P(Placeholders, TheViewShowsItsBundlePictureWhileLoadingOnFailureAndWithoutAUrl) {
    const Place& place = GetParam();
    // For the place "MeHeader" this is "/pictures/MeHeader.png".
    const QString path = QStringLiteral("/pictures/%1.png").arg(QLatin1String(place.name));
    // A 404 the server holds back until releaseHeld(), so the view can be checked while its
    // picture is still loading and again after the load fails.
    teststub::StubReply gone = teststub::StubReply::json("", 404);
    gone.held = true;
    server().setReply(path, gone);

    ui::ImageView* view = place.open(*this, origin() + path);
    ASSERT_NE(view, nullptr);
    // Waits until the picture request has reached the server, so "while loading" is checked with a
    // load really in progress.
    ASSERT_TRUE(driver::waitFor([&] { return !server().requestsTo(path).isEmpty(); }));
    EXPECT_TRUE(showsBundlePicture(view, place.bundlePicture)) << "while loading";
    server().releaseHeld();
    // After the held 404 goes out, waits for the picture loader to finish and lets the view update
    // before checking again.
    ASSERT_TRUE(driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }));
    driver::settle();
    EXPECT_TRUE(showsBundlePicture(view, place.bundlePicture)) << "after the load failed";

    // The second open replaces the first screen, since show() drops the old window, and gives the
    // place no URL at all.
    view = place.open(*this, QString());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(showsBundlePicture(view, place.bundlePicture)) << "without a URL";
}

// Names each instance after its place, e.g.
// EveryScreen/Placeholders.TheViewShowsItsBundlePictureWhileLoadingOnFailureAndWithoutAUrl/CartRow.
INSTANTIATE_TEST_SUITE_P(EveryScreen, Placeholders, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
