// The housekeeper tab's screen against the sample server: the feed signed out and signed in, the
// cached feed, failures, the headers with their counts, the add popup, the entry cards and the
// router events of the feed's cells.
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "Network/QVEndpoint.h"
#include "Network/QVReplyCheck.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Cells/HuntDelegationCells.h"
#include "Assistant/Cells/MessageCells.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Delegation/ReportDetailWebVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Keeper/BuyHouseAddView.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Keeper/KeeperEntryCells.h"
#include "Assistant/Keeper/KeeperScreens.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ScreenHouesViewController.h"
#include "Tools/FreeCarViewController.h"
#include "User/Account/LoginViewController.h"
#include "Wallet/RedPacket/BuyHouseRedPacketHeadView.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "Wallet/RedPacket/RedPacketFeedCells.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/RefreshHeader.h"

using kit::Value;
namespace kt = kit::testing;
using Row = BuyHouseKeeperVCModel::Row;

// Puts the housekeeper's screen at the root of a navigation stack, talks to the sample server
// through real requests, and checks the rows, the texts and the screen that ends up on top. A test
// first prepares the account and the stored counters, then calls showKeeper, which creates the
// screen that table, cellIn and headerIn dereference. From there it taps a view or hands the
// screen a router event, waits with topIs for the screen that should open, and returns with
// backToKeeper. Coming back makes the housekeeper appear again, which can itself cause a fetch, so
// the tests that count requests take a fresh baseline first.
class KeeperScreen : public ScreenStackTest {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, so a popup may still be showing here. It
        // is cancelled while the screen it was opened from still exists.
        if (BuyHouseAddView* popup = BuyHouseAddView::shown())
            popup->cancel();
        // The fixture's own reference goes before the stack is closed, so that it does not keep
        // the screen alive afterwards.
        keeper.reset();
        closeStack();
    }

    // The housekeeper at the bottom of a stack, once its first fetch has been answered.
    void showKeeper()
    {
        keeper = std::make_shared<BuyHouseKeeperVC>();
        showStack(keeper);
        // The request count rises when the server is asked, which is before the rows arrive, so
        // the wait also needs the flag to be down and the feed to hold something. Without the last
        // condition a test could look up cells in an empty table.
        ASSERT_TRUE(kt::pumpUntil([&] {
            return requestCount("housekeeper/index") >= 1 && !keeper->isNeedRequest() &&
                !keeper->model().itemArr().isEmpty();
        }));
        kt::settle();
    }

    kit::TableView* table() const { return keeper->itemTableView; }

    // Gives the cell of a section's first row. The table is scrolled and laid out first so that
    // the row is on screen and has a cell to return. The result is null when there is no cell or
    // when it is of another class, which makes a non-null result a check of the cell's type as
    // well.
    template <class Cell>
    Cell* cellIn(int section) const
    {
        table()->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, section), kit::TableView::ScrollPosition::Top, false);
        table()->layoutIfNeeded();
        return qobject_cast<Cell*>(table()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, section)));
    }

    KeeperHeadView* headerIn(int section) const
    {
        // A section near the end cannot be scrolled to the top of the table, so the offset stops
        // at the largest one allowed. The layout that follows gives the table the chance to create
        // the header before it is asked for; a header of another class comes back as null.
        const double top = table()->rectForHeaderInSection(section).y();
        table()->setContentOffset(QPointF(0, std::min(top, table()->maximumContentOffset().y())));
        table()->layoutIfNeeded();
        return qobject_cast<KeeperHeadView*>(table()->headerViewForSection(section));
    }

    QString topClass() const { return KeeperScreens::classNameOf(navigation->topViewController()); }
    // Waits for the named class to be on top and then lets the screen settle, so that a tap made
    // right after a true result does not land in the middle of a transition. If the screen never
    // comes, the settling is skipped and the answer is false.
    bool topIs(const QString& name) const
    {
        return kt::pumpUntil([&] { return topClass() == name; }) && kt::settle();
    }
    // Pops everything above the root in one step, however many screens an action has pushed. It
    // counts on the housekeeper being the root, as showKeeper arranges.
    void backToKeeper()
    {
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }

    std::shared_ptr<BuyHouseKeeperVC> keeper;
};

