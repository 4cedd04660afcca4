// The prize shares against the sample server: the list's pages, the activity's page with its
// rules and project, and the share with its report.
#include "AppShell/Stores/UserDefaultKeys.h"
#include "Deal/TheRulesViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "User/MyLists/MyShareViewController.h"
#include "Wallet/Shares/PrizeShareCell.h"
#include "Wallet/Shares/PrizeShareModel.h"
#include "Wallet/Shares/PrizeToShareViewController.h"
#include "Wallet/Shares/ShareEventDetailsViewController.h"
#include "kit/testing/Interact.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Font.h"
#include "kit/ui/ShareSheet.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;
namespace P = PrizeShareModel;
using Fault = kt::SampleServer::Fault;
using kit::Value;

namespace {

// The same text finds the logged requests, counts them and places the fault on the list, so these
// three uses must name the path alike.
const QString kPrizeListPath = QStringLiteral("user/websiteshare/list");
const QString kPrizeReportPath = QStringLiteral("user/myshare/sharerecord");

class PrizeShares : public BlankOpenerTest {
protected:
    void SetUp() override
    {
        BlankOpenerTest::SetUp();
        // The outbox is static and outlives a test. The activity test expects exactly one entry in
        // it, so an earlier share left there would break that count.
        kit::ShareSheet::clearOutbox();
    }
    // Pushes the list and waits for its page index to become 1, the sign that the first page has
    // landed. The wait is checked with EXPECT because gtest's ASSERT can't return from a function
    // that gives back a value; after a timeout the test goes on with the list as it is.
    std::shared_ptr<PrizeToShareViewController> openList()
    {
        auto list = push(std::make_shared<PrizeToShareViewController>());
        EXPECT_TRUE(kt::pumpUntil([&] { return list->pageindex() == 1; }));
        kt::settle();
        return list;
    }
};

}  // namespace

TEST(PrizeShareModel, TheShareTextIsCutAndCarriesTheLink)
{
    const Value activity = Value::dictionary({{"id", "3"},
                                              {"content", QString(300, u'享')},
                                              {"shareurl", "http://h/app/html/share.html?id=3"},
                                              {"imgrul", "/upload/a.jpg"},
                                              {"hid", "1001"}});
    // Of the 300 characters 235 remain, then come one space and the link. The link is joined after
    // the cut, so it stays whole.
    EXPECT_EQ(P::shareText(activity), QString(235, u'享') + " http://h/app/html/share.html?id=3");
    // Without a link the text goes alone.
    const Value bare = Value::dictionary({{"content", "短文"}, {"shareurl", Value::null()}});
    EXPECT_EQ(P::shareText(bare), "短文");
    EXPECT_TRUE(P::shareLink(bare).isEmpty());
    // Null content with no link gives an empty text, without the word "null" and without a lone
    // space.
    EXPECT_TRUE(P::shareText(Value::dictionary({{"content", Value::null()}})).isEmpty());
    // A character of two code units at the cut is kept whole or left out, never halved.
    const QString emoji = QString(234, u'a') + QString::fromUtf8("😀") + "tail";
    // The 234 letters fill units 1 to 234 and the emoji takes 235 and 236. A cut at 235 would
    // split the pair, so the text ends at 234.
    EXPECT_EQ(P::shareText(Value::dictionary({{"content", emoji}})), QString(234, u'a'));

    EXPECT_TRUE(P::pictureAddress(activity).endsWith("/upload/a.jpg"));
    // The picture path starts with a slash of its own, so joining it to the server's root must not
    // leave two.
    EXPECT_FALSE(P::pictureAddress(activity).contains("//upload"));
    EXPECT_TRUE(P::pictureAddress(bare).isEmpty());
    // The page's address is made from the id, here 3, and not from "shareurl": it names
    // shares.html while the shared link names share.html.
    EXPECT_TRUE(P::pageAddress(activity).endsWith("app/html/shares.html?id=3"));
    EXPECT_TRUE(P::hasProject(activity));
    EXPECT_FALSE(P::hasProject(bare));
}

