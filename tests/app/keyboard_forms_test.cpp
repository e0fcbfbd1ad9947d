// The four forms a keyboard-only user fills in: the login, the order confirmation, the address
// editor and the review editor. Tab walks their fields and buttons in reading order (Shift+Tab walks
// back), the focused view shows it, Return or Space on a focused button does what a click does, and
// the arrows score a row of stars. The menus and the album open with their first item focused, and
// Return in the payment pad's digits confirms them as "确定" does.

#include "account/new_login_view_controller.h"
#include "goods/category_menu_view_controller.h"
#include "goods/city_menu_view_controller.h"
#include "goods/city_model.h"
#include "goods/snatch_goods_filter_views.h"
#include "goods/snatch_goods_view_controller.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/cargo_receiver_editor_view_controller.h"
#include "orders/cargo_receiver_views.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/input_security_view.h"
#include "orders/pay_password_view.h"
#include "platform/kits/photo_picker/album_view.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "tests/app/stub_sign_in.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_button_view.h"
#include "widgets/orange_check_box.h"
#include "widgets/round_corner_button.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Pick = std::function<ui::View*(ui::ViewController&)>;

// One thing a keyboard-only user does: Tab to `target`, then type `text` into it, or press `key`.
struct KeyStep {
    // Resolved against the screen when its step runs, after the screen has been shown and laid
    // out.
    Pick target;
    QString text;
    // Key_unknown means "no key": pressOrType then types `text` instead.
    Qt::Key key = Qt::Key_unknown;
};

struct KeyboardFormCase {
    // Also the test's parameter name, as INSTANTIATE_TEST_SUITE_P uses it.
    const char* name;
    std::function<ui::ViewControllerPtr()> make;
    // The focus chain, first to last, after the navigation bar's back button.
    std::vector<Pick> order;
    std::vector<KeyStep> steps;
    // The endpoint the final press must reach; `sent` lists the form fields it must carry, and
    // `reply` is the stub's answer to it.
    QString path;
    QMap<QString, QString> sent;
    // Each reply has status 10001 and a message, and the test waits for the alert that follows.
    QByteArray reply;
};

// A dynamic_cast to a reference throws std::bad_cast when a Pick is used on the wrong screen.
template <class Screen> Screen& as(ui::ViewController& screen) {
    return dynamic_cast<Screen&>(screen);
}

// A view of the screen, or the view inside it that takes the taps (a field of a row, a button of a
// button view).
template <class Screen, class Part> Pick pick(Part* (Screen::*part)()) {
    // Calls the screen's getter for the view.
    return [part](ui::ViewController& screen) -> ui::View* { return (as<Screen>(screen).*part)(); };
}
// Goes one level deeper through a const getter of the part. The non-const overload below exists
// because a member pointer to a const function and one to a non-const function are different
// types.
template <class Screen, class Part, class Inner, class Owner>
Pick pick(Part* (Screen::*part)(), Inner* (Owner::*inner)() const) {
    return [part, inner](ui::ViewController& screen) -> ui::View* {
        return ((as<Screen>(screen).*part)()->*inner)();
    };
}
template <class Screen, class Part, class Inner, class Owner>
Pick pick(Part* (Screen::*part)(), Inner* (Owner::*inner)()) {
    return [part, inner](ui::ViewController& screen) -> ui::View* {
        return ((as<Screen>(screen).*part)()->*inner)();
    };
}

// The trigger info gives the confirmation a product to order, with a count of 1.
ui::ViewControllerPtr confirmation() {
    auto confirm = ui::ViewController::create<ConfirmBillViewController>();
    confirm->setTriggerInfoDict(
        {{"name", "火锅套餐"}, {"price", 99}, {"old_price", 228}, {"product_id", 1001}, {"count", 1}});
    return confirm;
}

ui::ViewControllerPtr addressEditor() {
    auto editor = ui::ViewController::create<CargoReceiverEditorViewController>();
    // The AddressEditor case expects this editor type to send its form to addAddress.
    editor->setCargoReceiverEditorType(1);
    return editor;
}

ui::ViewControllerPtr reviewEditor() {
    auto editor = ui::ViewController::create<AppraiseDetailViewController>();
    editor->setProfileDict({{"id", 77}, {"product_id", 1005}, {"pname", "法式美甲"}});
    return editor;
}

