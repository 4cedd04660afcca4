// The way into a room subscription: the projects that take subscriptions, and a project's unit
// types by group with the switch to the building choice, against the sample server.
#include "../Payment/DealTestSupport.h"
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"
#include "Deal/Booking/CreateOrderViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/SearchResultsVC.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TextMeasurer.h"

using namespace dealtest;

namespace {

using EntryTest = DealJourneyTest;

// These rules are checked on static helpers alone, so the test needs no window, server or fixture.
TEST(SubscriptionEntryRules, CardNamesAndPricesAndDialledNumbers)
{
    // Eight characters still fit whole. A ninth makes the name too long, and it is cut to its
    // first seven characters plus three dots, so the cut text drops two characters rather than
    // one.
    EXPECT_EQ(BuildingMouldView::shownName(QStringLiteral("一二三四五六七八")), QStringLiteral("一二三四五六七八"));
    EXPECT_EQ(BuildingMouldView::shownName(QStringLiteral("一二三四五六七八九")), QStringLiteral("一二三四五六七..."));
    EXPECT_EQ(BuildingMouldView::shownPrice(QStringLiteral("0")), QStringLiteral("待定"));
    EXPECT_EQ(BuildingMouldView::shownPrice(QStringLiteral("12800")), QStringLiteral("12800元/平起"));
    // The average as a whole number; none, or nothing but a fraction, is still to be set.
    const struct {
        // A Value rather than a string, so that the table can cover each shape the average may
        // arrive in: number, numeric text, missing, null, empty and plain words.
        Value averageprice;
        const char* shown;
    } prices[] = {
        {4300.5, "4300元/平起"}, {"4300.5", "4300元/平起"}, {12800, "12800元/平起"}, {0, "待定"},
        {0.5, "待定"},           {Value(), "待定"},         {Value::null(), "待定"}, {"", "待定"},
        {"待定", "待定"},
    };
    // The two helpers are chained as the cards use them. 4300.5 becomes 4300 and then "4300元/平起",
    // while 0.5 loses its fraction, becomes 0 and reads "待定".
    for (const auto& p : prices)
        EXPECT_EQ(BuildingMouldView::shownPrice(BuildingMouldView::wholePrice(p.averageprice)),
                  QString::fromUtf8(p.shown))
            << p.averageprice.description().toStdString();
    // Spaces are dropped and "转" becomes a comma, which a dialler takes as a pause before the
    // extension: "400 800 1234转 567" gives "4008001234,567".
    EXPECT_EQ(HouseRoomsubscribeVC::dialledNumber(QStringLiteral("400 800 1234转 567")),
              QStringLiteral("4008001234,567"));
    // Words without a number, like a null value, give an empty string, which leaves the caller
    // nothing to dial. QString() compares equal to any empty string, so null and empty are not
    // told apart here.
    EXPECT_EQ(HouseRoomsubscribeVC::dialledNumber(QStringLiteral("暂无")), QString());
    EXPECT_EQ(HouseRoomsubscribeVC::dialledNumber(Value::null()), QString());
}

TEST(SubscriptionEntryRules, ACardShowsItsOwnPictureUntilTheProjectsArrives)
{
    BuildingMouldView card;
    card.viewWithImage(QStringLiteral("house_mode.png"), QStringLiteral("锦城"), QStringLiteral("高新区"),
                       QStringLiteral("0"));
    // Nothing is pumped between setting the card up and this check, so the picture must be in
    // place as soon as viewWithImage returns.
    ASSERT_FALSE(card.buildingImage->image().isNull());
    EXPECT_EQ(card.buildingImage->image().size(), QSizeF(BuildingMouldView::kWidth, 150));
}

TEST_F(EntryTest, ProjectsOpenForSubscriptionLeadToTheirBuildings)
{
    signIn(QStringLiteral("demo"));
    auto entry = push(std::make_shared<ChooseHouseSubscriptionViewController>());
    // Waits for the cards as well as the rows, since the checks below pair one with the other.
    ASSERT_TRUE(kt::pumpUntil([&] { return entry->data().count() > 0 && !entry->cards().empty(); }));
    // These are plain pointers into the screen and are tapped again after other screens have been
    // pushed and popped, so the test relies on the entry keeping the same cards when it reappears.
    const auto cards = entry->cards();
    ASSERT_EQ(static_cast<qsizetype>(cards.size()), entry->data().count());
    // Each card starts on a multiple of kStep. The casts are there because % takes only integers.
    for (BuildingMouldView* card : cards)
        EXPECT_EQ(static_cast<int>(card->frame().x()) % static_cast<int>(BuildingMouldView::kStep), 0);
    // The scrolling width grows by one step per project, so three projects make it three times
    // kStep.
    EXPECT_EQ(entry->_detailScrollView->contentSize().width(),
              BuildingMouldView::kStep * static_cast<double>(entry->data().count()));
    // Card i must belong to row i. The expected text is worked out from the row itself, so the
    // check holds for whatever prices the sample server has.
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i]->buildingPrice->text(),
                  BuildingMouldView::shownPrice(
                      BuildingMouldView::wholePrice(entry->data().at(static_cast<qsizetype>(i))["averageprice"])));

    // The bar is fully transparent over the screen's own header, whose red reaches up behind the
    // status area; its left side holds an empty button rather than the platform's back button.
    kit::NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(bar->alpha(), 0);
    const auto left = entry->navigationItem().leftBarButtonItems;
    ASSERT_EQ(left.size(), 1u);
    // The cast gives null for any view that is not a button, which the ASSERT catches before the
    // title and image are read.
    auto* empty = qobject_cast<kit::Button*>(left.front()->customView());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->currentTitle().isEmpty());
    EXPECT_TRUE(empty->currentImage().isNull());
    kt::pumpUntil([&] { return kt::picturesLoaded(entry->view()); });
    const QImage shot(kt::screenshot(window.get(), QStringLiteral("subscription_entry")));
    // The screenshot may have more pixels than the window has points. At a scale of 2, the point
    // (230, 12) is read at pixel (460, 24).
    const double scale = static_cast<double>(shot.width()) / window->width();
    for (const QPointF point : {QPointF(230, 12), QPointF(300, 40), QPointF(5, 60)})
        EXPECT_EQ(shot.pixelColor((point * scale).toPoint()), AppStyle::Colour::action)
            << point.x() << "," << point.y();

    // The bar comes back for the screens it opens and goes again on return.
    tapOn(cards.front()->findChild<kit::Button*>());
    ASSERT_TRUE(topBecomes<FloorChooseHouseVC>());
    EXPECT_EQ(bar->alpha(), 1);
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_EQ(bar->alpha(), 0);

    // A search of blanks stays; a keyword opens the results that lead to the building choice.
    entry->_searchTextfield->setText(QStringLiteral("   "));
    // The delegate method is called directly in place of pressing Return on a keyboard.
    entry->textFieldShouldReturn(*entry->_searchTextfield);
    EXPECT_EQ(top<ChooseHouseSubscriptionViewController>(), entry.get());
    // The blank in front is deliberate: text that merely starts with a blank still counts as a
    // keyword.
    entry->_searchTextfield->setText(QStringLiteral(" 锦城"));
    entry->textFieldShouldReturn(*entry->_searchTextfield);
    ASSERT_TRUE(topBecomes<SearchResultsVC>());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    tapOn(cards.front()->findChild<kit::Button*>());
    ASSERT_TRUE(topBecomes<FloorChooseHouseVC>());
    EXPECT_EQ(top<FloorChooseHouseVC>()->dataDic()["htype"].toString(), QStringLiteral("1"));
    // Both sides go through description(), so the ids match whether they are held as numbers or as
    // text.
    EXPECT_EQ(top<FloorChooseHouseVC>()->dataDic()["hid"].description(), entry->data().at(0)["hid"].description());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The header's back leaves with the bar shown whole again.
    tapOn(entry->backButton);
    kt::settle();
    // The test's own shared pointer keeps the entry alive after it leaves the stack, so comparing
    // addresses is still meaningful.
    EXPECT_NE(top<ChooseHouseSubscriptionViewController>(), entry.get());
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(EntryTest, UnitTypesByGroupAndTheBuildingChoice)
{
    // The call button opens a URL. With launching off it is only recorded, and the record is
    // cleared first because the count is checked below.
    kit::UrlOpener::setLaunchesBrowser(false);
    kit::UrlOpener::clearOpened();
    // Picks the lowest hid among projects with at least two differently named groups, so that the
    // switch between tabs can be exercised.
    const kit::ValueArray projects = serverRows(QStringLiteral(
        "SELECT p.hid AS hid FROM projects p WHERE p.htype = 1 AND (SELECT count(DISTINCT tname) FROM unit_types "
        "u WHERE u.hid = p.hid) >= 2 ORDER BY p.hid LIMIT 1"));
    // If no project qualifies, the fallback may have a single group, and the tab switch below is
    // then skipped.
    QString hid = projects.empty() ? QStringLiteral("1001") : projects.front()["hid"].description();
    auto screen = std::make_shared<HouseRoomsubscribeVC>();
    screen->setHid(hid);
    screen->setHtype(1);
    screen->setHouseDic(Value::dictionary({{"hid", hid}, {"phone", "028 8888 6666转 801"}}));
    push(screen);
    ASSERT_TRUE(kt::pumpUntil([&] { return !screen->tabs().empty(); }));
    const qsizetype groups = screen->housetypeData().count();
    ASSERT_GE(groups, 1);
    // The first group is the one shown on opening, with one picture for each of its unit types.
    EXPECT_EQ(static_cast<qsizetype>(screen->pictures().size()), screen->housetypeData().at(0)["data"].count());
    if (groups >= 2) {
        // Tapping the second tab must move the index, swap the two title colours and replace the
        // pictures with those of the second group.
        tapOn(screen->tabs().at(1));
        EXPECT_EQ(screen->index(), 1);
        EXPECT_EQ(screen->tabs().at(1)->titleColorForState(kit::Control::Normal), AppStyle::Colour::price);
        EXPECT_EQ(screen->tabs().at(0)->titleColorForState(kit::Control::Normal), AppStyle::Colour::muted);
        EXPECT_EQ(static_cast<qsizetype>(screen->pictures().size()), screen->housetypeData().at(1)["data"].count());
    }
    kt::pumpUntil([&] { return kt::picturesLoaded(screen->view()); });
    kt::screenshot(window.get(), QStringLiteral("subscription_unit_types"));

    tapOn(screen->btn_call);
    ASSERT_EQ(kit::UrlOpener::opened().size(), 1u);
    // The phone "028 8888 6666转 801" set above goes through the same rule as dialledNumber, with
    // the telprompt scheme in front.
    EXPECT_EQ(kit::UrlOpener::opened().front().toString(), QStringLiteral("telprompt:02888886666,801"));

    // The building choice is pushed once; from there the way back pops to this same screen.
    screen->rightButtonPressed(nullptr);
    ASSERT_TRUE(topBecomes<FloorChooseHouseVC>());
    EXPECT_EQ(top<FloorChooseHouseVC>()->dataDic()["hid"].toString(), hid);
    EXPECT_FALSE(top<FloorChooseHouseVC>()->dataDic()["title"].toString().isEmpty());
    navigation->pushViewController(std::make_shared<HouseRoomsubscribeVC>(), false);
    kt::settle();
    // The depth is taken with the second unit types screen on top of the building choice. Going
    // back to that choice removes one screen, whereas pushing another would add one.
    const size_t depth = navigation->viewControllers().size();
    top<HouseRoomsubscribeVC>()->rightButtonPressed(nullptr);
    ASSERT_TRUE(topBecomes<FloorChooseHouseVC>());
    EXPECT_EQ(navigation->viewControllers().size(), depth - 1);
}