TEST_F(KeeperScreen, SignedOutShowsThePromptsAndTheRecommendedProjects)
{
    showKeeper();
    // Nobody signed in: the feed is asked for without a user.
    EXPECT_EQ(waitForRequest("housekeeper/index")["userid"].toString(), "");
    // Signed out, the sections run: login prompt at 0, delegation prompt at 2, recommended
    // projects at 3, the look-house car at 4. The cells below are fetched by these same section
    // numbers, so a change in the order has to be carried through the whole test.
    ASSERT_EQ(table()->numberOfSections(), 5);
    EXPECT_EQ(keeper->model().rowAt(0).row, Row::LoginPrompt);
    EXPECT_EQ(keeper->model().rowAt(2).row, Row::DelegationPrompt);
    EXPECT_EQ(keeper->model().rowAt(4).row, Row::LookHouseCar);
    // The recommended projects are one row, not one row per project: its model holds them all
    // under houselist and asks for the time label to be hidden.
    const Value recommended = keeper->model().rowAt(3).model;
    EXPECT_GT(recommended["houselist"].count(), 0);
    EXPECT_TRUE(recommended["hideTimeLabel"].boolValue());
    EXPECT_EQ(table()->rectForHeaderInSection(1).height(), BuyHouseKeeperVCModel::kHiddenHeight);

    auto* prompt = cellIn<BuyHouseLoginTableViewCell>(0);
    ASSERT_NE(prompt, nullptr);
    // On a 320-point screen the four entries touch: 0, 75, 150, 225.
    EXPECT_EQ(prompt->view_lookHouseCar->frame().x(), 75);
    EXPECT_EQ(prompt->view_buyHouseAssisant->frame().x(), 150);
    EXPECT_EQ(prompt->view_back->frame().width(), 300);
    // The gap is what is left of the width shared among the three spaces between four entries of
    // 75 points. With the 20 points that separate 320 from the 300 of view_back, a 375-point
    // screen leaves (375 - 20 - 300) / 3 = 18.33, while at 320 nothing is left and the entries
    // touch.
    EXPECT_NEAR(BuyHouseLoginTableViewCell::entryGap(375), 18.33, 0.01);
    table()->setContentOffset(QPointF(0, 0));
    kt::settle();
    kt::screenshot(window.get(), "keeper_feed_signed_out");
    // The second picture is taken further down the same feed, where the lower sections come into
    // view.
    table()->setContentOffset(QPointF(0, 560));
    kt::settle();
    kt::screenshot(window.get(), "keeper_feed_signed_out_prompts");

    // The entries open their screens; the sign-in with ReplaceWithAssistantThread for the assistant.
    ASSERT_TRUE(kt::tap(cellIn<BuyHouseLoginTableViewCell>(0)->btn_nowLogin));
    EXPECT_TRUE(topIs("LoginViewController"));
    backToKeeper();
    ASSERT_TRUE(kt::tap(cellIn<BuyHouseLoginTableViewCell>(0)->btn_buyHouseAssisant));
    ASSERT_TRUE(topIs("LoginViewController"));
    // The class on top is the same as for the plain sign-in entry, so the flag is what tells the
    // two apart: it carries what should happen once the user has signed in.
    EXPECT_EQ(top<LoginViewController>()->fromFlag(), Screens::SignInThen::ReplaceWithAssistantThread);
    backToKeeper();
    ASSERT_TRUE(kt::tap(cellIn<BuyHouseLoginTableViewCell>(0)->btn_searchHouseDelegation));
    EXPECT_TRUE(topIs("CommitDelegationViewController"));
    backToKeeper();
    ASSERT_TRUE(kt::tap(cellIn<HouseDelegationTableViewCell>(2)->huntDeleBtn));
    EXPECT_TRUE(topIs("CommitDelegationViewController"));
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed);
    backToKeeper();
    ASSERT_TRUE(kt::tap(cellIn<BuyHouseCarTableViewCell>(4)->carBtn));
    EXPECT_TRUE(topIs("FreeCarViewController"));
    backToKeeper();
    // A tap on the bus card greys it and opens the booking a moment later, white again.
    BuyHouseCarTableViewCell* bus = cellIn<BuyHouseCarTableViewCell>(4);
    ASSERT_TRUE(kt::tapAt(bus->view_searchHouseContent, QPointF(20, 20)));
    EXPECT_TRUE(topIs("FreeCarViewController"));
    // The booking is still on top here, so the white has to be restored by the tap's own course
    // and not by the housekeeper appearing again.
    EXPECT_EQ(bus->view_searchHouseContent->backgroundColor(), AppStyle::Colour::white);
}

