/*
 * Checks the goods detail page against the stub server through the GoodsDetailTest fixture. Each
 * test sets the replies, opens the page over a root screen, then taps, shakes, scrolls or changes
 * replies. It then checks labels, frames, the requests the stub recorded, the URLs handed to the
 * opener, alerts, and the share and log hooks. The cases run from a full reply and a reply of
 * nulls through failures, following behind the login gate, the merchant and job screens, sharing
 * and the HTML detail's links. They go on to blocks that arrive late, the note layout for several
 * counts, twenty thousand notes, and replies landing after the page's view has gone.
 */
#include "account/new_login_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "platform/foundation/log.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/screens/share_sheet.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "tests/goods/goods_detail_fixture.h"
#include "tests/support/cpu_time.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QTest>

namespace {

// Pairs two labels' texts so that a single EXPECT_EQ compares both against one QStringList.
QStringList texts(const ui::Label* a, const ui::Label* b) {
    return {a->text(), b->text()};
}

} // namespace

TEST_F(GoodsDetailTest, PageShowsEveryBlockWithTheReplysValues) {
    // Signed in before opening, so the first product request already carries the access token
    // checked below.
    signIn();
    open(productReply(-60));
    // The stub's first recorded product request; open has waited for the product reply, so there
    // is at least one.
    const auto request = server.requestsTo(path("/product/getProductInfo")).first();
    EXPECT_EQ(request.formFields.value("id"), "1001");
    EXPECT_EQ(request.formFields.value("access_token"), "token-1");

    EXPECT_EQ(page->title(), "商品详情");
    EXPECT_EQ(texts(page->profileView()->nameLabel(), page->profileView()->saleTitleLabel()),
              QStringList({"双人麻辣火锅套餐", "午市晚市通用，含毛肚鸭肠"}));
    // Prices keep the reply's decimals: 99 shows as "￥99元" and 228.5 as "￥228.5元".
    EXPECT_EQ(texts(page->snatchView()->moneyLabel(), page->snatchView()->oldMoneyLabel()),
              QStringList({"￥99元", "￥228.5元"}));
    EXPECT_TRUE(page->snatchView()->oldMoneyLabel()->isWithDeleteLine());
    EXPECT_EQ(texts(page->guaranteeView()->remainsLabel(), page->guaranteeView()->soldLabel()),
              QStringList({"13", "37"}));
    // The reply's shop name and address carry leading and trailing spaces and a newline; the
    // labels show them trimmed.
    EXPECT_EQ(texts(page->businessProfileView()->titleLabel(), page->businessProfileView()->addressLabel()),
              QStringList({"蜀香阁火锅", "南京市玄武区中山路18号"}));
    EXPECT_EQ(page->businessRecruitBar()->textLabel()->text(), "招聘服务员 3名，包吃住");
    EXPECT_FALSE(page->starButton()->isSelected());
    for (const char* title :
         {"商家信息", "购买须知", "商品详情", "评价", "优质商家", "品质保证", "剩余", "已售"}) {
        EXPECT_NE(driver::findLabel(page->view(), QString::fromUtf8(title)), nullptr) << title;
    }

    // Notes: one title column as wide as the widest title, right-aligned, followed by ": ".
    const QList<SnatchDetailAttentionCellView*> notes = shownNotes();
    ASSERT_EQ(notes.size(), 3);
    for (SnatchDetailAttentionCellView* note : notes) {
        EXPECT_EQ(note->titleLabel()->frame().width(), notes.at(0)->titleLabel()->frame().width());
        EXPECT_EQ(note->semicolonLabel()->text(), ": ");
    }
    // A nonzero height for the third row shows the last note is laid out, not merely created.
    EXPECT_GT(notes.at(2)->frame().height(), 0);

    // The stack: 1-point gaps, the notes bar below the job bar, the HTML page fitted to its content.
    EXPECT_EQ(page->carouselView()->frame().height(), 185);
    // With the carousel at 185 points high, the profile starts at 186, one point below it.
    EXPECT_EQ(page->profileView()->frame().top(), page->carouselView()->frame().bottom() + 1);
    EXPECT_EQ(page->snatchView()->frame().height(), 46);
    EXPECT_EQ(page->attentionBarView()->frame().top(), page->businessRecruitBar()->frame().bottom() + 1);
    ASSERT_TRUE(driver::waitFor([this] { return page->webView()->plainText().contains("商品详情页"); }));
    EXPECT_EQ(page->webView()->url().path(), "/custom/v1/product/getProductDetail/1001");
    ASSERT_TRUE(driver::waitFor([this] { return page->webView()->frame().height() < 568; }));
    driver::settle();
    // The content view ends exactly at the reviews block's bottom, so nothing is stacked below the
    // reviews.
    EXPECT_EQ(page->contentView()->frame().height(), page->appraiseView()->frame().bottom());
}

