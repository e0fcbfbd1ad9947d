/*
 * Checks the feedback screen pushed onto a navigation controller: its title and texts, that blank
 * feedback is refused with an alert, and that real feedback is posted with its contact, thanked,
 * and the screen closed. Posting is observed through the shared CallRecorder. SetUp clears it
 * after the push, so only calls made by a test's own taps are counted, and posted() filters it to
 * postFeedbackContact calls under "feedback".
 */
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/screens/feedback_view_controller.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"

#include <gtest/gtest.h>

using kits::CallRecorder;
using kits::FeedbackViewController;

namespace {

class FeedbackScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // The root is a plain controller, so the stack holds two entries while feedback is up and
        // one once it closes.
        _navigation = ui::ViewController::create<ui::NavigationController>(ui::ViewController::create());
        _window = driver::showWindow(_navigation);
        _screen = ui::ViewController::create<FeedbackViewController>();
        _screen->setHidesBottomBarWhenPushed(true);
        _navigation->pushViewController(_screen, true);
        driver::settle();
        CallRecorder::shared().clear();
    }

    [[nodiscard]] std::vector<kits::KitCall> posted() const {
        std::vector<kits::KitCall> result;
        for (const auto& call : CallRecorder::shared().callsOf("feedback")) {
            if (call.name == "postFeedbackContact") {
                result.push_back(call);
            }
        }
        return result;
    }

    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
    std::shared_ptr<FeedbackViewController> _screen;
};

} // namespace

TEST_F(FeedbackScreenTest, PlainFormWithItsTitle) {
    EXPECT_EQ(_screen->title(), "意见反馈");
    const QStringList texts = driver::visibleTexts(_screen->view());
    EXPECT_TRUE(texts.contains("提交"));
    EXPECT_TRUE(texts.contains("请写下您的意见或建议，我们会认真阅读"));
    EXPECT_EQ(_screen->contactField()->placeholder(), "联系方式（手机或邮箱，选填）");
    driver::saveScreenshot(_window.get(), "kits-feedback");
}

TEST_F(FeedbackScreenTest, EmptyFeedbackIsNotPosted) {
    // Text of only spaces counts as empty and is refused, like no text at all.
    driver::typeText(_screen->contentTextView(), "   ");
    driver::tap(_screen->submitButton());
    ASSERT_NE(driver::visibleAlert(), nullptr);
    EXPECT_EQ(driver::visibleAlert()->message(), "请输入您的意见或建议");
    EXPECT_TRUE(driver::tapAlertButton("确定"));
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(driver::navigationStack(_navigation.get()).size(), 2u);
}

TEST_F(FeedbackScreenTest, FeedbackIsPostedWithTheContactThankedAndTheScreenCloses) {
    driver::typeText(_screen->contentTextView(), "抢购时摇一摇不灵敏");
    driver::typeText(_screen->contactField(), "13800138000");
    driver::tap(_screen->submitButton());
    const auto calls = posted();
    ASSERT_EQ(calls.size(), 1u);
    // The arguments are the feedback text first and the contact second.
    EXPECT_EQ(calls[0].arguments, QVariantList({"抢购时摇一摇不灵敏", "13800138000"}));
    ASSERT_NE(driver::visibleAlert(), nullptr);
    EXPECT_EQ(driver::visibleAlert()->message(), "感谢您的反馈！");
    // The screen pops itself while the thanks alert is still up; the alert is dismissed only after
    // the pop.
    EXPECT_TRUE(driver::waitFor([&] { return driver::navigationStack(_navigation.get()).size() == 1; }));
    EXPECT_TRUE(driver::tapAlertButton("确定"));
}
