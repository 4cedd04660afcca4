#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The screening, building, room, order and referral endpoints of QVHttpClient.
class QVHttpClientScreeningEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