TEST_F(GoodsDetailTest, MissingOrNullValuesShowAsEmpty) {
    QJsonObject nulls;
    // Each listed key is set to JSON null through extra, which overwrites the fixture's value,
    // rush_time included.
    for (const char* key : {"name", "sale_title", "price", "old_price", "remain_count", "sale_count",
                            "attention", "business", "job_info", "pic_urls", "rush_time", "is_follow"}) {
        nulls.insert(key, QJsonValue::Null);
    }
    open(productReply(0, nulls));
    EXPECT_EQ(texts(page->snatchView()->moneyLabel(), page->snatchView()->oldMoneyLabel()),
              QStringList({"", ""}));
    EXPECT_EQ(texts(page->guaranteeView()->remainsLabel(), page->guaranteeView()->soldLabel()),
              QStringList({"", ""}));
    EXPECT_EQ(page->businessProfileView()->titleLabel()->text(), "");
    EXPECT_FALSE(page->attentionView()->hasData());
    EXPECT_EQ(page->carouselView()->numberOfItems(), 0);
    // Without a job offer the bar leaves the stack and the notes bar sits below the merchant.
    EXPECT_EQ(page->businessRecruitBar()->superview(), nullptr);
    EXPECT_EQ(page->attentionBarView()->frame().top(), page->businessProfileView()->frame().bottom() + 1);
    // Without notes their list takes no room, and the page scrolls over the whole stack.
    EXPECT_EQ(page->attentionView()->frame().height(), 0);
    // Here the business detail bar sits two points below the notes bar, with the zero-height notes
    // list between them.
    EXPECT_EQ(page->businessDetailBarView()->frame().top(), page->attentionBarView()->frame().bottom() + 2);
    EXPECT_EQ(page->scrollView()->contentSize().height(), page->appraiseView()->frame().bottom());
    // A product without a start counts as started.
    EXPECT_EQ(page->snatchView()->snatchButton()->currentTitle(), "抢购");

    // With a null business there is no number to call, so the phone tap hands nothing to the
    // opener.
    driver::tap(page->businessProfileView()->phoneButton());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(GoodsDetailTest, AFailedProductReplyShowsItsMessageAndKeepsTheBlocks) {
    open(productReply(-60));
    // Only the next reply fails; the page has already shown the first one.
    reply("/product/getProductInfo", R"({"status":10004,"msg":"商品不存在"})");
    page->startFetchingProductInfoFromServer();
    EXPECT_EQ(takeAlertMessage(), "商品不存在");
    // A failed refetch leaves the earlier reply's name and its 3 notes in place.
    EXPECT_EQ(page->profileView()->nameLabel()->text(), "双人麻辣火锅套餐");
    EXPECT_EQ(page->attentionView()->numberOfNotes(), 3);
}

TEST_F(GoodsDetailTest, StarFollowsAndUnfollowsBehindTheLoginGate) {
    // The start lies an hour ahead. Signed out, the star tap pushes the login screen and sends no
    // follow request.
    open(productReply(3600));
    driver::tap(page->starButton());
    ASSERT_NE(waitForScreen<NewLoginViewController>(), nullptr);
    EXPECT_EQ(requestsTo("/relate/followProduct"), 0);
    navigation->popViewController(false);
    driver::settle();

    signIn();
    reply("/relate/followProduct", R"({"status":10000,"msg":"ok"})");
    // A queued reply is used once, by the refetch that follows the follow, and says is_follow
    // true; the star's state is checked against it.
    queue("/product/getProductInfo", productReply(3600, {{"is_follow", true}}));
    driver::tap(page->starButton());
    EXPECT_EQ(takeAlertMessage(), "关注成功");
    ASSERT_TRUE(driver::waitFor([this] { return page->starButton()->isSelected(); }));
    auto follow = server.requestsTo(path("/relate/followProduct")).last().formFields;
    // The form says 1 for follow and 0 for unfollow, beside the product id and the token.
    EXPECT_EQ(follow.value("is_follow"), "1");
    EXPECT_EQ(follow.value("product_id"), "1001");
    EXPECT_EQ(follow.value("access_token"), "token-1");

    queue("/product/getProductInfo", productReply(3600, {{"is_follow", false}}));
    driver::tap(page->starButton());
    EXPECT_EQ(takeAlertMessage(), "取消关注成功");
    ASSERT_TRUE(driver::waitFor([this] { return !page->starButton()->isSelected(); }));
    EXPECT_EQ(server.requestsTo(path("/relate/followProduct")).last().formFields.value("is_follow"), "0");

    // A refusal shows the service's text; the product is fetched again anyway.
    reply("/relate/followProduct", R"({"status":10002,"msg":"登录信息无效，请重新登录"})");
    // Counts the product requests before the refused follow, so exactly one more is expected after
    // it.
    const qsizetype fetched = requestsTo("/product/getProductInfo");
    driver::tap(page->starButton());
    EXPECT_EQ(takeAlertMessage(), "登录信息无效，请重新登录");
    EXPECT_TRUE(driver::waitFor([&] { return requestsTo("/product/getProductInfo") == fetched + 1; }));
}

TEST_F(GoodsDetailTest, MerchantRowOpensTheMerchantCallsItAndOpensItsJob) {
    open(productReply(-60));
    driver::tap(page->businessProfileView()->clickZoneView());
    auto* merchant = waitForScreen<BusinessDetailViewController>();
    ASSERT_NE(merchant, nullptr);
    // The merchant screen gets the business with buid 2001 from the product reply.
    EXPECT_EQ(merchant->businessInfoDict().value("buid").toInt(), 2001);
    EXPECT_EQ(merchant->title(), "商家详情");
    // The merchant page asks for its merchant, which this stub does not know.
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    driver::tapAlertButton("确定");
    navigation->popViewController(false);
    driver::settle();

    driver::tap(page->businessProfileView()->phoneButton());
    ASSERT_EQ(opened.size(), 1);
    // The reply's number "025-8456 1234" becomes "tel:025-84561234": the space is removed, the
    // hyphen kept.
    EXPECT_EQ(opened.first().toString(), "tel:025-84561234");

    driver::tap(page->businessRecruitBar()->arrowButton());
    auto* job = waitForScreen<BusinessRecruitDetailViewController>();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->viewModel()->jobId(), "3001");
    // Only the arrow of the job bar reacts.
    navigation->popViewController(false);
    driver::settle();
    // A tap on the bar's label pushes nothing; the page stays on top.
    driver::tap(page->businessRecruitBar()->textLabel());
    EXPECT_EQ(topScreen(), page.get());
}

