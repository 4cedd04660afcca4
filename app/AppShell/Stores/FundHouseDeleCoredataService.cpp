/*
 * Runs the delegation list's reply cache through the same ReplyCacheEntity functions as the
 * general cache, with the entity name alone keeping the entries apart.
 */
#include "FundHouseDeleCoredataService.h"

#include "ReplyCacheEntity.h"

namespace {

const QString kEntity = QString::fromLatin1(FundHouseDeleCoredataService::entityName);

}  // namespace

std::optional<kit::ObjectStore::Object> FundHouseDeleCoredataService::queryByUserId(const kit::Value& userId,
                                                                                    const QString& andUrlStr)
{
    return ReplyCacheEntity::query(kEntity, userId, andUrlStr);
}

kit::Value FundHouseDeleCoredataService::dicQueryByUserId(const kit::Value& userId, const QString& andUrlStr)
{
    return ReplyCacheEntity::dicQuery(kEntity, userId, andUrlStr);
}

// Takes the reply as finished JSON text; a caller holding a dictionary has to serialize it first,
// or dicQueryByUserId finds nothing to parse.
void FundHouseDeleCoredataService::updateWithUrlStr(const QString& urlStr, const QString& model)
{
    ReplyCacheEntity::update(kEntity, urlStr, model);
}

void FundHouseDeleCoredataService::insertWithUrlStr(const QString& urlStr, const QString& model)
{
    ReplyCacheEntity::insert(kEntity, urlStr, model);
}
