/*
 * Keeps one object store over a SQLite file in the caches folder and pairs it with a write queue
 * named after that file's path. Callers reach both through the single service and use the store
 * inside jobs of the queue, which keeps its fetches and saves in order.
 */
#include "QuVan_CCoredataService.h"

#include "kit/db/WriteQueue.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

namespace {

// Each entity gives its name, its attributes, then userid and url, the pair the reply cache
// fetches an entry by.
const std::vector<kit::ObjectStore::Entity>& model()
{
    static const std::vector<kit::ObjectStore::Entity> entities = {
        {QStringLiteral("ComUrlDicModel"),
         {QStringLiteral("dicstr"), QStringLiteral("userid"), QStringLiteral("url")},
         {QStringLiteral("userid"), QStringLiteral("url")}},
        {QStringLiteral("FundHouseDeleModel"),
         {QStringLiteral("userid"), QStringLiteral("dicstr"), QStringLiteral("url")},
         {QStringLiteral("userid"), QStringLiteral("url")}},
    };
    return entities;
}

}  // namespace

QuVan_CCoredataService& QuVan_CCoredataService::defaultService()
{
    // Never destroyed: a job of its queue may still be saving while the program ends.
    static auto* service = new QuVan_CCoredataService();
    return *service;
}

QuVan_CCoredataService::QuVan_CCoredataService()
    : context_(
          std::make_unique<kit::ObjectStore>(applicationCachesDirectory() + QStringLiteral("/QuVan_C.sqlite"), model()))
{
}

const std::vector<kit::ObjectStore::Entity>& QuVan_CCoredataService::managedObjectModel() const
{
    return model();
}

kit::ObjectStore& QuVan_CCoredataService::managedObjectContext()
{
    return *context_;
}

kit::WriteQueue& QuVan_CCoredataService::queue() const
{
    return kit::WriteQueue::named(context_->filePath());
}

QString QuVan_CCoredataService::applicationCachesDirectory() const
{
    return kit::Paths::caches();
}

void QuVan_CCoredataService::saveContext()
{
    kit::ObjectStore* context = context_.get();
    // The job holds a bare pointer to the store, which stays valid because the service is never
    // destroyed. With nothing pending it succeeds without saving.
    queue().async([context] {
        if (!context->hasChanges() || context->save())
            return true;
        // Read in the same job as the failed save, before a later job can save again and replace
        // the error.
        const kit::ObjectStore::Error error = context->lastError();
        kit::logf(QStringLiteral("Unresolved error %@, %@"),
                  {error.message,
                   kit::Value::dictionary(
                       {{QStringLiteral("code"), error.code}, {QStringLiteral("path"), context->filePath()}})});
        return false;
    });
}
