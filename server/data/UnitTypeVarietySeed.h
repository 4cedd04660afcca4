#pragma once

#include "SeedModule.h"

namespace quvan::server {

// One project reduced to the plainest unit-type page: a single unit type (its rooms all of that
// type) without an analysis text, in a project with no sales line and no other project of its
// kind in its district. It is the last such project outside the default city whose unit types
// nobody commented on or marked, so every other page keeps its data.
class UnitTypeVarietySeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("unit-type-variety"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
