#pragma once

#include "Pump.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ImageLoader.h"

namespace kit::testing {

// The time-outs a test binary runs with, set by the test main and put back by whatever changed
// them: API requests and picture downloads wait as long as a test's wait may last. A sanitized
// server on a machine loaded well beyond its cores can take longer than the app's real ten
// (pictures: fifteen) seconds to answer, and a test that is not about a time-out must not see
// one. A test about a time-out sets a short one: ClientTimeouts(Short), or the component's own.
inline void useTestTimeouts()
{
    HttpClient::setDefaultTimeouts(kHangGuardMs, kHangGuardMs);
    ImageLoader::shared().setDownloadTimeout(kHangGuardMs / 1000.0);
    ImageLoader::shared().setDownloadDeadline(kHangGuardMs / 1000.0);
}

// The time-outs of the requests sent while it lives by clients without their own: the one the app
// makes for each request and the one it keeps for its life alike. Hold it only around the step
// that sends that request, so that every other request keeps the test's own (useTestTimeouts).
class ClientTimeouts {
public:
    enum Kind {
        // The request is meant to time out: it gives up after two seconds without a byte moving.
        Short,
        // The test releases the answer itself (SampleServer::advanceClock): the request waits
        // as long as a test's wait may last, however busy the machine, as every test request does.
        Held,
    };
    static constexpr int kShortIdleMilliseconds = 2000;

    explicit ClientTimeouts(Kind kind)
    {
        if (kind == Short)
            HttpClient::setDefaultTimeouts(kShortIdleMilliseconds, HttpClient::kDeadlineMilliseconds);
        else
            HttpClient::setDefaultTimeouts(kHangGuardMs, kHangGuardMs);
    }
    ~ClientTimeouts() { HttpClient::setDefaultTimeouts(kHangGuardMs, kHangGuardMs); }
    ClientTimeouts(const ClientTimeouts&) = delete;
    ClientTimeouts& operator=(const ClientTimeouts&) = delete;
};

}  // namespace kit::testing
