// The referral against the sample server: the marketing menu, the project list with its filter
// panel and its paging, the referral form, the customers referred with their progress, and the
// rules page.
#include "WalletTestSupport.h"

#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Helpers/CellText.h"
#include "House/QVPickerColumnTables.h"
#include "User/MyLists/MyInfoViewController.h"
#include "Wallet/Referral/AddRecommendViewController.h"
#include "Wallet/Referral/MyCreconnendViewController.h"
#include "Wallet/Referral/NationalMarketingViewController.h"
#include "Wallet/Referral/OldAndNewViewController.h"
#include "Wallet/Referral/RecommendCell.h"
#include "Wallet/Referral/RecommendInfoViewController.h"
#include "Wallet/Referral/RecommendViewController.h"
#include "Wallet/Referral/ReferralModel.h"
#include "Wallet/Referral/RuleViewController.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "kit/net/Reachability.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/StatusHUD.h"

using namespace wallettest;

namespace {

// Adds to the wallet fixture what the referral tests share: a look at the last request's
// parameters, a wait for a paged list, and a way to fill a customer list through the server.
class Referral : public WalletScreenTest {
protected:
    void TearDown() override
    {
        // The override is static and would outlive the test, leaving later ones without a network.
        // TearDown runs even when an assertion ended the test early.
        kit::Reachability::clearOverride();
        WalletScreenTest::TearDown();
    }

    static Value lastParams(const QString& path) { return server().lastRequest(path)["params"]; }

    static bool settled(const PagedListTable& pager)
    {
        // True at once when nothing is loading, so this shows that a load has ended, not that one
        // took place.
        return kt::pumpUntil([&] { return !pager.isLoading(); });
    }

    // Refers customers for `user` straight to the server, so that a list has pages.
    static void refer(const QString& user, int count)
    {
        const Value projects = callAsApp("user/marketing/houses/list",
                                         Value::dictionary({{"type", 2}, {"currentpage", 1}, {"pagesize", 10}}));
        // The first project on offer serves for all the referrals; the tests that use them look at
        // paging, not at the project.
        const Value project = projects["data"]["list"].at(0);
        for (int n = 0; n < count; ++n) {
            const Value added = callAsApp("user/myrecommend/add",
                                          Value::dictionary({{"username", user},
                                                             {"password", apptest::seededPasswordHash()},
                                                             {"id", project["id"]},
                                                             {"runame", QStringLiteral("客户%1").arg(n)},
                                                             {"rutel", QStringLiteral("1390000%1").arg(1000 + n)},
                                                             {"area", 1},
                                                             {"housetype", 1}}));
            ASSERT_TRUE(added["result"].boolValue()) << added.toJson().constData();
        }
    }
};

}  // namespace

TEST_F(Referral, TheMarketingMenuOpensBothReferralLists)
{
    signIn("demo");
    // The personal page's "全民营销" opens the menu.
    auto info = push(std::make_shared<MyInfoViewController>());
    // The action is called directly with no sender, so this checks where it leads and not the
    // button that triggers it.
    info->nationalMarketingAction(nullptr);
    auto* menu = waitForTop<NationalMarketingViewController>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(menu->userNameLab->text(), "小趣");
    // The head picture replaces the layout's once it is read or loaded (and kept): the personal page
    // kept it, so it may be shown before the menu is on top.
    const QString layoutPicture = kit::Image::named(QStringLiteral("wallet_head")).name();
    EXPECT_TRUE(kt::pumpUntil([&] { return menu->avatarImage->image().name() != layoutPicture; }));
    ASSERT_TRUE(statusGone());
    kt::screenshot(window.get(), "marketing_menu");

    ASSERT_TRUE(tapRow(menu->mainTable, 0, 0));
    auto* list = waitForTop<RecommendViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type(), 2);
    // The menu hides the navigation bar and the list has to bring it back.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    ASSERT_TRUE(settled(list->pager()));
    EXPECT_EQ(lastParams("user/marketing/houses/list")["type"].toString(), "2");
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(tapRow(menu->mainTable, 0, 2));
    // The first list went away with the pop, so the pointer is taken again from the new top
    // screen.
    list = waitForTop<RecommendViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type(), 1);
    EXPECT_EQ(list->title(), "老带新");
    ASSERT_TRUE(settled(list->pager()));
    ASSERT_TRUE(statusGone());
}