std::vector<Pick> reviewEditorOrder() {
    using Editor = AppraiseDetailViewController;
    // Chain order: both bar buttons, then the profile's arrow, then the three star rows, the text
    // and the first picture cell.
    std::vector<Pick> order{pick(&Editor::leftBarButton), pick(&Editor::rightBarButton),
                            pick(&Editor::profileView, &AppraiseDetailProfileView::arrowImageView)};
    for (auto row :
         {&Editor::descriptionGradeView, &Editor::attitudeGradeView, &Editor::environmentGradeView}) {
        order.push_back(pick(row));
    }
    order.push_back(pick(&Editor::commentTextView));
    // The comment collection's first cell at item 0, section 0, looked up after the screen has
    // settled.
    order.push_back([](ui::ViewController& screen) -> ui::View* {
        return as<Editor>(screen).commentCollectionView()->cellForItemAtIndexPath(
            ui::IndexPath::forItemInSection(0, 0));
    });
    return order;
}

// Right on each row of stars as often as its score, then the text and "发表评价".
std::vector<KeyStep> reviewEditorSteps() {
    using Editor = AppraiseDetailViewController;
    // Inserts one Right step per point of score: scores of 5, 4 and 5 give 14 steps. These match
    // the scores the ReviewEditor case expects to see sent.
    std::vector<KeyStep> steps;
    for (const auto& [row, score] :
         {std::pair{&Editor::descriptionGradeView, 5}, std::pair{&Editor::attitudeGradeView, 4},
          std::pair{&Editor::environmentGradeView, 5}}) {
        steps.insert(steps.end(), score, KeyStep{pick(row), {}, Qt::Key_Right});
    }
    steps.push_back({pick(&Editor::commentTextView), "服务很好，下次还来，推荐大家"});
    steps.push_back({pick(&Editor::rightBarButton), {}, Qt::Key_Return});
    return steps;
}

const std::vector<KeyboardFormCase>& cases() {
    using Login = NewLoginViewController;
    using Confirm = ConfirmBillViewController;
    using Address = CargoReceiverEditorViewController;
    using Row = CargoReceiverEditorNormalCellView;
    // Built once, on the first call. INSTANTIATE_TEST_SUITE_P reads its size at registration, so
    // the table exists before any test runs.
    static const std::vector<KeyboardFormCase> table{
        {"Login",
         [] { return ui::ViewController::create<Login>(); },
         {pick(&Login::registerButton, &RoundCornerButton::roundCornerButton), pick(&Login::mobileTextField),
          pick(&Login::passwordTextField), pick(&Login::forgetPasswordButton),
          pick(&Login::loginButton, &RoundCornerButton::roundCornerButton)},
         {{pick(&Login::mobileTextField), "13800138000"},
          {pick(&Login::passwordTextField), "demo123456"},
          {pick(&Login::loginButton, &RoundCornerButton::roundCornerButton), {}, Qt::Key_Return}},
         "/custom/v1/user/login",
         {{"phone", "13800138000"}, {"password", "demo123456"}},
         R"({"status":10001,"msg":"密码错误"})"},
        {"OrderConfirmation",
         confirmation,
         {pick(&Confirm::nameCellView, &Row::textField), pick(&Confirm::addressCellView, &Row::textField),
          pick(&Confirm::phoneCellView, &Row::textField), pick(&Confirm::postCellView, &Row::textField),
          pick(&Confirm::payButton)},
         {{pick(&Confirm::nameCellView, &Row::textField), "李小鱼"},
          {pick(&Confirm::addressCellView, &Row::textField), "中山路18号"},
          {pick(&Confirm::phoneCellView, &Row::textField), "13800138000"},
          {pick(&Confirm::postCellView, &Row::textField), "210018"},
          {pick(&Confirm::payButton), {}, Qt::Key_Return}},
         "/custom/v1/order/createTriggerOrder",
         {{"name", "李小鱼"}, {"address", "中山路18号"}, {"phone", "13800138000"}, {"post", "210018"}},
         R"({"status":10001,"msg":"已售罄"})"},
        {"AddressEditor",
         addressEditor,
         {pick(&Address::nameCellView, &Row::textField), pick(&Address::telephoneCellView, &Row::textField),
          pick(&Address::addressCellView, &Row::textField), pick(&Address::postcodeCellView, &Row::textField),
          pick(&Address::defaultAddressCellView, &CargoReceiverDefaultAddressCellView::orangeCheckBox),
          pick(&Address::saveButtonView, &OrangeButtonView::orangeButton)},
         {{pick(&Address::nameCellView, &Row::textField), "李小鱼"},
          {pick(&Address::telephoneCellView, &Row::textField), "13800138000"},
          {pick(&Address::addressCellView, &Row::textField), "中山路18号"},
          {pick(&Address::postcodeCellView, &Row::textField), "210018"},
          {pick(&Address::defaultAddressCellView, &CargoReceiverDefaultAddressCellView::orangeCheckBox),
           {},
           Qt::Key_Space},
          {pick(&Address::saveButtonView, &OrangeButtonView::orangeButton), {}, Qt::Key_Return}},
         "/custom/v1/user/addAddress",
         {{"name", "李小鱼"},
          {"phone", "13800138000"},
          {"address", "中山路18号"},
          {"post", "210018"},
          {"is_default", "1"}},
         R"({"status":10001,"msg":"地址太多"})"},
        {"ReviewEditor",
         reviewEditor,
         reviewEditorOrder(),
         reviewEditorSteps(),
         "/custom/v1/comment/createComment",
         {{"description_score", "5"},
          {"attitude_score", "4"},
          {"environment_score", "5"},
          {"content", "服务很好，下次还来，推荐大家"}},
         R"({"status":10001,"msg":"已评价"})"},
    };
    return table;
}

