// The project page's actions against the sample server, through taps: the share, the photos and
// their browser, the header buttons and the reload after a rating or a comment, the rows that
// open screens (offers of every kind, the queue, the dynamics, the offer list, the location),
// the two calls, the navigation hand-off, the rules button, the unit-type and same-area cards,
// and a building tapped on the page's own site plan.
#include "ProjectPageTestSupport.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/PhotoBrowser/PBPhotoLoadingView.h"
#include "AppShell/PhotoBrowser/PBPhotoView.h"
#include "AppShell/Helpers/QVImageUtil.h"
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "House/ProjectComments/CommentaryCell.h"
#include "House/ProjectPage/DynamicInfoViewController.h"
#include "House/ProjectPage/DynamicListViewController.h"
#include "House/ProjectComments/FFReplayTextView.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "House/ProjectComments/HouseScoreCell.h"
#include "House/ProjectComments/HouseStarRatingVC.h"
#include "House/ProjectComments/MyCommentaryController.h"
#include "House/ProjectPage/UIHouseDetailCells.h"
#include "Map/SurroundViewController.h"
#include "Tools/FangDaiViewController.h"
#include "Wallet/Referral/RuleViewController.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/StarRating.h"
#include "kit/ui/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

#include <gtest/gtest.h>

using namespace projectpage;

namespace {

// Adds to the page fixture what the action tests share: finding a project that fits, reaching its
// header buttons and tiles, and reading what a tap pushed or sent. The helpers that look something
// up return null when it is not there, so a test asserts the result before using it.
class PageActions : public ProjectPage {
protected:
    void SetUp() override
    {
        ProjectPage::SetUp();
        // The outbox and the status history are static and outlive a test, so records left by an
        // earlier one would be counted in this one.
        kit::ShareSheet::clearOutbox();
        kit::StatusHUD::clearHistory();
    }

    // The screen a tap pushed, once it is on top.
    template <class Screen>
    Screen* opened()
    {
        // The result of the wait is not used: after a timeout the line below finds no such screen
        // on top and returns null.
        kt::pumpUntil([&] { return top<Screen>(navigation) != nullptr; });
        return top<Screen>(navigation);
    }

    // Back to the page under the screens it opened.
    void backTo(HouseDetailViewController* page)
    {
        // Popped without animation and then settled, so the next tap meets the page itself and not
        // a screen still leaving.
        navigation->popToViewController(page, false);
        kt::settle();
    }

    // A loaded page of the first project of a kind whose detail passes the test.
    std::shared_ptr<HouseDetailViewController> openWhere(int htype, const std::function<bool(const Value&)>& wanted)
    {
        // The project is searched for by what its detail contains and not by a fixed id, so a test
        // states the data it needs.
        const QString hid = findProject(htype, wanted);
        // EXPECT and not ASSERT, because a gtest ASSERT can only stand in a function that returns
        // void. The null returned below is what stops the test, through its own ASSERT_TRUE(page).
        EXPECT_FALSE(hid.isEmpty()) << "the seed has such a project";
        if (hid.isEmpty())
            return nullptr;
        auto page = open(hid, htype);
        // A page that fails to load is recorded as a failure here but still returned.
        EXPECT_TRUE(loaded(page.get()));
        return page;
    }

    // The header button of a section with that title, once the section is in view.
    static kit::Button* headerButton(HouseDetailViewController* page, int section, const QString& title)
    {
        // The section's first row is scrolled to the middle and the table laid out at once,
        // because the header is asked for right afterwards and has to be in place by then.
        kit::TableView* table = page->detailTable();
        table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, section), kit::TableView::ScrollPosition::Middle,
                                      false);
        table->layoutIfNeeded();
        kit::View* header = table->headerViewForSection(section);
        if (!header)
            return nullptr;
        // The title decides and not the position, so null means either no header or a header
        // without that button. The shop check relies on the second.
        for (kit::Button* button : header->findChildren<kit::Button*>())
            if (button->currentTitle() == title)
                return button;
        return nullptr;
    }

    // The button of the strip's tile `index`.
    static kit::Button* tile(UIHouseDetailScrollViewCell* strip, int index)
    {
        // A null strip is accepted so that the result of cellAt can be passed straight in.
        if (!strip)
            return nullptr;
        // The tag is the tile's index counted from 0, so other buttons inside the strip must not
        // share a tile's tag.
        for (kit::Button* button : strip->scrollView->findChildren<kit::Button*>())
            if (button->tag() == index)
                return button;
        return nullptr;
    }

    // Signs the demo account in as the sign-in screen does.
    static void signIn()
    {
        // The same hash goes to the server and into the stored account, as the password itself is
        // not kept.
        const QString hash = DataTypeManipulation::myThreedMD5("123456");
        const Value account = server().call(
            "app/v1/user/login",
            Value::dictionary({{"username", "demo"}, {"password", hash}, {"i", 123456}, {"k", ClientKey()}}));
        // A failed assertion leaves only this helper, and the calling test goes on signed out.
        ASSERT_TRUE(account["result"].boolValue());
        storeSignedIn("demo", hash, account["data"]);
        // `usercod` stands beside `data` in the reply and not inside it, so storing the account's
        // data does not cover it.
        UserDefaults::writeUserDefaultObjectValue(account["usercod"], UserDefaultKey::usercod);
    }

    // Whether the page sent the analytics event since the records were cleared.
    static bool sent(const char* event)
    {
        const auto events = kit::Analytics::eventIds();
        return std::find(events.begin(), events.end(), QString::fromUtf8(event)) != events.end();
    }

    static QString serverRoot()
    {
        // The paths joined to the root start with a slash of their own, so a closing one here
        // would double it.
        QString root = server().root();
        if (root.endsWith(u'/'))
            root.chop(1);
        return root;
    }
};

}  // namespace

