#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The collection, wallet, order, comment, bill and bus-booking endpoints of QVHttpClient.
class QVHttpClientRecordsEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