TEST_F(GoodsDetailTest, WhenThisComputerCannotCallTheMerchantsPhoneButtonSaysSo) {
    // The opener refuses every URL, so the phone tap falls back to an alert that gives the same
    // space-free number.
    kits::UrlOpener::setHandler([](const QUrl&) { return false; });
    open(productReply(-60));
    driver::tap(page->businessProfileView()->phoneButton());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->title(), "提示");
    EXPECT_EQ(driver::visibleAlert()->message(), "这台电脑无法拨打电话，请用手机拨打025-84561234");
}

TEST_F(GoodsDetailTest, ShareSheetCarriesTheProductsNameAndLink) {
    open(productReply(-60));
    page->setSnatchProductImageUrl("http://127.0.0.1/images/1001.png");
    // Cleared so that the last "sharing" call recorded is the one made by this tap.
    kits::CallRecorder::shared().clear();
    driver::tap(page->shareButton());
    ASSERT_TRUE(driver::waitFor([] { return kits::ShareSheet::visibleSheet() != nullptr; }));
    const auto calls = kits::CallRecorder::shared().callsOf("sharing");
    ASSERT_FALSE(calls.empty());
    const QVariantList arguments = calls.back().arguments;
    // The share title is the product name followed by a fixed suffix, and the link is built from
    // the server origin and the product id.
    EXPECT_TRUE(arguments.contains("双人麻辣火锅套餐-Quellary"));
    EXPECT_TRUE(arguments.contains(QString(server.origin() + "/activity/product/getByID/1001")));
    EXPECT_TRUE(arguments.contains("http://127.0.0.1/images/1001.png"));
    driver::tap(kits::ShareSheet::visibleSheet()->cancelButton());
}

