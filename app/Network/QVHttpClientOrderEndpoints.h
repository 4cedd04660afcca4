#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The coupon, order and payment endpoints of QVHttpClient.
class QVHttpClientOrderEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
