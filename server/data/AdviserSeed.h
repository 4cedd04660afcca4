#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The buying-assistant analysts users can choose from.
class AdviserSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("advisers"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
