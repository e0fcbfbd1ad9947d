/*
 * Checks that kits::UrlOpener::openURL either refuses a link or hands it to the installed handler
 * exactly once, in a normalised form, and that the return value follows the handler's result.
 * setHandler is static, so each test installs a recording handler and resets it with an empty one
 * before it ends.
 */
#include "platform/kits/url_opener/url_opener.h"

#include <gtest/gtest.h>

using kits::UrlOpener;

TEST(UrlOpener, LinksFromServerTextOpenOnlyInTheirSafeForm) {
    const struct {
        QString link;
        QString opened; // empty: refused
    } cases[] = {
        {"tel://025-8888 6666", "tel:025-88886666"},
        {"tel://+86 138 0013 8000", "tel:+8613800138000"},
        {"tel://400-800-1234;ext=9,#*", "tel:400-800-12349"},
        {"tel:110", "tel:110"},
        {"tel://客服", ""},
        {"mailto://jobs@example.com", "mailto:jobs@example.com"},
        {"mailto://jobs@example.com?attach=/etc/passwd&body=x", "mailto:jobs@example.com"},
        {"mailto://no-address", ""},
        {"mailto://a@example.com,b@example.com", ""},
        {"mailto://hr@example.com%0D%0ABcc:x@example.com", ""},
        {"mailto://<hr@example.com>", ""},
        {"mailto://hr@localhost", ""},
        {"mailto:// hr.jobs+cv@shop-1.example.com ", "mailto:hr.jobs+cv@shop-1.example.com"},
        {"http://127.0.0.1:8080/activity/product/getByID/42",
         "http://127.0.0.1:8080/activity/product/getByID/42"},
        {"https://example.com/a?b=c", "https://example.com/a?b=c"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"sms://10086", ""},
        {"no scheme", ""},
        {"", ""},
    };
    QList<QUrl> opened;
    UrlOpener::setHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        opened.clear();
        // openURL is true only when the link is accepted and the handler returns true; a refused
        // link gives false without reaching the handler.
        EXPECT_EQ(UrlOpener::openURL(c.link), !c.opened.isEmpty());
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().toString(), c.opened);
        }
    }
    // Resetting drops the recorder, which captures the local list by reference.
    UrlOpener::setHandler({});
}

TEST(UrlOpener, HandlerThatFailsIsReported) {
    UrlOpener::setHandler([](const QUrl&) { return false; });
    // A valid tel link still yields false when the handler reports failure.
    EXPECT_FALSE(UrlOpener::openURL("tel://110"));
    UrlOpener::setHandler({});
}
