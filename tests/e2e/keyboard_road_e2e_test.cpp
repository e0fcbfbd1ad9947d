// A person with the keyboard alone, against the demo service: from the welcome pages to the Me tab,
// signing in (an empty login's alert keeps the focus and closes with Escape), to the goods tab, a
// product opened with Return and down to its reviews; and from launch to a paid order and back: the
// eleventh product reached by Page Down, snatched, confirmed and paid with the payment pad, and
// "返回" landing back on its row; the orders paged through to their last row and back to their first; photos
// added to a review with the keyboard, the focus landing on the next "添加照片", never on the photo just
// added, whose press deletes it.

#include "account/new_login_view_controller.h"
#include "app/app_delegate.h"
#include "app/launcher.h"
#include "app/main_tab_bar_controller.h"
#include "app/welcome_view_controller.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "goods/snatch_detail_handshake_views.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_view_controller.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/me_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/user_defaults.h"
#include "platform/foundation/values.h"
#include "platform/kits/secret/secret_store.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/shake.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/tab_bar.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/refresh_control.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"
#include "platform/ui/page/web_view.h"
#include "reviews/appraise_detail_model.h"
#include "reviews/appraise_detail_view_controller.h"
#include "service/user_info_store.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"
#include "tests/support/driver/photo_library.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

constexpr int kMostTabs = 80;

class KeyboardRoad : public ::testing::Test {
protected:
    // As the app does: the keyboard's way through the screens and the shake's shortcut.
    static void SetUpTestSuite() {
        ui::installKeyboardNavigation();
        ui::Shake::installShortcut();
    }