// The step's key, or its text typed, on the view that has the focus.
void pressOrType(const KeyStep& step) {
    // A set key wins over the text; the two are never combined in one step.
    if (step.key != Qt::Key_unknown) {
        driver::pressKey(step.key);
    } else {
        driver::typeOnKeyboard(step.text);
    }
}

// The view of the chain the keyboard focus is in (an input's editor counts as the input).
ui::View* focusedView(const std::vector<ui::View*>& chain) {
    // Walks up from the focus widget through its parents, so an editor inside a chain view counts
    // as that view. It returns nullptr when nothing has the focus or no ancestor is in the chain.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        for (ui::View* view : chain) {
            if (view == widget) {
                return view;
            }
        }
    }
    return nullptr;
}

// Inside every superview's bounds: a view the keyboard moved to is scrolled into sight.
bool isInSight(const QWidget* view) {
    // Uses the view's whole rectangle at each level, so a view partly clipped by any superview, up
    // to the window, counts as out of sight.
    for (const QWidget* parent = view->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRect inParent(view->mapTo(parent, QPoint()), view->size());
        if (!parent->rect().contains(inParent)) {
            return false;
        }
    }
    return true;
}

// "#index ClassName" for a chain view; otherwise the class of whatever holds the focus, for
// failure messages.
QString describe(const std::vector<ui::View*>& chain, const ui::View* view) {
    for (size_t at = 0; at < chain.size(); ++at) {
        if (chain[at] == view) {
            return QStringLiteral("#%1 %2").arg(at).arg(QString::fromLatin1(view->metaObject()->className()));
        }
    }
    QWidget* focused = QApplication::focusWidget();
    return QStringLiteral("not in the chain (focus on %1)")
        .arg(focused ? QString::fromLatin1(focused->metaObject()->className()) : QStringLiteral("nothing"));
}

class KeyboardForms : public ::testing::TestWithParam<size_t> {
protected:
    // Keyboard navigation is installed once for the whole suite, before any form is shown.
    static void SetUpTestSuite() { ui::installKeyboardNavigation(); }

    void SetUp() override {
        // The stub sign-in starts first, on the server's origin, so the screen is made under a
        // signed-in user.
        _signIn.emplace(_server.origin());

        const KeyboardFormCase& each = cases().at(GetParam());
        // The reply is set before the screen exists, so a request sent while the screen opens is
        // already answered.
        _server.setJsonReply(each.path, each.reply);
        _screen = each.make();
        _navigation = ui::ViewController::create<ui::NavigationController>(
            ui::ViewController::create<ui::ViewController>());
        _window = driver::showWindow(_navigation);
        _navigation->pushViewController(_screen, false);
        driver::settle();
        // The back button leads every pushed form that keeps it.
        for (const Pick& view : each.order) {
            // Each Pick is resolved after settle(), when the screen's views exist; the pointers
            // are kept for the whole test.
            _chain.push_back(view(*_screen));
        }
        // The back button joins the chain only when shown, in which case it becomes the chain's
        // first stop.
        ui::View* back = _navigation->navigationBar()->backButtonView();
        if (back && back->isVisible()) {
            _chain.insert(_chain.begin(), back);
        }
    }

    void TearDown() override {
        // Alerts left by a test are dismissed without animation before the window and screen are
        // released, the window first.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        _window.reset();
        _navigation.reset();
        _screen.reset();
        _signIn.reset();
    }

