/*
 * Answers the phone-style reachability question on a desktop, trying three sources in turn: a
 * source installed by tests, then Qt's network information backend when one loads and knows, then
 * a scan of the system's interfaces. Both statusOf overloads read only their arguments, so the
 * mapping rules can be exercised without a real network. The replaced source is one process-wide
 * function shared by every Reachability value.
 */
#include "platform/net/reachability/reachability.h"

#include <algorithm>

namespace net {

namespace {

// Point-to-point, Phonet and 802.16 links are taken as cellular; any other usable interface is
// treated as Wi-Fi by statusOf.
bool isCellular(QNetworkInterface::InterfaceType type) {
    return type == QNetworkInterface::Ppp || type == QNetworkInterface::Phonet ||
           type == QNetworkInterface::Ieee80216;
}

QList<Reachability::Interface> systemInterfaces() {
    QList<Reachability::Interface> result;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        const auto entries = interface.addressEntries();
        result.append(
            {interface.type(),
             flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning),
             flags.testFlag(QNetworkInterface::IsLoopBack),
             std::any_of(entries.begin(), entries.end(), [](const QNetworkAddressEntry& entry) {
                 // Link-local addresses are self-assigned without any network, so an interface
                 // holding only those does not count as having an address.
                 return !entry.ip().isLinkLocal() && !entry.ip().isNull();
             })});
    }
    return result;
}

// A single source for the whole process; it stays empty until setStatusSource installs one, and
// while empty the system answers.
Reachability::StatusSource& replacedSource() {
    static Reachability::StatusSource source;
    return source;
}

QNetworkInformation* systemInformation() {
    // Loads the default backend on first use; if none loads, the instance stays null and the
    // caller falls back to the interface scan.
    if (QNetworkInformation::instance() == nullptr) {
        QNetworkInformation::loadDefaultBackend();
    }
    return QNetworkInformation::instance();
}

} // namespace

Reachability Reachability::reachabilityForInternetConnection() {
    return Reachability();
}

void Reachability::setStatusSource(StatusSource source) {
    replacedSource() = std::move(source);
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    if (const auto& source = replacedSource()) {
        return source();
    }
    if (const auto* information = systemInformation()) {
        // An Unknown reachability gives no value here, so the interface scan still gets its say.
        if (const auto status = statusOf(information->reachability(), information->transportMedium())) {
            return *status;
        }
    }
    return statusOf(systemInterfaces());
}

std::optional<NetworkStatus> Reachability::statusOf(QNetworkInformation::Reachability reachability,
                                                    QNetworkInformation::TransportMedium medium) {
    // Local means a network without the internet, so it counts as not reachable; Site and Online
    // fall through to the medium.
    switch (reachability) {
    case QNetworkInformation::Reachability::Unknown:
        return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return NetworkStatus::NotReachable;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    // Every medium but Cellular, Ethernet included, reads as Wi-Fi.
    return medium == QNetworkInformation::TransportMedium::Cellular ? NetworkStatus::ReachableViaWWAN
                                                                    : NetworkStatus::ReachableViaWiFi;
}

NetworkStatus Reachability::statusOf(const QList<Interface>& interfaces) {
    bool cellular = false;
    for (const auto& interface : interfaces) {
        // Down, loopback and address-less interfaces are skipped, so a machine with only loopback
        // gives NotReachable.
        if (!interface.upAndRunning || interface.loopback || !interface.hasAddress) {
            continue;
        }
        // The first usable non-cellular interface answers at once, whatever follows: ppp0 and eth0
        // both up gives ReachableViaWiFi.
        if (!isCellular(interface.type)) {
            return NetworkStatus::ReachableViaWiFi;
        }
        cellular = true;
    }
    return cellular ? NetworkStatus::ReachableViaWWAN : NetworkStatus::NotReachable;
}

} // namespace net
