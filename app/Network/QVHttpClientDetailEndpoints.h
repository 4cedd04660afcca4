#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The offer detail, news, search-term and region endpoints of QVHttpClient.
class QVHttpClientDetailEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
