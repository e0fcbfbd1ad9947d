#pragma once

#include <QString>

namespace kits {

// The usage-analytics kit. The app logs no events of its own, so nothing leaves the machine:
// the kit keeps its switches and answers the online configuration with an empty one.
class Analytics {
public:
    // Posted on the kits' notification centre once updateOnlineConfig has an answer;
    // its user info is the online configuration.
    static constexpr auto kOnlineConfigDidFinishNotification = "OnlineConfigDidFinishNotification";
    static constexpr int kReportPolicyRealtime = 0;

    static void setLogEnabled(bool enabled);
    static void setAppVersion(const QString& version);
    static void startWithAppkeyReportPolicyChannelId(const QString& appKey, int reportPolicy,
                                                     const QString& channelId);
    // Answers on the main thread after the caller has returned, so an observer added right
    // after this call still hears the answer.
    static void updateOnlineConfig();
};

} // namespace kits
