// The wallet (menu, bill, withdrawal, records, cash account, share rewards), referral (the
// marketing menu, the projects, the form, the customers and one customer's progress), red
// packets and prize shares, as the signed-in buyer sees them.
#include "Tour.h"

#include "AppShell/Shell/QVNotifications.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketFeedModel.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"
#include "Wallet/Referral/AddRecommendViewController.h"
#include "Wallet/Referral/MyCreconnendViewController.h"
#include "Wallet/Referral/NationalMarketingViewController.h"
#include "Wallet/Referral/OldAndNewViewController.h"
#include "Wallet/Referral/RecommendInfoViewController.h"
#include "Wallet/Referral/RecommendViewController.h"
#include "Wallet/Shares/PrizeToShareViewController.h"
#include "Wallet/Shares/ShareEventDetailsViewController.h"
#include "Wallet/Wallet/MYwalletViewController.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "Wallet/Wallet/MyWithdrawalViewController.h"
#include "Wallet/Wallet/RecordViewController.h"
#include "Wallet/Wallet/SetWithdrawalViewController.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"
#include "kit/ui/TableView.h"

using kit::Value;

namespace {

// The first activity of the red-packet blocks among the message list's rows.
Value firstActivity(const Value& rows)
{
    // Rows are searched in order, and each row's list in order, so the first dictionary met wins.
    // Entries of another kind are passed over: with a first row holding none and a second row
    // holding two, the first of those two is returned.
    for (const Value& row : rows.elements())
        for (const Value& activity : row[RedPacketRecords::kRedpacketslist].elements())
            if (activity.isDictionary())
                return activity;
    // With no activity found, the caller's isDictionary() test fails and the activity page is left
    // out.
    return Value();
}

}  // namespace

// Runs after main's sign-in attempt, which only prints a warning when it fails, so nothing here
// may assume an account. Detail screens are reached through the handlers of the list before them,
// so each list must be opened and shot before its row is chosen.
void tourWallet(Tour& tour)
{
    tour.show(Tour::Mine, std::make_shared<MYwalletViewController>(), QStringLiteral("wallet_menu"));
    auto bill = tour.push(std::make_shared<MyBillViewController>());
    // Tests that a balance is present, not its amount, so a balance of 0 also counts as shown.
    tour.shoot(QStringLiteral("wallet_bill"), [&] { return bill->shownBalance().has_value(); });
    // The bill screen itself opens the withdrawal screen here, so this must run while the bill is
    // still on top.
    bill->withdrawalBtnPressed(nullptr);
    tour.top<MyWithdrawalViewController>();
    tour.shoot(QStringLiteral("wallet_withdrawal"));
    tour.show(Tour::Mine, std::make_shared<RecordViewController>(), QStringLiteral("wallet_records"));
    tour.show(Tour::Mine, std::make_shared<SetWithdrawalViewController>(), QStringLiteral("withdrawal_account"));
    // The screen is kept because the condition below has to ask it whether it is still loading.
    auto rewards = tour.open(Tour::Mine, std::make_shared<ShareRewardsViewController>());
    tour.shoot(QStringLiteral("share_rewards_received"), [&] { return !rewards->isLoading(); });

    tour.show(Tour::Mine, std::make_shared<NationalMarketingViewController>(), QStringLiteral("marketing_menu"));
    auto projects = tour.push(std::make_shared<RecommendViewController>());
    tour.shoot(QStringLiteral("referral_projects"), [&] { return projects->pager().page() > 0; });
    // Row 0 exists only when count() is above 0. With no projects the form picture is skipped and
    // the tour goes on to the customers.
    if (projects->pager().count() > 0) {
        projects->selectRow(0);
        tour.top<AddRecommendViewController>();
        tour.shoot(QStringLiteral("referral_form"));
    }
    auto customers = tour.open(Tour::Mine, std::make_shared<MyCreconnendViewController>());
    tour.shoot(QStringLiteral("referred_customers"), [&] { return customers->pager().page() > 0; });
    // The page number shows that a page came, not that it holds rows, so the count is tested
    // separately before row 0 is chosen.
    if (customers->pager().count() > 0) {
        customers->didSelectRowAtIndexPath(*customers->mainTable, kit::IndexPath::forRow(0, 0));
        tour.top<RecommendInfoViewController>();
        tour.shoot(QStringLiteral("referred_customer_detail"));
    }
    tour.open(Tour::Mine, std::make_shared<OldAndNewViewController>());
    tour.shootUnopened(QStringLiteral("referral_old_and_new"));

    auto packets = std::make_shared<RedPacketMessageListVC>();
    tour.open(Tour::Keeper, packets);
    tour.shoot(QStringLiteral("redpacket_list"), [&] { return packets->currentPage() > 0; });
    // Read after the shot, whose condition is a page number above 0. Taken right after opening,
    // the rows might not have arrived yet.
    const Value activity = firstActivity(packets->dataSource());
    if (activity.isDictionary()) {
        // As the activity's grab or apply button sends it.
        packets->routerEventWithName(RedPacketFeedModel::eventForActivity(activity),
                                     Value::dictionary({{QVRouterEvent::kMODELKEY, activity}}));
        tour.top<RedPacketDetailVC>();
        tour.shoot(QStringLiteral("redpacket_activity_page"));
    }
    auto mine = tour.open(Tour::Keeper, std::make_shared<MyRedPacketVC>());
    tour.shoot(QStringLiteral("my_red_packets"), [&] { return mine->page() > 0; });

    // Returns to the Mine tab after the two Keeper screens. The pointer is kept for the condition,
    // which captures it by reference, and for choosing a row afterwards.
    auto shares = tour.open(Tour::Mine, std::make_shared<PrizeToShareViewController>());
    tour.shoot(QStringLiteral("prize_shares"), [&] { return shares->pageindex() > 0; });
    if (shares->pageindex() > 0) {
        shares->didSelectRowAtIndexPath(*shares->mainTable, kit::IndexPath::forRow(0, 0));
        tour.top<ShareEventDetailsViewController>();
        tour.shoot(QStringLiteral("prize_share_activity"));
    }
}
