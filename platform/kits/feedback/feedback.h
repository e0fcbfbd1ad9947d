#pragma once

#include <QString>

namespace kits {

// The in-app feedback kit: given its application key at start-up; its own screen is
// FeedbackViewController. There is no feedback service behind it: a posted feedback is only
// recorded with the kit's calls.
class Feedback {
public:
    static void setAppkey(const QString& appKey);
    [[nodiscard]] static QString appkey();
    static void postFeedbackContact(const QString& content, const QString& contact);
};

} // namespace kits
