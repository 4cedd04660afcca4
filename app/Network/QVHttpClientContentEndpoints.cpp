#include "QVHttpClientContentEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientContentEndpoints::samples()
{
    return {};
}
