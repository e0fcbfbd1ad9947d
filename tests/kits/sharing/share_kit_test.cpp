/*
 * Tests ShareKit's static API. Sharing to a chosen service copies the title and link to the
 * clipboard and reports Success through the callback. The tests also check the clipboard text when
 * the title or the link is empty, the order and titles of connected services, and which returned
 * URLs the kit claims. Connections are kept by ShareKit itself, so a service connected twice must
 * still be listed once.
 */
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/sharing/share_kit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace kits;

TEST(ShareKit, ChosenServiceCopiesTextAndLinkAndReportsSuccess) {
    const ShareContent content{"秋季新品-Quellary",
                               "",
                               ShareKit::imageWithUrl("http://127.0.0.1:8080/p/1.jpg"),
                               "秋季新品-Quellary",
                               "http://127.0.0.1:8080/activity/product/getByID/42",
                               "",
                               kShareMediaTypeNews};
    std::optional<ShareResponseState> state;
    // The clipboard is checked as soon as shareContent returns, but the callback may arrive only
    // through the event loop, so the test waits for it.
    ShareKit::shareContent(ShareService::WeChat, content, [&](ShareResponseState s, const ShareError& error) {
        state = s;
        EXPECT_EQ(error.code, 0);
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "秋季新品-Quellary\nhttp://127.0.0.1:8080/activity/product/getByID/42");
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.has_value(); }));
    EXPECT_EQ(*state, ShareResponseState::Success);
}

TEST(ShareKit, ClipboardTextOfContentWithoutTextOrLink) {
    // A title alone or a link alone is copied without the joining newline.
    EXPECT_EQ(ShareKit::clipboardTextOfContent({"only text", "", {}, "", "", "", kShareMediaTypeNews}),
              "only text");
    EXPECT_EQ(ShareKit::clipboardTextOfContent({"", "", {}, "", "http://x/1", "", kShareMediaTypeNews}),
              "http://x/1");
}

TEST(ShareKit, ConnectedServicesInConnectionOrderEachOnce) {
    // Weibo is connected twice, plainly and with the SDK, yet must appear once, and the list
    // follows the order of first connection.
    ShareKit::connectSinaWeibo("123456789", "secret", "");
    ShareKit::connectSinaWeiboWithSdk("123456789", "secret", "", "MicroblogSdk");
    ShareKit::connectQZone("987654321", "key", "QQApi", "QQAuth");
    ShareKit::connectQQ("987654321", "QQApi", "QQAuth");
    ShareKit::connectWeChat("wx0123456789abcdef", "secret", "WeChatApi");
    const QList<ShareService> expected{ShareService::SinaWeibo, ShareService::QZone, ShareService::QQ,
                                       ShareService::WeChat};
    EXPECT_EQ(ShareKit::connectedServices(), expected);
    QStringList titles;
    for (const auto service : expected) {
        titles << ShareKit::titleOfService(service);
    }
    EXPECT_EQ(titles, QStringList({"新浪微博", "QQ空间", "QQ", "微信"}));

    // The "tencent" scheme with the QQ id and a scheme equal to the WeChat app id in any letter
    // case are claimed; unknown ids and URLs without a scheme are declined.
    EXPECT_TRUE(ShareKit::handleOpenURL(QUrl("tencent987654321://qzapp/mqzone/0"), nullptr));
    EXPECT_TRUE(ShareKit::handleOpenURL(QUrl("WX0123456789ABCDEF://pay"), nullptr));
    EXPECT_FALSE(ShareKit::handleOpenURL(QUrl("tencent111://x"), nullptr));
    EXPECT_FALSE(ShareKit::handleOpenURL(QUrl("no-scheme"), nullptr));
}
