#include "QVHttpClientProjectEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientProjectEndpoints::samples()
{
    return {};
}