// The assistant's prompt, which no screen lists, opens the assistant thread from the screen it
// sits on; the tab bar hides only over the housekeeper.
TEST_F(KeeperScreen, TheAssistantPromptOpensTheThreadHidingTheTabBarOnlyOverTheHousekeeper)
{
    // An ordinary controller serves as the first host, so that the same prompt can be tapped over
    // a screen that is not the housekeeper and the two flags compared.
    auto plain = std::make_shared<kit::ViewController>();
    showStack(plain);
    BuyHouseAssisantDefaultCell* prompt = BuyHouseAssisantDefaultCell::loadFromNib();
    prompt->initCustomCell();
    plain->view()->addSubview(prompt);
    // No table lays this cell out, so it is placed by hand, at the full width of the view and the
    // height it would have as a row.
    prompt->setFrame(QRectF(0, 70, plain->view()->frame().width(), BuyHouseAssisantDefaultCell::kRowHeight));
    kt::settle();
    EXPECT_EQ(prompt->label_attention->textColor(), AppStyle::Colour::keeperAction);
    kt::screenshot(window.get(), "keeper_assistant_prompt");
    ASSERT_TRUE(kt::tap(prompt->attentionBtn));
    ASSERT_TRUE(topIs("BuyHouseAssistantListVC"));
    EXPECT_FALSE(navigation->topViewController()->hidesBottomBarWhenPushed);
    // The first stack is taken down before showKeeper builds another, so that navigation refers to
    // the housekeeper's stack in the second half.
    closeStack();

    showKeeper();
    BuyHouseAssisantDefaultCell* overKeeper = BuyHouseAssisantDefaultCell::loadFromNib();
    keeper->view()->addSubview(overKeeper);
    kt::settle();
    ASSERT_TRUE(kt::tap(overKeeper->attentionBtn));
    ASSERT_TRUE(topIs("BuyHouseAssistantListVC"));
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed);
}

