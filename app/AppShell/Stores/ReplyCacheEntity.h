#pragma once

#include "kit/db/ObjectStore.h"
#include "kit/foundation/Value.h"

#include <QString>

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
// Changes are queued on the cache's queue under the user signed in now, and the caller goes on
// at once; each is saved by its job (a failed save keeps it in memory for the next).
void update(const QString& entity, const QString& url, const QString& text);
void insert(const QString& entity, const QString& url, const QString& text);

}  // namespace ReplyCacheEntity
