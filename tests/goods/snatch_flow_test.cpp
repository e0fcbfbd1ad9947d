/*
 * Drives the snatch flow on the goods detail page through the GoodsDetailTest fixture. It covers
 * the snatch button's title and colour, the shake overlay the button opens, the
 * /order/triggerShopping request a shake sends, and the success card that leads to the bill
 * confirmation screen. Each test signs in or stays signed out, opens the page with a product
 * reply, taps the button and shakes, either with driver::shake or with one of the desktop ways.
 * Replies set on the fake server decide what the overlay shows next. waitForSnatchReply is the
 * sync point after a shake, so label checks after it see the server's answer.
 */
#include "account/new_login_view_controller.h"
#include "orders/confirm_bill_view_controller.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/shake.h"
#include "tests/goods/goods_detail_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>

namespace {

// The overlay's label text when it opens; tests compare against it to check that a reopened
// overlay starts fresh.
constexpr auto kShakeHint = "摇一摇免费抢购商品，每人1次机会";
// The reply the tests treat as a won snatch; the success test checks extra and count on the
// confirm screen to show the whole reply is handed over, not only the fields the page displays.
constexpr auto kWonReply = R"({"status":10000,"msg":"ok","product_id":1001,"name":"双人麻辣火锅套餐",
                               "price":99,"old_price":228,"count":1,"extra":"carried along"})";

class SnatchFlowTest : public GoodsDetailTest {
protected:
    [[nodiscard]] QString shakeLabel() const { return page->handShakeView()->handShakeLabel()->text(); }
    [[nodiscard]] ui::Button* snatchButton() const { return page->snatchView()->snatchButton(); }
    // Blocks until the page stops fetching and the UI settles; an ASSERT inside a void helper only
    // returns from the helper, so a timeout fails the test while the caller goes on.
    void waitForSnatchReply() {
        ASSERT_TRUE(driver::waitFor([this] { return !page->isFetchingFromServer(); }));
        driver::settle();
    }
};

} // namespace

// With productReply(3600) the button shows its waiting title in black; a tap neither opens the
// overlay nor leaves the page, and a shake with no overlay sends no request.
TEST_F(SnatchFlowTest, BeforeTheStartTheButtonWaitsAndATapDoesNothing) {
    signIn();
    open(productReply(3600));
    EXPECT_EQ(snatchButton()->currentTitle(), "即将开抢");
    EXPECT_EQ(snatchButton()->titleColorForState(ui::ControlStateNormal), ui::Color::blackColor());
    driver::tap(snatchButton());
    driver::settle();
    EXPECT_FALSE(page->isHandShakeViewShown());
    EXPECT_EQ(topScreen(), page.get());
    driver::shake();
    driver::settle();
    EXPECT_EQ(requestsTo("/order/triggerShopping"), 0);
}

// With productReply(-5) the title is white and a shake sends nothing until the overlay is open;
// the overlay fills the page's bounds and animates its image, and both cancel and a backdrop tap
// close it.
TEST_F(SnatchFlowTest, FromTheStartATapOpensTheShakeOverlayAndCancelOrTheBackdropCloseIt) {
    signIn();
    open(productReply(-5));
    EXPECT_EQ(snatchButton()->currentTitle(), "抢购");
    EXPECT_EQ(snatchButton()->titleColorForState(ui::ControlStateNormal), ui::Color::whiteColor());
    driver::shake();
    EXPECT_EQ(requestsTo("/order/triggerShopping"), 0);

    driver::tap(snatchButton());
    ASSERT_TRUE(page->isHandShakeViewShown());
    EXPECT_EQ(shakeLabel(), kShakeHint);
    EXPECT_TRUE(page->handShakeView()->handShakeImageView()->isAnimating());
    EXPECT_EQ(page->handShakeView()->frame(), page->view()->bounds());
    driver::tap(page->handShakeView()->handShakeButton());
    EXPECT_FALSE(page->isHandShakeViewShown());
    // Cancel also stops the image's animation, not only hides the overlay.
    EXPECT_FALSE(page->handShakeView()->handShakeImageView()->isAnimating());

    driver::tap(snatchButton());
    ASSERT_TRUE(page->isHandShakeViewShown());
    // {10, 500} is a point the test expects to land on the backdrop rather than on the card.
    driver::tapAt(page->handShakeView()->backgroundView(), {10, 500});
    EXPECT_FALSE(page->isHandShakeViewShown());
}

