#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The screened project list of QVHttpClient: the pages of the commercial list and of the
// recommended list's screened part. A request that cannot be built reports {message: "请求超时"}
// at once.
class QVHttpClientScreeningEndpoints : protected virtual QVEndpointFamily {
public:
    // "newhouse/list": stores the list choice under `BuildingDishScreening` first; signed out, the
    // credentials go as empty texts; `websitecode` "cd"; a missing area key goes as "0", missing
    // price and feature keys as empty texts.
    void postGetBuildingScreening(const kit::Value& areakey, const kit::Value& pricekey, const kit::Value& featurekey,
                                  int pageIndex, int pageSize, const kit::Value& htype,
                                  const kit::Value& buildingDishScreening, const kit::Value& ispoop);
};