    void SetUp() override {
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        foundation::Settings::shared().setValue(QStringLiteral("launch/hold_seconds"), 0);
        foundation::UserDefaults::standardUserDefaults().removeObjectForKey(
            QLatin1String(AppDelegate::kFirstTimeLoginKey));
        removeStores();
        _animationsWereImmediate = ui::animationsFinishImmediately();
        ui::setAnimationsFinishImmediately(true);
        _delegate = AppDelegate::create();
        _launcher = std::make_unique<Launcher>(_delegate, QVariantMap{}, QList<QUrl>{});
        _launcher->start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return _launcher->hasLaunched(); }));
        driver::settle();
    }
    void TearDown() override {
        _delegate->applicationWillTerminate();
        _launcher.reset();
        _delegate.reset();
        ui::setAnimationsFinishImmediately(_animationsWereImmediate);
        removeStores();
    }
    static void removeStores() {
        QFile::remove(UserInfoStore::path());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
    }

    [[nodiscard]] ui::Window* window() const { return _delegate->window(); }
    [[nodiscard]] MainTabBarController* tabs() const {
        return dynamic_cast<MainTabBarController*>(window()->rootViewController().get());
    }
    [[nodiscard]] ui::NavigationController* tab(int index) const {
        return dynamic_cast<ui::NavigationController*>(tabs()->viewControllers().at(size_t(index)).get());
    }

    // The stop of the focus chain that holds the keyboard focus.
    [[nodiscard]] ui::View* focused() const {
        const QList<ui::View*> chain = ui::keyboardFocusChain(window());
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (auto* view = qobject_cast<ui::View*>(widget); view && chain.contains(view)) {
                return view;
            }
        }
        return nullptr;
    }
    [[nodiscard]] QString focusedName() const {
        ui::View* view = focused();
        return view ? QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) : QString();
    }
    // Presses Tab until the focus reaches what `reached` looks for; every stop passed is kept.
    bool tabUntil(const std::function<bool(ui::View*)>& reached) {
        for (int tabs = 0; tabs < kMostTabs; ++tabs) {
            driver::pressKey(Qt::Key_Tab);
            ui::View* now = focused();
            _passed.append(now);
            if (now && reached(now)) {
                return true;
            }
        }
        return false;
    }
    bool tabToTheTabBar() {
        return tabUntil([](ui::View* view) { return qobject_cast<ui::TabBar*>(view) != nullptr; });
    }
    bool tabToNamed(const QString& name) {
        return tabUntil([this, &name](ui::View*) { return focusedName() == name; });
    }
    // The row of `table` that has the keyboard focus, also under a progress overlay, or -1.
    [[nodiscard]] static int focusedRow(const ui::TableView* table) {
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (auto* cell = qobject_cast<ui::TableViewCell*>(widget); cell && table->isAncestorOf(cell)) {
                const std::optional<ui::IndexPath> path = table->indexPathForCell(cell);
                return path ? path->row : -1;
            }
        }
        return -1;
    }

    // The welcome pages: Return and Space turn page and dots together, the last leads on.
    void passTheWelcomePages() {
        auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(window()->rootViewController());
        ASSERT_TRUE(welcome);
        for (int page = 0; page < WelcomeViewController::kNumberOfPages; ++page) {
            EXPECT_EQ(welcome->pageControl()->currentPage(), page);
            EXPECT_EQ(welcome->scrollView()->contentOffset().x(),
                      page * welcome->scrollView()->frame().width());
            driver::pressKey(page % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
        }
        ASSERT_TRUE(driver::waitFor([this] { return tabs() != nullptr; }));
        welcome.reset();
        driver::settle();
    }

    // The tab bar is a stop: Left and Right move along its tabs, Return or Space opens the one marked.
    void openTab(int index) {
        ASSERT_TRUE(tabToTheTabBar());
        const int from = tabs()->selectedIndex();
        for (int step = 0; step < std::abs(index - from); ++step) {
            driver::pressKey(index > from ? Qt::Key_Right : Qt::Key_Left);
        }
        driver::pressKey(index % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);
        ASSERT_EQ(tabs()->selectedIndex(), index);
    }

    // From the Me tab's "点击登录", an empty login first: its alert takes the focus, keeps it and closes
    // with Escape.
    void signIn() {
        openTab(3);
        driver::saveScreenshot(window(), "keyboard-me-tab");
        ASSERT_TRUE(tabToNamed(QStringLiteral("点击登录")));
        driver::pressKey(Qt::Key_Return);
        ASSERT_TRUE(driver::waitFor([this] {
            return dynamic_cast<NewLoginViewController*>(tab(3)->topViewController()) != nullptr;
        }));
        driver::settle();
        auto* login = dynamic_cast<NewLoginViewController*>(tab(3)->topViewController());
        const auto onLoginButton = [login](ui::View* view) {
            return login->loginButton()->isAncestorOf(view);
        };

        ASSERT_TRUE(tabUntil(onLoginButton));
        driver::pressKey(Qt::Key_Return);
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
        driver::settle();
        ui::AlertView* alert = driver::visibleAlert();
        EXPECT_EQ(focused(), alert->buttonAtIndex(0));
        driver::saveScreenshot(window(), "keyboard-login-alert");
        driver::pressKey(Qt::Key_Tab);
        driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), alert->buttonAtIndex(0)) << "the focus stays on the alert";
        driver::pressKey(Qt::Key_Escape);
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() == nullptr; }));
        driver::settle();
        EXPECT_TRUE(focused() && onLoginButton(focused())) << "the focus is back where it was";

        ASSERT_TRUE(tabUntil([login](ui::View* view) { return view == login->mobileTextField(); }));
        driver::typeOnKeyboard(QLatin1String(kDemoPhone));
        driver::pressKey(Qt::Key_Tab);
        ASSERT_EQ(focused(), login->passwordTextField());
        driver::typeOnKeyboard(QLatin1String(kDemoPassword));
        ASSERT_TRUE(tabUntil(onLoginButton));
        driver::pressKey(Qt::Key_Return);
        ASSERT_TRUE(driver::waitFor(
            [this] { return dynamic_cast<MeViewController*>(tab(3)->topViewController()) != nullptr; }));
        driver::settle();
    }

    // The goods tab with its first page of running products.
    SnatchGoodsViewController* openGoodsTab() {
        openTab(1);
        auto* goods = dynamic_cast<SnatchGoodsViewController*>(tab(1)->topViewController());
        EXPECT_NE(goods, nullptr);
        EXPECT_TRUE(goods && driver::waitFor([goods] {
                        return !goods->isFetchingProductList() &&
                               goods->tableView()->numberOfRowsInSection(0) > 0;
                    }));
        driver::settle();
        return goods;
    }

    // Page Down from the first row: at the end of the first page the next one comes, as on the wheel,
    // and the eleventh product comes into sight.
    void pageDownToTheEleventhProduct(SnatchGoodsViewController* goods) {
        ui::TableView* list = goods->tableView();
        const int firstPage = list->numberOfRowsInSection(0);
        ASSERT_TRUE(goods->hasMore()) << "the running products fill more than a page";
        const auto eleventhInSight = [list, firstPage] {
            return list->numberOfRowsInSection(0) > firstPage &&
                   list->visibleContentRect().contains(list->rectForRowAtIndexPath({0, firstPage}));
        };
        for (int pages = 0; pages < 10 && !eleventhInSight(); ++pages) {
            driver::pressKey(Qt::Key_PageDown);
            ASSERT_TRUE(driver::waitFor([goods] { return !goods->isFetchingProductList(); }));
            driver::settle();
        }
        ASSERT_TRUE(eleventhInSight());
        EXPECT_GE(focusedRow(list), 0) << "the focus moved down the list with the page";
    }

    // The product of the focused row of the goods list.
    [[nodiscard]] QString focusedProduct(SnatchGoodsViewController* goods) const {
        const int row = focusedRow(goods->tableView());
        return row < 0 ? QString()
                       : foundation::textOf(foundation::mapValue(goods->productListArray().value(row))
                                                .value(QStringLiteral("product_id")));
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<AppDelegate> _delegate;
    std::unique_ptr<Launcher> _launcher;
    bool _animationsWereImmediate = false;
    QList<ui::View*> _passed;
};

} // namespace

