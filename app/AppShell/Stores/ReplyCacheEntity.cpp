#include "ReplyCacheEntity.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "QuVan_CCoredataService.h"
#include "UserDefaults.h"

#include "kit/db/WriteQueue.h"
#include "kit/foundation/HiddenText.h"

namespace ReplyCacheEntity {

namespace {

// A null text (a reply that could not be written as JSON) leaves dicstr missing.
std::optional<QString> attribute(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// On the cache's queue: a new entry, saved.
bool insertAndSave(kit::ObjectStore& context, const QString& entity, const std::optional<QString>& userId,
                   const QString& url, const QString& text)
{
    context.insert(entity,
                   {{QStringLiteral("userid"), userId},
                    {QStringLiteral("url"), url},
                    {QStringLiteral("dicstr"), attribute(text)}});
    // A failed save keeps the change pending for the next one; the cache still answers from it.
    return context.save();
}

// A cached reply is kept as the server sent it: read back, it is shown as a fresh reply is
// (QVHttpClientCore::parseReply), its hidden characters written out.
kit::Value storedReply(const QString& text)
{
    kit::Value reply = DataTypeManipulation::jsonStringToDictionary(text);
    kit::HiddenText::writeOut(reply);
    return reply;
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
    QuVan_CCoredataService& service = QuVan_CCoredataService::defaultService();
    service.queue().waitForWrites();
    auto found = service.managedObjectContext().fetch(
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
    return text ? storedReply(*text) : kit::Value();
}

void dicQueryLater(const QString& entity, const kit::Value& userId, const QString& url,
                   std::function<void(const kit::Value&)> done)
{
    const std::optional<QString> id = userIdText(userId);
    QuVan_CCoredataService& service = QuVan_CCoredataService::defaultService();
    kit::ObjectStore* context = &service.managedObjectContext();
    service.queue().read(
        [context, entity, id, url] {
            const auto found = context->fetch(entity, {{QStringLiteral("userid"), id}, {QStringLiteral("url"), url}});
            const std::optional<QString> text =
                found.empty() ? std::nullopt : found.back().value(QStringLiteral("dicstr"));
            return text ? storedReply(*text) : kit::Value();
        },
        [done = std::move(done)](const kit::Value& reply) {
            if (done)
                done(reply);
        });
}

void update(const QString& entity, const QString& url, const QString& text)
{
    // The entry belongs to whoever is signed in when the reply arrives, not when its job runs.
    const std::optional<QString> userId = currentUserId();
    QuVan_CCoredataService& service = QuVan_CCoredataService::defaultService();
    kit::ObjectStore* context = &service.managedObjectContext();
    service.queue().async([context, entity, userId, url, text] {
        const auto found = context->fetch(entity, {{QStringLiteral("userid"), userId}, {QStringLiteral("url"), url}});
        if (found.empty())
            return insertAndSave(*context, entity, userId, url, text);
        context->update(found.back(), {{QStringLiteral("dicstr"), attribute(text)}});
        return context->save();
    });
}

void insert(const QString& entity, const QString& url, const QString& text)
{
    const std::optional<QString> userId = currentUserId();
    QuVan_CCoredataService& service = QuVan_CCoredataService::defaultService();
    kit::ObjectStore* context = &service.managedObjectContext();
    service.queue().async(
        [context, entity, userId, url, text] { return insertAndSave(*context, entity, userId, url, text); });
}

}  // namespace ReplyCacheEntity
