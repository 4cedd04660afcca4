#pragma once

#include "Pump.h"
#include "kit/net/HttpClient.h"

namespace kit::testing {

// The time-outs of the HTTP clients made while it lives (the app makes one for each request),
// for a test whose server holds an answer back (a delay on the server's clock). Hold it only
// around the step that sends that request, so that every other request keeps the real ones.
class ClientTimeouts {
public:
    enum Kind {
        // The request is meant to time out: it gives up after two seconds without a byte moving
        // instead of the real ten.
        Short,
        // The test releases the answer itself (SampleServer::advanceClock): the request waits
        // as long as a test's wait may last, however busy the machine.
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
    ~ClientTimeouts()
    {
        HttpClient::setDefaultTimeouts(HttpClient::kTimeoutMilliseconds, HttpClient::kDeadlineMilliseconds);
    }
    ClientTimeouts(const ClientTimeouts&) = delete;
    ClientTimeouts& operator=(const ClientTimeouts&) = delete;
};

}  // namespace kit::testing
