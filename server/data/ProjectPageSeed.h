#pragma once

#include "SeedModule.h"
#include "kit/foundation/Value.h"

namespace quvan::server {

// What the project page's reply varies beyond the project rows, so that every state of the page
// shows in the sample data: a project whose `coordinate` is JSON null, one without the key, one
// whose offer is a plain text without a kind (`ftype` null), a sparse project whose optional
// sections are all null or empty, and share links on about half of the residential projects.
//
// Table (made here):
// project_page_extras (hid, coordinate_state, shareurl, plain_offer, sparse)
//          coordinate_state 0 as stored, 1 JSON null, 2 left out; plain_offer the text of an offer
//          without a kind (null: none); sparse 1 nulls every optional section.
class ProjectPageSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("project_page"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    // Applies the project's extras to its detail reply (nothing when it has none).
    static void dressDetail(SQLite::Database& db, qint64 hid, kit::Value& data);
};

}  // namespace quvan::server
