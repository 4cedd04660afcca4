#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The market news of the last three months, for every served city its own (`news.cityid`):
// project dynamics, buying guides, market and policy information and project reviews about the
// city's new-home market, naming its leading residential projects, its districts and business
// circles, with sources, authors, pictures and read counts. Runs after the projects.
class NewsSeed final : public SeedModule {
public:
    // How many articles the module writes for a city with priced residential projects.
    static constexpr int kArticles = 74;
    // The oldest article is at most this many days before the moment of seeding.
    static constexpr int kDays = 90;

    QString name() const override { return QStringLiteral("news"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