TEST_F(PrizeShares, PagesGrowByFiveAndAPullDownStartsAgain)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto list = openList();
    EXPECT_EQ(list->shareData().count(), 5);
    Value asked = server().lastRequest(kPrizeListPath)["params"];
    EXPECT_EQ(asked["currentpage"].intValue(), 1);
    EXPECT_EQ(asked["pagesize"].intValue(), 5);
    // Each row's "分享": clear, framed by a hairline of the bars' grey, rounded, its title in 14.
    list->mainTable->layoutIfNeeded();
    // The cast gives null when the row is missing or of another class, and the next check stops
    // the test before the pointer is used.
    auto* row = qobject_cast<PrizeShareCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row && row->shareBtn);
    const kit::Layer& frame = row->shareBtn->layer();
    EXPECT_DOUBLE_EQ(frame.borderWidth, 0.5);
    EXPECT_EQ(frame.borderColor, QColor(219, 219, 219));
    EXPECT_DOUBLE_EQ(frame.cornerRadius, 4);
    EXPECT_EQ(row->shareBtn->backgroundColor().alpha(), 0);
    EXPECT_EQ(row->shareBtn->titleLabel()->font(), kit::Font::system(14));
    EXPECT_EQ(row->shareBtn->currentTitle(), "分享");
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "prize_shares");

    pullUp(list->mainTable);
    // The count is read as soon as the index moves, so the new rows must be in place by then: 5
    // from page 1 and 3 from page 2.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageindex() == 2; }));
    EXPECT_EQ(list->shareData().count(), 8);  // eight activities in all
    EXPECT_EQ(server().lastRequest(kPrizeListPath)["params"]["currentpage"].intValue(), 2);

    // Past the end: nothing lands and the page stays, so the next pull asks for page 3 again.
    list->footerRereshing();
    // The third request follows those for pages 1 and 2. Its arrival doesn't mean that the answer
    // has been handled, so the test settles before checking that the index stayed at 2.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(kPrizeListPath) == 3; }));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(list->pageindex(), 2);
    EXPECT_EQ(server().lastRequest(kPrizeListPath)["params"]["currentpage"].intValue(), 3);

    // A failed page changes nothing; a pull-down asks for page 1 and replaces the rows.
    server().injectFault(kPrizeListPath, Fault::ResultFalse, 1, 0, QStringLiteral("活动维护中"));
    list->footerRereshing();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("活动维护中")));
    kt::settleRequests();
    EXPECT_EQ(list->shareData().count(), 8);
    kt::statusOverlayGone();
    pullDown(list->mainTable);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageindex() == 1; }));
    EXPECT_EQ(server().lastRequest(kPrizeListPath)["params"]["currentpage"].intValue(), 1);
    // The rows drop from 8 to 5. Had the first page been appended there would be 13.
    EXPECT_EQ(list->shareData().count(), 5);

    // "我的分享" opens the user's shares.
    list->rightButtonPressed(nullptr);
    EXPECT_TRUE(waitForTop<MyShareViewController>());
}

TEST_F(PrizeShares, TheActivityPageSharesReportsWithTheSessionAndOpensRulesAndProject)
{
    const Value login = apptest::signInOnServer(QStringLiteral("demo"));
    auto list = openList();
    // The first activity with a link to share.
    int row = -1;
    // The condition on row ends the loop at the first hit; row stays -1 when no activity on the
    // page has a link, and the check below then stops the test.
    for (int i = 0; i < list->shareData().count() && row < 0; ++i)
        if (!list->shareData().at(i)["shareurl"].isNull())
            row = i;
    ASSERT_GE(row, 0);
    const Value activity = list->shareData().at(row);
    ASSERT_TRUE(tapRow(list->mainTable, row));
    auto* page = waitForTop<ShareEventDetailsViewController>();
    ASSERT_TRUE(page);
    // The page holds the list's own dictionary, not an equal copy.
    EXPECT_TRUE(page->sharedata().sameContainer(activity));
    // A finished load may not be drawn yet, and the screenshot needs the painted page, so both are
    // awaited.
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->webView->isLoading() && kt::painted(page->webView); }));
    EXPECT_EQ(page->webView->requestURL(), P::pageAddress(activity));
    kt::statusOverlayGone();
    kt::screenshot(window.get(), "prize_share_activity");

    ASSERT_TRUE(kt::tap(page->shareBtn));
    ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1U);
    ASSERT_TRUE(kt::tap(kit::ActionSheet::visibleActionSheets().front()->buttonAtIndex(0)));
    ASSERT_EQ(kit::ShareSheet::outbox().size(), 1U);
    const auto sent = kit::ShareSheet::outbox().front().content;
    EXPECT_EQ(sent.title, activity["title"].toString());
    EXPECT_EQ(sent.url.toString(), activity["shareurl"].toString());
    // The link handed to the share sheet must be a full address on the sample server, not a bare
    // path.
    EXPECT_TRUE(sent.url.toString().startsWith(server().root()));
    EXPECT_EQ(sent.content, P::shareText(activity));
    // The report carries the session, never the user's name.
    const Value report = waitForRequest(kPrizeReportPath);
    EXPECT_EQ(report["sid"].toString(), activity["id"].toString());
    EXPECT_NE(report["usercode"].toString(), "demo");
    EXPECT_FALSE(server().lastRequest(kPrizeReportPath)["headers"]["cookie"].toString().contains("=demo"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("分享成功")));
    (void)login;

    kt::statusOverlayGone();
    ASSERT_TRUE(kt::tap(page->rulesBtn));
    auto* rules = waitForTop<TheRulesViewController>();
    ASSERT_TRUE(rules);
    // Popping without animation puts the activity page back at once, so its next button can be
    // tapped after settling.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    kit::StatusHUD::dismiss();  // the rules page may have gone while it loaded
    ASSERT_TRUE(kt::tap(page->detailBtn));
    auto* project = waitForTop<HouseDetailViewController>();
    ASSERT_TRUE(project);
    // The project page gets its id and its kind from the same activity that was tapped in the
    // list.
    EXPECT_EQ(project->hid(), activity["hid"].toString());
    EXPECT_EQ(project->htype(), activity["htype"].intValue());
}