TEST_F(PageActions, ShareSendsTheProjectWithItsLinkOrTheWebsite)
{
    struct Case {
        const char* name;
        std::function<bool(const Value&)> project;
        bool linked;
    };
    // A project whose link is an empty text fits neither case: the first needs a link with
    // content, the second none at all.
    const Case cases[] = {
        {"with a link", [](const Value& d) { return d["shareurl"].isString() && !d["shareurl"].toString().isEmpty(); },
         true},
        {"without one", [](const Value& d) { return d.isDictionary() && d["shareurl"].isNothing(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::ShareSheet::clearOutbox();
        kit::StatusHUD::clearHistory();
        auto page = openWhere(1, c.project);
        ASSERT_TRUE(page);
        const Value d = page->houseDetail();
        // Used twice for each project, once for a share that succeeds and once for one that fails.
        // An ASSERT inside leaves only the lambda, so the outbox and the alerts are checked again
        // after each call.
        auto share = [&] {
            ASSERT_TRUE(kt::tap(page->shareButton()));
            ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1u);
            kit::ActionSheet* sheet = kit::ActionSheet::visibleActionSheets().front();
            EXPECT_EQ(sheet->title(), "Quvan分享");
            // On the second call the outbox already holds the first share, so the sheet is
            // pictured just once.
            if (c.linked && kit::ShareSheet::outbox().empty())
                kt::screenshot(window.get(), "project_page_share_sheet");
            // The service is looked up by its button title, so the order of the sheet's buttons
            // does not matter. -1 stands for not found and fails the assertion before the tap.
            int weibo = -1;
            for (int i = 0; i < sheet->numberOfButtons(); ++i)
                if (sheet->buttonTitleAtIndex(i) == kit::ShareSheet::nameOf(kit::ShareSheet::Service::SinaWeibo))
                    weibo = i;
            ASSERT_GE(weibo, 0);
            ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(weibo)));
        };
        share();
        ASSERT_EQ(kit::ShareSheet::outbox().size(), 1u);
        const auto record = kit::ShareSheet::outbox().back();
        EXPECT_EQ(record.content.content, HouseDetailViewController::shareText(d));
        // The part of the text that introduces the link appears only for a project that has one.
        EXPECT_EQ(record.content.content.contains("详情："), c.linked);
        EXPECT_TRUE(record.content.content.startsWith(d["title"].toString() + "，位于"));
        EXPECT_EQ(record.content.title, "楼盘推荐");
        // The record's address falls back to the website, so a share without a link of its own
        // still leads somewhere.
        EXPECT_EQ(record.content.url.toString(), c.linked ? d["shareurl"].toString() : AppConfig::kWebsite);
        // The picture comes from the page's summary and is a path on the server, which is why the
        // root goes in front.
        EXPECT_EQ(record.content.image.toString(), serverRoot() + page->buildingDic()["imgurl"].toString());
        EXPECT_EQ(record.content.mediaType, 2);
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "分享成功！"));
        EXPECT_TRUE(sent("housedetails_share"));

        // A failed share says why, in an alert.
        ASSERT_TRUE(kt::statusOverlayGone());
        // Applies to the next share only. The success message had to be gone first, so that it
        // does not cover the button tapped again.
        kit::ShareSheet::failNext(20012, "文字超过140字");
        share();
        ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
        EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "文字超过140字");
        // The alert is dismissed before the next project, which expects to find exactly one alert
        // of its own.
        kit::Alert::visibleAlerts().front()->dismissWithClickedButtonIndex(0, false);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(PageActions, PhotosPageLoadTheirPictureAndOpenTheBrowserAtTheTappedOne)
{
    // Three pictures are needed: the page swipes to the second, and the browser then pages on to
    // the third, which the page has not shown. They are counted across the groups, as pictures()
    // joins them.
    auto page = openWhere(1, [](const Value& d) {
        int pictures = 0;
        for (const Value& group : d["picture"].elements())
            pictures += static_cast<int>(group["imgurl"].count());
        return pictures >= 3;
    });
    ASSERT_TRUE(page);
    const int n = static_cast<int>(page->pictures().size());
    const QString last = QStringLiteral("/%1").arg(n);
    EXPECT_EQ(page->picNumBtn()->currentTitle(), "1" + last);
    // A leftward drag of 260 points in twelve steps moves the strip on by one photo.
    auto swipe = [&] {
        kit::ScrollView* photos = page->photoScrollView();
        ASSERT_TRUE(kt::drag(photos, QPointF(290, 100), QPointF(30, 100), 12));
    };
    swipe();
    ASSERT_TRUE(kt::pumpUntil([&] { return page->picNumBtn()->currentTitle() == "2" + last; }));
    // The second picture loads once it is shown.
    auto* second = qobject_cast<kit::ImageView*>(page->photoScrollView()->viewWithTag(201));
    ASSERT_TRUE(second);
    // The picture comes from the server after the swipe, so its image is read only once the
    // loading is over.
    EXPECT_TRUE(picturesShown());
    EXPECT_FALSE(second->image().isNull());
    kt::screenshot(window.get(), "project_page_second_photo");

    // A reload of the table (the facts opened) starts the photos again from the first.
    auto* base = cellAt<UIHouseDetailBaseCell>(page.get(), 0);
    ASSERT_TRUE(base);
    // Scrolled to the top first, so the button is in view for the tap.
    page->detailTable()->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(kt::tap(base->expandBtn));
    // The counter and the strip's offset have to go back together, or the number would name
    // another photo than the one on show.
    EXPECT_EQ(page->picNumBtn()->currentTitle(), "1" + last);
    EXPECT_EQ(page->photoScrollView()->contentOffset(), QPointF(0, 0));

    // The photo on show opens the browser there, with every photo and its groups.
    page->detailTable()->setContentOffset(QPointF(0, 0));
    page->detailTable()->layoutIfNeeded();
    swipe();
    ASSERT_TRUE(kt::pumpUntil([&] { return page->picNumBtn()->currentTitle() == "2" + last; }));
    kit::Analytics::clearRecords();
    // The button's tag is the photo's index, so 1 is the second photo, the same one whose picture
    // was found under tag 201.
    auto* photoButton = qobject_cast<kit::Button*>(page->photoScrollView()->viewWithTag(1));
    ASSERT_TRUE(photoButton);
    ASSERT_TRUE(kt::tap(photoButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->photoBrowser() != nullptr; }));
    const auto browser = page->photoBrowser();
    // The browser counts from 0, so the page's "2/n" is its index 1.
    EXPECT_EQ(browser->currentPhotoIndex(), 1u);
    EXPECT_EQ(static_cast<int>(browser->photos().size()), n);
    // The groups go along unflattened, while photos() holds one entry for each picture across
    // them.
    EXPECT_EQ(browser->photosTypes(), page->houseDetail()["picture"]);
    // The browser does not use the plain path: getActImageUrl makes its address from the server
    // root and the page's path.
    EXPECT_EQ(browser->photos().at(1)->url().toString(),
              QVImageUtil::getActImageUrl(serverRoot() + page->pictures().at(1), 12, 1));
    EXPECT_TRUE(sent("housedetails_photo"));
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "project_page_photo_browser");

    // A photo whose picture the page never showed has none yet, not the placeholder: its page
    // loads it once paged to, and then shows it.
    EXPECT_TRUE(browser->photos().at(2)->image().isNull());
    kit::ScrollView* pager = browser->photoScrollView();
    // The drag is measured from the pager's width, so it stays inside the pager whatever the
    // window's size.
    ASSERT_TRUE(kt::drag(pager, QPointF(pager->frame().width() - 40, 300), QPointF(40, 300)));
    ASSERT_TRUE(kt::pumpUntil([&] { return browser->currentPhotoIndex() == 2u; }));
    // The photo having its image is not enough: the view must show one too, that image must have
    // no name, as a placeholder would, and the loading view must be off the screen. The page index
    // changes before all this is true.
    ASSERT_TRUE(kt::pumpUntil([&] {
        PBPhotoView* third = browser->photoViewAtIndex(2);
        return third && !third->photo()->image().isNull() && third->imageView()->image().name().isEmpty() &&
            !third->imageView()->image().isNull() &&
            (!third->photoLoadingView() || !third->photoLoadingView()->superview());
    }));
    // Comparing the pixels shows that the view holds this photo's picture and not a neighbour's.
    EXPECT_EQ(browser->photoViewAtIndex(2)->imageView()->image().pixels(), browser->photos().at(2)->image().pixels());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "project_page_photo_browser_third");
}

