/*
 * Notes that a non-empty key was given and reports state 0 to the callback through dispatch::main,
 * without contacting a server.
 */
#include "MapManager.h"

#include "kit/foundation/Dispatch.h"

namespace kit {

MapManager& MapManager::shared()
{
    static MapManager manager;
    return manager;
}

bool MapManager::start(const QString& key, const std::function<void(int)>& onNetworkState)
{
    if (key.isEmpty())
        return false;
    started_ = true;
    if (onNetworkState)
        dispatch::main([onNetworkState] { onNetworkState(0); });
    return true;
}

}  // namespace kit
