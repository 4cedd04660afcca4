// The rating screen against the sample server: one aspect alone can be rated and the others go
// as 0, no score at all asks for one, the opener's block runs once and only after the server
// accepted (a second tap while the first waits sends nothing), and every failure keeps the
// screen and its stars with the screen's own text. And the score cell's texts and colours.
#include "CommentsTestSupport.h"
#include "AppShell/Style/AppStyle.h"
#include "House/ProjectComments/HouseScoreCell.h"
#include "House/ProjectComments/HouseStarRatingVC.h"
#include "kit/ui/Alert.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace commentstest;

namespace {

const QString kRatedProject = QStringLiteral("1005");

// Opens the rating screen over the opener and records through its success block how often that ran
// and whether the screen was still on top.
class StarRatingScreen : public ScreenTest {
protected:
    std::shared_ptr<HouseStarRatingVC> open()
    {
        auto screen = std::make_shared<HouseStarRatingVC>();
        screen->setHid(kRatedProject);
        screen->setHtype(1);
        // The block captures a raw pointer because the screen keeps the block: a shared_ptr in it
        // would make the screen own itself, and it would never be freed.
        screen->setCommitStarRatingSuccess([this, raw = screen.get()] {
            ++blockRuns;
            ranBeforeLeaving = isTop(raw);
        });
        return push(screen);
    }

    // Taps the control of `tag` on its n-th star (1..5).
    static bool tapStar(HouseStarRatingVC& screen, int tag, int stars)
    {
        // The tags count up from kTotalTag in the order of starRatings, so the difference is the
        // index: kTrafficTag gives 3. A tag below kTotalTag would turn into a huge index in the
        // cast.
        kit::StarRating* control = screen.starRatings[static_cast<size_t>(tag - HouseStarRatingVC::kTotalTag)];
        // Stars are counted from 1 here and from 0 by the control, so 3 stars means the rectangle
        // at index 2.
        const QRectF star = control->rectForStarAtIndex(stars - 1);
        return kt::tapAt(control, star.center());
    }

    // Null when no alert is up, so callers check the result before they read it.
    static kit::Alert* alertShown()
    {
        const auto alerts = kit::Alert::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }

    int blockRuns = 0;
    bool ranBeforeLeaving = false;  // the block ran while the screen was still on top
};

}  // namespace

TEST_F(StarRatingScreen, OneAspectAloneIsSentAndTheBlockRunsOnceAfterTheServerAccepted)
{
    // Needed before the tap on the button: a signed-out rating is refused by the server, as the
    // failure test below shows.
    signIn();
    auto screen = open();
    auto* titleLabel = qobject_cast<kit::Label*>(screen->navigationItem().titleView);
    ASSERT_TRUE(titleLabel);
    EXPECT_EQ(titleLabel->text(), HouseStarRatingVC::kNavigationTitle);
    ASSERT_TRUE(tapStar(*screen, HouseStarRatingVC::kTrafficTag, 3));
    EXPECT_EQ(screen->traffic(), 3);
    EXPECT_DOUBLE_EQ(screen->starRatings[3]->rating(), 3);
    kt::settle();
    EXPECT_EQ(screen->commitButton->currentTitle(), "提交");
    kt::screenshot(window.get(), "star_rating_screen");

    // The answer waits on the server's clock: a second tap meanwhile sends nothing more.
    server().injectFault(QStringLiteral("newhouse/mark"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // The guard surrounds just the tap, since that is where the request starts.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        ASSERT_TRUE(kt::tap(screen->commitButton));
    }
    // The request has arrived but its answer is held, so the busy text and the second tap below
    // meet a submission still under way.
    const Value p = waitForRequest(QStringLiteral("newhouse/mark"), 1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Busy, HouseStarRatingVC::kSendingText));
    ASSERT_TRUE(kt::tap(screen->commitButton));
    EXPECT_EQ(blockRuns, 0) << "nothing runs before the server has answered";
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, HouseStarRatingVC::kSuccessText));
    // The screen leaves by itself after the success. Settling afterwards gives a wrongly repeated
    // block or request time to show up before the counts are read.
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
    kt::settle();
    EXPECT_EQ(blockRuns, 1);
    EXPECT_TRUE(ranBeforeLeaving);
    EXPECT_EQ(requestCount(QStringLiteral("newhouse/mark")), 1);

    EXPECT_EQ(p["hid"].toString(), kRatedProject);
    EXPECT_EQ(p["htype"].toString(), "1");
    // The total is a score of its own and is not worked out from the others: with 3 for traffic it
    // still goes as 0.
    EXPECT_EQ(p["total"].toString(), "0");
    EXPECT_EQ(p["planning"].toString(), "0");
    EXPECT_EQ(p["mating"].toString(), "0");
    EXPECT_EQ(p["traffic"].toString(), "3");
    EXPECT_EQ(p["environment"].toString(), "0");
    EXPECT_FALSE(p["userid"].toString().isEmpty()) << "signed in, the user goes along";

    // The project's summary counts the traffic score and leaves the unrated aspects' 0s out.
    const Value grade = server().call(
        QStringLiteral("app/v1/newhouse/show"),
        Value::dictionary({{"hid", kRatedProject}, {"htype", 1}, {"i", 1}, {"k", ClientKey()}}))["data"]["grade"];
    // Lower bounds and not exact values, because the summary may cover more ratings than this one;
    // 1 is the least a rated aspect can have.
    EXPECT_GE(grade["number"].intValue(), 1);
    EXPECT_GE(grade["traffic"].doubleValue(), 1.0);
}