// A share that fails is written to the log with the kit's code and description.
TEST_F(GoodsDetailTest, AFailedShareLogsItsCodeAndDescription) {
    kits::ShareKit::connectWeChat("wx0123456789abcdef", "secret", "WeChatApi");
    // Every share is answered with Fail, code 7 and a description, whatever the service and
    // content.
    kits::ShareKit::setConnector(
        [](kits::ShareService, const kits::ShareContent&, const kits::ShareResult& result) {
            result(kits::ShareResponseState::Fail, {7, QStringLiteral("未安装微信")});
        });
    QStringList log;
    foundation::setLogSink([&log](const QString& line) { log.append(line); });
    // The scope guard restores the log sink and the connector even when an ASSERT below returns
    // early.
    const auto restore = qScopeGuard([] {
        foundation::setLogSink({});
        kits::ShareKit::setConnector({});
    });
    open(productReply(-60));
    driver::tap(page->shareButton());
    ASSERT_TRUE(driver::waitFor([] { return kits::ShareSheet::visibleSheet() != nullptr; }));
    driver::tap(kits::ShareSheet::visibleSheet()->buttonOfService(kits::ShareService::WeChat));
    // The expected log line is a fixed tag followed by the code and the description, separated by
    // spaces.
    EXPECT_TRUE(driver::waitFor([&] { return log.contains(QStringLiteral("TEXT_ShARE_FAI 7 未安装微信")); }))
        << log.join('\n').toStdString();
}

TEST_F(GoodsDetailTest, LinksOfTheHtmlDetailOpenOutsideThePageWebOnly) {
    open(productReply(-60));
    const QUrl pageUrl = page->webView()->url();
    const struct {
        const char* link;
        bool opens;
    } links[] = {{"http://example.com/a", true},
                 {"https://example.com/b", true},
                 {"mailto:someone@example.com", false},
                 {"tel:123", false},
                 {"file:///etc/passwd", false}};
    for (const auto& link : links) {
        opened.clear();
        // The delegate refuses every link, so the web view never navigates away. Only the http and
        // https links reach the opener; mailto, tel and file links are not opened at all.
        EXPECT_FALSE(page->webViewShouldStartLoadWithRequest(page->webView(), QUrl(link.link)));
        EXPECT_EQ(opened.size(), link.opens ? 1 : 0) << link.link;
    }
    EXPECT_EQ(page->webView()->url(), pageUrl);
}

TEST_F(GoodsDetailTest, ReviewsAndNotesThatArriveAfterTheHtmlDetailAreLaidOut) {
    // The reviews are expected after the HTML detail: their count is still 0 once its loading has
    // ended.
    server.setReply(path("/comment/getBriefCommentByPid"), {200,
                                                            R"({"status":10000,"msg":"ok","comment_list":[
                        {"comment_id":1,"custom":{"name":"甲"},"content":"好吃","description_score":5},
                        {"comment_id":2,"custom":{"name":"乙"},"content":"不错","description_score":4}]})",
                                                            "application/json", 400});
    // Starts without notes, so the notes list is built only from the later reply.
    open(productReply(-60, {{"attention", QJsonValue::Null}}));
    ASSERT_TRUE(driver::waitFor([this] { return !page->webView()->isLoading(); }));
    driver::settle();
    EXPECT_EQ(page->appraiseView()->appraiseModel()->count(), 0);
    EXPECT_FALSE(page->attentionView()->hasData());

    // The reviews come after the page has settled: the block grows to hold them.
    ASSERT_TRUE(driver::waitFor([this] { return page->appraiseView()->appraiseModel()->count() == 2; }));
    driver::settle();
    SnatchDetailAppraiseView* block = page->appraiseView();
    // The block must be taller than 160 points for the two reviews, and its frame must match its
    // table.
    EXPECT_GT(block->tableHeight(), 2 * 60 + 40);
    EXPECT_EQ(block->frame().height(), block->tableHeight());
    EXPECT_EQ(page->contentView()->frame().height(), block->frame().bottom());

    // Notes of a later reply are built then, laid out, and their constraints are made once.
    signIn();
    reply("/relate/followProduct", R"({"status":10000,"msg":"ok"})");
    queue("/product/getProductInfo", productReply(-60));
    // Following fetches the product again, and the queued reply brings back the three notes.
    driver::tap(page->starButton());
    EXPECT_EQ(takeAlertMessage(), "关注成功");
    ASSERT_TRUE(driver::waitFor([this] { return page->attentionView()->hasData(); }));
    driver::settle();
    const QList<SnatchDetailAttentionCellView*> notes = shownNotes();
    ASSERT_EQ(notes.size(), 3);
    // The list ends 4 points below its last row, matching the 4-point inset above the first row.
    EXPECT_EQ(page->attentionView()->frame().height(), inNotes(notes.last()).bottom() + 4);
    EXPECT_GT(notes.first()->frame().height(), 0);
    // Three rounds of constraint updates must leave the count unchanged, so the notes' constraints
    // are installed once, not on every pass.
    const size_t installed = page->attentionView()->constraints().size();
    for (int pass = 0; pass < 3; ++pass) {
        page->attentionView()->setNeedsUpdateConstraints();
        page->view()->setNeedsUpdateConstraints();
        driver::settle();
    }
    EXPECT_EQ(page->attentionView()->constraints().size(), installed);
    EXPECT_EQ(page->attentionBarView()->frame().bottom() + 1, page->attentionView()->frame().top());
}

