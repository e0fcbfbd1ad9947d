/*
 * Tests of the my-reviews screen against a stub server; the server, requestsTo and kToken come
 * from the ReviewsTest fixture. The helpers build the JSON replies of the two list endpoints:
 * pending items under "uncomment_list" and written reviews under "comment_list", both with status
 * 10000. open() sets both replies, pushes a new container over a plain root screen and waits until
 * none of its four list models is fetching. The tests cover the tab bar under taps, keys and
 * accessibility, the all tab's see-more row, paging and refreshing of the reviewed list, failed
 * reloads, the unescaping of review texts, the pending rows' buttons, and observer cleanup when
 * the screen closes.
 */
#include "platform/foundation/notification_center.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/core/navigation_controller.h"
#include "reviews/already_category_view_controller.h"
#include "reviews/already_cell.h"
#include "reviews/appraise_category_bar.h"
#include "reviews/appraise_container_view_controller.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/more_cell.h"
#include "reviews/reviews_style.h"
#include "reviews/waiting_category_view_controller.h"
#include "reviews/waiting_cell.h"
#include "reviews/whole_category_view_controller.h"
#include "tests/reviews/review_list_driving.h"
#include "tests/reviews/reviews_fixture.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <vector>

namespace {

constexpr auto kPending = "/custom/v1/comment/getUncommentList";
constexpr auto kWritten = "/custom/v1/comment/getCommentedList";

// The product id is 1000 plus the id, and the name ends with the id. For example, id 2 gives
// product_id 1002 and "待评商品2".
QJsonObject pendingItem(int id) {
    return {{"id", id},
            {"product_id", 1000 + id},
            {"pname", QStringLiteral("待评商品%1").arg(id)},
            {"price", 9.9},
            {"old_price", 20},
            {"index_pic_url", ""},
            {"created_at", 1767139200}};
}

// The pictures argument sets how many numbered URLs are added. For example, id 2 with two pictures
// gives ".../comment/2-0.png" and ".../comment/2-1.png".
QJsonObject writtenReview(int id, const QString& content = QStringLiteral("味道不错，下次还来。"),
                          int pictures = 0) {
    QJsonArray urls;
    for (int i = 0; i < pictures; ++i) {
        urls.append(QStringLiteral("http://127.0.0.1:1/comment/%1-%2.png").arg(id).arg(i));
    }
    return {{"comment_id", id},   {"pname", QStringLiteral("已评商品%1").arg(id)}, {"updated_at", 1767139200},
            {"content", content}, {"shop_name", QStringLiteral("店铺%1").arg(id)}, {"pic_urls", urls}};
}

// Wraps the items in the reply shape of a successful list call, under the key that names the list.
QByteArray listReply(const char* key, const QList<QJsonObject>& items) {
    QJsonArray list;
    for (const QJsonObject& item : items) {
        list.append(item);
    }
    return QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {key, list}}).toJson();
}
QByteArray pendingReply(const QList<int>& ids) {
    QList<QJsonObject> items;
    for (int id : ids) {
        items.append(pendingItem(id));
    }
    return listReply("uncomment_list", items);
}
QByteArray writtenReply(const QList<int>& ids) {
    QList<QJsonObject> items;
    for (int id : ids) {
        items.append(writtenReview(id));
    }
    return listReply("comment_list", items);
}
// A non-success status with a message. The tests use it as a refused reply, next to the malformed
// "not json" body.
const QByteArray kRefused = R"({"status":10002,"msg":"登录信息无效，请重新登录"})";

// The my-reviews screen pushed over a plain root screen, the service a stub.
class ReviewListsTest : public ReviewsTest {
protected:
    // The window and the navigation controller are released before the base fixture's own
    // TearDown.
    void TearDown() override {
        window.reset();
        navigation.reset();
        ReviewsTest::TearDown();
    }