TEST_F(PageActions, HeaderButtonsOpenTheirScreensForTheProject)
{
    // Signed out: rating and commenting open without asking for an account.
    auto page = openWhere(1, [](const Value& d) {
        // The project must have unit types and a grade with content, so that the sections whose
        // headers are tapped are there.
        return d["housetype"].isArray() && d["grade"].isDictionary() && d["grade"].count() > 0;
    });
    ASSERT_TRUE(page);
    const Value d = page->houseDetail();
    // The check runs right after the tap, while the opened screen is still on top. The checks
    // refer to this test's page and detail, so they belong to this one project.
    struct Case {
        int section;
        const char* title;
        std::function<void()> check;
    };
    const Case cases[] = {
        {3, "户型选房",
         [&] {
             auto* screen = opened<HouseRoomsubscribeVC>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->hid(), page->hid());
             EXPECT_EQ(screen->htype(), 1);
             EXPECT_EQ(screen->houseDic()["title"], d["title"]);
         }},
        {5, "我要打分",
         [&] {
             auto* screen = opened<HouseStarRatingVC>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->hid(), d["hid"].toString());
             EXPECT_EQ(screen->htype(), 1);
         }},
        {6, "我要点评",
         [&] {
             auto* screen = opened<MyCommentaryController>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->hid(), d["hid"].toString());
             EXPECT_EQ(screen->htype(), 1);
             EXPECT_EQ(screen->titleStr(), d["title"].toString());
             EXPECT_EQ(screen->urlstring(), "newhouse/comment/list");
             EXPECT_EQ(screen->urlCommit(), "newhouse/comment/add");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        kit::Button* button = headerButton(page.get(), c.section, QString::fromUtf8(c.title));
        ASSERT_TRUE(button);
        ASSERT_TRUE(kt::tap(button));
        c.check();
        // Each header is looked for on the page itself, so the opened screen has to go before the
        // next case.
        backTo(page.get());
    }

    // A shop's unit types have no room choice in their header.
    auto shop = openWhere(2, [](const Value& detail) { return detail["housetype"].isArray(); });
    ASSERT_TRUE(shop);
    // The one row shows that the shop does have a unit-type section. The missing button below is
    // then the header's doing and not a missing section's.
    ASSERT_EQ(shop->detailTable()->numberOfRowsInSection(3), 1);
    EXPECT_EQ(headerButton(shop.get(), 3, "户型选房"), nullptr);
}

