#include "QVHttpClientScreeningEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientScreeningEndpoints::samples()
{
    return {};
}
