#pragma once

#include "ReplyCacheEntity.h"

// The cached replies of the general endpoints (entity ComUrlDicModel): one entry per signed-in
// user id and request address, holding the reply's JSON text. Entries written while nobody is
// signed in carry no user id and are found only by lookups without one.
class ComUrlDicCoredataService : public ReplyCacheService<ComUrlDicCoredataService> {
public:
    static constexpr const char* entityName = "ComUrlDicModel";

    static void updateWithUrlStr_modelDic(const QString& urlStr, const kit::Value& modelDic);
};
