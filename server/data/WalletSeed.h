#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The commission wallet: what users earn when customers they referred buy, and what they take out.
//
// Tables (made here):
// bill_items (id, userid, customer, ctype, business, incometype, incomemoney_cents, incometime,
//             withdrawalid)
//             One commission per referred customer: `ctype` how far the customer got (1 new,
//             2 visited, 3 queued, 4 subscribed, 5 signed), `business` the project and what was
//             bought, incometype 1 commission. `withdrawalid` is set once the item is taken out
//             (or asked for); until then it counts towards the balance. Amounts in whole cents.
// withdrawals (id, userid, amount_cents, state, account, created_at, decided_at)
//             state 2 applied, 3 approved and waiting for the transfer, 4 paid, 5 refused (its
//             items go back to the balance).
class WalletSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("wallet"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);
};

}  // namespace quvan::server
