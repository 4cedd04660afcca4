#include "QVHttpClientRecordsEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientRecordsEndpoints::samples()
{
    return {};
}
