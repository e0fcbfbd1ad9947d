/*
 * Checks openContactLink over tel, mailto and other links. The UrlOpener handler stands in for the
 * desktop: it records each URL it is handed and returns whether it could open it. When a notice is
 * expected, a single-button alert must show with that message; it is dismissed before the next
 * case.
 */
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/alert_view.h"
#include "tests/support/driver/driver.h"
#include "widgets/contact_link.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char* link;
    bool desktopOpensIt;
    // The notice's message; empty when none shows.
    QString notice;
};

// A screen beneath, so the alert has a window to show over.
TEST(ContactLinkTest, WhatTheDesktopCannotOpenIsExplainedInANotice) {
    const auto window = driver::showWindow(ui::ViewController::create());
    // The script link expects a notice even though the handler would report success.
    const LinkCase cases[] = {
        {"tel://025-8456 1234", true, {}},
        {"tel://025-8456 1234", false, QStringLiteral("这台电脑无法拨打电话，请用手机拨打025-84561234")},
        {"tel://", false, QStringLiteral("这台电脑无法拨打电话")},
        {"mailto://hr@shuxiang.example", true, {}},
        {"mailto://hr@shuxiang.example", false,
         QStringLiteral("这台电脑无法发送邮件，请发邮件至hr@shuxiang.example")},
        {"mailto://hr@shuxiang.example?bcc=x@y.example", false,
         QStringLiteral("这台电脑无法发送邮件，请发邮件至hr@shuxiang.example")},
        {"mailto://not an address", false, QStringLiteral("这台电脑无法发送邮件")},
        {"http://127.0.0.1:8080/activity/42", false, QStringLiteral("这台电脑无法打开这个链接")},
        {"javascript:alert(1)", true, QStringLiteral("这台电脑无法打开这个链接")},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.link);
        QStringList handed;
        kits::UrlOpener::setHandler([&](const QUrl& url) {
            handed << url.toString();
            return c.desktopOpensIt;
        });
        openContactLink(QString::fromUtf8(c.link));
        driver::settle();
        ui::AlertView* alert = driver::visibleAlert();
        if (c.notice.isEmpty()) {
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(handed.size(), 1);
            continue;
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), c.notice);
        EXPECT_EQ(alert->numberOfButtons(), 1);
        driver::tapAlertButton("确定");
        EXPECT_EQ(driver::visibleAlert(), nullptr);
    }
    // Clears the handler so nothing later calls this test's lambda, whose captured locals are
    // gone.
    kits::UrlOpener::setHandler({});
}

} // namespace
