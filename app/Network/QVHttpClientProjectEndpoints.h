#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The project, favourite, comparison, dynamics and rating endpoints of QVHttpClient.
class QVHttpClientProjectEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
