// My shares against the sample server: five a page, a pull-up appending the next page, a failed
// page asked for again rather than skipped, a page past the end leaving the list, a pull-down
// starting again from page 1, and a user who shared nothing.
#include "MyListsTestSupport.h"

#include "User/MyLists/MyShareViewController.h"
#include "Wallet/Shares/PrizeShareCell.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"

using namespace myliststest;

namespace {

class MyShares : public MyListsTest {
protected:
    std::shared_ptr<MyShareViewController> openShares()
    {
        auto screen = pushScreen<MyShareViewController>();
        EXPECT_TRUE(kt::pumpUntil([&] { return !screen->pager().isLoading(); }));
        return screen;
    }

    static int askedPage() { return server().lastRequest("user/myshare/list")["params"]["currentpage"].intValue(); }

    static bool settled(MyShareViewController* screen, int rows)
    {
        return kt::pumpUntil([&] { return !screen->pager().isLoading() && screen->pager().count() == rows; });
    }
};

}  // namespace

TEST_F(MyShares, PagesOnSuccessOnlyAndAPullDownStartsAgain)
{
    signIn("buyer02");
    // Eight activities shared, as the app reports a share.
    for (int sid = 1; sid <= 8; ++sid)
        ASSERT_TRUE(
            call("user/myshare/sharerecord",
                 Value::dictionary({{"username", "buyer02"}, {"password", passwordHash()}, {"sid", sid}}))["result"]
                .boolValue());

    auto screen = openShares();
    ASSERT_TRUE(settled(screen.get(), 5));
    EXPECT_EQ(askedPage(), 1);
    EXPECT_EQ(server().lastRequest("user/myshare/list")["params"]["pagesize"].intValue(), 5);
    EXPECT_EQ(screen->pageindex(), 1);
    const Value firstRow = screen->shareData().at(0);
    auto* cell = qobject_cast<PrizeShareCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buildingName->text(), firstRow["title"].toString());
    EXPECT_EQ(cell->Prize->text(), firstRow["award"].toString());
    EXPECT_EQ(cell->looknumlabel->text(), firstRow["looknum"].description());
    EXPECT_TRUE(cell->shareBtn->isHidden());
    EXPECT_EQ(cell->shareBtn->tag(), 10);
    ASSERT_TRUE(overlayFaded());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "my_shares");

    // Page 2 fails: the rows and the page number stay, and the next pull asks for page 2 again.
    server().injectFault("user/myshare/list", Fault::Status500);
    pullUp(screen->mainTable);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyShareViewController::kFailureText));
    EXPECT_EQ(askedPage(), 2);
    ASSERT_TRUE(settled(screen.get(), 5));
    EXPECT_EQ(screen->pageindex(), 1);
    ASSERT_TRUE(statusGone());
    pullUp(screen->mainTable);
    ASSERT_TRUE(settled(screen.get(), 8));
    EXPECT_EQ(askedPage(), 2);
    EXPECT_EQ(screen->pageindex(), 2);

    // That short page was the last: the footer goes, and a pull past the end asks nothing.
    ASSERT_TRUE(statusGone());
    EXPECT_TRUE(kit::RefreshFooter::of(screen->mainTable)->isHidden());
    const int asked = requestCount("user/myshare/list");
    pullUp(screen->mainTable);
    kt::settle();
    EXPECT_EQ(requestCount("user/myshare/list"), asked);
    EXPECT_EQ(screen->pager().count(), 8);
    EXPECT_EQ(screen->pageindex(), 2);

    // A refusal says why and keeps the rows.
    ASSERT_TRUE(statusGone());
    server().injectFault("user/myshare/list", Fault::ResultFalse, 1, 0, "请先登录");
    pullDown(screen->mainTable);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请先登录"));
    ASSERT_TRUE(settled(screen.get(), 8));

    // A pull-down starts again from page 1: its rows replace the list, without doubles.
    ASSERT_TRUE(statusGone());
    pullDown(screen->mainTable);
    ASSERT_TRUE(kt::pumpUntil([&] { return askedPage() == 1 && !screen->pager().isLoading(); }));
    ASSERT_TRUE(settled(screen.get(), 5));
    EXPECT_EQ(screen->shareData().at(0), firstRow);
    EXPECT_EQ(screen->pageindex(), 1);
}

TEST_F(MyShares, NothingSharedShowsAnEmptyList)
{
    signIn("曾雯");
    auto screen = openShares();
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->pageindex(), 1);
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(screen->rewardsBtn)) << "the rewards button is in the bar";
    EXPECT_TRUE(pushedOnTop<ShareRewardsViewController>());
}
