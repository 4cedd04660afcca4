/*
 * Keeps one pending fault per normalised endpoint name and counts it down as requests take it.
 */
#include "FaultPlan.h"

#include "Router.h"

namespace quvan::server {

void FaultPlan::set(const QString& endpoint, const Fault& fault)
{
    faults_[Router::normalise(endpoint)] = fault;
}

std::optional<Fault> FaultPlan::take(const QString& endpoint)
{
    const auto it = faults_.find(Router::normalise(endpoint));
    if (it == faults_.end())
        return std::nullopt;
    // Copied first, since erase destroys the stored fault; with `remaining` 2, the second take
    // erases it.
    const Fault fault = it->second;
    if (fault.remaining > 0 && --it->second.remaining == 0)
        faults_.erase(it);
    return fault;
}

}  // namespace quvan::server
