#pragma once

#include "ReplyCacheEntity.h"

// The cached replies of the delegation list (entity FundHouseDeleModel), kept apart from the
// general cache under the same (user id, address) key.
class FundHouseDeleCoredataService : public ReplyCacheService<FundHouseDeleCoredataService> {
public:
    static constexpr const char* entityName = "FundHouseDeleModel";
};
