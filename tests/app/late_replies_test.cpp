// Every screen that asks the service something, with its replies held back until the window that showed
// it and the navigation it stood in are gone, then let through: the replies are dropped. Nothing
// crashes, no alert shows, no further request goes out and no view is built again.

#include "account/change_login_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/mobile_change_view.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_view_controller.h"
#include "account/user_name_view.h"
#include "account/user_photo_view_controller.h"
#include "goods/city_list_view_controller.h"
#include "goods/concern_calendar_view_controller.h"
#include "goods/home_view_controller.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_filter_views.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_model.h"
#include "merchants/business_recruit_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "merchants/found_view_controller.h"
#include "orders/bill_detail_view_controller.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/cargo_receiver_editor_view_controller.h"
#include "orders/cargo_receiver_view_controller.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_wallet_deal_record_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/shopping_car_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/kits/photo_picker/image_picker.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "reviews/appraise_container_view_controller.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "tests/app/stub_sign_in.h"
#include "tests/support/driver/driver.h"
#include "tests/support/driver/photo_library.h"
#include "tests/support/stub/stub_server.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/me_notification_center.h"
#include "widgets/orange_button_view.h"
#include "widgets/round_corner_button.h"
#include "widgets/verify_code_button.h"

#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Shared success body for cases whose service reply needs no fields beyond status and message: the
// address editor, the review editor, registration, the password change and the nickname change.
constexpr auto kOk = R"({"status":10000,"msg":"ok"})";

// One row of the table that cases() returns; the test picks a row by its position and runs it four
// times, with success or failure replies and with the screen held or let go.
struct LateReplyCase {
    // The screen, as the test's name shows it.
    const char* name;
    // Builds a fresh screen for each run, with its ids already set, because the test pushes the
    // screen before anything else can reach it.
    std::function<ui::ViewControllerPtr()> make;
    // What the user does on the shown screen to send; nothing for a screen that asks as it opens.
    std::function<void(ui::ViewController& screen, ui::Window& window)> ask;
    // The requests sent by then (the screen's own and those of the screens it opened).
    int requests;
    // Successful replies by path; a path without one answers 404.
    QMap<QString, QByteArray> replies;
};

// Creates the screen and runs setUp on it before returning, so the ids a screen loads by are in
// place before the push makes it ask; the empty default means no set-up, and the check matters
// because calling an empty std::function throws std::bad_function_call.
template <class Screen> ui::ViewControllerPtr screen(const std::function<void(Screen&)>& setUp = {}) {
    auto made = ui::ViewController::create<Screen>();
    if (setUp) {
        setUp(*made);
    }
    return made;
}

// A reference dynamic_cast throws std::bad_cast on a mismatch, so a row that names the wrong
// screen type fails at once instead of driving some other object.
template <class Screen> Screen& as(ui::ViewController& screen) {
    return dynamic_cast<Screen&>(screen);
}

// Writes a 120 by 90 PNG filled with one colour and returns its path; the name comes from the
// colour's hex name without its leading character, so Qt::red, whose name is "#ff0000", gives
// photo-ff0000.png, and the same colour always writes over the same file.
QString photoFile(const QColor& colour) {
    // Static, so the folder and the files in it outlive this call and stay readable for the photo
    // picker; QTemporaryDir removes the folder when it is destroyed at program exit.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo-%1.png").arg(colour.name().mid(1)));
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

// Product detail body used only by the goods detail row, with the merchant and job fields that
// screen reads.
const QByteArray kProduct = R"({"status":10000,"msg":"ok","product_info":{"product_id":1001,"name":"火锅套餐",
    "price":99,"old_price":228,"remain_count":13,"sale_count":37,"rush_time":1700000000,"pic_urls":[],
    "attention":[{"title":"有效期","content":"14天"}],"business":{"buid":2001,"shop_name":"蜀香阁"},
    "job_info":{"id":3001,"requirement":"招聘服务员"},"is_follow":false}})";
// Review list body shared by the goods detail and product reviews rows.
const QByteArray kComments =
    R"({"status":10000,"msg":"ok","comment_list":[{"comment_id":1,"content":"好吃","score":5}]})";
