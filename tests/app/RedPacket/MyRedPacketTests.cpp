// My red packets against the sample server: a row for every use state, the exchange of a cash
// red packet and its refusal, and the paging.
#include "../ScreenStackTest.h"
#include "../SampleServerData.h"
#include "../SignInSupport.h"
#include "AppShell/Helpers/CellText.h"
#include "Wallet/RedPacket/MyRedPacketCells.h"
#include "Wallet/RedPacket/MyRedPacketModel.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Alert.h"
#include "kit/ui/RefreshFooter.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;
namespace Owned = MyRedPacketModel;
using Fault = kt::SampleServer::Fault;
using kit::Value;

namespace {

// Both paths serve as keys into the sample server: the same string picks the requests to count or
// read back and the endpoint that gets an injected fault or reply.
const QString kOwnedPagePath = QStringLiteral("redpackets/myredpackets");
const QString kExchangePath = QStringLiteral("redpackets/exchange");

// Builds a red packet the way the server lists it. The id comes from the use state alone, so
// packet(6) has id 46 and two packets in the same state share an id. An empty desc stands for a
// red packet without a refusal reason.
Value packet(int usestatus, int type = 1, const QString& desc = QString())
{
    return Value::dictionary({{"id", 40 + usestatus},
                              {"type", type},
                              {"usestatus", usestatus},
                              {"activetitle", "周末抢红包"},
                              {"price", 20},
                              {"deadline", "2026-12-01 至 2026-12-31"},
                              {"datetime", "2026-12-10 09:00:00"},
                              {"desc", desc}});
}

// Pushes the screen over the fixture's blank opener and finds rows by use state instead of by
// position, so the tests don't depend on the order in which the server lists them.
class MyRedPackets : public BlankOpenerTest {
protected:
    // Opening the screen already asks for page 1, so sign in and inject any first reply before
    // calling this. The wait ends once page() is 1, which an unanswered list would never reach.
    // EXPECT is used because ASSERT can't return from a function that has a result.
    std::shared_ptr<MyRedPacketVC> open()
    {
        auto screen = push(std::make_shared<MyRedPacketVC>());
        EXPECT_TRUE(kt::pumpUntil([&] { return screen->page() == 1; }));
        kt::settle();
        return screen;
    }
    // The row of the red packet in that use state, scrolled into sight.
    static kit::TableViewCell* rowOf(MyRedPacketVC* screen, int usestatus)
    {
        // The first match wins when several rows share a state. The row is scrolled in and laid
        // out before its cell is asked for, since a table holds cells only for the rows in sight.
        // The pointer is good until the next scroll reuses the cell, so read it before calling
        // rowOf again.
        for (int i = 0; i < screen->itemArr().count(); ++i) {
            if (screen->itemArr().at(i)["usestatus"].intValue() != usestatus)
                continue;
            const auto path = kit::IndexPath::forRow(i, 0);
            screen->itemTableView->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
            screen->itemTableView->layoutIfNeeded();
            return screen->itemTableView->cellForRowAtIndexPath(path);
        }
        // A missing state gives null, which passes through the callers' dynamic_cast as null and
        // fails their ASSERT_TRUE just as a cell of the wrong kind would.
        return nullptr;
    }
    // A table without a footer and one whose footer is hidden both count as not showing.
    static bool footerShows(MyRedPacketVC* screen)
    {
        const auto* footer = kit::RefreshFooter::of(screen->itemTableView);
        return footer && !footer->isHidden();
    }
};

}  // namespace

