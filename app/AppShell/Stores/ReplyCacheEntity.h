#pragma once

#include "kit/db/ObjectStore.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <functional>
#include <optional>

// What the two reply-cache services share, for the entity each of them serves.
namespace ReplyCacheEntity {

// The user id entries are filed under now: the userid of the stored login data as text, or
// nothing while nobody is signed in.
std::optional<QString> currentUserId();
// A user id as the entries hold it: a text as it is, a number in decimal, nothing for nothing.
std::optional<QString> userIdText(const kit::Value& userId);

// Lookups wait for the changes queued before them (for code off the main thread, and tests).
std::optional<kit::ObjectStore::Object> query(const QString& entity, const kit::Value& userId, const QString& url);
kit::Value dicQuery(const QString& entity, const kit::Value& userId, const QString& url);
// The same read queued behind the changes before it; `done` hears the reply (or nothing) on the
// main thread, which never waits for the disk.
void dicQueryLater(const QString& entity, const kit::Value& userId, const QString& url,
                   std::function<void(const kit::Value&)> done);
// Changes are queued on the cache's queue under the user signed in now, and the caller goes on
// at once; each is saved by its job (a failed save keeps it in memory for the next).
void update(const QString& entity, const QString& url, const QString& text);
void insert(const QString& entity, const QString& url, const QString& text);

}  // namespace ReplyCacheEntity

// The operations of a reply-cache service, on the entity `Service::entityName` names.
template <class Service>
class ReplyCacheService {
public:
    static std::optional<kit::ObjectStore::Object> queryByUserId(const kit::Value& userId, const QString& andUrlStr)
    {
        return ReplyCacheEntity::query(entity(), userId, andUrlStr);
    }
    // The entry's reply as a dictionary, or nothing (no entry, or not JSON).
    static kit::Value dicQueryByUserId(const kit::Value& userId, const QString& andUrlStr)
    {
        return ReplyCacheEntity::dicQuery(entity(), userId, andUrlStr);
    }
    static void dicQueryByUserIdLater(const kit::Value& userId, const QString& andUrlStr,
                                      std::function<void(const kit::Value&)> done)
    {
        ReplyCacheEntity::dicQueryLater(entity(), userId, andUrlStr, std::move(done));
    }
    // Update-or-insert under the user id of the stored login data.
    static void updateWithUrlStr(const QString& urlStr, const QString& model)
    {
        ReplyCacheEntity::update(entity(), urlStr, model);
    }
    static void insertWithUrlStr(const QString& urlStr, const QString& model)
    {
        ReplyCacheEntity::insert(entity(), urlStr, model);
    }

protected:
    static QString entity() { return QString::fromLatin1(Service::entityName); }
};
