#include "QVHttpClientDetailEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientDetailEndpoints::samples()
{
    return {};
}
