/*
 * Checks how Reachability turns what the system reports into a NetworkStatus: from
 * QNetworkInformation's reachability and transport medium, from a list of interfaces when the
 * system gives no answer, from the live system when asked at once, and from a status source that a
 * test can set and clear.
 */
#include "platform/net/reachability/reachability.h"

#include <gtest/gtest.h>

using net::NetworkStatus;
using net::Reachability;
using R = QNetworkInformation::Reachability;
using M = QNetworkInformation::TransportMedium;

// Online or Site counts as Wi-Fi for every medium but cellular, which gives WWAN. Local and
// Disconnected give NotReachable whatever the medium, and Unknown gives no status, which leaves
// the interfaces to decide.
TEST(Reachability, SystemInformationMapsToWiFiCellularOrNone) {
    const struct {
        R reachability;
        M medium;
        std::optional<NetworkStatus> status;
    } cases[] = {
        {R::Online, M::WiFi, NetworkStatus::ReachableViaWiFi},
        {R::Online, M::Ethernet, NetworkStatus::ReachableViaWiFi},
        {R::Online, M::Unknown, NetworkStatus::ReachableViaWiFi},
        {R::Site, M::WiFi, NetworkStatus::ReachableViaWiFi},
        {R::Online, M::Cellular, NetworkStatus::ReachableViaWWAN},
        {R::Local, M::WiFi, NetworkStatus::NotReachable},
        {R::Disconnected, M::Cellular, NetworkStatus::NotReachable},
        {R::Unknown, M::WiFi, std::nullopt},
    };
    for (const auto& c : cases) {
        // Tags a failing row with one number, reachability's value in the tens and medium's in the
        // units.
        SCOPED_TRACE(static_cast<int>(c.reachability) * 10 + static_cast<int>(c.medium));
        EXPECT_EQ(Reachability::statusOf(c.reachability, c.medium), c.status);
    }
}

TEST(Reachability, InterfacesDecideWhenTheSystemDoesNotKnow) {
    using T = QNetworkInterface::InterfaceType;
    const Reachability::Interface loopback{T::Loopback, true, true, true};
    const Reachability::Interface wired{T::Ethernet, true, false, true};
    const Reachability::Interface wiredDown{T::Ethernet, false, false, true};
    const Reachability::Interface wiredNoAddress{T::Ethernet, true, false, false};
    const Reachability::Interface modem{T::Ppp, true, false, true};
    const Reachability::Interface wifi{T::Wifi, true, false, true};

    // An empty list, or one whose only interfaces are loopback, down or without an address, gives
    // NotReachable; a wired interface up with an address gives Wi-Fi, and Wi-Fi outranks a modem.
    EXPECT_EQ(Reachability::statusOf(QList<Reachability::Interface>{}), NetworkStatus::NotReachable);
    EXPECT_EQ(Reachability::statusOf({loopback, wiredDown, wiredNoAddress}), NetworkStatus::NotReachable);
    EXPECT_EQ(Reachability::statusOf({loopback, wired}), NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(Reachability::statusOf({modem}), NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(Reachability::statusOf({modem, wifi}), NetworkStatus::ReachableViaWiFi);
}

TEST(Reachability, AskedSynchronouslyItAnswersAStatus) {
    const NetworkStatus status =
        Reachability::reachabilityForInternetConnection().currentReachabilityStatus();
    EXPECT_TRUE(status == NetworkStatus::NotReachable || status == NetworkStatus::ReachableViaWiFi ||
                status == NetworkStatus::ReachableViaWWAN);
}

TEST(Reachability, AReplacedSourceAnswersUntilItIsCleared) {
    const NetworkStatus system =
        Reachability::reachabilityForInternetConnection().currentReachabilityStatus();
    Reachability::setStatusSource([] { return NetworkStatus::ReachableViaWWAN; });
    EXPECT_EQ(Reachability::reachabilityForInternetConnection().currentReachabilityStatus(),
              NetworkStatus::ReachableViaWWAN);
    // An empty function clears the source, and the answer goes back to what the system said
    // before.
    Reachability::setStatusSource({});
    EXPECT_EQ(Reachability::reachabilityForInternetConnection().currentReachabilityStatus(), system);
}
