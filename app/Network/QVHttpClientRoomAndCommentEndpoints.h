#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The comment, unit-type, room, viewing-bus, search and map endpoints of QVHttpClient.
class QVHttpClientRoomAndCommentEndpoints : protected virtual QVEndpointFamily {
public:
    // Every operation of this family with sample arguments, for the walk over all operations.
    static std::vector<QVEndpointSample> samples();
};
