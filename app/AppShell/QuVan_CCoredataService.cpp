#include "QuVan_CCoredataService.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

namespace {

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
    static QuVan_CCoredataService service;
    return service;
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

QString QuVan_CCoredataService::applicationCachesDirectory() const
{
    return kit::Paths::caches();
}

void QuVan_CCoredataService::saveContext()
{
    if (!context_->hasChanges() || context_->save())
        return;
    const kit::ObjectStore::Error error = context_->lastError();
    kit::logf(QStringLiteral("Unresolved error %@, %@"),
              {error.message,
               kit::Value::dictionary(
                   {{QStringLiteral("code"), error.code}, {QStringLiteral("path"), context_->filePath()}})});
}
