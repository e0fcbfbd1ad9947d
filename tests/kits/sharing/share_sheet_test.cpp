/*
 * Drives the share sheet on a real window through the test driver. The fixture connects four
 * services and shows an empty screen with a small share button, and share() opens the sheet
 * anchored to that button, as the product detail screen does. The tests check the sheet's texts
 * and the calls recorded under "sharing", and that picking a service copies text, reports Success
 * and shows a notice below any bars. They also check that cancelling in either way reports Cancel,
 * and that the sheet is a modal dialog that holds keyboard focus and gives it back to the share
 * button. Every state the callback reports is appended to _states, so a test can check the whole
 * sequence.
 */
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/screens/share_sheet.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace kits;

namespace {

class ShareSheetTest : public testing::Test {
protected:
    // As the app does: the keyboard's way through the screens.
    static void SetUpTestSuite() { ui::installKeyboardNavigation(); }

    // The recorder is cleared last, so the connect calls and the window set-up are not among the
    // calls a test reads back.
    void SetUp() override {
        ShareKit::connectSinaWeibo("123456789", "secret", "");
        ShareKit::connectQZone("987654321", "key", "QQApi", "QQAuth");
        ShareKit::connectQQ("987654321", "QQApi", "QQAuth");
        ShareKit::connectWeChat("wx0123456789abcdef", "secret", "WeChatApi");
        _screen = ui::ViewController::create();
        _window = driver::showWindow(_screen);
        _shareButton = new ui::Button();
        _shareButton->setFrame({280, 30, 18, 18});
        _screen->view()->addSubview(_shareButton);
        CallRecorder::shared().clear();
    }

    // The goods detail's share of a product.
    void share() {
        ShareContainer container = ShareKit::container();
        // This is the first call recorded under "sharing": the sheet anchored to the share button,
        // with the arrow up.
        container.setIPadContainerWithViewArrowDirect(_shareButton, kShareArrowDirectionUp);
        // The image comes from an empty URL, and the first test expects its recorded argument to
        // be an empty string.
        const ShareContent content{"秋季新品-Quellary", "",    ShareKit::imageWithUrl(QString()),
                                   "秋季新品-Quellary", kLink, "",
                                   kShareMediaTypeNews};
        ShareKit::showShareActionSheet(
            container, {}, content, true, {}, {},
            [this](ShareResponseState state, const ShareError&) { _states << state; });
        // Lets the sheet appear before a test looks for it.
        driver::settle();
    }

    static constexpr auto kLink = "http://127.0.0.1:8080/activity/product/getByID/42";
    ui::ViewControllerPtr _screen;
    std::unique_ptr<ui::Window> _window;
    ui::Button* _shareButton = nullptr;
    // Every state the share callback reports, in order.
    QList<ShareResponseState> _states;
};

} // namespace

TEST_F(ShareSheetTest, SheetShowsTheConnectedServicesAndRecordsTheContent) {
    share();
    ShareSheet* sheet = ShareSheet::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    const QStringList texts = driver::visibleTexts(sheet);
    // The heading, the four connected services and the cancel text must all be visible.
    for (const char* title : {"分享到", "新浪微博", "QQ空间", "QQ", "微信", "取消"}) {
        EXPECT_TRUE(texts.contains(title)) << title;
    }
    driver::saveScreenshot(_window.get(), "kits-share-sheet");

    // Exactly two calls, the anchor and then the sheet; mid(2) skips the first two arguments of
    // the sheet call, which are not checked.
    const auto calls = CallRecorder::shared().callsOf("sharing");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "setIPadContainerWithViewArrowDirect");
    EXPECT_EQ(calls[0].arguments.at(1), kShareArrowDirectionUp);
    EXPECT_EQ(calls[1].name, "showShareActionSheet");
    EXPECT_EQ(calls[1].arguments.mid(2),
              QVariantList({"秋季新品-Quellary", "", "", "秋季新品-Quellary", kLink, "", kShareMediaTypeNews,
                            true, QVariantMap(), QVariantMap()}));
}