TEST_F(KeeperScreen, SignedInShowsTheFeedWithItsCountsAndKeepsItForNextTime)
{
    apptest::signInOnServer("demo");
    // Both counters are stored before the screen is created. The 12 has to appear as text in the
    // delegation header, and the 0 has to hide the assistant header's count instead of showing a
    // zero.
    UserDefaults::writeUserDefaultObjectValue(12, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    UserDefaults::writeUserDefaultObjectValue(0, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY);
    showKeeper();
    EXPECT_EQ(waitForRequest("housekeeper/index")["userid"].toString(), "10001");
    ASSERT_EQ(table()->numberOfSections(), 5);
    // Signed in, the car row moves up from section 4 to section 3 and the house test takes the
    // last place, though the number of sections stays at five.
    EXPECT_EQ(keeper->model().rowAt(3).row, Row::LookHouseCar);
    EXPECT_EQ(keeper->model().rowAt(4).row, Row::HouseTest);
    // An empty Value stands for something absent, so this checks that the feed really carries a
    // delegation entry before its header and cell are examined.
    EXPECT_NE(keeper->model().itemOf(BuyHouseKeeperVCModel::kDelegationList), Value());

    KeeperHeadView* delegation = headerIn(1);
    ASSERT_NE(delegation, nullptr);
    EXPECT_EQ(delegation->label_count->text(), "12");
    EXPECT_FALSE(delegation->label_count->isHidden());
    KeeperHeadView* assistant = headerIn(2);
    ASSERT_NE(assistant, nullptr);
    EXPECT_TRUE(assistant->label_count->isHidden());
    EXPECT_EQ(assistant->label_title->text(), "购房助手");
    // The delegation's newest stage in its own cell, as tall as that cell says.
    auto* stage = cellIn<HuntDelegationCell>(1);
    ASSERT_NE(stage, nullptr);
    // The height the table uses and the height computed from the last message must agree exactly;
    // if they drift apart, the cell's content is cut off or leaves a gap.
    EXPECT_EQ(table()->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 1)).height(),
              MessageCells::huntHeight(keeper->model().lastMessageOf(BuyHouseKeeperVCModel::kDelegationList)));
    table()->setContentOffset(QPointF(0, 0));
    kt::settle();
    kt::screenshot(window.get(), "keeper_feed_signed_in");
    ASSERT_NE(cellIn<HouseTestCommentCell>(4), nullptr);
    kt::screenshot(window.get(), "keeper_feed_signed_in_entries");

    // The next start shows the kept feed before the server answers.
    const qsizetype items = keeper->model().itemArr().count();
    // The first screen is destroyed completely, so that whatever the second shows before the
    // answer can come only from what was stored.
    keeper.reset();
    closeStack();
    server().reset();
    server().injectFault("housekeeper/index", kit::testing::SampleServer::Fault::Delay, 1,
                         kit::testing::SampleServer::kHeldSeconds);
    {
        // The held timeouts last for this block alone, which spans the fetch, the wait on the held
        // reply and its release, so that the client does not give up on the delayed answer
        // meanwhile.
        kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        keeper = std::make_shared<BuyHouseKeeperVC>();
        showStack(keeper);
        // The server's clock has not been moved yet, so the reply is still being held and the rows
        // that satisfy this wait are the kept ones.
        ASSERT_TRUE(kt::pumpUntil([&] { return keeper->model().itemArr().count() == items; }));
        EXPECT_EQ(table()->numberOfSections(), 5);
        // The flag is already down although the answer is outstanding: it says that no further
        // fetch is due, not that one has been answered.
        EXPECT_TRUE(keeper->isNeedRequest() == false);
        // Moving the server's clock by the length of the delay releases the reply without the test
        // having to wait that long.
        server().advanceClock(kit::testing::SampleServer::kHeldSeconds);
        ASSERT_TRUE(kt::settleRequests());
    }
    // The late answer replaces the kept rows. Had it been added to them, the count would now be
    // higher than items.
    EXPECT_EQ(keeper->model().itemArr().count(), items);
}

TEST_F(KeeperScreen, AFailedFetchKeepsTheFeedAndANoticeMakesTheNextAppearanceFetch)
{
    apptest::signInOnServer("buyer01");
    showKeeper();
    // The feed as first fetched is the measure for the failures below, which must leave both the
    // model and the sections as they were.
    const Value before = keeper->model().itemArr();
    ASSERT_EQ(table()->numberOfSections(), 5);

    // A pull-down that fails ends its refreshing and leaves the rows.
    server().injectFault("housekeeper/index", kit::testing::SampleServer::Fault::Status500);
    pullDown(table());
    // The first request was the one showKeeper waited for, so the pull-down's own is the second.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("housekeeper/index") >= 2; }));
    ASSERT_TRUE(kt::settleRequests());
    // A status of 500 is reported with the fixed no-answer text, unlike the refusal further down,
    // which brings its own message.
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QVReplyRule::kNoAnswerText));
    EXPECT_FALSE(kit::RefreshHeader::of(table())->isRefreshing());
    EXPECT_EQ(keeper->model().itemArr(), before);
    EXPECT_EQ(table()->numberOfSections(), 5);
    // A refusal shows the server's words.
    server().injectFault("housekeeper/index", kit::testing::SampleServer::Fault::ResultFalse, 1, 0, "服务繁忙");
    // The fetch is called directly this time, since the pull-down gesture has been covered and
    // only the handling of the reply differs.
    keeper->requestDataFromService();
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "服务繁忙"));
    EXPECT_EQ(table()->numberOfSections(), 5);

    // A notice of counters changed redraws at once, but fetches only at the next appearance.
    const int fetched = requestCount("housekeeper/index");
    kit::NotificationCenter::defaultCenter().post(QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
                                                  Value::dictionary({{QVNotification::FROM, 0}}));
    EXPECT_TRUE(keeper->isNeedRequest());
    kt::settle();
    // The check comes after settling, so that a fetch wrongly started by the notice would have had
    // time to be counted.
    EXPECT_EQ(requestCount("housekeeper/index"), fetched);
    // Covering the housekeeper with a blank page and popping it is what makes it appear again. The
    // raised flag then turns into exactly one request and is lowered.
    push(std::make_shared<BlankPage>());
    backToKeeper();
    ASSERT_TRUE(kt::pumpUntil([&] { return !keeper->isNeedRequest(); }));
    EXPECT_EQ(requestCount("housekeeper/index"), fetched + 1);
    // Once fetched, appearing again fetches nothing.
    push(std::make_shared<BlankPage>());
    // This time the flag is down, so the same round trip must leave the count where it was.
    // Settling first gives a stray request the time to show up.
    backToKeeper();
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_EQ(requestCount("housekeeper/index"), fetched + 1);
}