// City list body shared by the goods list and city menu rows, both of which ask
// /city/getSubCityList.
const QByteArray kCities = R"({"status":10000,"msg":"ok","all_city":[{"id":"11","name":"南京"}]})";
// Product list body for the goods list; has_more is true, so the list may treat it as a page with
// more to follow.
const QByteArray kProducts =
    R"({"status":10000,"msg":"ok","has_more":true,"product_list":[{"product_id":1001,"name":"火锅套餐",
    "price":99,"old_price":228,"rush_time":1700000000,"remain_count":3,"total_count":9}]})";
// Job list body shared by the home page, the merchant page and the job list rows.
const QByteArray kJobs =
    R"({"status":10000,"msg":"ok","job_list":[{"id":3001,"buid":2001,"shop_name":"蜀香阁",
    "requirement":"招聘服务员","updated_at":1700000000}]})";

// Built once on first call as a function-local static; the suite's parameter range, each test and
// variantName all read it, so a row's index is its position here and moving a row renames its
// tests.
const std::vector<LateReplyCase>& cases() {
    static const std::vector<LateReplyCase> table{
        // The home page, its goods tab and the goods tab's menus.
        {"HomePage",
         [] { return screen<HomeViewController>(); },
         {},
         5,
         {{"/common/appIndexTopImage", R"({"status":10000,"msg":"ok","guide_pics":[]})"},
          {"/common/appIndexSixGift", R"({"status":10000,"msg":"ok","product_list":[],"promotion":"p"})"},
          {"/common/appIndexFourActivity", R"({"status":10000,"msg":"ok","activity_list":[]})"},
          {"/common/appIndexSixTicket", R"({"status":10000,"msg":"ok","ticket_list":[]})"},
          {"/common/appIndexFiveJob", kJobs}}},
        {"GoodsList",
         [] { return screen<SnatchGoodsViewController>(); },
         {},
         2,
         {{"/city/getSubCityList", kCities}, {"/product/getProductList", kProducts}}},
        {"CategoryMenu",
         [] { return screen<SnatchGoodsViewController>(); },
         // The list's overlay covers the filter bar while its own replies are held.
         [](ui::ViewController& list, ui::Window&) {
             // Three requests: the two the list sends as it opens plus the category menu's one;
             // only the menu's path gets a body, so the list's own requests answer 404 in both
             // variants.
             as<SnatchGoodsViewController>(list).handleFilterViewLeft();
         },
         3,
         {{"/category/getBigCat", R"({"status":10000,"msg":"ok","big_cat":[{"id":"5","name":"美食"}]})"}}},
        {"CityMenu",
         [] { return screen<SnatchGoodsViewController>(); },
         [](ui::ViewController& list, ui::Window&) {
             // Also three requests; only the city path has a body, so the product list request
             // answers 404 even in the success variant.
             as<SnatchGoodsViewController>(list).handleFilterViewMiddle();
         },
         3,
         {{"/city/getSubCityList", kCities}}},
        // A product, its reviews, the follow calendar and the city list.
        {"GoodsDetail",
         [] {
             // Two requests as it opens: the product itself and its brief reviews, both asked by
             // the id set here.
             return screen<SnatchGoodsDetailViewController>([](auto& page) { page.setProductId("1001"); });
         },
         {},
         2,
         {{"/product/getProductInfo", kProduct}, {"/comment/getBriefCommentByPid", kComments}}},
        {"ProductReviews",
         [] {
             return screen<SnatchDetailAppraiseViewController>([](auto& list) { list.setProductId("1001"); });
         },
         {},
         1,
         {{"/comment/getCommentByPid", kComments}}},
        {"FollowCalendar",
         [] { return screen<ConcernCalendarViewController>(); },
         {},
         1,
         {{"/relate/getFollowedProductList",
           R"({"status":10000,"msg":"ok","follow_list":[{"rush_time":1700000000,"pname":"火锅套餐"}]})"}}},
        {"CityList",
         [] { return screen<CityListViewController>(); },
         {},
         1,
         {{"/city/getCityList", R"({"status":10000,"msg":"ok","hot_city":[{"id":"10","name":"江苏"}],
            "all_city":[{"id":"10","name":"江苏"}]})"}}},
        // Orders and the personal centre.
        {"OrderList",
         [] { return screen<WholeBillViewController>(); },
         {},
         1,
         {{"/order/getAllOrder", R"({"status":10000,"msg":"ok","order_list":[]})"}}},
        {"OrderDetail",
         [] {
             // The detail is asked by order id; the product id is set too so the screen has both
             // before it is shown.
             return screen<BillDetailViewController>([](auto& detail) {
                 detail.setOrderId("QL1");
                 detail.setProductId("1001");
             });
         },
         {},
         1,
         {{"/order/getCaptchaDetail", R"({"status":10000,"msg":"ok","order_info":{"orderid":"QL1"}})"}}},
        {"MyGifts",
         [] { return screen<MyGiftViewController>(); },
         {},
         1,
         {{"/order/getCaptchaList", R"({"status":10000,"msg":"ok","captcha_list":[]})"}}},
        {"Wallet",
         [] { return screen<MyWalletViewController>(); },
         {},
         1,
         {{"/wallet/getMyWallet", R"({"status":10000,"msg":"ok","balance":1000})"}}},
        {"WalletRecords",
         [] { return screen<MyWalletDealRecordViewController>(); },
         {},
         1,
         {{"/wallet/getWalletDetail", R"({"status":10000,"msg":"ok","detail_list":[]})"}}},
        {"AddressList",
         [] { return screen<CargoReceiverViewController>(); },
         {},
         1,
         {{"/user/getAddressList", R"({"status":10000,"msg":"ok","address_list":[]})"}}},
        {"AddressEditor",
         [] { return screen<CargoReceiverEditorViewController>(); },
         [](ui::ViewController& shown, ui::Window&) {
             // Every field is filled before save so the form has what it needs before sending the
             // one add-address request.
             auto& editor = as<CargoReceiverEditorViewController>(shown);
             editor.nameCellView()->textField()->setText("李小鱼");
             editor.telephoneCellView()->textField()->setText("13800138000");
             editor.addressCellView()->textField()->setText("中山路18号");
             editor.postcodeCellView()->textField()->setText("210018");
             driver::tap(editor.saveButtonView()->orangeButton());
         },
         1,
         {{"/user/addAddress", kOk}}},
        {"OrderConfirmation",
         [] {
             // Gives the confirmation screen product data to build its order from; the tap below
             // sends one create-order request.
             return screen<ConfirmBillViewController>([](auto& confirm) {
                 confirm.setTriggerInfoDict({{"status", 10000},
                                             {"name", "火锅套餐"},
                                             {"price", 99},
                                             {"old_price", 228},
                                             {"product_id", 1001},
                                             {"count", 1}});
             });
         },
         [](ui::ViewController& shown, ui::Window&) {
             auto& confirm = as<ConfirmBillViewController>(shown);
             confirm.nameCellView()->textField()->setText("李小鱼");
             confirm.addressCellView()->textField()->setText("中山路18号");
             confirm.phoneCellView()->textField()->setText("13800138000");
             confirm.postCellView()->textField()->setText("210018");
             driver::tap(confirm.payButton());
         },
         1,
         {{"/order/createTriggerOrder",
           R"({"status":10000,"msg":"ok","order_info":{"orderid":"QL1","price":99},"is_setpay":true})"}}},
        {"ShoppingCart",
         [] { return screen<ShoppingCarViewController>(); },
         {},
         1,
         {{"/order/getShoppingCart", R"({"status":10000,"msg":"ok","car_list":[]})"}}},
        // Reviews.
        {"MyReviews",
         [] { return screen<AppraiseContainerViewController>(); },
         {},
         4,
         {{"/comment/getUncommentList", R"({"status":10000,"msg":"ok","uncomment_list":[]})"},
          {"/comment/getCommentedList", R"({"status":10000,"msg":"ok","comment_list":[]})"}}},
        {"ReviewEditor",
         [] {
             return screen<AppraiseDetailViewController>([](auto& editor) {
                 editor.setProfileDict({{"id", 77}, {"product_id", 1005}, {"pname", "法式美甲"}});
             });
         },
         [](ui::ViewController& shown, ui::Window&) {
             auto& editor = as<AppraiseDetailViewController>(shown);
             // Taps the star at index 4 in each of the three grade rows before typing the comment
             // and tapping the bar button that sends.
             for (AppraiseDetailGradeView* row : {editor.descriptionGradeView(), editor.attitudeGradeView(),
                                                  editor.environmentGradeView()}) {
                 driver::tap(row->starArray().at(4));
             }
             driver::typeText(editor.commentTextView(), "服务很好，下次还来，推荐大家");
             driver::tap(editor.rightBarButton());
         },
         1,
         {{"/comment/createComment", kOk}}},
        {"ReviewEditorPhotoUpload",
         [] {
             return screen<AppraiseDetailViewController>([](auto& editor) {
                 editor.setProfileDict({{"id", 77}, {"product_id", 1005}, {"pname", "法式美甲"}});
             });
         },
         [](ui::ViewController& shown, ui::Window& window) {
             auto& editor = as<AppraiseDetailViewController>(shown);
             // Tapping the first cell opens the photo picker, and the chosen file comes from
             // photoFile; ASSERT_TRUE inside this lambda returns only from the lambda, so a failed
             // pick shows up later as a failed wait for requests.
             driver::tap(editor.commentCollectionView()->cellForItemAtIndexPath(
                 ui::IndexPath::forItemInSection(0, 0)));
             // A red image keeps this file apart from the avatar upload's blue one.
             ASSERT_TRUE(driver::chooseInPhotoLibrary(&window, photoFile(Qt::red)));
             for (AppraiseDetailGradeView* row : {editor.descriptionGradeView(), editor.attitudeGradeView(),
                                                  editor.environmentGradeView()}) {
                 driver::tap(row->starArray().at(4));
             }
             driver::typeText(editor.commentTextView(), "服务很好，下次还来，推荐大家");
             driver::tap(editor.rightBarButton());
         },
         1,
         {{"/storage/quellary", R"({"code":200,"message":"ok","path":"/comment/photo.jpg"})"}}},
        // Merchants, job offers and discovery.
        {"MerchantPage",
         [] { return screen<BusinessDetailViewController>([](auto& page) { page.setBuidString("2001"); }); },
         {},
         1,
         {{"/user/getBusinessDetail", R"({"status":10000,"msg":"ok","product_list":[],
            "business":{"buid":2001,"shop_name":"蜀香阁"}})"},
          {"/job/getJobListByBuid", kJobs}}},
        {"JobDetail",
         [] {
             // The job id is set on the view model rather than on the screen itself.
             return screen<BusinessRecruitDetailViewController>(
                 [](auto& detail) { detail.viewModel()->setJobId("3001"); });
         },
         {},
         1,
         {{"/job/getJobByID", R"({"status":10000,"msg":"ok","job_info":{"id":3001,"buid":2001,
            "title":"服务员","updated_at":1700000000}})"}}},
        {"JobList",
         [] { return screen<BusinessRecruitViewController>(); },
         {},
         1,
         {{"/job/getJobList", kJobs}}},
        {"Discovery",
         [] { return screen<FoundViewController>(); },
         {},
         1,
         {{"/plaza/getActivityList",
           R"({"status":10000,"msg":"ok","has_more":false,"activity_list":[{"activity_id":4001,"name":"周末"}]})"}}},
        {"ActivityDetail",
         [] {
             return screen<FoundDetailViewController>(
                 [](auto& detail) { detail.setCurrentActivityId("4001"); });
         },
         {},
         1,
         {{"/plaza/getActivityInfo",
           R"({"status":10000,"msg":"ok","activity":{"name":"周末"},"activity_item":[]})"}}},
        // Signing in and the account.
        {"Login",
         [] { return screen<NewLoginViewController>(); },
         [](ui::ViewController& shown, ui::Window&) {
             // Mobile and password are set directly, then the login button sends the one request.
             auto& login = as<NewLoginViewController>(shown);
             login.mobileTextField()->setText("13800138000");
             login.passwordTextField()->setText("demo123456");
             driver::tap(login.loginButton());
         },
         1,
         {{"/user/login", R"({"status":10000,"msg":"ok","userid":1,"access_token":"late"})"}}},
        {"Registration",
         [] { return screen<NewRegisterViewController>(); },
         [](ui::ViewController& shown, ui::Window&) {
             auto& registration = as<NewRegisterViewController>(shown);
             registration.mobileTextField()->setText("13900000001");
             // Only the mobile is filled; tapping the verify code button sends the message code
             // request.
             driver::tap(registration.verifyCodeButton());
         },
         1,
         {{"/user/getMsgCode", kOk}}},
        {"PasswordRecovery",
         [] { return screen<NewFindPasswordViewController>(); },
         [](ui::ViewController& shown, ui::Window&) {
             auto& recovery = as<NewFindPasswordViewController>(shown);
             recovery.mobileTextField()->setText("13800138000");
             // The recovery screen first asks whether the phone is registered, which is the one
             // request counted here.
             driver::tap(recovery.verifyCodeButton());
         },
         1,
         {{"/user/isPhoneRegisted", R"({"status":10000,"msg":"ok","isRegisted":true,"isMsgSended":true})"}}},
        {"ChangePassword",
         [] { return screen<ChangeLoginPasswordViewController>(); },
         [](ui::ViewController& shown, ui::Window&) {
             auto& form = as<ChangeLoginPasswordViewController>(shown);
             form.currentPasswordChangeView()->mobilePhoneTextField()->setText("demo123456");
             form.passwordChangeView()->mobilePhoneTextField()->setText("new-secret-1");
             form.confirmPasswordChangeView()->mobilePhoneTextField()->setText("new-secret-1");
             // All three password fields use the same accessor name on their change views; the two
             // new ones match.
             driver::tap(form.orangeButtonView()->orangeButton());
         },
         1,
         {{"/user/modifyLoginPassword", kOk}}},
        {"ChangeNickname",
         [] { return screen<ChangeUserNameViewController>(); },
         [](ui::ViewController& shown, ui::Window&) {
             auto& form = as<ChangeUserNameViewController>(shown);
             driver::typeText(form.userNameView()->userNameTextField(), "小橙子");
             // The nickname is typed, then the orange button sends it.
             driver::tap(form.orangeButtonView()->orangeButton());
         },
         1,
         {{"/user/modifyUserName", kOk}}},
        {"AvatarUpload",
         [] { return screen<UserPhotoViewController>(); },
         [](ui::ViewController& shown, ui::Window& window) {
             auto& form = as<UserPhotoViewController>(shown);
             driver::tap(form.userPhotoImageView());
             // Blue photo for the avatar; as in the review upload, a failed pick returns only from
             // the lambda and surfaces as a failed request wait.
             ASSERT_TRUE(driver::chooseInPhotoLibrary(&window, photoFile(Qt::blue)));
             driver::tap(form.applyOrangeButtonView()->orangeButton());
         },
         1,
         {{"/storage/quellary", R"({"code":200,"message":"ok","path":"/uavatar/late.png"})"}}},
        // The message centre.
        {"MessageCentre",
         [] { return screen<MeNotificationCenter>(); },
         {},
         2,
         {{"/user/getUserNoticeList",
           R"({"status":10000,"msg":"ok","notice_list":[{"content":"订单已发货","created_at":1700000000}]})"},
          {"/common/getDeviceNoticeList",
           R"({"status":10000,"msg":"ok","notice_list":[{"content":"新版本","created_at":1700000000}]})"}}},
    };
    // Always the same static vector, so references into it stay valid for the whole run.
    return table;
}

