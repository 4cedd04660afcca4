#pragma once

#include "kit/foundation/Value.h"

#include <deque>

namespace quvan::server {

class ApiRequest;

// The requests received since the last reset, oldest first, for tests to inspect what a client
// really sent. Bounded, so a long run with hooks on does not grow without end.
class RequestLog {
public:
    static constexpr std::size_t kMaxEntries = 5000;
    static constexpr qsizetype kMaxBodyKept = 64 * 1024;

    // {method, path (raw), headers{}, body, params{}, time (seconds since 1970)}; `query` when
    // the address had one, `bodytruncated` when only the start of a huge body was kept (its params are left out).
    void record(const ApiRequest& request);
    void clear() { entries_.clear(); }
    kit::Value toValue() const;

private:
    std::deque<kit::Value> entries_;
};

}  // namespace quvan::server