    // Tabs until `target` has the focus; false when a whole round of the chain passes without it.
    bool tabTo(const ui::View* target) {
        // At most size + 1 checks, a full round and one more: a chain of 6 allows up to 6 Tabs
        // before the final check.
        for (size_t step = 0; step <= _chain.size(); ++step) {
            if (focusedView(_chain) == target) {
                return true;
            }
            driver::pressKey(Qt::Key_Tab);
        }
        return focusedView(_chain) == target;
    }

    teststub::StubServer _server;
    ui::ViewControllerPtr _screen;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
    std::vector<ui::View*> _chain;

private:
    std::optional<StubSignIn> _signIn;
};

TEST_P(KeyboardForms, TabWalksTheFieldsAndButtonsInReadingOrderAndShiftTabWalksBack) {
    // No Tab has been pressed yet, so no chain view may hold the focus.
    ASSERT_EQ(focusedView(_chain), nullptr) << "nothing has the focus before the first Tab";
    for (size_t at = 0; at < _chain.size(); ++at) {
        driver::pressKey(Qt::Key_Tab);
        ui::View* focused = focusedView(_chain);
        ASSERT_EQ(focused, _chain[at]) << "Tab " << at + 1 << " reached "
                                       << describe(_chain, focused).toStdString() << " instead of #" << at;
        EXPECT_EQ(ui::FocusRing::shownOn(), focused) << "the focused view shows a ring, Tab " << at + 1;
        EXPECT_TRUE(isInSight(focused)) << "Tab " << at + 1 << " left its view out of sight";
    }
    // One more Tab after the last view must wrap to the first.
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedView(_chain), _chain.front()) << "Tab after the last view wraps to the first";
    // Counts down from size − 1 to 0; the first Shift+Tab leaves the first view and wraps to the
    // last.
    for (size_t at = _chain.size(); at-- > 0;) {
        driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        ui::View* focused = focusedView(_chain);
        ASSERT_EQ(focused, _chain[at])
            << "Shift+Tab reached " << describe(_chain, focused).toStdString() << " instead of #" << at;
        EXPECT_EQ(ui::FocusRing::shownOn(), focused);
    }
}

TEST_P(KeyboardForms, KeysAloneFillTheFormAndPressItsButton) {
    const KeyboardFormCase& each = cases().at(GetParam());
    for (const KeyStep& step : each.steps) {
        // When the target already has the focus, as with repeated Right steps on one star row,
        // tabTo presses nothing.
        ui::View* target = step.target(*_screen);
        ASSERT_TRUE(tabTo(target)) << "Tab never reached " << describe(_chain, target).toStdString();
        pressOrType(step);
    }
    // Waits for the first request, then checks the last one recorded, which is the same one when
    // only one was sent.
    ASSERT_TRUE(_server.waitForRequests(1)) << "the focused button sent nothing";
    const teststub::RecordedRequest& request = _server.requests().constLast();
    EXPECT_EQ(request.path, each.path);
    // The review text travels percent-escaped; the other values have nothing to unescape.
    for (auto it = each.sent.begin(); it != each.sent.end(); ++it) {
        // A field missing from the request decodes to an empty string and fails against its
        // expected value.
        EXPECT_EQ(QUrl::fromPercentEncoding(request.formFields.value(it.key()).toUtf8()), it.value())
            << it.key().toStdString();
    }
    // The reply's alert, as after a click. It covers the form: the keyboard reaches only its button.
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(_server.requests().size(), 1) << "one press sends one request";
    // Two Tabs both leave the focus on the alert's first button, so the keyboard cannot leave the
    // alert for the form.
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), driver::visibleAlert()->buttonAtIndex(0));
    driver::pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), driver::visibleAlert()->buttonAtIndex(0));
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

// Parameters 0 to 3 index the table, and each test is named after its case, for example
// FourForms/KeyboardForms.….Login.
INSTANTIATE_TEST_SUITE_P(FourForms, KeyboardForms, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(cases().at(info.param).name);
                         });

