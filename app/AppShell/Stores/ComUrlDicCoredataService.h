#pragma once

#include "kit/db/ObjectStore.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The cached replies of the general endpoints (entity ComUrlDicModel): one entry per signed-in
// user id and request address, holding the reply's JSON text. Entries written while nobody is
// signed in carry no user id and are found only by lookups without one.
class ComUrlDicCoredataService {
public:
    static constexpr const char* entityName = "ComUrlDicModel";

    static std::optional<kit::ObjectStore::Object> queryByUserId(const kit::Value& userId, const QString& andUrlStr);
    // The entry's reply as a dictionary, or nothing (no entry, or not JSON).
    static kit::Value dicQueryByUserId(const kit::Value& userId, const QString& andUrlStr);
    // Update-or-insert under the user id of the stored login data.
    static void updateWithUrlStr(const QString& urlStr, const QString& model);
    static void updateWithUrlStr_modelDic(const QString& urlStr, const kit::Value& modelDic);
    static void insertWithUrlStr(const QString& urlStr, const QString& model);
};