TEST_F(StarRatingScreen, WithoutAnyScoreItAsksForOneAndSendsNothing)
{
    auto screen = open();
    ASSERT_TRUE(tapStar(*screen, HouseStarRatingVC::kTotalTag, 4));
    EXPECT_EQ(screen->total(), 4);
    // Dragged back past the first star, the aspect is unrated again.
    kit::StarRating* total = screen->starRatings[0];
    // The drag starts on the fourth star, the one just tapped, and ends at x = -20, left of the
    // control, which gives 0 stars.
    ASSERT_TRUE(kt::drag(total, total->rectForStarAtIndex(3).center(), QPointF(-20, 10)));
    EXPECT_EQ(screen->total(), 0);

    // The check goes by the stars as they are now: an aspect that was rated and then cleared
    // counts the same as one never touched.
    ASSERT_TRUE(kt::tap(screen->commitButton));
    kit::Alert* alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), HouseStarRatingVC::kNoScoreTitle);
    EXPECT_TRUE(alert->message().isEmpty());
    ASSERT_TRUE(alert->buttonAtIndex(0));
    EXPECT_EQ(alert->buttonAtIndex(0)->currentTitle(), "确定");
    kt::screenshot(window.get(), "star_rating_no_score");
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    kt::settle();
    // Counted after the alert is closed, so closing it must not send the rating either.
    EXPECT_EQ(requestCount(QStringLiteral("newhouse/mark")), 0);
    EXPECT_TRUE(isTop(screen.get()));
}