// The goods list, the album and the payment pad under a signed-in user, the service a stub.
class KeyboardLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::installKeyboardNavigation(); }

    void SetUp() override {
        // The saved current city lets the goods list make its requests. The sub-city list gives
        // the city menu two rows, and the category list gives the category menu its row.
        _signIn.emplace(_server.origin());
        ASSERT_TRUE(CityModel().saveCurrentCityWithCityInfo(CityModel::defaultCity()));
        reply("/city/getSubCityList", R"({"status":10000,"msg":"ok","all_city":[{"id":"101","name":"南京"},
                                      {"id":"102","name":"苏州"}]})");
        reply("/category/getBigCat", R"({"status":10000,"msg":"ok","big_cat":[{"id":"1","name":"美食"}]})");
        reply("/product/getProductList", R"({"status":10000,"msg":"ok","has_more":false,"product_list":[]})");
    }
    void TearDown() override {
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        _window.reset();
        _navigation.reset();
        // The saved city file is removed so that the next test starts without a saved current
        // city.
        QFile::remove(CityModel::currentCityPath());
        _signIn.reset();
    }

    void reply(const char* endpoint, const QByteArray& json) {
        _server.setJsonReply(QStringLiteral("/custom/v1") + QLatin1String(endpoint), json);
    }
    void show(const ui::ViewControllerPtr& screen) {
        _navigation = ui::ViewController::create<ui::NavigationController>(
            ui::ViewController::create<ui::ViewController>());
        _window = driver::showWindow(_navigation);
        _navigation->pushViewController(screen, false);
        driver::settle();
    }
    // The stop that has the keyboard focus.
    [[nodiscard]] ui::View* focused() const {
        // Maps the focus widget to the stop of the window's keyboard chain that holds it.
        return ui::stopHolding(QApplication::focusWidget(), ui::keyboardFocusChain(_window.get()));
    }
    bool tabTo(const ui::View* target) {
        // Stops after 20 Tabs, a bound for these small screens.
        for (int tabs = 0; tabs < 20 && focused() != target; ++tabs) {
            driver::pressKey(Qt::Key_Tab);
        }
        return focused() == target;
    }

    teststub::StubServer _server;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;

private:
    std::optional<StubSignIn> _signIn;
};

// Each gives its first item the focus as it opens, once its items show (the city menu's come from the
// service, the album's from the disk; the album of an empty folder starts on "取消"); the first Tab goes
// on to the second.
TEST_F(KeyboardLayers, MenusAndTheAlbumOpenOnTheirFirstItem) {
    // Three 8 × 8 pictures in a temporary folder give the album more than one grid cell.
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(QDir(pictures.path()).filePath(QLatin1String(name))));
    }
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    using Items = std::pair<ui::View*, ui::View*>;
    std::shared_ptr<SnatchGoodsViewController> goods;
    kits::AlbumView* album = nullptr;
    // Shows a fresh goods list, waits until it has stopped fetching, tabs to the chosen filter and
    // presses Return to open its menu. An ASSERT inside this lambda returns only from the lambda,
    // which is why the caller wraps open() in ASSERT_NO_FATAL_FAILURE.
    const auto openGoodsMenu = [&](SnatchGoodsView* (SnatchGoodsFilterViews::*filter)() const) {
        goods = ui::ViewController::create<SnatchGoodsViewController>();
        show(goods);
        // The list's progress overlay covers its filters until its rows are in.
        ASSERT_TRUE(driver::waitFor([&] { return !goods->isFetchingProductList(); }));
        driver::settle();
        ASSERT_TRUE(tabTo((goods->snatchGoodsFilterViews()->*filter)()));
        driver::pressKey(Qt::Key_Return);
    };
    const auto openAlbum = [&](const QString& folder) {
        show(ui::ViewController::create<ui::ViewController>());
        album = new kits::AlbumView(folder);
        album->showOver(_window.get());
    };
    // The first two cells of the table, or an empty pair while the menu or its table does not
    // exist yet, which keeps the wait polling.
    const auto firstRows = [](ui::TableView* table) {
        return table ? Items{table->cellForRowAtIndexPath({0, 0}), table->cellForRowAtIndexPath({0, 1})}
                     : Items{};
    };
    const struct {
        const char* name;
        std::function<void()> open;
        // Its first and second items, once they show.
        std::function<Items()> items;
    } layers[] = {
        {"category menu", [&] { openGoodsMenu(&SnatchGoodsFilterViews::snatchGoodsFilterViewLeft); },
         [&] {
             const auto menu = goods->wholeCategoryMenuViewController();
             return firstRows(menu ? menu->leftTableView() : nullptr);
         }},
        {"city menu", [&] { openGoodsMenu(&SnatchGoodsFilterViews::snatchGoodsFilterViewMiddle); },
         [&] {
             const auto& menu = goods->cityMenuViewController();
             return firstRows(menu ? menu->leftTableView() : nullptr);
         }},
        {"album", [&] { openAlbum(pictures.path()); },
         [&] {
             return Items{album->gridView()->cellForItemAtIndexPath(kits::AlbumView::indexPathOfPicture(0)),
                          album->gridView()->cellForItemAtIndexPath(kits::AlbumView::indexPathOfPicture(1))};
         }},
        {"album of a folder without pictures", [&] { openAlbum(empty.path()); },
         [&] {
             // While the folder is still being listed the pair is empty; after that, an empty
             // folder offers only the cancel and up buttons.
             return album->isListing() ? Items{} : Items{album->cancelButton(), album->upButton()};
         }},
    };
    // After each layer, TearDown and SetUp reset the window, the stub sign-in and the replies, so
    // every layer opens on a fresh state. The goods list is released first so that it cannot
    // outlive its window.
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.name);
        ASSERT_NO_FATAL_FAILURE(layer.open());
        Items items;
        // Polls until both items exist, since the menus fill from the service and the album from
        // the disk.
        ASSERT_TRUE(driver::waitFor([&] {
            items = layer.items();
            return items.first && items.second;
        }));
        EXPECT_TRUE(driver::waitFor([this, &items] { return focused() == items.first; }))
            << "the first item has the focus";
        EXPECT_EQ(ui::FocusRing::shownOn(), items.first);
        driver::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), items.second) << "the first Tab goes on to the second";
        goods.reset();
        TearDown();
        SetUp();
    }
}

