/*
 * Ties the general reply cache to its entity name and forwards each call to ReplyCacheEntity,
 * which does the actual lookup and storage.
 */
#include "ComUrlDicCoredataService.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "ReplyCacheEntity.h"

namespace {

const QString kEntity = QString::fromLatin1(ComUrlDicCoredataService::entityName);

}  // namespace

std::optional<kit::ObjectStore::Object> ComUrlDicCoredataService::queryByUserId(const kit::Value& userId,
                                                                                const QString& andUrlStr)
{
    return ReplyCacheEntity::query(kEntity, userId, andUrlStr);
}

kit::Value ComUrlDicCoredataService::dicQueryByUserId(const kit::Value& userId, const QString& andUrlStr)
{
    return ReplyCacheEntity::dicQuery(kEntity, userId, andUrlStr);
}

void ComUrlDicCoredataService::updateWithUrlStr(const QString& urlStr, const QString& model)
{
    ReplyCacheEntity::update(kEntity, urlStr, model);
}

// Turns the dictionary into JSON text first, so the entry has the same form as one from
// updateWithUrlStr and dicQueryByUserId can read it back.
void ComUrlDicCoredataService::updateWithUrlStr_modelDic(const QString& urlStr, const kit::Value& modelDic)
{
    ReplyCacheEntity::update(kEntity, urlStr, DataTypeManipulation::dictionaryToJsonString(modelDic));
}

// Goes straight to the insert, without the search for an existing entry that an update makes.
void ComUrlDicCoredataService::insertWithUrlStr(const QString& urlStr, const QString& model)
{
    ReplyCacheEntity::insert(kEntity, urlStr, model);
}
