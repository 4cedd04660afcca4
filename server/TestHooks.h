#pragma once

#include "FaultPlan.h"
#include "HttpAnswer.h"
#include "RequestLog.h"

#include <QStringView>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;

// The test-only control paths (served with --test-hooks alone):
//   POST __test__/fault     form `path` (an endpoint path, with or without "app/v1/"), `kind`
//                           (delay | status500 | echo | notjson | jsonlist | empty | resultfalse |
//                           close | reply), `times` (default 1; 0 until reset), `seconds` (delay
//                           length, default 12), `message` (for resultfalse), `reply` (for reply:
//                           a JSON object whose keys replace the envelope's)
//   POST __test__/reset     clears the faults, the request log, the codes sent, and the counts of
//                           failed attempts and the known sources (AttemptLimits)
//   POST __test__/clock     form `advance` (seconds, more than 0, up to a year): moves the
//                           server's clock (ServerTime) ahead and runs what has become due; the
//                           answer's data carries the clock's `now`. Reset leaves the clock alone.
//   GET  __test__/requests  the request log as a JSON list
//   GET  __test__/codes     the verification codes sent (MessageOutbox) as a JSON list; form or
//                           query `to` keeps those sent to one phone number or address
class TestHooks {
public:
    explicit TestHooks(SQLite::Database& db) : db_(db) {}

    static constexpr double kMaxDelaySeconds = 600.0;
    static constexpr double kMaxAdvanceSeconds = 366.0 * 86'400.0;

    // Whether the (decoded) path is one of the control paths.
    static bool handles(QStringView path);
    HttpAnswer answer(const ApiRequest& request);

    void record(const ApiRequest& request) { log_.record(request); }
    std::optional<Fault> takeFault(const QString& endpoint) { return faults_.take(endpoint); }

private:
    HttpAnswer injectFault(const ApiRequest& request);
    static HttpAnswer advanceClock(const ApiRequest& request);
    SQLite::Database& db_;
    FaultPlan faults_;
    RequestLog log_;
};

}  // namespace quvan::server