    // The replies are set before the container exists, so the container's very first requests
    // already get them.
    void open(const QByteArray& pending, const QByteArray& written) {
        server.setJsonReply(kPending, pending);
        server.setJsonReply(kWritten, written);
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
        container = ui::ViewController::create<AppraiseContainerViewController>();
        navigation->pushViewController(container, false);
        ASSERT_TRUE(driver::waitFor([this] { return idle(); }));
        driver::settle();
    }
    // True only when all four models are idle: the all tab's two, the reviewed tab's one and the
    // pending tab's one.
    [[nodiscard]] bool idle() const {
        return !whole()->waitingCellViewModel()->isFetching() &&
               !whole()->alreadyCellViewModel()->isFetching() &&
               !already()->alreadyCellViewModel()->isFetching() &&
               !waiting()->waitingCellViewModel()->isFetching();
    }
    // Waits for exactly count requests in total to the path, so overshooting the count fails by
    // timeout. It then waits for all lists to settle.
    void waitForRequests(const char* path, qsizetype count) {
        ASSERT_TRUE(driver::waitFor([&] { return requestsTo(path).size() == count; })) << path;
        ASSERT_TRUE(driver::waitFor([this] { return idle(); }));
        driver::settle();
    }

    [[nodiscard]] WholeCategoryViewController* whole() const {
        return container->wholeCategoryViewController().get();
    }
    [[nodiscard]] AlreadyCellView* already() const {
        return container->alreadyCategoryViewController()->alreadyCellView();
    }
    [[nodiscard]] WaitingCellView* waiting() const {
        return container->waitingCategoryViewController()->waitingCellView();
    }
    // A unit counts only when its bar layer is visible and its title is orange. The names come in
    // bar order, and the tests expect exactly one.
    [[nodiscard]] QStringList highlighted() const {
        QStringList names;
        AppraiseCategoryBar* bar = container->appraiseCategoryBar();
        for (AppraiseCategoryUnit* unit :
             {bar->wholeCategory(), bar->alreadyCategory(), bar->waitingCategory()}) {
            if (!unit->barLayer()->isHidden() &&
                unit->nameButton()->currentTitleColor() == ReviewsStyle::orange()) {
                names.append(unit->name());
            }
        }
        return names;
    }
    // The page_id field of each request to the written list, in the order the requests were sent.
    [[nodiscard]] QStringList pagesAskedFor() const {
        QStringList pages;
        for (const auto& request : requestsTo(kWritten)) {
            pages.append(request.formFields.value("page_id"));
        }
        return pages;
    }

    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
    std::shared_ptr<AppraiseContainerViewController> container;
};

} // namespace