TEST_F(Referral, TheProjectListFiltersAndPagesOnSuccessOnly)
{
    signIn("demo");
    // A district is stored as another list would leave it. The first request must still send "0"
    // for the district and the kind.
    UserDefaults::writeUserDefaultObjectValue(Value("510104"), UserDefaultKey::region_pid);
    auto list = push(std::make_shared<RecommendViewController>());
    ASSERT_TRUE(settled(list->pager()));
    // The first page ignores what other lists chose.
    Value sent = lastParams("user/marketing/houses/list");
    EXPECT_EQ(sent["currentpage"].intValue(), 1);
    EXPECT_EQ(sent["pagesize"].intValue(), 10);
    EXPECT_EQ(sent["areakey"].toString(), "0");
    EXPECT_EQ(sent["htype"].toString(), "0");
    ASSERT_GT(list->pager().count(), 0);
    auto* cell = qobject_cast<RecommendCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buildingName->text(), list->pager().rows().at(0)["buildingname"].toString());
    EXPECT_TRUE(cell->priceLabel->text().endsWith("元/平"));
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "referral_projects");

    // The kind panel: "写字楼" asks for page 1 of kind 3, "不限" for every kind again.
    ASSERT_TRUE(kt::tap(list->typeBtn));
    ASSERT_TRUE(list->panel());
    FeatureTable* kinds = list->panel()->featureTable.get();
    ASSERT_TRUE(kinds);
    kt::screenshot(window.get(), "referral_kind_panel");
    // Row 3 is 写字楼, whose key is "3". The choice has to restart at page 1, title the button and
    // close the panel.
    ASSERT_TRUE(tapRow(kinds->tableView(), 3));
    ASSERT_TRUE(settled(list->pager()));
    EXPECT_EQ(lastParams("user/marketing/houses/list")["htype"].toString(), "3");
    EXPECT_EQ(lastParams("user/marketing/houses/list")["currentpage"].intValue(), 1);
    EXPECT_EQ(list->typeBtn->currentTitle(), "写字楼");
    EXPECT_FALSE(list->panel());
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(list->typeBtn));
    // The earlier panel is gone after its choice, so it is fetched anew instead of reusing the
    // kinds pointer.
    ASSERT_TRUE(tapRow(list->panel()->featureTable->tableView(), 0));
    ASSERT_TRUE(settled(list->pager()));
    EXPECT_EQ(lastParams("user/marketing/houses/list")["htype"].toString(), "0");

    // The same button closes the panel; the district button switches it to the districts.
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(list->typeBtn));
    ASSERT_TRUE(kt::tap(list->regionBtn));
    ASSERT_TRUE(list->panel());
    // The panel is open for the kinds when the district button is tapped, so it must change over
    // to type 1 rather than close. The second tap on that button closes it.
    EXPECT_EQ(list->panel()->qvPickerType, 1U);
    ASSERT_TRUE(kt::tap(list->regionBtn));
    EXPECT_FALSE(list->panel());

    // A failed next page leaves the counter: the next pull asks for the same page.
    const int rows = list->pager().count();
    // A next page can be expected only when the first came back full, so this part is skipped if
    // the sample data fills less than one page.
    if (rows == RecommendViewController::kPageSize) {
        server().injectFault("user/marketing/houses/list", Fault::Status500);
        pullUp(list->mainTable);
        ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("houses/list") > 0 && !list->pager().isLoading(); }));
        EXPECT_EQ(lastParams("user/marketing/houses/list")["currentpage"].intValue(), 2);
        EXPECT_EQ(list->pager().page(), 1);
        EXPECT_EQ(list->pager().count(), rows);
        ASSERT_TRUE(statusGone());
        pullUp(list->mainTable);
        ASSERT_TRUE(settled(list->pager()));
        // Page 2 is asked for again. A counter raised before the answer came would make this 3 and
        // lose ten projects from the list.
        EXPECT_EQ(lastParams("user/marketing/houses/list")["currentpage"].intValue(), 2);
    }

    // Without a network nothing is asked.
    ASSERT_TRUE(statusGone());
    kit::Reachability::setOverride(kit::Reachability::Status::NotReachable);
    const int asked = requestCount("houses/list");
    pullDown(list->mainTable);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, RecommendViewController::kNoNetworkText));
    // Time is allowed for a stray request to show up before the count is compared with the one
    // taken before the pull.
    kt::settle();
    EXPECT_EQ(requestCount("houses/list"), asked);
}

