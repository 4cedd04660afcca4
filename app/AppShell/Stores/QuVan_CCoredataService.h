#pragma once

#include "kit/db/ObjectStore.h"

#include <QString>

#include <memory>
#include <vector>

namespace kit {
class WriteQueue;
}

// The reply cache's store: the model "QuVan_C" (entities ComUrlDicModel and FundHouseDeleModel,
// each with the optional texts dicstr, userid and url) in Caches/QuVan_C.sqlite. Made on first
// use and kept for the life of the process.
//
// The main thread never fetches or saves the context: the cache services run each change (its
// fetch, the change in memory and the save) as one job of queue(), and their lookups wait for
// the jobs queued before them. Changes a failed save left in memory go with the next save.
class QuVan_CCoredataService {
public:
    static QuVan_CCoredataService& defaultService();

    const std::vector<kit::ObjectStore::Entity>& managedObjectModel() const;
    // The context the cache services fetch from and save; it holds the store file too. Used
    // inside jobs of queue(), or after waitForWrites().
    kit::ObjectStore& managedObjectContext();
    // The queue every fetch and save of the context goes through, in order.
    kit::WriteQueue& queue() const;
    QString applicationCachesDirectory() const;
    // Queues a save of the pending changes; a failure is logged as "Unresolved error".
    void saveContext();

private:
    QuVan_CCoredataService();
    std::unique_ptr<kit::ObjectStore> context_;
};