TEST_F(KeyboardRoad, FromTheWelcomePagesToAProductsReviews) {
    ASSERT_NO_FATAL_FAILURE(passTheWelcomePages());
    ASSERT_NO_FATAL_FAILURE(signIn());
    SnatchGoodsViewController* goods = openGoodsTab();
    ASSERT_NE(goods, nullptr);

    // The first row is reached without a stop on the pull control under the navigation bar.
    _passed.clear();
    ASSERT_TRUE(tabUntil([goods](ui::View* view) {
        return qobject_cast<ui::TableViewCell*>(view) && goods->tableView()->isAncestorOf(view);
    }));
    for (ui::View* passed : std::as_const(_passed)) {
        EXPECT_EQ(qobject_cast<ui::RefreshControl*>(passed), nullptr);
    }

    // Down the list to the eleventh product and back up to its top: the focus comes along on a row
    // that shows whole between the bars, and Return opens that row's product.
    ASSERT_NO_FATAL_FAILURE(pageDownToTheEleventhProduct(goods));
    ui::TableView* list = goods->tableView();
    for (int pages = 0; pages < 10 && list->contentOffset().y() > list->minimumContentOffset().y(); ++pages) {
        driver::pressKey(Qt::Key_PageUp);
        driver::settle();
    }
    ASSERT_EQ(list->contentOffset().y(), list->minimumContentOffset().y());
    ui::View* row = focused();
    ASSERT_TRUE(row && list->isAncestorOf(row));
    const QRect rowInWindow(row->mapTo(window(), QPoint()), row->size());
    const QRect tabBar(tabs()->tabBar()->mapTo(window(), QPoint()), tabs()->tabBar()->size());
    EXPECT_LE(rowInWindow.bottom(), tabBar.top()) << "the focused row shows whole above the tab bar";
    EXPECT_GE(rowInWindow.top(), list->mapTo(window(), QPoint()).y());
    const QString opened = focusedProduct(goods);
    driver::saveScreenshot(window(), "keyboard-goods-row");
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([this] {
        auto* detail = dynamic_cast<SnatchGoodsDetailViewController*>(tab(1)->topViewController());
        return detail && !detail->productInfo().isEmpty() &&
               detail->appraiseView()->tableView()->numberOfRowsInSection(0) > 0;
    }));
    auto* detail = dynamic_cast<SnatchGoodsDetailViewController*>(tab(1)->topViewController());
    EXPECT_EQ(detail->productId(), opened);
    // The page settles first: its description and pictures change its height as they arrive.
    ASSERT_TRUE(driver::waitFor([detail] {
        return !detail->webView()->isLoading() && net::ImageLoader::shared().loadsInFlight() == 0;
    }));
    driver::settle();

    // The page opens with the keyboard at its start, not inside its description.
    driver::pressKey(Qt::Key_Tab);
    ASSERT_FALSE(ui::keyboardFocusChain(window()).isEmpty());
    EXPECT_EQ(focused(), ui::keyboardFocusChain(window()).first());
    EXPECT_EQ(detail->scrollView()->contentOffset(), detail->scrollView()->minimumContentOffset());

    // Page Down and Page Up move the page by what it shows.
    ui::ScrollView* page = detail->scrollView();
    const double shown = page->visibleContentRect().height();
    driver::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(page->contentOffset().y(), shown);
    driver::pressKey(Qt::Key_PageUp);
    EXPECT_EQ(page->contentOffset().y(), 0);

    // Down the page to its reviews, which the page scrolls into sight, and on to "查看更多评价".
    ui::TableView* reviews = detail->appraiseView()->tableView();
    ASSERT_TRUE(tabUntil([reviews](ui::View* view) { return reviews->isAncestorOf(view); }));
    ui::View* firstReview = focused();
    ASSERT_TRUE(driver::waitFor([detail, firstReview] {
        const QRectF page = detail->scrollView()->visibleContentRect();
        return page.contains(firstReview->convertRectToView(firstReview->bounds(), detail->scrollView()));
    })) << "the review is scrolled into sight";
    driver::saveScreenshot(window(), "keyboard-goods-review");
    ASSERT_TRUE(tabUntil([this](ui::View*) { return focusedName() == QStringLiteral("查看更多评价"); }));
    driver::pressKey(Qt::Key_Return);
    EXPECT_TRUE(driver::waitFor([this] {
        return dynamic_cast<SnatchDetailAppraiseViewController*>(tab(1)->topViewController()) != nullptr;
    }));
}

