#pragma once

#include "QVEndpoint.h"

// One family of endpoint operations, mixed into QVHttpClient. Each typed operation of a
// family hands its row and its arguments to the client's one request builder.
class QVEndpointFamily {
public:
    virtual ~QVEndpointFamily() = default;

protected:
    virtual void sendRow(const QVEndpoint& row, const QVEndpoint::Args& args) = 0;
};