TEST_F(Referral, AReferralIsCheckedSentAndListedWithItsProgress)
{
    signIn("demo");
    auto list = push(std::make_shared<RecommendViewController>());
    ASSERT_TRUE(settled(list->pager()));
    ASSERT_GT(list->pager().count(), 0);
    ASSERT_TRUE(statusGone());
    const Value project = list->pager().rows().at(0);
    list->selectRow(0);
    auto* form = waitForTop<AddRecommendViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->buildingname(), project["buildingname"].toString());
    EXPECT_EQ(form->areaText(), ReferralModel::areas().at(ReferralModel::kPresetArea));

    // Checked in order, one problem at a time.
    ASSERT_TRUE(kt::tap(form->commitBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, ReferralModel::kNoNameText));
    ASSERT_TRUE(statusGone());
    kt::tap(form->field(AddRecommendViewController::kNameTag));
    kt::typeText(form->field(AddRecommendViewController::kNameTag), "Wang");
    kt::tap(form->field(AddRecommendViewController::kPhoneTag));
    // The prefix 154 is not accepted, although the number has the right length.
    kt::typeText(form->field(AddRecommendViewController::kPhoneTag), "15412345678");
    // The keyboard covers the button: a tap on the form puts it away first.
    kit::Keyboard::endEditing(nullptr, true);
    kt::settle();
    ASSERT_TRUE(kt::tap(form->commitBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, ReferralModel::kBadPhoneText));
    // Neither refused attempt may have reached the server.
    EXPECT_EQ(requestCount("myrecommend/add"), 0);
    ASSERT_TRUE(statusGone());

    // The area from the pop-up, which starts on its first entry.
    ASSERT_TRUE(tapRow(form->mainTable, 1, 1));
    ASSERT_TRUE(form->popup());
    // The pop-up begins at entry 0 even though the form shows its preset area, so confirming
    // without a choice would not necessarily keep the preset.
    EXPECT_EQ(form->popup()->selectIndex(), 0);
    ASSERT_TRUE(tapRow(form->popup()->popTable(), 7));
    kt::screenshot(window.get(), "referral_form_area_choice");
    // The tap on the row only marks the area; the form is checked after the confirm button.
    ASSERT_TRUE(kt::tap(form->popup()->sureButton()));
    EXPECT_EQ(form->areaText(), "160m²以上");

    // The refused phone is still in the field and has to go, or the new digits would join it.
    form->field(AddRecommendViewController::kPhoneTag)->setText(QString());
    kt::tap(form->field(AddRecommendViewController::kPhoneTag));
    kt::typeText(form->field(AddRecommendViewController::kPhoneTag), "13912340001");
    kit::Keyboard::endEditing(nullptr, true);
    kt::settle();
    kt::screenshot(window.get(), "referral_form");
    ASSERT_TRUE(kt::tap(form->commitBtn));
    const Value sent = waitForRequest("myrecommend/add");
    EXPECT_EQ(sent["runame"].toString(), "Wang");
    EXPECT_EQ(sent["rutel"].toString(), "13912340001");
    // Entry 7 of the areas is the 160m²以上 chosen above, and the room type, which was not touched,
    // goes out as position 0.
    EXPECT_EQ(sent["area"].intValue(), 7);
    EXPECT_EQ(sent["housetype"].intValue(), 0);
    // The id is compared as text, so it does not matter whether the server gave it as a number or
    // a string.
    EXPECT_EQ(sent["id"].toString(), CellText::textOf(project["id"]));
    // A successful referral closes the form by itself and returns to the project list.
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(list.get()); }));

    // My customers: the new one first; its detail shows its progress.
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(list->myRecommendBtn));
    auto* customers = waitForTop<MyCreconnendViewController>();
    ASSERT_TRUE(customers);
    ASSERT_TRUE(settled(customers->pager()));
    ASSERT_GT(customers->pager().count(), 1);
    // The phone was sent as rutel and comes back in the list as ctel.
    EXPECT_EQ(customers->pager().rows().at(0)["ctel"].toString(), "13912340001");
    ASSERT_TRUE(statusGone());
    kt::screenshot(window.get(), "referred_customers");

    // A customer further along: the steps reached and their dates.
    int further = -1;
    // The loop ends at the first match because its condition also tests further. With no such
    // customer further stays -1, and the assertion after it fails.
    for (int row = 0; row < customers->pager().count() && further < 0; ++row) {
        if (customers->pager().rows().at(row)["statename"].toString() == "客户认购")
            further = row;
    }
    ASSERT_GE(further, 0);
    ASSERT_TRUE(tapRow(customers->mainTable, further));
    auto* detail = waitForTop<RecommendInfoViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->detail().isDictionary(); }));
    EXPECT_FALSE(detail->nameLabel->text().isEmpty());
    EXPECT_FALSE(detail->roomLabel->text().isEmpty());
    for (int step = 0; step < RecommendInfoViewController::kSteps; ++step)
        EXPECT_EQ(detail->stateBtns[static_cast<size_t>(step)]->isSelected(), step < 4) << step;
    // Ten characters is a bare date such as 2014-05-12, with the time cut off.
    EXPECT_EQ(detail->stateTimes[0]->text().size(), 10);
    EXPECT_TRUE(detail->stateTimes[4]->text().isEmpty());
    EXPECT_TRUE(detail->projectBtn->isEnabled());
    ASSERT_TRUE(statusGone());
    kt::screenshot(window.get(), "referred_customer_detail");
    // The opened addresses are recorded statically, so they are cleared first and the check sees
    // this call alone.
    kit::UrlOpener::clearOpened();
    ASSERT_TRUE(kt::tap(detail->callBtn));
    ASSERT_FALSE(kit::UrlOpener::opened().empty());
    EXPECT_TRUE(kit::UrlOpener::opened().back().toString().startsWith("telprompt:"));
    // Any prompt the call raised is dismissed, so that it does not stand in the way of the next
    // steps.
    for (kit::Alert* prompt : kit::Alert::visibleAlerts())
        prompt->dismissWithClickedButtonIndex(0, false);
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The newest has no consultant yet: the field stays empty, and a call says "暂无" and calls
    // nobody.
    ASSERT_TRUE(tapRow(customers->mainTable, 0));
    // The earlier detail screen was popped, so its pointer must not be used again.
    detail = waitForTop<RecommendInfoViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->detail().isDictionary(); }));
    ASSERT_TRUE(statusGone());
    EXPECT_TRUE(detail->detail()["adutel"].isNull() || detail->detail()["adutel"].toString().isEmpty());
    EXPECT_EQ(detail->adutelLabel->text(), "");
    kt::screenshot(window.get(), "referred_customer_detail_no_consultant");
    kit::UrlOpener::clearOpened();
    ASSERT_TRUE(kt::tap(detail->callBtn));
    kit::Alert* alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "暂无");
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
}