TEST_F(StarRatingScreen, FailuresKeepTheScreenAndItsStars)
{
    // Nobody is signed in here; the first case below depends on that.
    auto screen = open();
    ASSERT_TRUE(tapStar(*screen, HouseStarRatingVC::kEnvironmentTag, 5));
    ASSERT_TRUE(tapStar(*screen, HouseStarRatingVC::kMatingTag, 2));

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text;
        bool heldBack = false;  // the answer comes after the request's (short) time-out
    };
    const QString path = QStringLiteral("newhouse/mark");
    // A refusal that the server words itself is shown in its words. A reply that is unreadable,
    // mismatched, broken off, late or never comes gives the screen's kFailureText.
    const Case cases[] = {
        {"signed out: the server's refusal", [] {}, QStringLiteral("请先登录")},
        {"refused with a message",
         [&] { server().injectFault(path, Fault::ResultFalse, 1, 0, QStringLiteral("评分暂停")); },
         QStringLiteral("评分暂停")},
        {"not JSON", [&] { server().injectFault(path, Fault::NotJson); }, HouseStarRatingVC::kFailureText},
        {"echo of another request", [&] { server().injectFault(path, Fault::EchoMismatch); },
         HouseStarRatingVC::kFailureText},
        {"dropped mid-reply", [&] { server().injectFault(path, Fault::CloseMidReply); },
         HouseStarRatingVC::kFailureText},
        {"server down", [] { serverDown(); }, HouseStarRatingVC::kFailureText},
        {"slower than the time-out", [&] { server().injectFault(path, Fault::Delay, 1, 600.0); },
         HouseStarRatingVC::kFailureText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five cases expect the same kFailureText, so without clearing, the text of the case
        // before could satisfy the check.
        kit::StatusHUD::clearHistory();
        c.arrange();
        {
            // The optional lets the short time-outs apply to the late case alone and still last
            // until the tap; a guard declared inside the if would be gone by then.
            std::optional<kt::ClientTimeouts> timeouts;
            if (c.heldBack)
                timeouts.emplace(kt::ClientTimeouts::Short);
            ASSERT_TRUE(kt::tap(screen->commitButton));
        }
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text));
        // Must be false again, or the next case's tap would be ignored like a second tap during a
        // submission.
        EXPECT_FALSE(screen->isSubmitting());
        EXPECT_TRUE(isTop(screen.get()));
        EXPECT_EQ(screen->environment(), 5);
        EXPECT_EQ(screen->mating(), 2);
        // The control's own stars are checked besides the screen's score, as the two could drift
        // apart; index 4 is the environment.
        EXPECT_DOUBLE_EQ(screen->starRatings[4]->rating(), 5);
        EXPECT_EQ(blockRuns, 0);
        // Points the client back at the sample server after the server-down case, and the reset
        // keeps one case's fault from reaching the next.
        setApiServerRoot(server().root());
        server().reset();
    }

    // The same stars go again once the account is there.
    signIn();
    // No star is tapped again, so the 5 and 2 checked below can only be those kept through the
    // failures.
    ASSERT_TRUE(kt::tap(screen->commitButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
    EXPECT_EQ(blockRuns, 1);
    const Value p = server().lastRequest(path)["params"];
    EXPECT_EQ(p["environment"].toString(), "5");
    EXPECT_EQ(p["mating"].toString(), "2");
}

TEST(ScoreCell, ScoresWithAWholePartShowAsTheyCameTheOthersAsDashes)
{
    std::unique_ptr<HouseScoreCell> cell(HouseScoreCell::loadFromNib());
    // The scores come as fractions, whole numbers and text. 4.5 keeps its half, while 0.5 has no
    // whole part and shows dashes just as 0 does.
    cell->loadDatas(Value::dictionary(
        {{"total", 4.5}, {"housetype", 0.5}, {"mating", 3}, {"traffic", 0}, {"environment", "4"}, {"number", 12}}));
    struct Expect {
        kit::Label* label;
        const char* text;
        bool rated;
    };
    // The colour follows the same rule as the text: a shown score gets the score colour, dashes
    // the plain ink.
    for (const Expect& e :
         {Expect{cell->total, "4.5", true}, Expect{cell->housetype, "--", false}, Expect{cell->mating, "3", true},
          Expect{cell->traffic, "--", false}, Expect{cell->environment, "4", true}}) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.label->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(e.label->textColor(), e.rated ? AppStyle::Colour::score : AppStyle::Colour::ink);
    }
    EXPECT_EQ(cell->number->text(), "12网友参与评论");
    kt::screenshot(cell.get(), "score_cell");

    // Nobody rated: no number, or 0, or no summary at all.
    for (const Value& grade : {Value::dictionary({{"total", 3}}), Value::dictionary({{"number", 0}}), Value::null()}) {
        // The same cell is loaded again each time, so the "12" text from above has to be replaced.
        cell->loadDatas(grade);
        EXPECT_EQ(cell->number->text(), HouseScoreCell::kNobodyRated);
    }
    // The last grade loaded was null, so the total of 3 from the first pass must not linger.
    EXPECT_EQ(cell->total->text(), "--");
}
