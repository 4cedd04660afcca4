#pragma once

#include "SeedModule.h"

namespace SQLite {
class Database;
}

namespace quvan::server {

// The buying assistant's data: the tags of the house-hunting delegation form, the delegations
// users made with the stages their hunt went through, and the analysts' messages in the
// assistant's thread and the question thread.
//
// Tables (made here):
// delegation_tags (id, tag, sortorder)                 what the delegation form offers
// hunt_delegations (id, userid, tags, otherneeds, adviserid, created_at)
//             `tags` the chosen tags joined by ","; adviserid the analyst who took it on.
// hunt_messages (id, delegationid, type, pic, created_at)
//             the stages of one delegation: 1 received (an analyst is being arranged), 2 the
//             report is being written, 3 the report was sent. A sent report's id is its message's
//             id; so is the follow id (`attentionid`) its projects carry.
// hunt_report_projects (messageid, hid, sortorder)     the projects a sent report recommends
// The assistant's thread (0) and the question thread (1) go into assistant_messages.
class KeeperSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("keeper"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);
    // The signed-in demo user (from the user seed) has a delegation in every stage.
    static constexpr int kDemoUser = 10001;
    // The analyst the demo user chose (from the adviser seed), who writes the demo user's reports
    // and answers; the other buyers have chosen none.
    static constexpr int kDemoAnalyst = 1;
};

}  // namespace quvan::server
