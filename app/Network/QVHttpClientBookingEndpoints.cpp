#include "QVHttpClientBookingEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientBookingEndpoints::samples()
{
    return {};
}