// The entry's list failing or refused shows no card and says nothing; the unit types failing say
// "请求超时", refused the server's message, and the screen stays without tabs.
TEST_F(EntryTest, FailedListsLeaveTheScreensEmpty)
{
    using Fault = kt::SampleServer::Fault;
    signIn(QStringLiteral("demo"));
    for (const Fault fault : {Fault::Status500, Fault::ResultFalse, Fault::NotJson}) {
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        kit::StatusHUD::clearHistory();
        server().injectFault(QStringLiteral("subhouse/list"), fault);
        // Counted before the push, so that the wait below is for this round's request and not one
        // from an earlier round.
        const int asked = requestCount(QStringLiteral("subhouse/list"));
        auto entry = push(std::make_shared<ChooseHouseSubscriptionViewController>());
        waitForRequest("subhouse/list", asked + 1);
        // The cards are also empty before any answer arrives, so the checks mean something only
        // once the failed answer has been handled.
        kt::settleRequests();
        EXPECT_TRUE(entry->cards().empty());
        EXPECT_EQ(entry->data().count(), 0);
        for (const auto& shown : kit::StatusHUD::history())
            EXPECT_NE(shown.kind, kit::StatusHUD::Kind::Error) << shown.text.toStdString();
    }
    kt::screenshot(window.get(), QStringLiteral("subscription_entry_failed"));

    const struct {
        Fault fault;
        const char* shown;
    } failures[] = {
        {Fault::Status500, "请求超时"}, {Fault::EchoMismatch, "请求超时"}, {Fault::ResultFalse, "楼盘不存在"}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.shown);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        kit::StatusHUD::clearHistory();
        // The expected text is also given to the fault as its message, which lets the refused case
        // check that the server's own words are shown.
        server().injectFault(QStringLiteral("newhouse/show"), f.fault, 1, 12, QString::fromUtf8(f.shown));
        auto screen = std::make_shared<HouseRoomsubscribeVC>();
        screen->setHid(QStringLiteral("1001"));
        screen->setHtype(1);
        screen->setHouseDic(Value::dictionary({{"hid", "1001"}}));
        push(screen);
        // Waiting for the error first proves that the failure was handled; tabs and pictures would
        // be empty before that too.
        ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QString::fromUtf8(f.shown)));
        EXPECT_TRUE(screen->tabs().empty());
        EXPECT_TRUE(screen->pictures().empty());
        if (f.fault == Fault::ResultFalse)
            kt::screenshot(window.get(), QStringLiteral("subscription_unit_types_refused"));
    }
}

}  // namespace

