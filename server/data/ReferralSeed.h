#pragma once

#include "SeedModule.h"

namespace SQLite {
class Database;
}

namespace quvan::server {

// Customer referral and share rewards.
//
// Tables (made here):
// referral_projects (id, hid, type, commission, sortorder)
//             the projects open to referral; type 1 old-brings-new, 2 customer referral;
//             `commission` the reward as the operator words it.
// referrals (id, userid, referralid, cname, ctel, area, housetype, adutel, state, created_at)
//             a customer a user referred: area (0..7) and housetype (0..3) index the referral
//             form's lists; adutel the analyst's phone once one follows the customer (NULL
//             before); state how far the customer got, 1 referred .. 6 commission paid.
// share_activities (id, hid, title, award, looknum, imgrul, shareurl, content, created_at)
//             the prize-share activities; shareurl NULL for an activity without a page.
// shares (id, userid, activityid, looknum, created_at)   one per user and activity
// share_rewards (id, userid, type, activityid, award, awardnumber, created_at)
//             type 1 rewards for shares, 2 prizes drawn.
class ReferralSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("referrals"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);

    // The steps of a referred customer, by state.
    static const QStringList& stateNames();
};

}  // namespace quvan::server
