#include "Reachability.h"

#include <QNetworkInformation>
#include <QtGlobal>

#include <atomic>

namespace kit {

namespace {

std::atomic<int> overrideStatus{-1};

}  // namespace

Reachability::Status Reachability::currentStatus()
{
    const int forced = overrideStatus.load();
    if (forced >= 0)
        return static_cast<Status>(forced);
    // Read once: it is set when the app starts, and a list asks at every row it shows.
    static const QString setting = qEnvironmentVariable("QUVAN_NETWORK").toLower();
    if (setting == u"wifi")
        return Status::ReachableViaWiFi;
    if (setting == u"cellular")
        return Status::ReachableViaWWAN;
    if (setting == u"none")
        return Status::NotReachable;
    // Looking for a backend asks the system bus: where there is none, it is looked for once per
    // process, not at every question (a list asks for each row it shows).
    static const bool backend = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    if (QNetworkInformation* info = backend ? QNetworkInformation::instance() : nullptr) {
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
            return Status::NotReachable;
        if (info->transportMedium() == QNetworkInformation::TransportMedium::Cellular)
            return Status::ReachableViaWWAN;
        return Status::ReachableViaWiFi;
    }
    // No system information: a desktop on a wired or wireless LAN counts as Wi-Fi.
    return Status::ReachableViaWiFi;
}

void Reachability::setOverride(Status status)
{
    overrideStatus.store(static_cast<int>(status));
}

void Reachability::clearOverride()
{
    overrideStatus.store(-1);
}

}  // namespace kit
