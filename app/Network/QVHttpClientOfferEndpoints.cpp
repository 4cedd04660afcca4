#include "QVHttpClientOfferEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientOfferEndpoints::samples()
{
    return {};
}
