#pragma once

namespace quvan::server {

class Router;

// The commission wallet (server/data/WalletSeed.h), for the signed-in user.
//   "user/bill/list"     {balance, detial: the items}; with `cashtype` 1 only those not yet taken out
//   "user/bill/record"   paged withdrawal records {incomemoney, state, incometime}
//   "user/bill/apply"    a withdrawal of the items `id` ("3,5,8") to the user's cash account, with
//                        the pay password `safepassword` (AccountAccess::requirePayPassword)
//   "user/mywallet"      {balance, income, withdrawn, cashaccount}
//   "user/inandout"      paged income (commissions) and expense (withdrawals), newest first
// `balance` is the sum of the items not taken out (nor asked for).
class WalletRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