TEST(MyRedPacketModel, RowsFollowTheUseState)
{
    // Only 3 gets the refusal row and only 6, 7 and 8 the row with a button. The values 0 and 9
    // lie outside the demo's eight states and check that an unknown state falls back to the
    // general row.
    const std::vector<std::pair<int, Owned::RowKind>> kinds = {
        {1, Owned::RowKind::General}, {2, Owned::RowKind::General}, {3, Owned::RowKind::NotPass},
        {4, Owned::RowKind::General}, {5, Owned::RowKind::General}, {6, Owned::RowKind::Use},
        {7, Owned::RowKind::Use},     {8, Owned::RowKind::Use},     {9, Owned::RowKind::General},
        {0, Owned::RowKind::General},
    };
    for (const auto& [state, kind] : kinds)
        EXPECT_EQ(Owned::rowKind(packet(state)), kind) << state;

    // Rows are 220 high; one that did not pass grows with its reason.
    EXPECT_EQ(Owned::rowHeight(packet(6)), 220);
    // The two packets differ only in their reason, so the greater height of the second can come
    // only from its 120 characters wrapping onto more lines.
    const Value shortReason = packet(3, 2, QStringLiteral("资料不全"));
    const Value longReason = packet(3, 2, QString(120, u'因'));
    EXPECT_EQ(Owned::rowHeight(shortReason), Owned::reasonHeight(shortReason) + 260);
    EXPECT_GT(Owned::rowHeight(longReason), Owned::rowHeight(shortReason));
    EXPECT_EQ(Owned::reasonText(shortReason), "未通过原因：资料不全");

    // The button: usable, under way, done; a usable one keeps the normal look.
    EXPECT_TRUE(Owned::useButton(packet(6)).enabled);
    // An empty disabledTitle means the button has no special wording for its disabled look, which
    // states 7 and 8 do have.
    EXPECT_TRUE(Owned::useButton(packet(6)).disabledTitle.isEmpty());
    EXPECT_FALSE(Owned::useButton(packet(7)).enabled);
    EXPECT_EQ(Owned::useButton(packet(7)).disabledTitle, "兑换中");
    EXPECT_EQ(Owned::useButton(packet(8)).disabledTitle, "已兑换");

    // The amount and the valid dates as the server wrote them: a number in its own digits, a text
    // as it is (cents, words and all), nothing for what is missing. The sign sits left of the
    // centred figure: a wider figure moves it further left.
    struct Shown {
        Value value;
        QString text;
    };
    // "5.50" is the telling case: read as a number and written back it would lose its last zero.
    // An explicit null and a default Value must both end up as empty text.
    const Shown amounts[] = {
        {"1234567.89", "1234567.89"}, {"5.50", "5.50"}, {50, "50"}, {99.5, "99.5"}, {"面议", "面议"},
        {Value::null(), ""},          {Value(), ""}};
    for (const Shown& amount : amounts)
        EXPECT_EQ(Owned::moneyText(Value::dictionary({{"price", amount.value}})), amount.text)
            << amount.value.description().toStdString();
    // The second case has a time part in it and must come through whole, so the text is neither
    // parsed as a date nor shortened.
    const Shown deadlines[] = {{"2026-12-01 至 2026-12-31", "2026-12-01 至 2026-12-31"},
                               {"2026-12-31T23:59:59", "2026-12-31T23:59:59"},
                               {Value::null(), ""}};
    for (const Shown& deadline : deadlines)
        EXPECT_EQ(Owned::validDateText(Value::dictionary({{"deadline", deadline.value}})), deadline.text);
    EXPECT_LT(Owned::unitX("12345", 320), Owned::unitX("5", 320));

    // The exchanging copy leaves the row's own red packet as it was.
    const Value usable = packet(6);
    // The original is read again after the call: if the copy shared its contents with it, the
    // second check would find 7 instead of 6.
    EXPECT_EQ(Owned::exchanging(usable)["usestatus"].intValue(), 7);
    EXPECT_EQ(usable["usestatus"].intValue(), 6);
}