TEST_F(ReviewListsTest, OpeningSendsFourRequestsAndTheBarSwitchesTheTabs) {
    open(pendingReply({1, 2}), writtenReply({11}));
    // Two requests per endpoint: the all tab asks for both lists, and the pending and reviewed
    // tabs each ask for their own.
    ASSERT_EQ(requestsTo(kPending).size(), 2);
    ASSERT_EQ(requestsTo(kWritten).size(), 2);
    for (const auto& request : requestsTo(kPending)) {
        EXPECT_EQ(request.formFields, (QMultiMap<QString, QString>{{"access_token", kToken}}));
    }
    for (const auto& request : requestsTo(kWritten)) {
        // The first written page is page_id 0. Pending requests carry only the token.
        EXPECT_EQ(request.formFields,
                  (QMultiMap<QString, QString>{{"access_token", kToken}, {"page_id", "0"}}));
    }
    EXPECT_EQ(container->navigationItem()->title(), "全部评价");
    EXPECT_EQ(container->currentPresentingChildViewController(), whole());
    EXPECT_EQ(highlighted(), QStringList{"全部"});
    const QStringList texts = driver::visibleTexts(whole()->view());
    for (const char* text :
         {"待评商品1", "待评商品2", "已消费", "去评价", "已评商品11", "店铺11", "查看更多评价"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }

    struct Step {
        const char* tapped;
        const char* shown;
    };
    const ui::ViewController* pendingTab = container->waitingCategoryViewController().get();
    const ui::ViewController* reviewedTab = container->alreadyCategoryViewController().get();
    for (const auto& [tapped, shown] :
         {Step{"待评价", "待评价"}, Step{"待评价", "待评价"}, Step{"已评价", "已评价"}, Step{"全部", "全部"},
          Step{"待评价", "待评价"}}) {
        ASSERT_TRUE(
            driver::tap(driver::findButton(container->appraiseCategoryBar(), QString::fromUtf8(tapped))));
        driver::settle();
        EXPECT_EQ(highlighted(), QStringList{QString::fromUtf8(shown)}) << tapped;
        const QString name = QString::fromUtf8(shown);
        const ui::ViewController* expected = name == "全部"     ? static_cast<ui::ViewController*>(whole())
                                             : name == "已评价" ? reviewedTab
                                                                : pendingTab;
        EXPECT_EQ(container->currentPresentingChildViewController(), expected) << tapped;
        EXPECT_EQ(expected->parentViewController(), container.get());
        // The shown tab's view is the only subview of the container view, so a switch removes the
        // previous tab's view.
        EXPECT_EQ(const_cast<ui::ViewController*>(expected)->view()->superview(), container->containerView());
        EXPECT_EQ(container->containerView()->subviews().size(), 1);
    }

    // A name that is no tab leaves the highlight and the tab as they are.
    container->appraiseCategoryBar()->selectCategoryWithName(QStringLiteral("其他"));
    driver::settle();
    EXPECT_EQ(highlighted(), QStringList{"待评价"});
    EXPECT_EQ(container->currentPresentingChildViewController(), pendingTab);
    // Switching tabs sends no new requests: the total stays at the four sent on opening.
    EXPECT_EQ(requestsTo(kPending).size() + requestsTo(kWritten).size(), 4);
}

// The bar is one stop with the keyboard, as a segmented control is: Left and Right move along its tabs,
// Return opens the one marked; a listener meets one list of tabs, the highlighted one selected.
TEST_F(ReviewListsTest, TheBarIsOneStopWhoseArrowsMoveAlongItsTabs) {
    // Installed before the screen opens, so the focus chain and the keys include the bar.
    ui::installKeyboardNavigation();
    open(pendingReply({1, 2}), writtenReply({11}));
    AppraiseCategoryBar* bar = container->appraiseCategoryBar();
    const QList<ui::View*> chain = ui::keyboardFocusChain(window.get());
    // None of the bar's descendants is a focus stop, only the bar itself.
    EXPECT_EQ(std::count_if(chain.begin(), chain.end(),
                            [bar](ui::View* stop) { return stop != bar && bar->isAncestorOf(stop); }),
              0)
        << "no tab is a stop of its own";
    ASSERT_TRUE(chain.contains(bar));

    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 3);
    QStringList names;
    for (int index = 0; index < tabs->childCount(); ++index) {
        EXPECT_EQ(tabs->child(index)->role(), QAccessible::PageTab);
        names << tabs->child(index)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, QStringList({"全部", "已评价", "待评价"}));
    EXPECT_TRUE(tabs->child(0)->state().selected);

    // Presses Tab until the bar has focus, at most once per stop in the chain.
    for (int tabsPressed = 0; tabsPressed < chain.size() && QApplication::focusWidget() != bar;
         ++tabsPressed) {
        driver::pressKey(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), bar);
    // Starting from tab 0, Right, Right and Left reach tab 1, and Return opens it.
    driver::pressKey(Qt::Key_Right);
    driver::pressKey(Qt::Key_Right);
    driver::pressKey(Qt::Key_Left);
    driver::pressKey(Qt::Key_Return);
    driver::settle();
    EXPECT_EQ(highlighted(), QStringList{"已评价"});
    EXPECT_EQ(container->currentPresentingChildViewController(),
              container->alreadyCategoryViewController().get());
    EXPECT_TRUE(tabs->child(1)->state().selected);
}

