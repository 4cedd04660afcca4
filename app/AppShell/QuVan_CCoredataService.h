#pragma once

#include "kit/db/ObjectStore.h"

#include <QString>

#include <memory>
#include <vector>

// The reply cache's store: the model "QuVan_C" (entities ComUrlDicModel and FundHouseDeleModel,
// each with the optional texts dicstr, userid and url) in Caches/QuVan_C.sqlite. Made on first
// use and kept for the life of the process.
class QuVan_CCoredataService {
public:
    static QuVan_CCoredataService& defaultService();

    const std::vector<kit::ObjectStore::Entity>& managedObjectModel() const;
    // The context the cache services fetch from and save; it holds the store file too.
    kit::ObjectStore& managedObjectContext();
    QString applicationCachesDirectory() const;
    // Saves pending changes; a failure is logged as "Unresolved error".
    void saveContext();

private:
    QuVan_CCoredataService();
    std::unique_ptr<kit::ObjectStore> context_;
};
