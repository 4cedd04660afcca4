#pragma once

#include "Router.h"

#include <QString>

namespace quvan::server {

// What one caller may pile up through an endpoint that keeps what it is sent. Each such endpoint
// is installed through WriteLimits::guard with its limit:
//
// - The caller is the account the request proves (ApiCall::provenCaller), else the address it
//   comes from (AttemptLimits::addressOf): an anonymous caller that drops its session is still
//   the same caller.
// - An account makes at most `perDay` accepted writes of the kind in a day on the server's clock;
//   past them the request is refused with `refusal` before the route runs.
// - A caller counted by its address makes at most `perAddressWindow` in a short window
//   (kWindowSeconds; 0 where the endpoint needs an account anyway), and past them is told how
//   many minutes to wait. Many people may share an address, and one of them could spend a day's
//   allowance in a second: a burst holds the address back for minutes, never for the day. What
//   the address's writes leave is bounded by the window's rate.
// - Each limit says why a real buyer never meets it.
// - A write sent again (the same kind, caller and parameters, the echo code and the credentials
//   aside) within the day is answered with the first one's answer and not run again: an app that
//   sends a form again because the answer got lost gets what the first got, and nothing is kept
//   twice. Where repeats are meant (a question asked twice, an activation) `repeats` keeps them.
//
// The writes are rows of the table `write_log`, counted in SQL through an index and removed once
// a day old, so a caller costs at most its limit in rows and nothing in memory; tests move the
// server's clock to see a day pass.
struct WriteLimit {
    enum class Repeats { AnsweredOnce, Kept };

    QString kind;  // the writes counted together, e.g. "comment" for both comment endpoints
    int perDay = 0;
    int perAddressWindow = 0;
    QString refusal;
    Repeats repeats = Repeats::AnsweredOnce;
};

class WriteLimits {
public:
    static constexpr double kDaySeconds = 86'400;
    static constexpr double kWindowSeconds = 600;

    static ApiHandler guard(WriteLimit limit, ApiHandler handler);
};

}  // namespace quvan::server