TEST_F(KeyboardRoad, FromLaunchToAPaidOrderAndBack) {
    ASSERT_NO_FATAL_FAILURE(passTheWelcomePages());
    ASSERT_NO_FATAL_FAILURE(signIn());
    SnatchGoodsViewController* goods = openGoodsTab();
    ASSERT_NE(goods, nullptr);
    ui::TableView* list = goods->tableView();
    const int firstPage = list->numberOfRowsInSection(0);

    ASSERT_TRUE(tabUntil([list](ui::View* view) { return list->isAncestorOf(view); }));
    ASSERT_NO_FATAL_FAILURE(pageDownToTheEleventhProduct(goods));
    ASSERT_TRUE(tabUntil([list, firstPage](ui::View*) { return focusedRow(list) == firstPage; }))
        << "the eleventh product";
    driver::saveScreenshot(window(), "keyboard-goods-eleventh");
    const QString opened = focusedProduct(goods);
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([this] {
        auto* detail = dynamic_cast<SnatchGoodsDetailViewController*>(tab(1)->topViewController());
        return detail && !detail->productInfo().isEmpty();
    }));
    auto* detail = dynamic_cast<SnatchGoodsDetailViewController*>(tab(1)->topViewController());
    EXPECT_EQ(detail->productId(), opened);
    driver::settle();

    // "抢购", the shake by its shortcut, and "下一步" on the win, which has the focus.
    ASSERT_TRUE(tabToNamed(QStringLiteral("抢购")));
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([detail] { return detail->isHandShakeViewShown(); }));
    driver::settle();
    driver::pressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(driver::waitFor([detail] { return detail->isHandShakeSuccessViewShown(); }));
    driver::settle();
    EXPECT_EQ(focused(), detail->handShakeSuccessView()->nextStepButton());
    driver::saveScreenshot(window(), "keyboard-snatch-won");
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor(
        [this] { return dynamic_cast<ConfirmBillViewController*>(tab(1)->topViewController()) != nullptr; }));
    auto* confirm = dynamic_cast<ConfirmBillViewController*>(tab(1)->topViewController());
    driver::settle();

    // The receiver, typed field by field, and "余额支付".
    const std::pair<CargoReceiverEditorNormalCellView*, const char*> receiver[] = {
        {confirm->nameCellView(), "李小鱼"},
        {confirm->addressCellView(), "中山路18号"},
        {confirm->phoneCellView(), "13800138000"},
        {confirm->postCellView(), "210018"}};
    for (const auto& [row, text] : receiver) {
        ASSERT_TRUE(tabUntil([row = row](ui::View* view) { return view == row->textField(); }));
        driver::typeOnKeyboard(QString::fromUtf8(text));
    }
    ASSERT_TRUE(tabUntil([confirm](ui::View* view) { return view == confirm->payButton(); }));
    driver::pressKey(Qt::Key_Return);

    // The pad takes the six digits and Return pays; the result's alert closes with Return, and so does
    // the screen.
    ASSERT_TRUE(
        driver::waitFor([confirm] { return confirm->payPasswordHost().shownPayPasswordView() != nullptr; }));
    driver::settle();
    driver::saveScreenshot(window(), "keyboard-payment-pad");
    driver::typeOnKeyboard(QStringLiteral("246810"));
    ASSERT_TRUE(driver::waitFor([confirm] { return confirm->payPasswordHost().payPassword().size() == 6; }));
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    driver::settle();
    EXPECT_EQ(driver::visibleAlert()->message(), QStringLiteral("支付成功！"));
    driver::saveScreenshot(window(), "keyboard-paid");
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([this, detail] { return tab(1)->topViewController() == detail; }));
    driver::settle();

    // "下一步", which opened the order, went with its card: the focus is on the detail's first stop,
    // "返回"; going back lands on the row that opened the detail. The list then asks for its first page
    // again and shows it alone: the focus stays on the row left nearest to it.
    ASSERT_EQ(focused(), tab(1)->navigationBar()->backButtonView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(tab(1)->topViewController(), goods);
    EXPECT_EQ(focusedRow(list), firstPage) << "the opened row";
    ASSERT_TRUE(driver::waitFor([goods] { return !goods->isFetchingProductList(); }));
    driver::settle();
    EXPECT_EQ(focusedRow(list), std::min(firstPage, list->numberOfRowsInSection(0) - 1));
    driver::saveScreenshot(window(), "keyboard-goods-back");
}