TEST_F(MyRedPackets, EveryUseStateHasItsRowAndTheListEndsAfterPageOne)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto screen = open();
    ASSERT_EQ(screen->itemArr().count(), 8);  // the demo holds one in every use state
    EXPECT_EQ(screen->total(), 8);
    EXPECT_FALSE(footerShows(screen.get()));  // 8 <= 10
    EXPECT_EQ(server().lastRequest(kOwnedPagePath)["params"]["currentPage"].toString(), "1");

    // The cast checks two things at once: that a row in state 2 exists and that it was built as
    // the general kind.
    auto* processing = dynamic_cast<RPGeneralCell*>(rowOf(screen.get(), 2));
    ASSERT_TRUE(processing);
    EXPECT_EQ(processing->labelState->text(), "处理中");
    EXPECT_EQ(processing->labelState->textColor(), QColor(0x4d, 0x86, 0xd2));
    EXPECT_FALSE(processing->labelTime->text().isEmpty());
    // The valid dates and the amount as the server wrote them.
    const Value processingPacket = [&] {
        // The packet is looked up in the screen's list, not taken from the cell, so the labels are
        // compared with what the server sent and not with the cell's own copy.
        for (const Value& p : screen->itemArr().elements())
            if (p["usestatus"].intValue() == 2)
                return p;
        return Value();
    }();
    EXPECT_TRUE(processing->labelValidDate->text().contains(" 至 "));
    EXPECT_EQ(processing->labelValidDate->text(), processingPacket["deadline"].toString());
    EXPECT_EQ(processing->labelMoney->text(), CellText::textOf(processingPacket["price"]));
    // The limit is 150, the middle of a width of 300. The sign has to end before that point
    // because the figure is centred on it.
    EXPECT_LT(processing->labelUnit->frame().right(), (320 - 20) / 2.0);

    // (Rows are reused as the list scrolls: each is read as soon as it shows.)
    auto* exchanging = dynamic_cast<RPUseCell*>(rowOf(screen.get(), 7));
    ASSERT_TRUE(exchanging);
    EXPECT_FALSE(exchanging->btnUse->isEnabled());
    EXPECT_EQ(exchanging->btnUse->titleForState(kit::Control::Disabled), "兑换中");
    auto* exchanged = dynamic_cast<RPUseCell*>(rowOf(screen.get(), 8));
    ASSERT_TRUE(exchanged);
    EXPECT_FALSE(exchanged->btnUse->isEnabled());
    EXPECT_EQ(exchanged->btnUse->titleForState(kit::Control::Disabled), "已兑换");

    auto* refused = dynamic_cast<RPNotPassCell*>(rowOf(screen.get(), 3));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->labelErrorDescribe->text().startsWith("未通过原因："));
    // The table must have asked rowHeight for this very packet, or the reason would be cut off or
    // leave a gap.
    EXPECT_EQ(refused->frame().height(), Owned::rowHeight(refused->data()));
    // The label's bottom is measured inside reasonBox, so the box's top is added to compare it
    // with the height of viewBack.
    EXPECT_LE(refused->labelErrorDescribe->frame().bottom() + refused->reasonBox->frame().top(),
              refused->viewBack->frame().height());
    kt::screenshot(window.get(), "my_red_packets_not_passed");
    // Reading the refused row left the list scrolled to it; the second picture is meant to show
    // the top.
    screen->itemTableView->setContentOffset(QPointF(0, 0));
    kt::screenshot(window.get(), "my_red_packets");
}

TEST_F(MyRedPackets, ARefusedExchangeSaysWhyAndChangesNothing)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto screen = open();
    auto* usable = dynamic_cast<RPUseCell*>(rowOf(screen.get(), 6));
    ASSERT_TRUE(usable);
    // Counted before the tap, so that a reload set off by the refused exchange would show up as a
    // higher number below.
    const int pages = requestCount(kOwnedPagePath);
    server().injectFault(kExchangePath, Fault::ResultFalse, 1, 0, QStringLiteral("该红包当前不能兑换"));
    ASSERT_TRUE(kt::tap(usable->btnUse));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1U);
    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts()[0]->buttonAtIndex(0)));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("该红包当前不能兑换")));
    // The requests are let finish first; without that, a late reload could slip past the count and
    // the check would pass too early.
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(requestCount(kOwnedPagePath), pages);
    EXPECT_TRUE(usable->btnUse->isEnabled());

    // A house red packet in a use row is exchanged, but the list is not read again.
    server().injectReply(kExchangePath, Value::dictionary({{"result", true}}));
    kt::statusOverlayGone();
    // The cell in sight is refilled with a packet of type 2 while the list behind it stays the
    // same. Type 2 is what keeps the list from being read again, unlike the cash red packet in the
    // next test.
    usable->initCellWithData(packet(6, 2));
    ASSERT_TRUE(kt::tap(usable->btnUse));
    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts()[0]->buttonAtIndex(0)));
    // The refused exchange counts as the first request, so the accepted one brings the number to
    // 2.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(kExchangePath) == 2; }));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(requestCount(kOwnedPagePath), pages);
}

