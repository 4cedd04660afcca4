#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The content, feedback and application-list endpoints of QVHttpClient.
class QVHttpClientContentEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