TEST_F(KeeperScreen, AFeedLargerThanAnyFeedIsRefusedOnceAndTheRowsStay)
{
    apptest::signInOnServer("buyer01");
    showKeeper();
    const Value before = keeper->model().itemArr();
    // The history is emptied so that the errors counted below belong to this fetch alone.
    kit::StatusHUD::clearHistory();
    QStringList lines;
    // The sink writes into a local list through a reference, so it has to be removed before the
    // test returns; that is done as soon as the fetch is over.
    const int sink = kit::addLogSink([&lines](const QString& line) { lines << line; });
    // Megabytes where a feed of a few dozen rows is expected: the transport refuses the body
    // before it is held, and the screen hears of it once, as of no answer.
    server().injectReply("housekeeper/index", Value::dictionary({{"result", true}}), 1,
                         QVEndpoint::kOrdinaryReplyBytes + 1024 * 1024);
    // The injected reply is padded to 1024 * 1024 bytes, one mebibyte, above the limit for an
    // ordinary reply, and it is used for one request only.
    keeper->requestDataFromService();
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("housekeeper/index") >= 2; }));
    ASSERT_TRUE(kt::settleRequests());
    kit::removeLogSink(sink);
    EXPECT_EQ(lines.filter("housekeeper/index failed").size(), 1) << lines.join('\n').toStdString();
    // The first count shows that the failure was logged once; this one shows that it was logged
    // with the code for a reply that is too large, not for some other failed fetch.
    EXPECT_EQ(lines.filter(QString::number(kit::urlerror::ResponseTooLarge)).size(), 1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QVReplyRule::kNoAnswerText));
    const auto history = kit::StatusHUD::history();
    // hudShows would be satisfied by one match among several, so the errors are counted to prove
    // that the user was told once.
    EXPECT_EQ(std::count_if(history.begin(), history.end(),
                            [](const auto& shown) { return shown.kind == kit::StatusHUD::Kind::Error; }),
              1);
    EXPECT_EQ(keeper->model().itemArr(), before);
    EXPECT_EQ(table()->numberOfSections(), 5);

    // The next fetch is answered as ever.
    kit::StatusHUD::clearHistory();
    keeper->requestDataFromService();
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("housekeeper/index") >= 3; }));
    ASSERT_TRUE(kt::settleRequests());
    // A successful fetch shows no status at all, so with the history cleared beforehand an empty
    // one means that the refusal left nothing behind.
    EXPECT_TRUE(kit::StatusHUD::history().empty());
    EXPECT_EQ(keeper->model().itemArr().count(), before.count());
    EXPECT_EQ(table()->numberOfSections(), 5);
}

