#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The served cities (each with a site code), a few unserved neighbours, their districts and
// business circles. Districts carry their national area codes; a circle's id is its district's
// code followed by two digits. Districts without a hand-written circle list get plausible
// generic ones from the generator.
class CitySeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("cities"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
