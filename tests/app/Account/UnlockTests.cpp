// What a sign-in unlocks on the project, unit-type and room pages: a signed-out buyer's tap opens
// the sign-in screen, the screen brings the buyer back, and the same tap then works signed in.
// Rating and commenting open signed out; the server answers for the account they lack.
#include "AccountTestSupport.h"

#include "House/ProjectComments/HouseStarRatingVC.h"
#include "House/ProjectComments/MyCommentaryController.h"
#include "House/ProjectComments/FFReplayTextView.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "kit/ui/StarRating.h"
#include "kit/ui/TextView.h"

namespace accounttest {
namespace {

class Unlock : public AccountTest {
protected:
    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        AccountTest::TearDown();
    }

    static kit::Button* headerButtonOf(HouseDetailViewController* page, int section, const QString& title)
    {
        kit::TableView* table = page->detailTable();
        table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, section), kit::TableView::ScrollPosition::Middle,
                                      false);
        table->layoutIfNeeded();
        kit::View* header = table->headerViewForSection(section);
        for (kit::Button* button : header ? header->findChildren<kit::Button*>() : QList<kit::Button*>())
            if (button->currentTitle() == title)
                return button;
        return nullptr;
    }

    // The sign-in screen the tap opened, signed in there as buyer01, and back on `page`.
    void signInFrom(kit::ViewController* page, Screens::SignInThen expectedFlag)
    {
        auto* login = opened<LoginViewController>();
        ASSERT_TRUE(login);
        EXPECT_EQ(login->fromFlag(), expectedFlag);
        signInOn(login, QStringLiteral("buyer01"), QStringLiteral("123456"));
        ASSERT_TRUE(kt::pumpUntil([&] { return signedIn() && navigation->topViewController() == page; }));
        ASSERT_TRUE(statusGone());
    }
};

TEST_F(Unlock, TheProjectPagesFavouriteRatingAndCommentWorkAfterSigningIn)
{
    const QString hid = findProject(1, [](const Value& d) {
        return d["grade"].isDictionary() && d["comment"].count() > 0 && !d["iscollect"].boolValue();
    });
    ASSERT_FALSE(hid.isEmpty());
    auto page = open(hid, 1);
    ASSERT_TRUE(loaded(page.get()));

    // Signed out, the rating opens at once; the server refuses it in its own words, and the
    // stars stay for another try.
    ASSERT_TRUE(kt::tap(headerButtonOf(page.get(), 5, "我要打分")));
    auto* ratingSignedOut = opened<HouseStarRatingVC>();
    ASSERT_TRUE(ratingSignedOut);
    EXPECT_EQ(top<LoginViewController>(navigation), nullptr);
    kit::StarRating* traffic = ratingSignedOut->starRatings[3];
    ASSERT_TRUE(kt::tapAt(traffic, traffic->rectForStarAtIndex(2).center()));
    ASSERT_TRUE(kt::tap(ratingSignedOut->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请先登录")));
    EXPECT_EQ(navigation->topViewController(), ratingSignedOut);
    EXPECT_EQ(ratingSignedOut->traffic(), 3);
    EXPECT_EQ(server().lastRequest("newhouse/mark")["params"]["traffic"].toString(), "3");
    ASSERT_TRUE(statusGone());
    backTo(page.get());

    // So does the comment screen; the refused text stays in its bar.
    ASSERT_TRUE(kt::tap(headerButtonOf(page.get(), 6, "我要点评")));
    auto* commentsSignedOut = opened<MyCommentaryController>();
    ASSERT_TRUE(commentsSignedOut);
    FFReplayTextView* signedOutBar = commentsSignedOut->replayView;
    ASSERT_TRUE(signedOutBar);
    ASSERT_TRUE(kt::tap(signedOutBar->textView));
    kt::typeText(signedOutBar->textView, QStringLiteral("comment before signing in"));
    // The rating's refusal said the same words: only the comment's own answer counts here.
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(kt::tap(signedOutBar->sendButton));
    const Value sent = waitForRequest("newhouse/comment/add");
    EXPECT_EQ(sent["params"]["content"].toString(), "comment before signing in");
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请先登录")));
    EXPECT_EQ(navigation->topViewController(), commentsSignedOut);
    EXPECT_EQ(signedOutBar->textView->text(), QStringLiteral("comment before signing in"));
    kt::screenshot(window.get(), "comments_signed_out_refused");
    ASSERT_TRUE(statusGone());
    backTo(page.get());
    EXPECT_EQ(top<HouseDetailViewController>(navigation), page.get());

    // The favourite asks for an account first and sends nothing.
    const int shows = requestCount("newhouse/show");
    ASSERT_TRUE(kt::tap(page->attentionBtn()));
    signInFrom(page.get(), Screens::SignInThen::ResumeOpener);
    EXPECT_EQ(requestCount("collect/add"), 0);
    // Told by the sign-in screen, the page loads again as the buyer.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("newhouse/show") > shows; }));
    EXPECT_EQ(server().lastRequest("newhouse/show")["params"]["username"].toString(), "buyer01");
    ASSERT_TRUE(loaded(page.get()));

    // The favourite.
    ASSERT_TRUE(kt::tap(page->attentionBtn()));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->attentionBtn()->isSelected(); }));
    EXPECT_EQ(server().lastRequest("collect/add")["params"]["username"].toString(), "buyer01");
    ASSERT_TRUE(statusGone());

    // The rating.
    ASSERT_TRUE(kt::tap(headerButtonOf(page.get(), 5, "我要打分")));
    auto* rating = opened<HouseStarRatingVC>();
    ASSERT_TRUE(rating);
    kit::StarRating* total = rating->starRatings[0];
    ASSERT_TRUE(kt::tapAt(total, total->rectForStarAtIndex(3).center()));
    const int showsBeforeRating = requestCount("newhouse/show");
    ASSERT_TRUE(kt::tap(rating->commitButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == page.get(); }));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, HouseStarRatingVC::kSuccessText));
    // The page asks for the project again to show the new rating; its answer rebuilds the section
    // headers, so the next tap waits for it.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("newhouse/show") > showsBeforeRating; }));
    ASSERT_TRUE(kt::settleRequests());
    ASSERT_TRUE(statusGone());

    // The comment.
    ASSERT_TRUE(kt::tap(headerButtonOf(page.get(), 6, "我要点评")));
    auto* comments = opened<MyCommentaryController>();
    ASSERT_TRUE(comments);
    FFReplayTextView* bar = comments->replayView;
    ASSERT_TRUE(bar);
    ASSERT_TRUE(kt::tap(bar->textView));
    kt::typeText(bar->textView, QStringLiteral("sign in then comment"));
    ASSERT_TRUE(kt::tap(bar->sendButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == page.get(); }));
    const Value added = server().lastRequest("newhouse/comment/add")["params"];
    EXPECT_EQ(added["content"].toString(), "sign in then comment");
    EXPECT_EQ(added["username"].toString(), "buyer01");
}

}  // namespace
}  // namespace accounttest
