#pragma once

#include "Fault.h"

#include <QString>

#include <map>
#include <optional>

namespace quvan::server {

// The faults waiting to be played, one per endpoint (a new one replaces the old).
class FaultPlan {
public:
    // `endpoint` in any spelling Router::normalise accepts.
    void set(const QString& endpoint, const Fault& fault);
    // The fault to play on this request to the endpoint, counting it down.
    std::optional<Fault> take(const QString& endpoint);
    void clear() { faults_.clear(); }
    bool isEmpty() const { return faults_.empty(); }

private:
    std::map<QString, Fault> faults_;
};

}  // namespace quvan::server