TEST_F(KeeperScreen, TheAddPopupAndTheHeadersOpenTheirScreens)
{
    apptest::signInOnServer("buyer01");
    showKeeper();
    auto* delegation = qobject_cast<SearchHouseDelegationHeadView*>(headerIn(1));
    ASSERT_NE(delegation, nullptr);
    // The same button is used through the whole popup sequence. It is hidden while the popup is
    // open and must come back both when the popup is closed and when one of its entries is chosen.
    kit::Button* add = delegation->btn_add;
    ASSERT_TRUE(kt::tap(add));
    BuyHouseAddView* popup = BuyHouseAddView::shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(add->isHidden());
    kt::settle();
    kt::screenshot(window.get(), "keeper_add_popup");
    ASSERT_TRUE(kt::tap(popup->btn_close));
    EXPECT_EQ(BuyHouseAddView::shown(), nullptr);
    EXPECT_FALSE(add->isHidden());

    // Each entry opens its screen and gives the button back.
    ASSERT_TRUE(kt::tap(add));
    // The tap just above has opened a new popup, so shown() is asked again; the earlier pointer
    // belongs to the one that was closed.
    ASSERT_TRUE(kt::tap(BuyHouseAddView::shown()->btn_delegation));
    EXPECT_TRUE(topIs("CommitDelegationViewController"));
    EXPECT_FALSE(add->isHidden());
    backToKeeper();
    ASSERT_TRUE(kt::tap(add));
    ASSERT_TRUE(kt::tap(BuyHouseAddView::shown()->btn_car));
    EXPECT_TRUE(topIs("FreeCarViewController"));
    backToKeeper();

    // The headers themselves: the delegation list and the assistant thread.
    ASSERT_TRUE(kt::tapAt(headerIn(1)->view_leftView, QPointF(60, 20)));
    EXPECT_TRUE(topIs("SearchHouseDelegationVC"));
    backToKeeper();
    // Back from the list, the feed is emptied and fetched anew.
    ASSERT_TRUE(kt::pumpUntil([&] { return !keeper->isNeedRequest() && !keeper->model().itemArr().isEmpty(); }));
    // headerIn may return null, and the following line reads a member of its result.
    ASSERT_TRUE(headerIn(2));
    ASSERT_TRUE(kt::tapAt(headerIn(2)->view_leftView, QPointF(60, 20)));
    EXPECT_TRUE(topIs("BuyHouseAssistantListVC"));
    backToKeeper();
}

