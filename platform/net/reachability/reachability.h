#pragma once

#include <QList>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <functional>
#include <optional>

namespace net {

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// What a desktop's network looks like as the phone's reachability: Wi-Fi, cellular or none.
// A wired network counts as Wi-Fi, the nearest the phone knows.
class Reachability {
public:
    // One interface as the fallback sees it.
    struct Interface {
        QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
        bool upAndRunning = false;
        bool loopback = false;
        bool hasAddress = false;
    };

    [[nodiscard]] static Reachability reachabilityForInternetConnection();
    // Asked synchronously: the system's network information when it knows, else the interfaces.
    [[nodiscard]] NetworkStatus currentReachabilityStatus() const;

    using StatusSource = std::function<NetworkStatus()>;
    // Tests replace the system's answer; an empty source restores it.
    static void setStatusSource(StatusSource source);

    // Empty when the system's network information does not know.
    [[nodiscard]] static std::optional<NetworkStatus> statusOf(QNetworkInformation::Reachability reachability,
                                                               QNetworkInformation::TransportMedium medium);
    [[nodiscard]] static NetworkStatus statusOf(const QList<Interface>& interfaces);

private:
    Reachability() = default;
};

} // namespace net
