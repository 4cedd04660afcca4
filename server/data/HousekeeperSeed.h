#pragma once

#include "SeedModule.h"

namespace quvan::server {

// Housekeeper messages of the three kinds the unread poll counts, spread over the month before
// seeding: some in the last day or two and some older, so that a poll's begin time makes a
// difference. A few are addressed to the demo user only.
class HousekeeperSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("housekeeper"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
