#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The operator's application data: the current versions of the app, its other applications,
// the advertisements and the hot search terms (each served city's leading project names, busiest
// districts and business circles; seeded after the projects).
class ContentSeed final : public SeedModule {
public:
    // The version the sample server offers to the iOS app, newer than the app's own 1.0.
    static constexpr const char* kIosVersion = "1.2.0";

    QString name() const override { return QStringLiteral("content"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
