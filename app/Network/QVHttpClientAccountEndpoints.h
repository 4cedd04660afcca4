#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The user and account endpoints of QVHttpClient.
class QVHttpClientAccountEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