TEST_F(PageActions, ARatingOrACommentReloadsTheDetailWithIt)
{
    // The test before opens these screens signed out. Here a rating and a comment are really sent,
    // so the demo account is signed in before the page loads.
    signIn();
    auto page = openWhere(1, [](const Value& d) { return d["grade"].isDictionary() && d["comment"].count() > 0; });
    ASSERT_TRUE(page);
    // The number of raters comes from the seed and is remembered, so the test holds however many
    // there are.
    const int raters = page->houseDetail()["grade"]["number"].intValue();
    const int facts = requestCount("newhouse/baseinfo");

    // Three stars for the traffic: the page asks for its detail again and shows one rater more.
    int shows = requestCount("newhouse/show");
    // The request count taken just above keeps running through the whole test, so the reload shows
    // as exactly one more and not as a fixed total.
    ASSERT_TRUE(kt::tap(headerButton(page.get(), 5, "我要打分")));
    auto* rating = opened<HouseStarRatingVC>();
    ASSERT_TRUE(rating);
    // The rows' tags run on from kTotalTag, so the difference between two tags is the index into
    // starRatings.
    kit::StarRating* traffic =
        rating->starRatings[static_cast<size_t>(HouseStarRatingVC::kTrafficTag - HouseStarRatingVC::kTotalTag)];
    // Stars are counted from 0, so index 2 is the third star and gives a rating of three.
    ASSERT_TRUE(kt::tapAt(traffic, traffic->rectForStarAtIndex(2).center()));
    ASSERT_TRUE(kt::tap(rating->commitButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseDetailViewController>(navigation) == page.get(); }));
    // Coming back and the new detail are two separate waits: the page is on top before the reply
    // to its reload has arrived.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->houseDetail()["grade"]["number"].intValue() == raters + 1; }));
    EXPECT_EQ(requestCount("newhouse/show"), shows + 1);
    EXPECT_EQ(requestCount("newhouse/baseinfo"), facts) << "only the detail is asked for again";
    auto* score = cellAt<HouseScoreCell>(page.get(), 5);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->number->text(), QStringLiteral("%1网友参与评论").arg(raters + 1));

    // A comment, emoji and all: the page shows it among the newest.
    ASSERT_TRUE(statusGone());
    // Counted anew, because the rating has already added a request of its own.
    shows = requestCount("newhouse/show");
    ASSERT_TRUE(kt::tap(headerButton(page.get(), 6, "我要点评")));
    auto* comments = opened<MyCommentaryController>();
    ASSERT_TRUE(comments);
    FFReplayTextView* bar = comments->replayView;
    ASSERT_TRUE(bar);
    const QString text = QStringLiteral("样板间不错😀👍，楼下就有地铁🚇");
    ASSERT_TRUE(kt::tap(bar->textView));
    // Emoji have no key to press, so the text goes in through the clipboard and a paste. The tap
    // above gives the field the focus that the paste needs.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(bar->textView->editor(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(kt::tap(bar->sendButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseDetailViewController>(navigation) == page.get(); }));
    // The request is waited for first and the comment after it, so a failure tells a reload that
    // was never asked for from a reply without the comment.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("newhouse/show") == shows + 1; }));
    ASSERT_TRUE(kt::pumpUntil([&] {
        for (const Value& comment : page->houseDetail()["comment"].elements())
            if (comment["content"].toString() == text)
                return true;
        return false;
    }));
    // The comment's place among the rows is not fixed, so all rows of the section are searched. A
    // row with another kind of cell gives null and is passed over.
    int row = -1;
    for (int r = 0; r < page->detailTable()->numberOfRowsInSection(6); ++r) {
        auto* cell = cellAt<CommentaryCell>(page.get(), 6, r);
        if (cell && cell->content->text() == text)
            row = r;
    }
    ASSERT_GE(row, 0) << "the comment shows on the page";
    ASSERT_TRUE(statusGone());
    // The result is not checked: the wait only lets the pictures arrive before the screenshot.
    picturesShown();
    kt::screenshot(window.get(), "project_page_new_comment");
}