TEST_F(ShareSheetTest, ChosenServiceCopiesTextAndLinkReportsSuccessAndShowsTheNotice) {
    share();
    // Tapping the visible sheet's WeChat button must lead to one Success, the clipboard text, the
    // sheet closing and the "分享成功" notice.
    ASSERT_TRUE(driver::tap(ShareSheet::visibleSheet()->buttonOfService(ShareService::WeChat)));
    ASSERT_TRUE(driver::waitFor([&] { return !_states.isEmpty(); }));
    EXPECT_EQ(_states, QList<ShareResponseState>({ShareResponseState::Success}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("秋季新品-Quellary\n") + kLink);
    EXPECT_TRUE(driver::waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
    EXPECT_NE(driver::findLabel(_window.get(), "分享成功"), nullptr);
}

// The notice keeps clear of the navigation bar, whose title it would cover, and of the status bar.
TEST_F(ShareSheetTest, TheNoticeShowsBelowTheBarsOnTop) {
    // Runs once with the screen alone and once inside a navigation controller, each time with a
    // new window, a titled screen and its own share button.
    for (const bool underABar : {false, true}) {
        SCOPED_TRACE(underABar ? "under a navigation bar" : "without one");
        _window.reset();
        _screen = ui::ViewController::create();
        _screen->setTitle(QStringLiteral("商品详情"));
        _shareButton = new ui::Button();
        _shareButton->setFrame({280, 30, 18, 18});
        _screen->view()->addSubview(_shareButton);
        // Built in both rounds but shown only in the second.
        const auto navigation = ui::ViewController::create<ui::NavigationController>(_screen);
        _window = driver::showWindow(underABar ? navigation : _screen);
        share();
        ASSERT_TRUE(driver::tap(ShareSheet::visibleSheet()->buttonOfService(ShareService::QQ)));
        ASSERT_TRUE(driver::waitFor([&] { return driver::findLabel(_window.get(), "分享成功") != nullptr; }));
        driver::saveScreenshot(_window.get(),
                               underABar ? "kits-share-notice-under-bar" : "kits-share-notice");

        const QRectF notice = driver::findLabel(_window.get(), "分享成功")->frame();
        // Under a bar, this is the bar's bottom edge mapped into window coordinates; without one,
        // it is the status bar height.
        const double barsBottom =
            underABar
                ? navigation->navigationBar()->mapTo(_window.get(), QPoint(0, ui::NavigationBar::kHeight)).y()
                : ui::Window::kStatusBarHeight;
        EXPECT_GE(notice.top(), barsBottom);
        // The notice must also lie wholly inside the window.
        EXPECT_TRUE(_window->bounds().contains(notice));
    }
}

// The tap at (160, 100) lands beside the panel; both ways of closing must report Cancel rather
// than nothing.
TEST_F(ShareSheetTest, CancelOrATapBesideThePanelReportsCancel) {
    share();
    ASSERT_TRUE(driver::tap(ShareSheet::visibleSheet()->cancelButton()));
    EXPECT_TRUE(driver::waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
    share();
    ASSERT_TRUE(driver::tapAt(ShareSheet::visibleSheet(), {160, 100}));
    EXPECT_TRUE(driver::waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
    EXPECT_EQ(_states, QList<ShareResponseState>({ShareResponseState::Cancel, ShareResponseState::Cancel}));
}

// The sheet is a modal layer as alerts and cards are: a dialog on the bus named by its title, the
// keyboard on its first choice and kept inside it. Escape cancels it, as "取消" does, and either way the
// focus is back on "分享".
TEST_F(ShareSheetTest, TheSheetHoldsTheKeyboardAndGivesItBackToTheShareButton) {
    ui::setAccessibilityLabel(_shareButton, QStringLiteral("分享"));
    // The button opens the sheet through its touch-up action, so Return on the focused button
    // reaches share() the same way a tap does.
    _shareButton->addActionForControlEvents([this] { share(); }, ui::ControlEventTouchUpInside);
    enum class Close { Escape, CancelButton };
    for (const Close close : {Close::Escape, Close::CancelButton}) {
        SCOPED_TRACE(close == Close::Escape ? "Escape" : "取消");
        // The first Tab must land on the share button before the sheet opens.
        driver::pressKey(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), _shareButton);
        driver::pressKey(Qt::Key_Return);
        driver::settle();
        ShareSheet* sheet = ShareSheet::visibleSheet();
        ASSERT_NE(sheet, nullptr);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(sheet);
        EXPECT_EQ(dialog->role(), QAccessible::Dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("分享到"));
        EXPECT_TRUE(dialog->state().modal);
        EXPECT_EQ(QApplication::focusWidget(), sheet->buttonOfService(ShareService::SinaWeibo))
            << "the first choice";
        // Seven presses, more than the sheet's five visible choices, so the focus has to wrap and
        // still stay in the sheet.
        for (int tabs = 0; tabs < 7; ++tabs) {
            driver::pressKey(Qt::Key_Tab);
            EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget())) << "Tab stays in the sheet";
        }
        // While the sheet is open, the window's whole focus chain lies inside it, so nothing
        // behind it can be reached.
        for (ui::View* stop : ui::keyboardFocusChain(_window.get())) {
            EXPECT_TRUE(sheet->isAncestorOf(stop));
        }
        if (close == Close::Escape) {
            driver::pressKey(Qt::Key_Escape);
        } else {
            // Tabs forward to the cancel button, then Return presses it.
            while (QApplication::focusWidget() != sheet->cancelButton()) {
                driver::pressKey(Qt::Key_Tab);
            }
            driver::pressKey(Qt::Key_Return);
        }
        ASSERT_TRUE(driver::waitFor([] { return ShareSheet::visibleSheet() == nullptr; }));
        // Lets the focus return once the sheet is gone.
        driver::settle();
        EXPECT_EQ(QApplication::focusWidget(), _shareButton) << "the focus is back on 分享";
    }
    EXPECT_EQ(_states, QList<ShareResponseState>({ShareResponseState::Cancel, ShareResponseState::Cancel}));
}
