#pragma once

#include "kit/foundation/Value.h"
#include "kit/net/HttpTransport.h"

#include <QString>

namespace kit {

// A question to the map service, as the searcher and the geocoder ask it: `parameters` form-encoded
// and POSTed to `service` under `root` (a root without its last "/" gets one), the whole answer due
// within `timeoutSeconds` however the server spreads it, at most `maximumBytes` of it, and its body
// kept on a failure too, since the service says there why it refused.
HttpTransport::Request mapServiceRequest(const QString& root, const QString& service, const Value& parameters,
                                         double timeoutSeconds, qint64 maximumBytes);

}  // namespace kit