TEST_F(Referral, CustomersPageOnSuccessOnlyAndLeadToTheBill)
{
    signIn("buyer02");
    // The referrals are made before the list opens, so its first load already sees them. With the
    // one that buyer02 had before, 11 new ones make 12: a full page of 10 and a second page of 2.
    refer("buyer02", 11);
    auto customers = push(std::make_shared<MyCreconnendViewController>());
    ASSERT_TRUE(settled(customers->pager()));
    EXPECT_EQ(customers->pager().count(), 10);
    ASSERT_TRUE(statusGone());

    server().injectFault("user/myrecommend/list", Fault::Status500);
    pullUp(customers->mainTable);
    ASSERT_TRUE(
        kt::pumpUntil([&] { return requestCount("myrecommend/list") >= 2 && !customers->pager().isLoading(); }));
    EXPECT_EQ(lastParams("user/myrecommend/list")["currentpage"].intValue(), 2);
    EXPECT_EQ(customers->pager().page(), 1);
    ASSERT_TRUE(statusGone());
    pullUp(customers->mainTable);
    ASSERT_TRUE(kt::pumpUntil([&] { return customers->pager().count() == 12; }));
    EXPECT_EQ(lastParams("user/myrecommend/list")["currentpage"].intValue(), 2);

    // A pull-down asks for page 1 again and replaces the rows.
    ASSERT_TRUE(statusGone());
    pullDown(customers->mainTable);
    // Back to 10 rows from 12 shows that the first page replaced the list; adding it would have
    // given 22.
    ASSERT_TRUE(kt::pumpUntil([&] { return customers->pager().count() == 10 && !customers->pager().isLoading(); }));
    EXPECT_EQ(lastParams("user/myrecommend/list")["currentpage"].intValue(), 1);

    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(customers->commissionBtn));
    EXPECT_TRUE(waitForTop<MyBillViewController>());
    ASSERT_TRUE(statusGone());
}

TEST_F(Referral, TheRulesPageShowsTheActivitysRules)
{
    auto rules = std::make_shared<RuleViewController>();
    // The id is set before the push, since it belongs to the address that the page loads.
    rules->setActivityID("3");
    push(rules);
    ASSERT_TRUE(kt::pumpUntil([&] { return !rules->activityIndicator->isAnimating(); }));
    // The indicator stopping marks the end of the load, but the text may not be drawn yet, so the
    // screenshot waits for the web view to paint.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(rules->myWebView); }));
    EXPECT_EQ(rules->title(), RuleViewController::kTitle);
    kt::screenshot(window.get(), "referral_rules");
}

// The bare old-brings-new page: its bar button only notes the tap, its back button pops it.
TEST_F(Referral, TheOldBringsNewPageIsBare)
{
    auto page = push(std::make_shared<OldAndNewViewController>());
    EXPECT_EQ(page->title(), "老带新");
    ASSERT_TRUE(page->myRecommendBtn);
    kt::screenshot(window.get(), "referral_old_and_new");
    ASSERT_TRUE(kt::tap(page->myRecommendBtn));
    kt::settle();
    // The tap must leave this page on top, as its button opens no other screen.
    EXPECT_TRUE(isTop(page.get()));
}
