#pragma once

#include "QVEndpoint.h"

#include <functional>
#include <vector>

class QVHttpClient;

// One family of endpoint operations, mixed into QVHttpClient. Each typed operation of a
// family hands its row and its arguments to the client's one request builder.
class QVEndpointFamily {
public:
    virtual ~QVEndpointFamily() = default;

protected:
    virtual void sendRow(const QVEndpoint& row, const QVEndpoint::Args& args) = 0;
};

// For the walk over every operation: an operation's row, and a call of the typed operation
// with arguments that make a sound request (signed in as the sample server's demo user).
struct QVEndpointSample {
    const QVEndpoint* row;
    std::function<void(QVHttpClient&)> invoke;
};