TEST_F(KeeperScreen, RouterEventsOpenWhatTheRowsAreAbout)
{
    apptest::signInOnServer("buyer01");
    showKeeper();
    namespace E = QVRouterEvent;
    // The ids and kinds are given as text, and the last project differs in htype, so that the
    // first check can show both that the right project was picked and that its kind was carried
    // over as a number.
    const Value projects = Value::array({Value::dictionary({{"houseid", "1001"}, {"htype", "1"}}),
                                         Value::dictionary({{"houseid", "1002"}, {"htype", "1"}}),
                                         Value::dictionary({{"houseid", "1003"}, {"htype", "2"}})});
    const Value report = Value::dictionary({{"reportid", "77"}, {"findhousecollection", projects}});

    // The sent report's sixth row is its third project.
    keeper->routerEventWithName(E::PushToRecomBuild, Value::dictionary({{E::kMODELKEY, report}, {E::kINDEX, 5}}));
    ASSERT_TRUE(topIs("HouseDetailViewController"));
    EXPECT_EQ(top<HouseDetailViewController>()->hid(), "1003");
    EXPECT_EQ(top<HouseDetailViewController>()->htype(), 2);
    backToKeeper();
    // Rows outside the report's projects open nothing.
    for (const int row : {2, 6}) {
        // Row 2 would give element -1 and row 6 element 3, one step outside the three projects on
        // either side. Both must leave the housekeeper on top.
        keeper->routerEventWithName(E::PushToRecomBuild, Value::dictionary({{E::kMODELKEY, report}, {E::kINDEX, row}}));
        EXPECT_TRUE(isTop(keeper.get())) << row;
    }

    const Value article = Value::dictionary({{"newid", "55"}, {"title", "开盘"}});
    // Without the IS_BUILDHOSUE key the model is taken for an article, and its newid becomes the
    // id the news page is given.
    keeper->routerEventWithName(E::PushToRecomBuild_BA, Value::dictionary({{E::kMODELKEY, article}}));
    ASSERT_TRUE(topIs("HouseNewsDetailsVC"));
    EXPECT_EQ(top<HouseNewsDetailsVC>()->infoDic()["id"].toString(), "55");
    backToKeeper();
    // The same event with IS_BUILDHOSUE set to true takes the model for a project and opens the
    // house page by its houseid.
    keeper->routerEventWithName(E::PushToRecomBuild_BA,
                                Value::dictionary({{E::kMODELKEY, projects.at(0)}, {E::IS_BUILDHOSUE, true}}));
    ASSERT_TRUE(topIs("HouseDetailViewController"));
    EXPECT_EQ(top<HouseDetailViewController>()->hid(), "1001");
    backToKeeper();
    // The news page is the same for both kinds of news, and the tag tells them apart: ntype 1
    // arrives as 10 and ntype 2 as 11.
    for (const auto& [ntype, tag] : {std::pair{1, 10}, std::pair{2, 11}}) {
        keeper->routerEventWithName(
            E::PushToBANewsVC,
            Value::dictionary({{E::kMODELKEY, Value::dictionary({{"nid", "9"}, {"ntype", ntype}})}}));
        ASSERT_TRUE(topIs("HouseNewsDetailsVC"));
        EXPECT_EQ(top<HouseNewsDetailsVC>()->fromTag(), tag);
        backToKeeper();
    }
    struct Plain {
        QString event;
        QString screen;
    };
    const Plain plain[] = {
        {E::PushToHuntDelegate, "SearchHouseDelegationVC"}, {E::PushToMyHuntAdviser, "MyHuntAdviserTVC"},
        {E::PushToBAlist, "BuyHouseAssistantListVC"},       {E::BottomFocusTouched, "ScreenHouesViewController"},
        {E::PushToReportDetail, "ReportDetailWebVC"},
    };
    for (const Plain& p : plain) {
        // All of these events are given the same report, which the report page needs for its
        // address; for the others only the class of the opened screen is checked.
        keeper->routerEventWithName(p.event, Value::dictionary({{E::kMODELKEY, report}}));
        EXPECT_TRUE(topIs(p.screen)) << p.event.toStdString();
        backToKeeper();
    }
    // The report page is given the report's own address.
    keeper->routerEventWithName(E::PushToReportDetail, Value::dictionary({{E::kMODELKEY, report}}));
    ASSERT_TRUE(topIs("ReportDetailWebVC"));
    // Just the path and the query are compared, so the check holds whichever server address stands
    // in front.
    EXPECT_TRUE(top<ReportDetailWebVC>()->model().pageAddress().contains("app/html/report-details.html?reportid=77"));
    backToKeeper();

    // A block's grab and apply open the activity's own page, cash or house.
    const struct {
        QString event;
        int type;
        QString page;
    } grabs[] = {
        {E::GrabBtnTouched_RP, 1, "app/html/redpackets/redpackets-details.html?id=31"},
        {E::ApplyBtnTouched_RP, 2, "app/html/redpackets/redpackets-details-house.html?id=31"},
    };
    for (const auto& g : grabs) {
        const Value activity = Value::dictionary({{"id", 31}, {"type", g.type}, {"activetitle", "开盘红包"}});
        keeper->routerEventWithName(g.event, Value::dictionary({{E::kMODELKEY, activity}}));
        ASSERT_TRUE(topIs("RedPacketDetailVC")) << g.event.toStdString();
        // With id 31, type 1 has to end in the cash page and type 2 in the house page. Comparing
        // the end of the address leaves the server part open.
        EXPECT_TRUE(top<RedPacketDetailVC>()->urlStr().endsWith(g.page))
            << top<RedPacketDetailVC>()->urlStr().toStdString();
        EXPECT_EQ(top<RedPacketDetailVC>()->titleStr(), "开盘红包");
        EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed);
        backToKeeper();
    }

    // A name the housekeeper does not know stops here.
    keeper->routerEventWithName(E::SelectAdviser, Value::dictionary({{E::kMODELKEY, report}}));
    keeper->routerEventWithName("QVRouterEventNobodyKnows", Value());
    EXPECT_TRUE(isTop(keeper.get()));
}

