#include "QVHttpClientOrderEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientOrderEndpoints::samples()
{
    return {};
}
