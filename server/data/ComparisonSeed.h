#pragma once

#include "SeedModule.h"

namespace quvan::server {

// Projects that try the comparison's edges, made from the two least prominent residential
// projects (highest ranking) of the last seeded city, seeded after everything else so that no
// other module sees the change:
//   the first keeps everything and has a name with double quotes and a line break added;
//   the second has a name with a single quote, a backslash and markup added, no ratings (no
//   scores), an average price of 0 ("待定") and no price history (an empty trend).
// Names keep their original text in front, so the hot terms and keyword searches still find them.
class ComparisonSeed final : public SeedModule {
public:
    static constexpr const char* kQuotedSuffix = "\"悦府\"\n二期";
    static constexpr const char* kMarkupSuffix = "'东苑'\\<b>B区</b>";

    QString name() const override { return QStringLiteral("comparison"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