TEST_F(KeeperScreen, TheAdviserButtonOpensTheThreadForTheAccount)
{
    showKeeper();
    ASSERT_TRUE(kt::tap(keeper->btn_myHuntAdviser));
    ASSERT_TRUE(topIs("LoginViewController"));
    // Signed out, the button leads to the sign-in with the flag for opening the assistant thread,
    // a different one from the login prompt's assistant entry.
    EXPECT_EQ(top<LoginViewController>()->fromFlag(), Screens::SignInThen::OpenAssistantThread);
    backToKeeper();

    const struct {
        Value isadviser;
        QString screen;
    } cases[] = {{Value(true), "ConsultListVC"},
                 {Value(false), "BuyHouseAssistantListVC"},
                 {Value(), "BuyHouseAssistantListVC"}};
    for (const auto& c : cases) {
        Value loginData = Value::dictionary({{"userid", "10002"}});
        // For the third case the key is left out altogether, so that an account whose login data
        // says nothing about advisers is covered and is treated as an ordinary buyer.
        if (!c.isadviser.isAbsent())
            loginData.set("isadviser", c.isadviser);
        // The login data is stored directly, which lets the test choose isadviser freely. Each
        // pass stores it anew before the tap, and the button has to follow the latest value.
        AppTest::storeSignedIn("buyer01", apptest::seededPasswordHash(), loginData);
        ASSERT_TRUE(kt::tap(keeper->btn_myHuntAdviser));
        EXPECT_TRUE(topIs(c.screen)) << c.screen.toStdString();
        backToKeeper();
    }
}

TEST_F(KeeperScreen, TheRedPacketSectionShowsItsCountItsNewestMessageAndOpensTheList)
{
    apptest::signInOnServer("demo");
    UserDefaults::writeUserDefaultObjectValue(3, UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    showKeeper();
    table()->setContentOffset(QPointF(0, 0));
    table()->layoutIfNeeded();
    // headerIn casts to KeeperHeadView, so this header, of a class of its own, is looked up here
    // directly, with the table scrolled to the start.
    auto* header = qobject_cast<BuyHouseRedPacketHeadView*>(table()->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(table()->rectForHeaderInSection(0).height(), BuyHouseRedPacketHeadView::kHeight);
    EXPECT_EQ(header->label_count->text(), "3");
    EXPECT_FALSE(header->label_count->isHidden());

    // The newest message in the cell of its kind, as tall as that cell says.
    const BuyHouseKeeperVCModel::RowModel row = keeper->model().rowAt(0);
    kit::TableViewCell* cell = table()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    ASSERT_NE(cell, nullptr);
    const double height = table()->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height();
    // Which of the three kinds comes first depends on the sample feed, so the test accepts each of
    // them, provided that the cell's class and the row's height both match the kind the model
    // reports.
    switch (row.row) {
    case Row::HKRedPacket:
        EXPECT_NE(qobject_cast<HKRedPacketCell*>(cell), nullptr);
        EXPECT_EQ(height, HKRedPacketCell::getCellHeightWithModel(row.model));
        break;
    case Row::RedPacketTypeOne:
        EXPECT_NE(qobject_cast<RedPacketTypeOneCell*>(cell), nullptr);
        EXPECT_EQ(height, RedPacketTypeOneCell::getCellHeightWithModel(row.model));
        break;
    case Row::RedPacketTypeTwo:
        EXPECT_NE(qobject_cast<RedPacketTypeTwoCell*>(cell), nullptr);
        EXPECT_EQ(height, RedPacketTypeTwoCell::getCellHeightWithModel(row.model));
        break;
    default: ADD_FAILURE() << "the sample feed's red packets show no message";
    }
    EXPECT_GT(height, 0);
    kt::settle();
    kt::screenshot(window.get(), "keeper_feed_red_packets");

    // The header opens the list; its right button the add popup, hiding itself meanwhile.
    ASSERT_TRUE(kt::tap(header->leftButton));
    EXPECT_TRUE(topIs("RedPacketMessageListVC"));
    backToKeeper();
    // The list cleared the red-packet counter, so the feed asks again as it reappears: wait for its
    // header to be back.
    ASSERT_TRUE(kt::pumpUntil([&] {
        table()->setContentOffset(QPointF(0, 0));
        table()->layoutIfNeeded();
        header = qobject_cast<BuyHouseRedPacketHeadView*>(table()->headerViewForSection(0));
        return header != nullptr;
    }));
    ASSERT_TRUE(kt::tap(header->menuButton));
    ASSERT_NE(BuyHouseAddView::shown(), nullptr);
    EXPECT_TRUE(header->menuButton->isHidden());
    // Cancelling here closes the popup within the test; the teardown would otherwise have to do
    // it.
    BuyHouseAddView::shown()->cancel();
}
