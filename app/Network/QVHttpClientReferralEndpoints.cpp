#include "QVHttpClientReferralEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientReferralEndpoints::samples()
{
    return {};
}