TEST_F(ReviewListsTest, TheSeeMoreRowOfTheAllTabShowsTheReviewedTab) {
    open(pendingReply({}), writtenReply({11, 12}));
    ui::TableView* table = whole()->tableView();
    // With no pending items section 0 is empty. Section 1 holds the two reviews and the see-more
    // row at row 2.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    ASSERT_EQ(table->numberOfRowsInSection(1), 3);
    const ui::IndexPath moreRow = ui::IndexPath::forRowInSection(2, 1);
    EXPECT_EQ(table->rectForRowAtIndexPath(moreRow).height(), WholeCategoryViewController::kMoreRowHeight);
    auto* more = dynamic_cast<MoreCell*>(table->cellForRowAtIndexPath(moreRow));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->titleLabel()->text(), "查看更多评价");

    // A tap on a written review only deselects it.
    ASSERT_TRUE(driver::tap(table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 1))));
    driver::settle();
    EXPECT_EQ(container->currentPresentingChildViewController(), whole());
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

    ASSERT_TRUE(driver::tap(more));
    ASSERT_TRUE(driver::waitFor([this] {
        return container->currentPresentingChildViewController() ==
               container->alreadyCategoryViewController().get();
    }));
    EXPECT_EQ(highlighted(), QStringList{"已评价"});
    EXPECT_TRUE(driver::visibleTexts(already()).contains("已评商品12"));
    driver::saveScreenshot(window.get(), "my-reviews-reviewed-tab-stub");
}

