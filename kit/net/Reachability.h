#pragma once

namespace kit {

// Whether the device reaches the network, and whether over Wi-Fi. Read from the system's
// network information where it is available; a setting otherwise ($QUVAN_NETWORK = "wifi",
// "cellular" or "none"); tests script it with setOverride().
class Reachability {
public:
    enum class Status { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

    static Status currentStatus();
    static bool isReachable() { return currentStatus() != Status::NotReachable; }
    static bool isReachableViaWiFi() { return currentStatus() == Status::ReachableViaWiFi; }

    static void setOverride(Status status);
    static void clearOverride();
};

}  // namespace kit
