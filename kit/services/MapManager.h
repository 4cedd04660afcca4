#pragma once

#include <QString>

#include <functional>

namespace kit {

// The map component's manager: started once at launch with the application's key. It reports
// the state of its network link to a callback (0 means connected).
class MapManager {
public:
    static MapManager& shared();
    bool start(const QString& key, const std::function<void(int errorCode)>& onNetworkState);
    bool isStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace kit
