#include "ReplyCacheEntity.h"

#include "DataTypeManipulation.h"
#include "QuVan_CCoredataService.h"
#include "UserDefaults.h"

namespace ReplyCacheEntity {

namespace {

// A null text (a reply that could not be written as JSON) leaves dicstr missing.
std::optional<QString> attribute(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

std::optional<QString> userIdText(const kit::Value& userId)
{
    if (userId.isString())
        return userId.toString();
    if (userId.isNumber())
        return userId.description();
    return std::nullopt;
}

std::optional<QString> currentUserId()
{
    return userIdText(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["userid"]);
}

std::optional<kit::ObjectStore::Object> query(const QString& entity, const kit::Value& userId, const QString& url)
{
    auto found = QuVan_CCoredataService::defaultService().managedObjectContext().fetch(
        entity, {{QStringLiteral("userid"), userIdText(userId)}, {QStringLiteral("url"), url}});
    if (found.empty())
        return std::nullopt;
    return found.back();
}

kit::Value dicQuery(const QString& entity, const kit::Value& userId, const QString& url)
{
    const auto object = query(entity, userId, url);
    if (!object)
        return kit::Value();
    const std::optional<QString> text = object->value(QStringLiteral("dicstr"));
    return text ? DataTypeManipulation::jsonStringToDictionary(*text) : kit::Value();
}

void update(const QString& entity, const QString& url, const QString& text)
{
    const std::optional<QString> userId = currentUserId();
    kit::ObjectStore& context = QuVan_CCoredataService::defaultService().managedObjectContext();
    const auto found = context.fetch(entity, {{QStringLiteral("userid"), userId}, {QStringLiteral("url"), url}});
    if (found.empty()) {
        insert(entity, url, text);
        return;
    }
    context.update(found.back(), {{QStringLiteral("dicstr"), attribute(text)}});
    // A failed save keeps the change pending for the next one; the cache still answers from it.
    context.save();
}

void insert(const QString& entity, const QString& url, const QString& text)
{
    kit::ObjectStore& context = QuVan_CCoredataService::defaultService().managedObjectContext();
    context.insert(entity,
                   {{QStringLiteral("userid"), currentUserId()},
                    {QStringLiteral("url"), url},
                    {QStringLiteral("dicstr"), attribute(text)}});
    context.save();
}

}  // namespace ReplyCacheEntity