TEST_F(ReviewListsTest, WithoutReviewsTheListsAreEmptyAndNoSeeMoreRowIsShown) {
    open(pendingReply({1}), writtenReply({}));
    EXPECT_EQ(whole()->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(whole()->tableView()->numberOfRowsInSection(1), 0);
    // With no written reviews, the all tab shows no see-more row even though a pending row is
    // shown.
    EXPECT_FALSE(whole()->isShowLoadMore());
    EXPECT_EQ(already()->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(driver::visibleTexts(whole()->view()).contains("查看更多评价"));
}

TEST_F(ReviewListsTest, ARefusedOrFailedReloadKeepsTheRowsAndEachRequestReadsTheTokenAsItGoes) {
    open(pendingReply({1, 2}), writtenReply({11, 12}));
    APIModel store;
    // The stored token changes after opening. The requests below must carry the new token, so each
    // request reads it from the store when it is made.
    store.saveUserInfoWithInfoDict({{"accessToken", "token-2"}});
    // Each kind of failure is tried in turn: first the refused reply, then the malformed body.
    for (const QByteArray& failure : {kRefused, QByteArray("not json")}) {
        server.setJsonReply(kPending, failure);
        server.setJsonReply(kWritten, failure);
        const qsizetype pendingBefore = requestsTo(kPending).size();
        const qsizetype writtenBefore = requestsTo(kWritten).size();
        // The three notifications ask for two pending and two written requests: the pending and
        // reviewed tabs each ask once, and the all tab asks for both lists.
        for (const char* name : {"UPDATE_WAITING_LIST", "UPDATE_ALREADY_LIST", "UPDATE_WHOLE_LIST"}) {
            foundation::NotificationCenter::defaultCenter().postNotificationName(QLatin1String(name));
        }
        waitForRequests(kPending, pendingBefore + 2);
        waitForRequests(kWritten, writtenBefore + 2);
        ASSERT_TRUE(driver::waitFor([this] { return !already()->alreadyCellViewModel()->isFetching(); }));
        EXPECT_EQ(requestsTo(kPending).last().formFields.value("access_token"), "token-2");
        EXPECT_EQ(requestsTo(kWritten).last().formFields.value("access_token"), "token-2");
        // After a failed reload every list keeps its earlier two rows and raises no alert.
        EXPECT_EQ(waiting()->waitingCellViewModel()->count(), 2);
        EXPECT_EQ(whole()->waitingCellViewModel()->count(), 2);
        EXPECT_EQ(already()->alreadyCellViewModel()->count(), 2);
        EXPECT_EQ(whole()->alreadyCellViewModel()->count(), 2);
        EXPECT_TRUE(whole()->isShowLoadMore());
        EXPECT_TRUE(driver::visibleTexts(whole()->view()).contains("待评商品2"));
    }
    EXPECT_EQ(driver::visibleAlert(), nullptr);

    // The next good replies replace the rows.
    server.setJsonReply(kPending, pendingReply({3}));
    server.setJsonReply(kWritten, writtenReply({13}));
    // Only the all tab's notification is posted, so only the all tab's models take the new rows.
    // The pending tab keeps its two.
    foundation::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("UPDATE_WHOLE_LIST"));
    ASSERT_TRUE(driver::waitFor([this] {
        return whole()->waitingCellViewModel()->count() == 1 && whole()->alreadyCellViewModel()->count() == 1;
    }));
    EXPECT_EQ(whole()->waitingCellViewModel()->titleAtIndex(0), "待评商品3");
    EXPECT_EQ(whole()->alreadyCellViewModel()->barTitleAtIndex(0), "已评商品13");
    EXPECT_EQ(waiting()->waitingCellViewModel()->count(), 2);
}

TEST_F(ReviewListsTest, TheReviewedListAsksForOnePageAtATimeUntilTheEnd) {
    open(pendingReply({}), writtenReply({1, 2, 3, 4, 5}));
    ASSERT_TRUE(driver::tap(driver::findButton(container->appraiseCategoryBar(), QStringLiteral("已评价"))));
    driver::settle();
    AlreadyCellViewModel* model = already()->alreadyCellViewModel();
    const auto drag = [this] { dragReviewListPastTheEnd(already()->tableView(), already()); };
    // The all tab and the reviewed tab each asked for page 0 on opening.
    ASSERT_EQ(pagesAskedFor(), (QStringList{"0", "0"}));

    // A page on its way holds back further drags; a review shown already is not shown again.
    teststub::StubReply slow = teststub::StubReply::json(writtenReply({5, 6, 7}));
    // The delayed reply keeps page 1 in flight while the three drags arrive.
    slow.delayMilliseconds = 300;
    server.queueReply(kWritten, slow);
    drag();
    drag();
    drag();
    // Page 1 repeats review 5, so only reviews 6 and 7 are added: 5 + 2 = 7 rows.
    ASSERT_TRUE(driver::waitFor([&] { return model->count() == 7; }));
    EXPECT_EQ(pagesAskedFor(), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(model->pageId(), 1);

    // A failed page leaves the page number, so the next drag asks for the same page again.
    server.queueReply(kWritten, teststub::StubReply::json(kRefused));
    // The refused request asks for page 2. pageId stays 1, so the next drag asks for page 2 again.
    drag();
    ASSERT_TRUE(driver::waitFor([&] { return !model->isFetching(); }));
    EXPECT_EQ(model->pageId(), 1);
    EXPECT_EQ(model->count(), 7);
    server.queueReply(kWritten, teststub::StubReply::json(writtenReply({})));
    drag();
    ASSERT_TRUE(driver::waitFor([&] { return !model->isFetching(); }));
    // The empty second answer for page 2 marks the list as at its end.
    EXPECT_EQ(pagesAskedFor(), (QStringList{"0", "0", "1", "2", "2"}));
    EXPECT_TRUE(model->isAtEnd());

    // At the end drags ask nothing more; a pull reloads the first page and replaces the rows.
    drag();
    drag();
    driver::settle();
    // Still five requests after the two drags at the end.
    EXPECT_EQ(pagesAskedFor().size(), 5);
    server.queueReply(kWritten, teststub::StubReply::json(writtenReply({8})));
    already()->tableView()->setContentOffset({0, 0});
    already()->refreshControl()->beginRefreshing();
    // The pull is simulated by starting the refresh control and calling refreshData directly.
    already()->refreshData();
    EXPECT_TRUE(already()->refreshControl()->isRefreshing());
    EXPECT_EQ(already()->refreshControl()->attributedTitle().string(), "更新中...");
    ASSERT_TRUE(driver::waitFor([&] { return !already()->refreshControl()->isRefreshing(); }));
    EXPECT_EQ(pagesAskedFor().last(), "0");
    // The refresh asks for page 0 and replaces the earlier seven rows with the single new one. The
    // list is no longer at its end.
    EXPECT_EQ(model->count(), 1);
    EXPECT_EQ(model->barTitleAtIndex(0), "已评商品8");
    EXPECT_FALSE(model->isAtEnd());
}

TEST_F(ReviewListsTest, ReviewTextsShowTheirEmojiAndUnescapedCharactersAndPicturesMakeAStrip) {
    struct Case {
        const char* name;
        QString content; // null: the review has no text
        QString shown;
    };
    // An emoji escape is a name wrapped in the control characters 0x02 and 0x03.
    const QString escape = QChar(0x02) + QStringLiteral("faceGrinningFace") + QChar(0x03);
    const std::vector<Case> cases{
        {"plain", QStringLiteral("味道不错，下次还来。"), QStringLiteral("味道不错，下次还来。")},
        {"emoji escape", escape + QStringLiteral("%E5%A5%BD%E5%90%83"), QString::fromUtf8("😀好吃")},
        {"percent escapes", QStringLiteral("%E5%A5%BD%20%25"), QStringLiteral("好 %")},
        {"lone percent", QStringLiteral("100%满意") + escape, QString::fromUtf8("100%满意😀")},
        {"escapes of no UTF-8", QStringLiteral("%FF%FE"), QStringLiteral("%FF%FE")},
        // No escape character reaches the label, also when the service sent it percent-escaped.
        {"escape naming no emoji", QChar(0x02) + QStringLiteral("fa") + QChar(0x03) + QStringLiteral("好"),
         QStringLiteral("fa好")},
        {"percent-escaped escape", QStringLiteral("%02faceGrinningFace%03%E5%A5%BD"),
         QString::fromUtf8("😀好")},
        {"percent-escaped escape naming no emoji", QStringLiteral("%02zebra%03"), QStringLiteral("zebra")},
        {"absent", QString(), QString()},
    };
    QList<QJsonObject> reviews;
    for (int i = 0; i < int(cases.size()); ++i) {
        // Only the second case, the emoji escape, gets two pictures. That row is checked below for
        // its picture strip.
        QJsonObject review = writtenReview(i + 1, {}, i == 1 ? 2 : 0);
        if (cases.at(i).content.isNull()) {
            // For the absent case the content key is removed, so the reply has no content field at
            // all, not an empty one.
            review.remove("content");
        } else {
            review.insert("content", cases.at(i).content);
        }
        reviews.append(review);
    }
    open(pendingReply({}), listReply("comment_list", reviews));
    AlreadyCellViewModel* model = already()->alreadyCellViewModel();
    ASSERT_EQ(model->count(), int(cases.size()));
    for (int i = 0; i < int(cases.size()); ++i) {
        EXPECT_EQ(model->contentAtIndex(i), cases.at(i).shown) << cases.at(i).name;
    }

    ASSERT_TRUE(driver::tap(driver::findButton(container->appraiseCategoryBar(), QStringLiteral("已评价"))));
    driver::settle();
    ui::TableView* table = already()->tableView();
    auto* plain =
        dynamic_cast<AlreadyCell*>(table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    auto* pictured =
        dynamic_cast<AlreadyCell*>(table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(1, 0)));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->cellContent()->contentLabel()->text(), QString::fromUtf8("😀好吃"));
    EXPECT_FALSE(plain->cellContent()->isImageCollectionShown());
    AlreadyCellContent* body = plain->cellContent();
    // Without pictures the title sits 8 below the content, and its right edge is inset 16 from the
    // cell's width.
    EXPECT_EQ(body->titleLabel()->frame().top(), body->contentLabel()->frame().bottom() + 8);
    EXPECT_EQ(body->titleLabel()->frame().right(), body->bounds().width() - 16);
    ASSERT_TRUE(pictured->cellContent()->isImageCollectionShown());
    ui::CollectionView* strip = pictured->cellContent()->imageCollection();
    EXPECT_EQ(strip->frame().height(), 60);
    EXPECT_EQ(strip->numberOfItemsInSection(0), 2);
    // With pictures a strip 60 high holds both of them, and the title sits 4 below it.
    EXPECT_EQ(pictured->cellContent()->titleLabel()->frame().top(), strip->frame().bottom() + 4);
    // The pictured row is more than the strip's 60 taller than the plain one.
    EXPECT_GT(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(1, 0)).height(),
              table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)).height() + 60);
    driver::saveScreenshot(window.get(), "my-reviews-texts-and-pictures");
}

