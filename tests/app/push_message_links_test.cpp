/*
 * Checks that a custom push message opens a screen on the home tab whose text view keeps the
 * content as sent, marks the phone number and web address in it as links, and hands each tapped
 * link's URL to the URL opener.
 */
#include "app/main_tab_bar_controller.h"
#include "app/push_notification_view_controller.h"
#include "platform/kits/push/push_kit.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/driver/driver.h"

#include <QPlainTextEdit>

TEST_F(AppTest, PushMessageShowsPhoneNumbersAndWebLinksAsTappableLinks) {
    // The first launch opens on the welcome pages; relaunching makes the tab bar the window's
    // root, which the cast below needs.
    launch();
    quit();
    launch();
    auto tabBar = std::dynamic_pointer_cast<MainTabBarController>(window()->rootViewController());
    ASSERT_TRUE(tabBar);
    std::vector<QString> opened;
    // Records each URL instead of opening it; since `opened` is captured by reference, the handler
    // is cleared at the end.
    kits::UrlOpener::setHandler([&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    });

    const QString content = "客服电话 400-820-8820，详情见 http://example.com/x?a=1 <b>秒杀</b>";
    kits::PushKit::deliverCustomMessage({{"content", content}});
    driver::settle();
    const auto stack = driver::navigationStack(
        dynamic_cast<ui::NavigationController*>(tabBar->viewControllers().front().get()));
    ASSERT_EQ(stack.size(), 2u);
    auto* screen = dynamic_cast<PushNotificationViewController*>(stack[1]);
    ASSERT_TRUE(screen);
    ui::TextView* textView = screen->contentTextView();
    EXPECT_EQ(textView->text(), content);
    // Offsets count characters: the number follows a four-character label and a space, so it
    // starts at 5 and is 12 long; the URL starts at 5 + 12 + 5 = 22 and is 24 long, and the bold
    // tag stays plain text.
    const std::vector<ui::DetectedLink> links = {{5, 12, "tel:400-820-8820"},
                                                 {22, 24, "http://example.com/x?a=1"}};
    EXPECT_EQ(textView->detectedLinks(), links);
    driver::saveScreenshot(window(), "push-message-links");

    // A tap in the middle of each link, sent through the window like a finger.
    QPlainTextEdit* editor = textView->editor();
    for (const ui::DetectedLink& link : links) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(link.start + link.length / 2);
        // Two pixels right of the caret at each link's middle character (11, then 34), mapped into
        // the text view's coordinates.
        const QPoint point =
            editor->viewport()->mapTo(textView, editor->cursorRect(cursor).center() + QPoint(2, 0));
        EXPECT_TRUE(driver::tapAt(textView, point));
    }
    EXPECT_EQ(opened, (std::vector<QString>{"tel:400-820-8820", "http://example.com/x?a=1"}));
    kits::UrlOpener::setHandler({});
}
