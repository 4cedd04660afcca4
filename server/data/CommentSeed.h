#pragma once

#include "SeedModule.h"

namespace quvan::server {

// Comments that show what the comment rows must cope with, on one project beside the ordinary
// ones the projects bring: a guest without a name, commenters without a head picture (and
// those with one named after the surname it shows, as the projects' commenters are), texts
// long enough to be cut, emoji (also joined sequences) and letters with combining accents,
// times from minutes to over a year ago. With them the project has more comments than three
// pages of five hold.
//
// Rows go into `project_comments` (made by the projects), userid NULL.
class CommentSeed final : public SeedModule {
public:
    // The project the comments are on: a residential project of the default city.
    static constexpr qint64 kProject = 1002;
    static constexpr int kCount = 16;

    QString name() const override { return QStringLiteral("comments"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
