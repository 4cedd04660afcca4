#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The assistant, delegation, housekeeper, statistics and red-packet endpoints of QVHttpClient.
class QVHttpClientHousekeeperEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