TEST_F(MyRedPackets, AnExchangedCashRedPacketIsShownUnderWayAfterTheListIsReadAgain)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto screen = open();
    auto* usable = dynamic_cast<RPUseCell*>(rowOf(screen.get(), 6));
    ASSERT_TRUE(usable);
    ASSERT_TRUE(usable->btnUse->isEnabled());
    // Kept as a plain number now, because the reload after the exchange may fill this cell with
    // another packet.
    const int id = usable->dataDic()["id"].intValue();
    const int pages = requestCount(kOwnedPagePath);

    // "不兑换" does nothing.
    ASSERT_TRUE(kt::tap(usable->btnUse));
    auto alerts = kit::Alert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    EXPECT_EQ(alerts[0]->message(), RPUseCell::kAlertMessage);
    kt::screenshot(window.get(), "my_red_packets_exchange_alert");
    ASSERT_TRUE(kt::tap(alerts[0]->buttonAtIndex(1)));
    kt::settle();
    EXPECT_EQ(requestCount(kExchangePath), 0);

    ASSERT_TRUE(kt::tap(usable->btnUse));
    // Fetched again because the earlier list still names the alert that was just answered.
    alerts = kit::Alert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1U);
    ASSERT_TRUE(kt::tap(alerts[0]->buttonAtIndex(0)));  // "兑换"
    EXPECT_EQ(waitForRequest(kExchangePath)["id"].intValue(), id);
    // Exactly one more page request is expected, and the checks below show that it starts over at
    // page 1 instead of going on to page 2.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(kOwnedPagePath) == pages + 1; }));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(server().lastRequest(kOwnedPagePath)["params"]["currentPage"].toString(), "1");
    EXPECT_EQ(screen->page(), 1);
    auto* nowExchanging = dynamic_cast<RPUseCell*>(rowOf(screen.get(), 7));
    ASSERT_TRUE(nowExchanging);
    // The demo already had a row in state 7, so finding one proves little by itself. That no row
    // is left in state 6 shows the exchanged packet has moved on.
    EXPECT_TRUE(rowOf(screen.get(), 6) == nullptr);
    kt::screenshot(window.get(), "my_red_packets_after_exchange");
}

// A buyer who holds no red packet is told so, in the list's own place, not shown a blank page.
TEST_F(MyRedPackets, ABuyerWithNoneIsToldSo)
{
    // Checks the sample data first, so that an empty list below means the buyer has none. A bare
    // count(*) returns one row even when nothing matches, hence size 1 with n equal to 0.
    const auto held = apptest::serverRows(
        "SELECT count(*) AS n FROM red_packets JOIN users USING (userid) WHERE username = 'buyer01'");
    ASSERT_EQ(held.size(), 1U);
    ASSERT_EQ(held.front()["n"].intValue(), 0);
    apptest::signInOnServer(QStringLiteral("buyer01"));
    auto screen = open();
    EXPECT_EQ(screen->itemArr().count(), 0);
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->emptyNotice() != nullptr; }));
    EXPECT_EQ(screen->emptyNotice()->text(), MyRedPacketVC::kEmptyText);
    EXPECT_FALSE(screen->emptyNotice()->isHidden());
    EXPECT_FALSE(footerShows(screen.get()));
    kt::settle();
    kt::screenshot(window.get(), "my_red_packets_none");
}

TEST_F(MyRedPackets, FifteenComeInTwoPagesAndAFailedPageIsAskedForAgain)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    Value first = Value::array();
    // States run 1 to 8 and then 1 and 2 again, so ids 41 and 42 occur twice, and the five packets
    // of the second page all have id 45. The total of 15 therefore holds only if rows are appended
    // without merging equal ids.
    for (int i = 0; i < 10; ++i)
        first.append(packet(1 + i % 8));
    Value second = Value::array();
    for (int i = 0; i < 5; ++i)
        second.append(packet(5));
    // The count is the total over all pages, not the ten rows sent here; it is what tells the
    // screen that more can be loaded.
    server().injectReply(
        kOwnedPagePath,
        Value::dictionary({{"result", true}, {"count", 15}, {"data", Value::dictionary({{"list", first}})}}));
    auto screen = open();
    EXPECT_EQ(screen->itemArr().count(), 10);
    EXPECT_TRUE(footerShows(screen.get()));

    server().injectFault(kOwnedPagePath, Fault::Status500);
    screen->loadMoreList();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyRedPacketVC::kFailureText));
    kt::settleRequests();
    kt::settle();
    // The page number may move only on success. Had the failed load raised it to 2, the next call
    // would ask for page 3 and the five rows of page 2 would never appear.
    EXPECT_EQ(screen->page(), 1);
    EXPECT_EQ(screen->itemArr().count(), 10);

    server().injectReply(
        kOwnedPagePath,
        Value::dictionary({{"result", true}, {"count", 15}, {"data", Value::dictionary({{"list", second}})}}));
    screen->loadMoreList();
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->page() == 2; }));
    EXPECT_EQ(server().lastRequest(kOwnedPagePath)["params"]["currentPage"].toString(), "2");
    EXPECT_EQ(screen->itemArr().count(), 15);
    // The footer goes once the total fits into the pages loaded, at ten rows each: 15 is more than
    // 10 after page 1, but not more than 20 after page 2.
    EXPECT_FALSE(footerShows(screen.get()));  // 15 <= 20
}