// A desktop has no motion: the card says how to shake there, and each of these ways shakes.
TEST_F(SnatchFlowTest, TheCardSaysHowToShakeOnADesktopAndEachWayThereSendsOneSnatch) {
    // Both are installed before the page is opened, since the card's accessible actions and the
    // Ctrl+Shift+S shortcut are used below.
    ui::installAccessibility();
    ui::Shake::installShortcut();
    signIn();
    open(productReply(-5));
    // Every way is answered with the already-snatched reply, so each shake ends with msg in the
    // label and the overlay still open for the next way.
    server.setReply(
        path("/order/triggerShopping"),
        {200, R"({"status":10012,"msg":"每人仅有1次机会，您已经抢过了"})", "application/json", 100});
    driver::tap(snatchButton());
    ASSERT_TRUE(page->isHandShakeViewShown());

    SnatchDetailHandshakeView* card = page->handShakeView();
    ui::Label* hint = card->handShakeHintLabel();
    EXPECT_EQ(hint->text(), "电脑上：点击上方图片或按 Ctrl+Shift+S");
    EXPECT_EQ(hint->textColor(), ui::Color::grayColor());
    EXPECT_EQ(hint->numberOfLines(), 1);
    EXPECT_EQ(driver::visibleTexts(card->mainView()),
              QStringList({kShakeHint, "电脑上：点击上方图片或按 Ctrl+Shift+S", "取消"}));
    // The hint sits below the label, above the cancel button, on one whole line and inside the
    // card's main view.
    EXPECT_GE(hint->frame().top(), card->handShakeLabel()->frame().bottom());
    EXPECT_LE(hint->frame().bottom(), card->handShakeButton()->frame().top());
    EXPECT_LE(hint->intrinsicContentSize().width(), hint->frame().width()) << "one whole line";
    EXPECT_TRUE(card->mainView()->rect().contains(hint->frame().toRect()));

    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(card->handShakeImageView());
    EXPECT_EQ(picture->text(QAccessible::Name), "摇一摇");
    // The desktop ways to shake: a click on the picture, the card's named action and the picture's
    // press action over accessibility, and the shortcut.
    const struct {
        const char* way;
        std::function<void()> shake;
    } ways[] = {
        {"a click on the picture", [card] { driver::tap(card->handShakeImageView()); }},
        {"the card's action on the accessibility bus",
         [card] {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(card->mainView());
             // An ASSERT here only leaves this lambda, so the loop's checks for this way still
             // run.
             ASSERT_TRUE(accessible->actionInterface()->actionNames().contains("摇一摇"));
             accessible->actionInterface()->doAction("摇一摇");
         }},
        {"pressing the picture on the bus",
         [picture] { picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }},
        {"the shortcut",
         [this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    // sent counts the requests expected so far; each way must add exactly one, so a way that sends
    // twice or not at all fails under its own SCOPED_TRACE.
    int sent = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        way.shake();
        // The in-progress text shows at once, before the reply arrives.
        EXPECT_EQ(shakeLabel(), "正在努力抢ing...");
        waitForSnatchReply();
        EXPECT_EQ(requestsTo("/order/triggerShopping"), ++sent);
        EXPECT_EQ(shakeLabel(), "每人仅有1次机会，您已经抢过了");
    }
}

// Signed out, a tap pushes the login screen with the bottom bar hidden instead of opening the
// overlay.
TEST_F(SnatchFlowTest, SignedOutATapOpensTheLoginScreen) {
    open(productReply(-5));
    driver::tap(snatchButton());
    auto* login = waitForScreen<NewLoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());
    EXPECT_FALSE(page->isHandShakeViewShown());
}

TEST_F(SnatchFlowTest, AShakeSendsTheProductAndTokenAFailureShowsMsgAndTheNextShakeSendsAgain) {
    signIn(QStringLiteral("token-7"));
    open(productReply(-5));
    driver::tap(snatchButton());
    server.setReply(
        path("/order/triggerShopping"),
        {200, R"({"status":10012,"msg":"每人仅有1次机会，您已经抢过了"})", "application/json", 200});
    // The first shake leaves a request in flight, so the second shake comes while the page is
    // fetching; the size check of one below proves it sent nothing.
    driver::shake();
    EXPECT_TRUE(page->isFetchingFromServer());
    EXPECT_EQ(shakeLabel(), "正在努力抢ing...");
    driver::shake();
    waitForSnatchReply();
    const auto sent = server.requestsTo(path("/order/triggerShopping"));
    ASSERT_EQ(sent.size(), 1);
    // The form carries exactly the product id and the signed-in token, and no other field.
    EXPECT_EQ(sent.first().formFields.keys(), QStringList({"access_token", "product_id"}));
    EXPECT_EQ(sent.first().formFields.value("product_id"), "1001");
    EXPECT_EQ(sent.first().formFields.value("access_token"), "token-7");
    // A failed snatch shows msg in the overlay, keeps the overlay open and raises no alert.
    EXPECT_EQ(shakeLabel(), "每人仅有1次机会，您已经抢过了");
    EXPECT_TRUE(page->isHandShakeViewShown());
    EXPECT_EQ(driver::visibleAlert(), nullptr);

    driver::shake();
    EXPECT_EQ(shakeLabel(), "正在努力抢ing...");
    waitForSnatchReply();
    EXPECT_EQ(requestsTo("/order/triggerShopping"), 2);
    // A retry after a failure sends the same fields as the first request.
    EXPECT_EQ(server.requestsTo(path("/order/triggerShopping")).last().formFields, sent.first().formFields);

    // Opening the overlay again starts from the hint.
    driver::tap(page->handShakeView()->handShakeButton());
    driver::tap(snatchButton());
    EXPECT_EQ(shakeLabel(), kShakeHint);
}

// On a win the overlay gives way to the success card, which only its next-step button can leave.
TEST_F(SnatchFlowTest, SuccessShowsTheCardThatOnlyNextStepLeavesAndHandsTheWholeReplyOver) {
    signIn();
    open(productReply(-5));
    reply("/order/triggerShopping", kWonReply);
    driver::tap(snatchButton());
    driver::shake();
    waitForSnatchReply();
    EXPECT_FALSE(page->isHandShakeViewShown());
    ASSERT_TRUE(page->isHandShakeSuccessViewShown());
    EXPECT_NE(driver::findLabel(page->view(), "恭喜你，抢购成功啦！"), nullptr);

    // The backdrop keeps the card: a won snatch always reaches "下一步".
    driver::tapAt(page->handShakeSuccessView()->backgroundView(), {10, 500});
    driver::settle();
    EXPECT_TRUE(page->isHandShakeSuccessViewShown());
    EXPECT_EQ(topScreen(), page.get());

    // Next step closes the card and pushes the confirm screen, which receives the reply as
    // triggerInfoDict.
    driver::tap(page->handShakeSuccessView()->nextStepButton());
    auto* confirm = waitForScreen<ConfirmBillViewController>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(page->isHandShakeSuccessViewShown());
    // status, msg, extra and count arrive unchanged, and name shows as a label on the confirm
    // screen.
    const QVariantMap handedOver = confirm->triggerInfoDict();
    EXPECT_EQ(handedOver.value("status").toInt(), 10000);
    EXPECT_EQ(handedOver.value("msg"), "ok");
    EXPECT_EQ(handedOver.value("extra"), "carried along");
    EXPECT_EQ(handedOver.value("count").toInt(), 1);
    EXPECT_NE(driver::findLabel(confirm->view(), "双人麻辣火锅套餐"), nullptr);
}

// Both cards hold the keyboard: their button has the focus as they come, Tab never reaches the
// navigation bar behind them, and Escape cancels the shake card but leaves the win's card up.
TEST_F(SnatchFlowTest, TheCardsHoldTheKeyboard) {
    ui::installKeyboardNavigation();
    signIn();
    open(productReply(-5));
    reply("/order/triggerShopping", kWonReply);
    // Alternates Tab and Backtab four times and checks that focus stays inside the card each time;
    // it then checks that every stop in the window's focus chain lies inside the card, so nothing
    // behind it can take focus.
    const auto tabsStayIn = [this](ui::View* card) {
        for (int tabs = 0; tabs < 4; ++tabs) {
            driver::pressKey(tabs % 2 == 0 ? Qt::Key_Tab : Qt::Key_Backtab);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && card->isAncestorOf(focus)) << "Tab " << tabs << " left the card";
        }
        for (ui::View* stop : ui::keyboardFocusChain(window.get())) {
            EXPECT_TRUE(card->isAncestorOf(stop));
        }
    };

    driver::tap(snatchButton());
    ASSERT_TRUE(page->isHandShakeViewShown());
    driver::settle();
    // After settling, the card's own button holds the focus as the card appears.
    EXPECT_EQ(QApplication::focusWidget(), page->handShakeView()->handShakeButton());
    tabsStayIn(page->handShakeView());
    driver::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(page->isHandShakeViewShown());

    driver::tap(snatchButton());
    driver::shake();
    waitForSnatchReply();
    ASSERT_TRUE(page->isHandShakeSuccessViewShown());
    driver::settle();
    ui::Button* nextStep = page->handShakeSuccessView()->nextStepButton();
    EXPECT_EQ(QApplication::focusWidget(), nextStep);
    tabsStayIn(page->handShakeSuccessView());
    driver::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(page->isHandShakeSuccessViewShown()) << "the win has no cancel";
    // Tabs at most four times until next step has focus again, so Return presses it whichever tile
    // the earlier Tab checks left focused.
    for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != nextStep; ++tabs) {
        driver::pressKey(Qt::Key_Tab);
    }
    driver::pressKey(Qt::Key_Return);
    EXPECT_NE(waitForScreen<ConfirmBillViewController>(), nullptr);
}

// The test drops its own pointer to the page and pops it while the snatch request is still
// pending. After the reply would have come, the root is on top and no alert is up. If anything
// else still keeps the page alive, it must not show the success card or keep the reply.
TEST_F(SnatchFlowTest, AReplyAfterThePageIsGoneShowsNothingAndChangesNothing) {
    signIn();
    open(productReply(-5));
    server.setReply(path("/order/triggerShopping"), {200, kWonReply, "application/json", 300});
    driver::tap(snatchButton());
    driver::shake();
    // weak shows whether the page outlives the reset; the checks inside the if run only in that
    // case.
    std::weak_ptr<SnatchGoodsDetailViewController> weak = page;
    page.reset();
    navigation->popViewController(false);
    // Gives the pending reply time to arrive before the checks.
    QTest::qWait(600);
    driver::settle();
    EXPECT_EQ(topScreen(), root.get());
    if (const auto alive = weak.lock()) {
        EXPECT_FALSE(alive->isHandShakeSuccessViewShown());
        EXPECT_TRUE(alive->triggerInfoDict().isEmpty());
    }
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}
