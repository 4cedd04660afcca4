#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The referral, share, search and subscription-list endpoints of QVHttpClient.
class QVHttpClientReferralEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
