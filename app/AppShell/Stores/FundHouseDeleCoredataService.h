#pragma once

#include "kit/db/ObjectStore.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The cached replies of the delegation list (entity FundHouseDeleModel), kept apart from the
// general cache under the same (user id, address) key.
class FundHouseDeleCoredataService {
public:
    static constexpr const char* entityName = "FundHouseDeleModel";

    static std::optional<kit::ObjectStore::Object> queryByUserId(const kit::Value& userId, const QString& andUrlStr);
    static kit::Value dicQueryByUserId(const kit::Value& userId, const QString& andUrlStr);
    static void updateWithUrlStr(const QString& urlStr, const QString& model);
    static void insertWithUrlStr(const QString& urlStr, const QString& model);
};
