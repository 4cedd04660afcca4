#include "QVHttpClientRoomAndCommentEndpoints.h"

#include "QVHttpClient.h"

std::vector<QVEndpointSample> QVHttpClientRoomAndCommentEndpoints::samples()
{
    return {};
}
