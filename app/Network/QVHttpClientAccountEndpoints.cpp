#include "QVHttpClientAccountEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientAccountEndpoints::samples()
{
    return {};
}