TEST_F(ReviewListsTest, APendingRowsButtonOpensTheEditorWithItsItemFromBothTabs) {
    open(pendingReply({1, 2}), writtenReply({}));
    // Section 0 row 1 holds pending item 2.
    auto* row = dynamic_cast<WaitingCell*>(
        whole()->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(1, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleLabel()->text(), "待评商品2");
    EXPECT_EQ(row->statusLabel()->text(), "已消费");
    // A tap inside the row but off its button opens no editor and leaves no row selected.
    ASSERT_TRUE(driver::tapAt(row, {20, 35}));
    driver::settle();
    EXPECT_EQ(navigation->topViewController(), container.get());
    EXPECT_FALSE(whole()->tableView()->indexPathForSelectedRow().has_value());

    ASSERT_TRUE(driver::tap(row->commentButton()));
    auto* editor = dynamic_cast<AppraiseDetailViewController*>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    // The editor receives the item exactly as the service sent it.
    EXPECT_EQ(editor->profileDict(), pendingItem(2).toVariantMap());
    navigation->popViewController(false);
    driver::settle();

    ASSERT_TRUE(driver::tap(driver::findButton(container->appraiseCategoryBar(), QStringLiteral("待评价"))));
    driver::settle();
    auto* pendingRow = dynamic_cast<WaitingCell*>(
        waiting()->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    ASSERT_NE(pendingRow, nullptr);
    ASSERT_TRUE(driver::tap(pendingRow->commentButton()));
    editor = dynamic_cast<AppraiseDetailViewController*>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    // The first row of the pending tab opens item 1.
    EXPECT_EQ(editor->profileDict(), pendingItem(1).toVariantMap());
}

TEST_F(ReviewListsTest, ReopeningTheScreenLoadsOnceForTheNewTabAndReachesNoEarlierOne) {
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    // Observers that exist before the screen opens are counted, so the checks below allow for
    // them.
    const int observersBefore = center.observerCount(QStringLiteral("UPDATE_WHOLE_LIST"));
    open(pendingReply({1}), writtenReply({11}));
    // One container adds exactly one observer of the all tab's notification.
    EXPECT_EQ(center.observerCount(QStringLiteral("UPDATE_WHOLE_LIST")), observersBefore + 1);
    navigation->popViewController(false);
    const std::weak_ptr<AppraiseContainerViewController> first = container;
    container.reset();
    driver::settle();
    // Popping the screen and dropping the test's pointer releases the whole container.
    ASSERT_TRUE(first.expired());
    for (const char* name : {"UPDATE_WAITING_LIST", "UPDATE_ALREADY_LIST", "UPDATE_WHOLE_LIST"}) {
        // The released container leaves no observer behind: the whole-list count falls back to its
        // earlier value, and the other two names have none.
        EXPECT_EQ(center.observerCount(QLatin1String(name)),
                  name == QByteArray("UPDATE_WHOLE_LIST") ? observersBefore : 0)
            << name;
    }

    container = ui::ViewController::create<AppraiseContainerViewController>();
    navigation->pushViewController(container, false);
    // Four requests in total to each endpoint: two from each container. The released container
    // asked nothing more.
    waitForRequests(kPending, 4);
    waitForRequests(kWritten, 4);
    EXPECT_EQ(whole()->waitingCellViewModel()->count(), 1);
}