namespace {

// The back button in words of the top screen: its title shows "返回" whole, as every such button does.
void expectWordsBackShowsWhole(kit::NavigationController* navigation)
{
    const auto left = navigation->navigationBar()->leftItemViews();
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(left.size(), 1U);
    auto* back = qobject_cast<kit::Button*>(left.front());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentTitle(), QStringLiteral("返回"));
    EXPECT_EQ(back->frame().size(), AppStyle::PushedBar::kWordsBackSize);
    kit::Label* title = back->titleLabel();
    // The text's measured width must fit the label's frame, since a title cut short on screen
    // would still return its full text.
    EXPECT_LE(kit::TextMeasurer::width(title->text(), title->font()), title->frame().width());
}

// The order wizard's two steps, which no screen opens: the first leads to the second, and back pops.
TEST_F(EntryTest, OrderWizardStepsLeadOnAndBack)
{
    auto first = push(std::make_shared<CreateOrderViewController>());
    expectWordsBackShowsWhole(navigation.get());
    tapOn(first->btn_next);
    ASSERT_TRUE(topBecomes<ChoosePaymentViewController>());
    kt::screenshot(window.get(), QStringLiteral("order_wizard_payment"));
    tapOn(top<ChoosePaymentViewController>()->btn_next);
    kt::settle();
    // The second step's next button leads nowhere: the payment screen is still on top after the
    // tap.
    EXPECT_NE(top<ChoosePaymentViewController>(), nullptr);
    top<ChoosePaymentViewController>()->leftBarBtnAction(nullptr);
    // Compares with the first screen's address, so a new order screen pushed in its place would
    // not pass.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == first.get(); }));
    expectWordsBackShowsWhole(navigation.get());
    kt::screenshot(window.get(), QStringLiteral("order_wizard_create"));
}

}  // namespace