TEST_F(KeyboardRoad, AddingPhotosToAReviewLeavesTheFocusOnTheNextAddNeverOnADelete) {
    constexpr qint64 kDemoUserId = 10086;
    ASSERT_NO_FATAL_FAILURE(passTheWelcomePages());
    ASSERT_NO_FATAL_FAILURE(signIn());
    const QList<QJsonObject> pending = _service.service().state().reviews.pendingOf(kDemoUserId);
    ASSERT_FALSE(pending.isEmpty()) << "the demo user has a product to review";
    auto editor = ui::ViewController::create<AppraiseDetailViewController>();
    editor->setProfileDict(pending.first().toVariantMap());
    editor->setHidesBottomBarWhenPushed(true);
    tab(3)->pushViewController(editor, true);
    driver::settle();
    QTemporaryDir photos;
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString file = photos.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(file));

    ui::CollectionView* strip = editor->commentCollectionView();
    for (int added = 1; added <= AppraiseDetailModel::kMaxImageCount; ++added) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(tabToNamed(QStringLiteral("添加照片")));
        driver::pressKey(Qt::Key_Return);
        ASSERT_TRUE(driver::chooseInPhotoLibrary(window(), file));
        ASSERT_EQ(editor->appraiseDetailModel()->imageCount(), added);
        if (added < AppraiseDetailModel::kMaxImageCount) {
            EXPECT_EQ(focusedName(), QStringLiteral("添加照片"));
            EXPECT_EQ(focused(), strip->cellForItemAtIndexPath(ui::IndexPath::forItemInSection(added, 0)));
        } else {
            EXPECT_EQ(focused(), nullptr) << "the full strip has the focus as a whole";
            EXPECT_EQ(QApplication::focusWidget(), strip);
            driver::pressKey(Qt::Key_Return);
            EXPECT_EQ(editor->appraiseDetailModel()->imageCount(), added) << "Return deletes no photo";
        }
    }
    driver::saveScreenshot(window(), "keyboard-review-photos");
}

