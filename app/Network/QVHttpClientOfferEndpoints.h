#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The offer list and detail, share record and subscription project endpoints of QVHttpClient.
class QVHttpClientOfferEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
