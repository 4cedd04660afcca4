#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The market news of the last three months: project dynamics, buying guides, market and policy
// information and project reviews about the new-home market of 成都, with sources, authors,
// pictures and read counts. The projects named are invented.
class NewsSeed final : public SeedModule {
public:
    // How many articles the module writes.
    static constexpr int kArticles = 74;
    // The oldest article is at most this many days before the moment of seeding.
    static constexpr int kDays = 90;

    QString name() const override { return QStringLiteral("news"); }
    void seed(SeedContext& context) const override;
};

}  // namespace quvan::server