// Success installs the row's bodies on the stub server; Failure installs none, so every path the
// screen asks answers 404.
enum class Reply { Success, Failure };

using Variant = std::tuple<size_t, Reply, bool>;

// Runs one row with one reply kind and one choice of whether the test keeps its own reference to
// the screen.
class LateReplies : public ::testing::TestWithParam<Variant> {
protected:
    // Gives StubSignIn the stub server's origin and a stored account marked as signed in, so
    // screens that need a session send their requests to the stub server.
    void SetUp() override {
        _signIn.emplace(_server.origin(), QVariantMap{{"userIsLogin", true},
                                                      {"accessToken", "token-1"},
                                                      {"phone", "13800138000"},
                                                      {"password", "demo123456"},
                                                      {"avatar", "/uavatar/old.png"}});
    }
    // Dismisses any leftover alert before releasing the window, the navigation and the sign-in;
    // after a passing run the window and navigation are already null and reset does nothing, while
    // after a failed ASSERT they are released here.
    void TearDown() override {
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        _window.reset();
        _navigation.reset();
        _signIn.reset();
    }

    // The full path of a service path; storage paths stay as they are.
    static QString fullPath(const QString& path) {
        // For example "/user/login" becomes "/custom/v1/user/login", while "/storage/quellary"
        // stays as it is.
        return path.startsWith(QLatin1String("/storage")) ? path : QStringLiteral("/custom/v1") + path;
    }