// Return in the pad's digits confirms them as "确定" does: before six digits it asks for them and the
// pad stays, with the digits still taking the keys; right after the sixth it pays, once, without
// waiting for the pad's report of them.
TEST_F(KeyboardLayers, ThePadsReturnConfirmsAsItsOkDoes) {
    // is_setpay set to true in the order reply leads the confirmation to show the payment pad,
    // which the wait below expects.
    reply("/order/createTriggerOrder",
          R"({"status":10000,"msg":"ok","order_info":{"orderid":"QL1","price":99},"is_setpay":true})");
    reply("/order/payOrder", R"({"status":10000,"msg":"支付成功"})");
    // The order confirmation's form, filled and sent by keys as its case in the table above does.
    const auto form = std::find_if(cases().begin(), cases().end(), [](const KeyboardFormCase& each) {
        return QByteArray(each.name) == "OrderConfirmation";
    });
    ASSERT_NE(form, cases().end());
    auto confirm = std::static_pointer_cast<ConfirmBillViewController>(form->make());
    show(confirm);
    for (const KeyStep& step : form->steps) {
        ASSERT_TRUE(tabTo(step.target(*confirm)));
        pressOrType(step);
    }
    ASSERT_TRUE(
        driver::waitFor([&confirm] { return confirm->payPasswordHost().shownPayPasswordView() != nullptr; }));
    PayPasswordView* pad = confirm->payPasswordHost().shownPayPasswordView();
    ASSERT_TRUE(driver::waitFor([this, pad] {
        return focused() == pad->inputSecurityView()->inputTextField();
    })) << "the digits have the keyboard";

    // Three digits are fewer than six, so Return shows the pad's title prompt and keeps the pad
    // open.
    driver::typeOnKeyboard(QStringLiteral("123"));
    driver::pressKey(Qt::Key_Return);
    EXPECT_EQ(pad->detailLabel()->text(), QString::fromUtf8(PayPasswordView::kTitle));
    EXPECT_EQ(confirm->payPasswordHost().shownPayPasswordView(), pad) << "the pad stays";

    // These three digits complete six, so this Return pays with 123456 and closes the pad.
    driver::typeOnKeyboard(QStringLiteral("456"));
    driver::pressKey(Qt::Key_Return);
    const QString payOrder = QStringLiteral("/custom/v1/order/payOrder");
    ASSERT_TRUE(driver::waitFor([this, &payOrder] { return _server.requestsTo(payOrder).size() == 1; }));
    EXPECT_EQ(_server.requestsTo(payOrder).constFirst().formFields.value(QStringLiteral("pay_pwd")),
              QStringLiteral("123456"));
    EXPECT_EQ(confirm->payPasswordHost().shownPayPasswordView(), nullptr);
    // Waits past the digits' report delay, plus 150 ms of margin, to see that the delayed report
    // does not send a second payment.
    QTest::qWait(InputSecurityView::kReportDelayMs + 150);
    EXPECT_EQ(_server.requestsTo(payOrder).size(), 1) << "the digits' report paid again";
}

} // namespace