TEST_F(PageActions, RowTapsOpenTheScreenOfWhatTheyShow)
{
    // The page and its detail are passed to the check because every case opens a project of its
    // own.
    struct Case {
        const char* name;
        std::function<bool(const Value&)> project;
        int section, row;
        std::function<void(HouseDetailViewController&, const Value&)> check;
    };
    // Makes the test for one kind of offer. The isNumber part keeps out offers whose `ftype` is
    // null or text, which have rules of their own.
    auto offerOf = [](int ftype) {
        return [ftype](const Value& d) {
            return d["newfavorable"].isDictionary() && d["newfavorable"]["ftype"].isNumber() &&
                d["newfavorable"]["ftype"].intValue() == ftype;
        };
    };
    // The offer's details: the offer itself with its `fid` as `id`.
    auto detailsOf = [](const Value& d, const Value& details) {
        // Compared as text, so an id sent as a number equals the same id sent as text.
        EXPECT_EQ(details["id"].toString(), d["newfavorable"]["fid"].toString());
        EXPECT_EQ(details["title"], d["newfavorable"]["title"]);
    };
    auto infoOfType = [&](int type) {
        // The returned check is called after infoOfType has ended, so `type` and `detailsOf` are
        // captured by value. A reference to the parameter would dangle.
        return [this, type, detailsOf](HouseDetailViewController&, const Value& d) {
            auto* screen = opened<PreferentialInfoViewController>();
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->type(), type);
            detailsOf(d, screen->detailsData());
        };
    };
    // Kinds 1 and 2 have a screen each, kinds 3 and 4 share PreferentialInfoViewController with
    // type 2, and a null kind opens the same screen with type 3. Row 1 of the offer and dynamics
    // sections opens the full list, row 0 the item shown.
    const Case cases[] = {
        {"coupon", offerOf(1), 1, 0,
         [&](HouseDetailViewController&, const Value& d) {
             auto* screen = opened<FavorableDetailViewController>();
             ASSERT_TRUE(screen);
             detailsOf(d, screen->detailsData());
         }},
        {"group purchase", offerOf(2), 1, 0,
         [&](HouseDetailViewController&, const Value& d) {
             auto* screen = opened<GroupDetailViewController>();
             ASSERT_TRUE(screen);
             detailsOf(d, screen->detailsData());
         }},
        {"flash sale running", offerOf(3), 1, 0, infoOfType(2)},
        {"flash sale to come", offerOf(4), 1, 0, infoOfType(2)},
        {"offer without a kind",
         [](const Value& d) { return d["newfavorable"].isDictionary() && d["newfavorable"]["ftype"].isNull(); }, 1, 0,
         infoOfType(3)},
        {"offer list", [](const Value& d) { return d["newfavorable"].isDictionary(); }, 1, 1,
         [&](HouseDetailViewController& page, const Value&) {
             auto* screen = opened<PreferentialViewController>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->hid(), page.hid());
             EXPECT_EQ(screen->htype(), "1");
             EXPECT_TRUE(sent("housedetails_taoyouhui"));
         }},
        {"open queue",
         [](const Value& d) { return d["rownumber"].isDictionary() && d["rownumber"]["rtype"].intValue() == 1; }, 2, 0,
         [&](HouseDetailViewController& page, const Value&) {
             auto* screen = opened<BayNumViewController>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->htype(), "1");
             EXPECT_EQ(screen->houseInfoDic()["hid"].toString(), page.hid());
         }},
        {"newest dynamic", [](const Value& d) { return d["stnew"].isDictionary(); }, 9, 0,
         [&](HouseDetailViewController&, const Value& d) {
             auto* screen = opened<DynamicInfoViewController>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->hid(), d["stnew"]["id"].toString());
         }},
        {"more dynamics", [](const Value& d) { return d["stnew"].isDictionary(); }, 9, 1,
         [&](HouseDetailViewController& page, const Value& d) {
             auto* screen = opened<DynamicListViewController>();
             ASSERT_TRUE(screen);
             EXPECT_EQ(screen->hid(), page.hid());
             EXPECT_EQ(screen->title1(), d["title"].toString());
             EXPECT_EQ(screen->phone(), d["phone"].toString());
         }},
        {"location", [](const Value& d) { return d["coordinate"].isString(); }, 7, 0,
         [&](HouseDetailViewController& page, const Value&) {
             auto* screen = opened<SurroundViewController>();
             ASSERT_TRUE(screen);
             EXPECT_DOUBLE_EQ(screen->x(), page.coordinate()->latitude);
             EXPECT_DOUBLE_EQ(screen->y(), page.coordinate()->longitude);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an event counted in a check comes from this case's own tap.
        kit::Analytics::clearRecords();
        auto page = openWhere(1, c.project);
        ASSERT_TRUE(page);
        // The row comes before the section here, the other way round from the order in the case.
        ASSERT_TRUE(tapRow(page->detailTable(), c.row, c.section));
        c.check(*page, page->houseDetail());
        // Back to the root and not to the page, because the next case pushes another one.
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }

    // A reply whose offer has no `ftype` at all: kind 0, the coupon's screen.
    auto page = openWhere(1, offerOf(1));
    ASSERT_TRUE(page);
    // The server's own reply is fetched and then altered, so everything but the missing key is as
    // the page would normally receive it.
    Value reply =
        server().call("app/v1/newhouse/show",
                      Value::dictionary({{"hid", page->hid()}, {"htype", 1}, {"i", 123456}, {"k", ClientKey()}}));
    // Copied in depth before the edit, because the key to be removed lies two levels down.
    reply = reply.mutableDeepCopy();
    Value offer = reply["data"]["newfavorable"];
    offer.remove("ftype");
    // Given straight to the page's reply handler as a success, in place of an answer from the
    // network.
    page->getHouseDetailWithStatus(true, reply);
    ASSERT_TRUE(tapRow(page->detailTable(), 0, 1));
    auto* coupon = opened<FavorableDetailViewController>();
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->detailsData()["id"].toString(), offer["fid"].toString());
}

