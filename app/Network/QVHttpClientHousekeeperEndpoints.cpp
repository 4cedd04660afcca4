#include "QVHttpClientHousekeeperEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientHousekeeperEndpoints::samples()
{
    return {};
}
