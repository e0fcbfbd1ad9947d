/*
 * Checks that NotificationCenter calls only the handlers registered for the posted name. It also
 * checks that an observer ends when its token is removed or its context object is destroyed,
 * including removal by another handler while a post is running.
 */
#include "platform/foundation/notification_center.h"

#include <QObject>
#include <gtest/gtest.h>

using foundation::NotificationCenter;

TEST(NotificationCenter, PostsToEveryObserverOfTheNameOnly) {
    NotificationCenter center;
    int me = 0;
    int other = 0;
    center.addObserver("UPDATE_ME_VIEW", [&] { ++me; });
    center.addObserver("UPDATE_ME_VIEW", [&] { ++me; });
    center.addObserver("UPDATE_WHOLE_LIST", [&] { ++other; });
    center.postNotificationName("UPDATE_ME_VIEW");
    EXPECT_EQ(me, 2);
    EXPECT_EQ(other, 0);
}

TEST(NotificationCenter, ObserverEndsWithItsTokenOrContext) {
    NotificationCenter center;
    int calls = 0;
    auto token = center.addObserver("N", [&] { ++calls; });
    {
        QObject context;
        // Tied to context, this observer goes away when context is destroyed at the end of the
        // block.
        center.addObserver(
            "N", [&] { ++calls; }, &context);
        center.postNotificationName("N");
        EXPECT_EQ(calls, 2);
    }
    center.removeObserver(token);
    center.postNotificationName("N");
    EXPECT_EQ(calls, 2);
    // No observer is left for the name.
    EXPECT_EQ(center.observerCount("N"), 0);
}

TEST(NotificationCenter, HandlerMayRemoveAnotherObserverWhilePosting) {
    NotificationCenter center;
    int second = 0;
    NotificationCenter::Token secondToken = 0;
    // secondToken is captured by reference, so the handler uses the value assigned on the next
    // line.
    center.addObserver("N", [&] { center.removeObserver(secondToken); });
    secondToken = center.addObserver("N", [&] { ++second; });
    center.postNotificationName("N");
    // The second handler, removed by the first during the post, is not called.
    EXPECT_EQ(second, 0);
}