// The page dragged by its location map scrolls and opens nothing; a tap on the map opens the
// surroundings.
TEST_F(PageActions, ADragThatStartsOnTheMapScrollsThePage)
{
    auto page = openWhere(1, [](const Value& d) { return d["coordinate"].isString(); });
    ASSERT_TRUE(page);
    kit::TableView* table = page->detailTable();
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 7), kit::TableView::ScrollPosition::Middle, false);
    table->layoutIfNeeded();
    kit::MapView* map = page->mapView();
    ASSERT_TRUE(map && map->isVisible());
    // The offset is taken after the scroll to the map, so that only the drag can account for a
    // change.
    const double before = table->contentOffset().y();
    const QPointF middle = map->bounds().center();
    // A drag of 60 points upwards moves the content up, which makes the offset larger. The map
    // must neither keep the drag for itself nor take it for a tap.
    ASSERT_TRUE(kt::drag(map, middle, middle - QPointF(0, 60)));
    kt::settle();
    EXPECT_GT(table->contentOffset().y(), before);
    EXPECT_EQ(navigation->topViewController(), page.get());

    // A tap while the page still glides only stops it.
    ASSERT_TRUE(kt::pumpUntil([&] { return !table->isDecelerating() && !table->isDragging(); }));
    // The drag and the glide after it may have carried the map out of view, so it is brought back
    // before the tap.
    reveal(table, map);
    ASSERT_TRUE(kt::tap(map));
    EXPECT_TRUE(opened<SurroundViewController>());
}

TEST_F(PageActions, BottomBarCallsAskThenDial)
{
    // The phone must have an extension, so that both the displayed and the dialled form are put to
    // the test.
    auto page = openWhere(1, [](const Value& d) { return d["phone"].toString().contains("转"); });
    ASSERT_TRUE(page);
    const QString sales = page->houseDetail()["phone"].toString();
    QString salesNumber = sales;
    // The number expected is made from the seed's phone by the page's rule: 转 becomes a comma and
    // the spaces go.
    salesNumber.replace("转", ",").remove(' ');
    struct Case {
        const char* name;
        int button;
        QString message;
        QString dialled;
        const char* event;
    };
    // The hotline's alert writes the extension as " 转 1" while the address has ",1". The sales
    // office's alert shows the phone as the server sent it.
    const Case cases[] = {
        {"viewing car", 2, AppConfig::kServiceHotline + " 转 1", "tel:" + AppConfig::kServiceHotline + ",1",
         "housedetails_call_car"},
        {"sales office", 3, sales, "tel:" + salesNumber, "housedetails_call_home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "取消" dials nothing; "确定" the number.
        for (int answer : {0, 1}) {
            // The answer is the index of the alert's button. Both records are cleared for each
            // answer, so what the first round left cannot pass for the second's.
            kit::UrlOpener::clearOpened();
            kit::Analytics::clearRecords();
            ASSERT_TRUE(kt::tap(page->bottomButton(c.button)));
            // The event goes out with the tap on the bar, before the question is answered, so a
            // cancelled call is counted too.
            EXPECT_TRUE(sent(c.event));
            ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
            kit::Alert* alert = kit::Alert::visibleAlerts().front();
            EXPECT_EQ(alert->message(), c.message);
            if (answer == 1 && c.button == 2)
                kt::screenshot(window.get(), "project_page_viewing_car_call");
            ASSERT_TRUE(kt::tap(alert->buttonAtIndex(answer)));
            // Settled before looking, so that a call opened a moment late would still be caught
            // after "取消".
            kt::settle();
            if (answer == 0) {
                EXPECT_TRUE(kit::UrlOpener::opened().empty());
            } else {
                ASSERT_EQ(kit::UrlOpener::opened().size(), 1u);
                EXPECT_EQ(kit::UrlOpener::opened().front().toString(), c.dialled);
            }
        }
    }
}

TEST_F(PageActions, NavigationWithoutTheMapAppSaysToInstallIt)
{
    // The project needs a coordinate, so that there is a destination to navigate to.
    auto page = openWhere(1, [](const Value& d) { return d["coordinate"].isString(); });
    ASSERT_TRUE(page);
    auto* map = cellAt<UIHouseDetailMapCell>(page.get(), 7);
    ASSERT_TRUE(map);
    ASSERT_TRUE(kt::tap(map->gpsBtn));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "您未安装百度地图，请先安装百度地图");
    // Nothing may be handed to the system along with the message.
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
    kt::screenshot(window.get(), "project_page_no_map_app");
}