// Page Down to the end of 全部订单 puts the focus on its last row, whole at the list's very bottom, and
// Page Up back to its start on its first row, whole at the very top; also when the focus lies on the
// row beside them.
TEST_F(KeyboardRoad, PageKeysReachTheFirstAndTheLastOrder) {
    ASSERT_NO_FATAL_FAILURE(passTheWelcomePages());
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(tabToNamed(QStringLiteral("全部订单")));
    driver::pressKey(Qt::Key_Return);
    WholeBillViewController* orders = nullptr;
    ASSERT_TRUE(driver::waitFor([this, &orders] {
        orders = dynamic_cast<WholeBillViewController*>(tab(3)->topViewController());
        return orders && orders->wholeBillList().has_value() &&
               net::ImageLoader::shared().loadsInFlight() == 0;
    }));
    driver::settle();
    ui::TableView* list = orders->tableView();
    ASSERT_TRUE(list->hasRoomAlong(Qt::Vertical)) << "the orders fill more than the screen";
    const ui::IndexPath first = ui::IndexPath::forRowInSection(0, 0);
    int lastSection = list->numberOfSections() - 1;
    while (lastSection > 0 && list->numberOfRowsInSection(lastSection) == 0) {
        --lastSection;
    }
    const ui::IndexPath last =
        ui::IndexPath::forRowInSection(list->numberOfRowsInSection(lastSection) - 1, lastSection);
    const auto focusedPath = [list]() -> std::optional<ui::IndexPath> {
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (auto* cell = qobject_cast<ui::TableViewCell*>(widget); cell && list->isAncestorOf(cell)) {
                return list->indexPathForCell(cell);
            }
        }
        return std::nullopt;
    };
    const auto showsWhole = [list](const ui::IndexPath& path) {
        return list->visibleContentRect().contains(list->rectForRowAtIndexPath(path));
    };
    ASSERT_TRUE(tabUntil([&focusedPath](ui::View*) { return focusedPath().has_value(); }));
    EXPECT_EQ(focusedPath(), first);

    for (int pages = 0; pages < 10 && list->contentOffset().y() < list->maximumContentOffset().y(); ++pages) {
        driver::pressKey(Qt::Key_PageDown);
    }
    ASSERT_TRUE(showsWhole(last));
    EXPECT_EQ(focusedPath(), last) << "Page Down to the bottom";
    driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    driver::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(focusedPath(), last) << "Page Down at the bottom";
    driver::saveScreenshot(window(), "keyboard-orders-bottom");

    for (int pages = 0; pages < 10 && list->contentOffset().y() > list->minimumContentOffset().y(); ++pages) {
        driver::pressKey(Qt::Key_PageUp);
    }
    ASSERT_TRUE(showsWhole(first));
    EXPECT_EQ(focusedPath(), first) << "Page Up to the top";
    driver::pressKey(Qt::Key_Tab);
    driver::pressKey(Qt::Key_PageUp);
    EXPECT_EQ(focusedPath(), first) << "Page Up at the top";
}