    // Paths of the requests recorded from index first onward; the test uses it for failure
    // messages and to check that nothing went out after the replies were released.
    [[nodiscard]] QStringList pathsSince(qsizetype first) const {
        QStringList paths;
        for (qsizetype index = first; index < _server.requests().size(); ++index) {
            paths.append(_server.requests().at(index).path);
        }
        return paths;
    }

    // Declared before the other members, so it is destroyed after them.
    teststub::StubServer _server;
    // Kept as a member so TearDown can release it even when an ASSERT ends the test early.
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;

private:
    // Optional so it can be built in SetUp with the server's origin and dropped in TearDown before
    // the server goes.
    std::optional<StubSignIn> _signIn;
};

TEST_P(LateReplies, AreDroppedOnceTheWindowAndTheNavigationHaveGone) {
    // The row index, the reply kind and whether the test keeps the screen alive itself.
    const auto& [index, reply, screenHeld] = GetParam();
    const LateReplyCase& each = cases().at(index);
    // Only the success variant installs bodies; in the failure variant each path falls back to
    // 404.
    if (reply == Reply::Success) {
        for (auto it = each.replies.begin(); it != each.replies.end(); ++it) {
            _server.setJsonReply(fullPath(it.key()), it.value());
        }
    }
    // Every reply is held from here on, so none can arrive while the window is still showing.
    _server.setHoldsEveryReply(true);

    // The screen is built before the navigation so make's set-up has finished before anything
    // shows it.
    ui::ViewControllerPtr shown = each.make();
    // The navigation gets a plain root so the tested screen is pushed above it, like any screen
    // opened from another.
    _navigation = ui::ViewController::create<ui::NavigationController>(
        ui::ViewController::create<ui::ViewController>());
    _window = driver::showWindow(_navigation);
    _navigation->pushViewController(shown, false);
    // Lets the pushed screen load and send the requests it makes as it opens before the row's
    // actions run.
    driver::settle();
    if (each.ask) {
        each.ask(*shown, *_window);
    }
    // Waits for the row's expected count; on failure the message lists every path sent so far.
    ASSERT_TRUE(_server.waitForRequests(each.requests)) << "sent: " << pathsSince(0).join(", ").toStdString();
    // Settling again before reading the count lets any request beyond the expected ones arrive, so
    // the exact check below catches extras.
    driver::settle();
    const qsizetype sent = _server.requests().size();
    ASSERT_EQ(sent, each.requests) << "sent: " << pathsSince(0).join(", ").toStdString();

    // The window goes first, then the navigation that was shown in it.
    _window.reset();
    _navigation.reset();
    // A weak pointer watches the screen without keeping it alive, so the end of the test can tell
    // whether anything else still holds it.
    const std::weak_ptr<ui::ViewController> weak = shown;
    // In the let-go variant the test drops its own reference; the screen lives on only if
    // something else still holds it, for example a pending reply.
    if (!screenHeld) {
        shown.reset();
    }
    // Only now are the held replies let through, after the window and navigation are gone.
    _server.releaseHeld();
    ASSERT_TRUE(
        driver::waitFor([&] { return net::requestsInFlight() == 0 || _server.requests().size() > sent; }));
    driver::settle();

    // Any path recorded after the count taken before the release means a late reply made the
    // screen ask again.
    EXPECT_TRUE(pathsSince(sent).isEmpty()) << "sent: " << pathsSince(sent).join(", ").toStdString();
    QStringList shownAlerts;
    // Each visible alert is listed as title and message so a failure shows what came up.
    for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
        shownAlerts.append(alert->title() + ": " + alert->message());
    }
    EXPECT_TRUE(shownAlerts.isEmpty()) << "shown: " << shownAlerts.join(", ").toStdString();
    // Checked only while something still holds the screen; a loaded view here would mean a late
    // reply built it again.
    if (const ui::ViewControllerPtr alive = weak.lock()) {
        EXPECT_FALSE(alive->isViewLoaded()) << "the view is not built again";
    }
}

// For example index 0 with a success reply and the screen held gives
// "HomePage_Success_ScreenHeld".
std::string variantName(const ::testing::TestParamInfo<Variant>& info) {
    const auto& [index, reply, screenHeld] = info.param;
    return std::string(cases().at(index).name) + (reply == Reply::Success ? "_Success" : "_Failure") +
           (screenHeld ? "_ScreenHeld" : "_ScreenLetGo");
}

// Every row with both reply kinds and both choices of holding the screen: four runs per row, with
// the half-open range covering indices from 0 to cases().size() minus one.
INSTANTIATE_TEST_SUITE_P(EveryScreenThatAsks, LateReplies,
                         ::testing::Combine(::testing::Range<size_t>(0, cases().size()),
                                            ::testing::Values(Reply::Success, Reply::Failure),
                                            ::testing::Bool()),
                         variantName);

} // namespace