TEST_F(PageActions, AnActivityPageCarriesTheRulesInsteadOfTheShare)
{
    const QString hid = findProject(1, [](const Value& d) { return d.isDictionary(); });
    // Built by hand and not through openWhere, which has no place for the activity: its id has to
    // be set before the page is pushed and makes its bar buttons.
    auto page = std::make_shared<HouseDetailViewController>();
    page->setHid(hid);
    page->setHtype(1);
    page->setActivityID("7");
    push(page);
    ASSERT_TRUE(loaded(page.get()));
    EXPECT_EQ(page->shareButton(), nullptr);
    // Exactly one item on the right: the rules take the share's place and do not stand beside it.
    ASSERT_EQ(navigation->navigationBar()->rightItemViews().size(), 1u);
    auto* rules = qobject_cast<kit::Button*>(navigation->navigationBar()->rightItemViews().front());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->currentTitle(), "规则");
    kt::screenshot(window.get(), "project_page_activity");
    ASSERT_TRUE(kt::tap(rules));
    auto* screen = opened<RuleViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->activityID(), "7");
}

TEST_F(PageActions, UnitTypeAndSameAreaCardsOpenTheirPages)
{
    // Two unit types are needed because the second tile is tapped. Joined across the groups, they
    // may come from different ones.
    auto page = openWhere(1, [](const Value& d) {
        return HouseDetailViewController::joinedUnitTypes(d).count() >= 2 && d["equalhouse"].count() >= 1;
    });
    ASSERT_TRUE(page);
    const Value types = HouseDetailViewController::joinedUnitTypes(page->houseDetail());

    kit::Analytics::clearRecords();
    // The tile's index runs over the joined list, so tile 1 has to open types.at(1) whichever
    // group it is in.
    ASSERT_TRUE(kt::tap(tile(cellAt<UIHouseDetailUnitTypesCell>(page.get(), 3), 1)));
    auto* unitType = opened<HouseModelDetailViewController>();
    ASSERT_TRUE(unitType);
    EXPECT_EQ(unitType->hid(), types.at(1)["aid"].toString());
    EXPECT_EQ(unitType->htype(), 1);
    EXPECT_EQ(unitType->getDic(), types.at(1));
    EXPECT_EQ(unitType->houseDic()["hid"].toString(), page->hid()) << "the summary made from the detail";
    EXPECT_TRUE(sent("housedetails_photo"));
    backTo(page.get());

    const Value same = page->houseDetail()["equalhouse"].at(0);
    ASSERT_TRUE(kt::tap(tile(cellAt<UIHouseDetailSameAreaCell>(page.get(), 10), 0)));
    // `opened` would not do here: the page under test is of the same class and already on top, so
    // the wait has to ask for another instance.
    ASSERT_TRUE(kt::pumpUntil([&] {
        auto* next = top<HouseDetailViewController>(navigation);
        return next && next != page.get();
    }));
    auto* next = top<HouseDetailViewController>(navigation);
    EXPECT_EQ(next->hid(), same["hid"].toString());
    EXPECT_EQ(next->htype(), 1);
    // The new page starts with only the id and the kind, so its title can be compared only after
    // its own detail has loaded.
    ASSERT_TRUE(loaded(next));
    EXPECT_EQ(next->houseDetail()["title"], same["title"]);
}

// A mouse user scrolls the page with the wheel wherever the pointer rests: over the sideways
// strips a vertical turn moves the page and a sideways one (or Shift) the strip; over the site
// plan the turns the plan's own list does not take move the page.
TEST_F(PageActions, TheWheelOverTheStripsAndTheSitePlanScrollsThePage)
{
    // Three cards in each strip make it wider than its frame, which gives the sideways turns room
    // to move. The assertion on the content size confirms it.
    auto page = openWhere(1, [](const Value& d) {
        return HouseDetailViewController::joinedUnitTypes(d).count() >= 3 && d["equalhouse"].count() >= 3 &&
            d["issandmap"].boolValue();
    });
    ASSERT_TRUE(page);
    kit::TableView* table = page->detailTable();
    for (const int section : {3, 10}) {
        SCOPED_TRACE(section);
        auto* cell = cellAt<UIHouseDetailScrollViewCell>(page.get(), section);
        ASSERT_TRUE(cell);
        kit::ScrollView* strip = cell->scrollView;
        ASSERT_GT(strip->contentSize().width(), strip->frame().width());
        const QPointF middle = strip->bounds().center();
        const QPointF stripAt = strip->contentOffset();
        const double pageAt = table->contentOffset().y();
        // A positive turn is upwards, so the page's offset falls. The same turn down then has to
        // bring back the exact offset, with the strip unmoved meanwhile.
        kt::wheel(strip, middle, QPoint(0, 120));
        EXPECT_LT(table->contentOffset().y(), pageAt);
        EXPECT_EQ(strip->contentOffset(), stripAt);
        kt::wheel(strip, middle, QPoint(0, -120));
        EXPECT_EQ(table->contentOffset().y(), pageAt);

        kt::wheel(strip, middle, QPoint(-120, 0));
        EXPECT_GT(strip->contentOffset().x(), stripAt.x());
        // Shift turns the vertical wheel sideways. The limit of 50 is measured from where the
        // strip stood at first, so it covers both turns together.
        kt::wheel(strip, middle, QPoint(0, -120), Qt::ShiftModifier);
        EXPECT_GT(strip->contentOffset().x(), stripAt.x() + 50);
        // The page must stand where it stood before the strip's own turns.
        EXPECT_EQ(table->contentOffset().y(), pageAt);
    }

    ASSERT_TRUE(kt::pumpUntil([&] { return page->sitePlanLoaded(); }));
    kit::WebView* plan = page->profileWebView();
    ASSERT_TRUE(plan);
    // The plan has loaded by now, but it must also be in view and painted before it can be turned
    // over.
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 4), kit::TableView::ScrollPosition::Middle, false);
    table->layoutIfNeeded();
    ASSERT_TRUE(kt::pumpUntil([&] { return painted(plan); }));
    const QPointF middle = plan->bounds().center();
    ASSERT_TRUE(kt::webViewTakesInput(plan, middle));
    // Turn after turn down: the plan's own list of buildings scrolls to its end, then the page goes on.
    const double pageAt = table->contentOffset().y();
    bool listMoved = false;
    // Stops at the first turn that moves the page. The limit of 40 ends the loop should the page
    // never move, and the last check then fails.
    for (int turn = 0; turn < 40 && table->contentOffset().y() == pageAt; ++turn) {
        const QPointF listAt = plan->pageScrollPosition();
        kt::wheel(plan, middle, QPoint(0, -120));
        // Each turn must move either the plan's list or the page. The wait is needed because the
        // web view scrolls some time after the event.
        ASSERT_TRUE(kt::pumpUntil(
            [&] { return plan->pageScrollPosition() != listAt || table->contentOffset().y() != pageAt; }));
        listMoved = listMoved || plan->pageScrollPosition() != listAt;
    }
    // Without this the test would also pass if the page took every turn and the list never
    // scrolled.
    EXPECT_TRUE(listMoved);
    EXPECT_GT(table->contentOffset().y(), pageAt);
}

