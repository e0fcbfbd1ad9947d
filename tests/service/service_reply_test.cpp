/*
 * Checks that ServiceReply::message turns a decoded reply map into the text to show, and that
 * reportFailure passes only failures to its callback. The expected texts for an unreachable
 * service and for any other unusable reply are each kept once, as the two constants below.
 */
#include "service/service_reply.h"

#include <gtest/gtest.h>

namespace {

const QString kUnreachable = QStringLiteral("当前网络不可达，请检查网络连接");
// Expected for every failure without a usable msg: an undecodable body, a refusal whose msg is
// missing or empty, and an empty map.
const QString kUnavailable = QStringLiteral("服务暂时不可用，请稍后重试");

// Status decides what a missing msg means: a success without msg gives empty text, while a refusal
// without one falls back to kUnavailable.
TEST(ServiceReplyTest, MessageIsTheMsgOrSaysWhyThereIsNone) {
    const struct {
        const char* name;
        QVariantMap reply;
        QString expected;
    } cases[] = {
        {"refusal with msg",
         {{"status", 10005}, {"msg", QStringLiteral("手机号或密码错误")}},
         "手机号或密码错误"},
        {"success with msg", {{"status", 10000}, {"msg", QStringLiteral("状态正常")}}, "状态正常"},
        {"success without msg", {{"status", 10000}}, ""},
        {"service unreachable", ServiceReply::failureReply("Connection refused", true), kUnreachable},
        {"reply undecodable", ServiceReply::failureReply("illegal value", false), kUnavailable},
        {"refusal without msg", {{"status", 10005}}, kUnavailable},
        {"refusal with empty msg", {{"status", 10005}, {"msg", QString()}}, kUnavailable},
        {"not an object", {}, kUnavailable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServiceReply::message(c.reply), c.expected) << c.name;
    }
}

// A status given as the string "10000" still counts as success. A refusal with an empty callback
// still returns true, and only the unreachable failure reaches reported.
TEST(ServiceReplyTest, OnlyFailuresAreReported) {
    QStringList reported;
    const auto onFailure = [&reported](const QString& message) { reported << message; };
    EXPECT_FALSE(ServiceReply::reportFailure({{"status", "10000"}}, onFailure));
    EXPECT_TRUE(ServiceReply::reportFailure(ServiceReply::failureReply("timed out", true), onFailure));
    EXPECT_TRUE(ServiceReply::reportFailure({{"status", 10001}, {"msg", "no"}}, {}));
    EXPECT_EQ(reported, QStringList({kUnreachable}));
}

} // namespace