namespace {

// Notes 0, 3, 6 and so on get a longer title than the others, so the shared title column must fit
// the widest one. Each note's content carries its index, so a row can be matched to its note.
QJsonArray notes(int count) {
    QJsonArray list;
    for (int index = 0; index < count; ++index) {
        list.append(QJsonObject{
            {"title", index % 3 == 0 ? QStringLiteral("第%1条").arg(index) : QStringLiteral("注")},
            {"content", QStringLiteral("须知%1").arg(index)}});
    }
    return list;
}

} // namespace

TEST_F(GoodsDetailTest, OneNoteIsInsetTwoKeepAGapAndMoreTouch) {
    // Installed so that the keyboard focus chain can be walked; no note cell may be a stop in it.
    ui::installAccessibility();
    const struct {
        int notes;
        double gap;
    } cases[] = {{1, 0}, {2, 4}, {3, 0}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        open(productReply(-60, {{"attention", notes(c.notes)}}));
        const QList<SnatchDetailAttentionCellView*> rows = shownNotes();
        ASSERT_EQ(rows.size(), c.notes);
        EXPECT_EQ(inNotes(rows.first()).top(), 4);
        for (int index = 1; index < rows.size(); ++index) {
            // With 2 notes the second row's top is the first row's bottom plus 4; with 5 notes
            // each top equals the previous bottom.
            EXPECT_EQ(inNotes(rows.at(index)).top(), inNotes(rows.at(index - 1)).bottom() + c.gap);
            EXPECT_EQ(rows.at(index)->contentLabel()->text(), QStringLiteral("须知%1").arg(index));
        }
        EXPECT_EQ(page->attentionView()->frame().height(), inNotes(rows.last()).bottom() + 4);
        for (const ui::View* stop : ui::keyboardFocusChain(window.get())) {
            EXPECT_EQ(qobject_cast<const SnatchDetailAttentionTableCell*>(stop), nullptr);
        }
        // Popping each time makes the next case open a fresh page with its own note count.
        navigation->popViewController(false);
        driver::settle();
    }
}