TEST_F(PageActions, ABuildingTappedOnTheSitePlanOpensItsFloors)
{
    auto page = openWhere(1, [](const Value& d) { return d["issandmap"].boolValue(); });
    ASSERT_TRUE(page);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->sitePlanLoaded(); }));
    kit::WebView* plan = page->profileWebView();
    ASSERT_TRUE(plan);
    page->detailTable()->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 4), kit::TableView::ScrollPosition::Middle,
                                                false);
    page->detailTable()->layoutIfNeeded();
    ASSERT_TRUE(kt::pumpUntil([&] { return painted(plan); }));

    // Where the plan's first building sits, and which building it is.
    Value found;
    // A flag of its own tells an answer from none, since the script may also answer with an empty
    // value. The answer arrives by callback, so the test has to pump for it.
    bool answered = false;
    // Gives the middle of the first building's link and its address. The rectangle is relative to
    // the visible part of the web page, so the numbers serve as a point in the view.
    plan->evaluateJavaScript("(function(){var a=document.querySelector('.plan a');var r=a.getBoundingClientRect();"
                             "return [r.left+r.width/2,r.top+r.height/2,a.getAttribute('href')];})()",
                             [&](const Value& v) {
                                 found = v;
                                 answered = true;
                             });
    ASSERT_TRUE(kt::pumpUntil([&] { return answered; }));
    // A plan without any link makes the script fail, and what comes back is then no array.
    ASSERT_TRUE(found.isArray());
    const QString href = found.at(2).toString();
    ASSERT_TRUE(href.startsWith("testapp:"));
    kt::screenshot(window.get(), "project_page_site_plan");
    // The engine takes input a moment after it paints: the tap waits until the page sees the
    // pointer move.
    const QPointF building(found.at(0).doubleValue(), found.at(1).doubleValue());
    ASSERT_TRUE(kt::webViewTakesInput(plan, building));
    ASSERT_TRUE(kt::tapAt(plan, building));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<FloorChooseHouseVC>(navigation) != nullptr; }));
    auto* floors = top<FloorChooseHouseVC>(navigation);
    const Value dataDic = floors->dataDic();
    // The prefix "testapp:" is eight characters long, so what follows it is the building's id:
    // "testapp:12" gives "12".
    EXPECT_EQ(dataDic["bid"].toString(), href.mid(8));
    EXPECT_EQ(dataDic["hid"].toString(), page->hid());
    EXPECT_EQ(dataDic["htype"].toString(), "1");
    EXPECT_EQ(dataDic["title"], page->houseDetail()["title"]);
    EXPECT_EQ(dataDic["phone"], page->houseDetail()["phone"]);
    backTo(page.get());
    // The link names a building and is not a page to load, so the web view must still be at the
    // plan's own address.
    EXPECT_TRUE(plan->requestURL().contains("sand-map.html")) << "the plan stays where it was";
}

TEST_F(PageActions, TheCalculatorButtonOpensTheCalculator)
{
    auto page = openWhere(1, [](const Value& d) { return d.isDictionary(); });
    ASSERT_TRUE(page);
    kit::TableView* table = page->detailTable();
    // The summary is the table's very first row. It has to be on screen, because the cell is
    // fetched from the table next.
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 0), kit::TableView::ScrollPosition::Top, false);
    table->layoutIfNeeded();
    // Null both when the table has no cell for the row and when the cell is of another class, and
    // the assertion below catches either.
    auto* summary = dynamic_cast<UIHouseDetailBaseCell*>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(summary);
    ASSERT_TRUE(kt::tap(summary->caluateBtn));
    auto* calculator = opened<FangDaiViewController>();
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->segment->titleForSegmentAtIndex(0), "房贷计算");
    // The calculator has more than one segment, so the first one's title is not enough: its form
    // has to be the one on show.
    EXPECT_FALSE(calculator->shangDaiView->isHidden());
}