// However many notes the product has, only those the page scrolls into view have views, and going
// back does not wait for the rest.
TEST_F(GoodsDetailTest, TensOfThousandsOfNotesMakeViewsOnlyForWhatShowsAndGoBackAtOnce) {
    constexpr int kNotes = 20000;
    constexpr qsizetype kMostViews = 700;
    constexpr qint64 kBackMilliseconds = 1000;
    show(productReply(-60, {{"attention", notes(kNotes)}}));
    // Waits up to 30 seconds for all 20,000 notes to be counted.
    ASSERT_TRUE(driver::waitFor([this] { return page->attentionView()->numberOfNotes() == kNotes; }, 30000));
    driver::settle();
    // Checked before and after scrolling: at most 700 widgets, however many notes there are.
    EXPECT_LE(page->view()->findChildren<QWidget*>().size(), kMostViews);

    // In the middle of the notes, with the wheel: the notes there are shown, one title column for all.
    ui::ScrollView* scrollView = page->scrollView();
    const QRectF block = page->attentionView()->frame();
    // More than 200,000 points high, so the height counts every note, including those without a
    // view.
    EXPECT_GT(block.height(), kNotes * 10);
    // The offset at the block's centre, then three wheel steps, puts notes from the middle of the
    // list on screen.
    scrollView->setContentOffset({0, block.center().y()});
    driver::wheel(scrollView, 3);
    const QList<SnatchDetailAttentionCellView*> rows = page->attentionView()->visibleCellViews();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_LE(rows.size(), 100);
    const QList<ui::IndexPath> shown = page->attentionView()->tableView()->indexPathsForVisibleRows();
    for (int index = 0; index < rows.size(); ++index) {
        // Visible cells follow the visible index paths in order, so each content label must match
        // its row's index.
        EXPECT_EQ(rows.at(index)->contentLabel()->text(), QStringLiteral("须知%1").arg(shown.at(index).row));
        EXPECT_EQ(rows.at(index)->titleLabel()->frame().width(), rows.first()->titleLabel()->frame().width());
    }
    EXPECT_LE(page->view()->findChildren<QWidget*>().size(), kMostViews);

    const cpu_time::Timer clock;
    driver::goBack(navigation.get());
    ASSERT_TRUE(driver::waitFor([this] { return topScreen() == root.get(); }));
    // Going back must finish within 1000 by the timer, despite the 20,000 notes.
    EXPECT_LE(clock.elapsed(), kBackMilliseconds);
}

// Each reply the page waits for is held back until the page's window and navigation have gone, with
// the page gone too or still held elsewhere, and then let through: it is dropped, nothing is shown and
// the page's view, gone with the navigation's, is not built again.
TEST_F(GoodsDetailTest, RepliesThatArriveAfterThePagesViewHasGoneAreDropped) {
    struct Case {
        // The endpoint whose reply is held, the body it is released with, and what makes the page
        // ask for it.
        const char* held;
        QByteArray body;
        std::function<void()> ask;
    };
    // Delays an action until the product is shown, for the requests the page makes only after
    // that: reviews, follow and the shopping trigger.
    const auto afterTheProduct = [this](const std::function<void()>& ask) {
        return [this, ask] {
            ASSERT_TRUE(driver::waitFor([this] { return !page->productInfo().isEmpty(); }));
            driver::settle();
            ask();
        };
    };
    const QList<Case> cases{
        {"/product/getProductInfo", productReply(-60), [] {}},
        {"/product/getProductDetail/1001", "<html><body><p>商品详情页</p></body></html>", [] {}},
        {"/comment/getBriefCommentByPid",
         R"({"status":10000,"msg":"ok","comment_list":[{"comment_id":1,"content":"好吃"}]})",
         afterTheProduct([] {})},
        {"/relate/followProduct", R"({"status":10000,"msg":"ok"})",
         afterTheProduct([this] { driver::tap(page->starButton()); })},
        {"/order/triggerShopping", R"({"status":10000,"msg":"ok","product_id":1001})",
         afterTheProduct([this] {
             driver::tap(page->snatchView()->snatchButton());
             driver::shake();
         })},
    };
    signIn();
    // Each case runs twice, once with the test's pointer to the page released and once with it
    // kept.
    for (const bool pageHeld : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(each.held) + (pageHeld ? ", page held" : ", page gone"));
            teststub::StubReply held = teststub::StubReply::json(each.body);
            // A held reply stays at the stub until releaseHeld.
            held.held = true;
            server.queueReply(path(each.held), held);
            // Clearing first makes requestsTo count only this case's request, which is awaited as
            // exactly one.
            server.clearRequests();
            show(productReply(-60));
            each.ask();
            ASSERT_TRUE(driver::waitFor([&] { return requestsTo(each.held) == 1; }));
            std::weak_ptr<SnatchGoodsDetailViewController> weak = page;
            // The window and the navigation go before the reply is released.
            window.reset();
            navigation.reset();
            if (!pageHeld) {
                page.reset();
            }
            server.releaseHeld();
            // Gives the released reply 300 ms to be delivered and handled.
            QTest::qWait(300);
            EXPECT_EQ(driver::visibleAlert(), nullptr);
            // A page that is still alive must not have loaded its view again for the late reply.
            if (const auto alive = weak.lock()) {
                EXPECT_FALSE(alive->isViewLoaded());
            }
            page.reset();
        }
    }
}
