// The red-packet feed cells and the section header: what they show of a message, how a block
// expands, which events their taps send, where a notice's tap leads, and their look.
#include "AppShell/Shell/QVNotifications.h"
#include "../AppTestSupport.h"
#include "AppShell/Style/AppStyle.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Wallet/RedPacket/BuyHouseRedPacketHeadView.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketFeedCells.h"
#include "Wallet/RedPacket/RedPacketFeedModel.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace kt = kit::testing;
namespace Feed = RedPacketFeedModel;
namespace R = RedPacketRecords;
using kit::Value;

namespace {

// Only type 2 gets a project name and the price 5000; any other type gets an empty name and 20.
// Type 3 therefore serves as an unknown kind that is otherwise well formed.
Value activity(int type, int id, const QString& title, bool status = false)
{
    return Value::dictionary({{"type", type},
                              {"id", QString::number(id)},
                              {"activetitle", title},
                              {"status", status},
                              {"housename", type == 2 ? QStringLiteral("锦江城市花园") : QString()},
                              {"price", type == 2 ? 5000 : 20}});
}

// Builds a block whose activities alternate by position: odd ones are type 1, even ones type 2.
// block(3) holds the types 1, 2, 1 and block(5) holds 1, 2, 1, 2, 1, with ids counted from 1. The
// time is in the "T" form with milliseconds, the other form from the notices' one.
Value block(int activities, const QString& datetime = QStringLiteral("2026-12-14T09:30:00.250"))
{
    Value list = Value::array();
    for (int i = 1; i <= activities; ++i)
        list.append(activity(i % 2 == 1 ? 1 : 2, i,
                             i % 2 == 1 ? QStringLiteral("周末抢红包第%1波").arg(i)
                                        : QStringLiteral("锦江城市花园购房红包，认购抵扣房款，名额有限先到先得")));
    // The copy is mutable at every level, because the tests set keys on the block and on the
    // activities inside it.
    return Value::dictionary({{"type", 1}, {"datetime", datetime}, {"redpacketslist", list}}).mutableDeepCopy();
}

// Only the type and the text vary, so a difference in height or caption between two notices comes
// from these alone. The time is in the plain 19-character form.
Value notice(int type, const QString& desc)
{
    return Value::dictionary({{"type", type},
                              {"datetime", "2026-12-13 18:05:00"},
                              {"desc", desc},
                              {"activetitle", "锦江城市花园购房红包"},
                              {"housename", "锦江城市花园"},
                              {"price", 5000}})
        .mutableDeepCopy();
}

// A screen showing messages the way the red-packet list does, and keeping the router events
// that reach it.
class FeedStage : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // The messages are kept as a handle to the caller's containers. A change made through a cell
    // is therefore visible in the test's own value, and the other way round.
    explicit FeedStage(Value messages) : messages_(std::move(messages)) {}

    void viewDidLoad() override
    {
        view()->setBackgroundColor(AppStyle::Colour::feedGround);
        // The table starts under the navigation bar and is shorter by the same amount, so its foot
        // meets the foot of the view.
        table = new kit::TableView(QRectF(0, AppStyle::Metric::navigationBarBottom, view()->bounds().width(),
                                          view()->bounds().height() - AppStyle::Metric::navigationBarBottom));
        table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
        table->setBackgroundColor(AppStyle::Colour::clear);
        table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(messages_.count()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& t, const kit::IndexPath& path) override
    {
        return dequeueRedPacketMessageCell(t, messages_.at(path.row));
    }
    // Cell and height are both taken from the message at the row's index. The two must agree on
    // the layout: a height that doesn't fit would cut the card or leave a gap under it.
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override
    {
        return Feed::messageHeight(messages_.at(path.row));
    }

    // Name and model go into two lists in step, so events[i] belongs to models[i]. The event ends
    // here and isn't passed on.
    void routerEventWithName(const QString& name, const Value& userInfo) override
    {
        events.push_back(name);
        models.push_back(userInfo[QVRouterEvent::kMODELKEY]);
        // The tapped cell has marked its block as expanded before this event arrives, since
        // nothing here does so. The reload makes the table ask again for the row's height and
        // cell; without it the block would keep its collapsed size.
        if (name == QVRouterEvent::MorePacket_RP)
            table->reloadData();
    }

    kit::TableView* table = nullptr;
    std::vector<QString> events;
    std::vector<Value> models;

private:
    Value messages_;
};

class RedPacketCells : public SettingsTest {
protected:
    // Builds the stage, its navigation and the window, and settles so that the cells exist when it
    // returns. Messages must be prepared before the call, because the cells are filled from them
    // here.
    std::shared_ptr<FeedStage> show(const Value& messages)
    {
        stage = std::make_shared<FeedStage>(messages);
        navigation = std::make_shared<kit::NavigationController>(stage);
        window = std::make_unique<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        kt::settle();
        return stage;
    }
    template <class Cell>
    Cell* cellAt(int row) const
    {
        // Rows may still wait for a layout after a reload, so the table is laid out before it is
        // asked. A row of another class gives null, which makes the callers' null checks a check
        // of the cell's kind too.
        stage->table->layoutIfNeeded();
        return dynamic_cast<Cell*>(stage->table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
    }
    void TearDown() override
    {
        // Pending work runs while the screens still exist. The window is then let go before the
        // navigation and the stage; left to the members' own destruction the order would be the
        // reverse, with the stage first.
        kt::settle();
        window.reset();
        navigation.reset();
        stage.reset();
    }

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<FeedStage> stage;
};

}  // namespace

TEST(RedPacketRecords, CodesReadTheWayTheCellsShowThem)
{
    const std::vector<std::pair<int, QString>> captions = {
        {1, ""},
        {2, "红包使用通知"},
        {3, "红包申请结果通知"},
        {4, "红包即将过期"},
        {5, "红包过期通知"},
        {6, "红包使用通知"},
        {7, ""},
        {8, ""},
    };
    // The failing code is printed with the message, since the line number is the same for the
    // whole table. Types 2 and 6 share a caption; 1, 7 and 8 have none.
    for (const auto& [type, caption] : captions)
        EXPECT_EQ(R::noticeCaption(type), caption) << type;
    EXPECT_EQ(Feed::cellClassForType(1), "HKRedPacketCell");
    EXPECT_EQ(Feed::cellClassForType(2), "RedPacketTypeOneCell");
    // Types 1 and 2 have cells of their own. The others tried here, 0 and 9 among them, fall to
    // the general notice cell, so an unknown message still gets a row.
    for (int type : {3, 6, 7, 9, 0})
        EXPECT_EQ(Feed::cellClassForType(type), "RedPacketTypeTwoCell") << type;

    const std::vector<std::pair<int, QString>> states = {
        {1, "申请成功"}, {2, "处理中"}, {3, "未通过"}, {4, "已过期"}, {5, "已使用"},
        {6, "使用"},     {7, "兑换中"}, {8, "已兑换"}, {9, ""},       {0, ""},
    };
    for (const auto& [state, text] : states)
        EXPECT_EQ(R::useStateText(state), text) << state;
    EXPECT_EQ(R::useStateColour(1), QColor(0x5b, 0xb1, 0x4d));
    EXPECT_EQ(R::useStateColour(3), QColor(0xff, 0x8a, 0x00));
    // A code with no text has no colour either: the result is an empty optional, which a caller
    // must check before use.
    EXPECT_FALSE(R::useStateColour(9).has_value());

    // Amounts keep their cents exactly; what is no amount shows dashes, never "(null)".
    EXPECT_EQ(R::priceText(5000), "￥5000");
    EXPECT_EQ(R::priceText("99.5"), "￥99.5");
    // Qt's default number format keeps six digits and would turn this into 1.23457e+06, so the
    // amount must be written out in full.
    EXPECT_EQ(R::priceText(1234567.89), "￥1234567.89");
    EXPECT_EQ(R::priceText(Value::null()), "￥--");
    // A null value and one that is absent altogether are different values and must both give the
    // dashes.
    EXPECT_EQ(R::priceText(Value()), "￥--");

    // Both forms of the server's time show; anything shorter or no date shows nothing.
    EXPECT_FALSE(R::timeText("2025-03-01 08:00:00").isEmpty());
    EXPECT_FALSE(R::timeText("2025-03-01T08:00:00.250").isEmpty());
    EXPECT_TRUE(R::timeText("2025-03-01").isEmpty());
    // This text has 20 characters, enough to pass a check of length alone, so it is the parsing
    // that must refuse it. The date above has only 10.
    EXPECT_TRUE(R::timeText("no date at all here!").isEmpty());
    EXPECT_TRUE(R::timeText(Value::null()).isEmpty());

    for (const Value& yes : {Value(true), Value(1), Value("1"), Value("true")})
        EXPECT_TRUE(R::isTrue(yes)) << yes.description().toStdString();
    // "0" and "false" are non-empty texts and still count as false, so the words are read, not
    // just their presence.
    for (const Value& no : {Value(false), Value(0), Value("0"), Value("false"), Value()})
        EXPECT_FALSE(R::isTrue(no)) << no.description().toStdString();
}

TEST(RedPacketFeedModel, ABlockShowsThreeActivitiesUntilExpandedAndPassesItsAttentionId)
{
    const Value five = block(5);
    EXPECT_FALSE(Feed::isExpanded(five));
    EXPECT_EQ(Feed::shownActivityCount(five), 3);
    const double collapsed = Feed::blockHeight(five);
    // The mark is written into the block itself under "expended". Const protects only the handle,
    // so the change shows through five, and a cell made later for the same block finds it.
    Feed::expand(five);
    EXPECT_TRUE(five["expended"].boolValue());
    EXPECT_EQ(Feed::shownActivityCount(five), 5);
    EXPECT_GT(Feed::blockHeight(five), collapsed);

    // Three or fewer show whole whatever the flag says.
    Value three = block(3);
    three.set("expended", false);
    // The count decides before the flag: with three activities there is nothing to hide, so a
    // false flag has no effect.
    EXPECT_TRUE(Feed::isExpanded(three));
    EXPECT_EQ(Feed::shownActivityCount(three), 3);
    EXPECT_EQ(Feed::shownActivityCount(block(0)), 0);

    // Without an attention id every activity gets the empty text; with one, that one.
    Feed::fillAttentionIds(three);
    for (const Value& a : three["redpacketslist"].elements())
        EXPECT_EQ(a["attentionid"], Value(QString()));
    three.set("attentionid", 77);
    // A second fill overwrites the empty texts of the first, so an id that reaches the block later
    // still gets to its activities.
    Feed::fillAttentionIds(three);
    EXPECT_EQ(three["redpacketslist"].at(2)["attentionid"], Value(77));

    // A time hidden by the housekeeper starts the card 15 points down instead of 50.
    Value hidden = block(2);
    const double shown = Feed::blockHeight(hidden);
    hidden.set("hiddenTimeLabel", "ture");
    EXPECT_EQ(Feed::cardTop(hidden), 15);
    // The card's top moves from 50 to 15 and nothing else changes, so the block is shorter by
    // exactly 35.
    EXPECT_EQ(Feed::blockHeight(hidden), shown - 35);

    // An activity of an unknown kind takes no height and sends nothing.
    EXPECT_EQ(Feed::activityHeight(activity(3, 9, "x")), 0);
    EXPECT_TRUE(Feed::eventForActivity(activity(3, 9, "x")).isEmpty());
    EXPECT_EQ(Feed::eventForActivity(activity(1, 9, "x")), QVRouterEvent::GrabBtnTouched_RP);
    EXPECT_EQ(Feed::eventForActivity(activity(2, 9, "x")), QVRouterEvent::ApplyBtnTouched_RP);

    // A longer notice text makes a taller row.
    EXPECT_GT(Feed::noticeHeight(notice(3, QString(200, u'长'))), Feed::noticeHeight(notice(3, "短")));
}

TEST_F(RedPacketCells, MoreExpandsABlockForGoodAndTellsTheScreen)
{
    const Value five = block(5);
    // The array holds the same container as five, which is why the tap's effect can be read from
    // five further down.
    show(Value::array({five}));
    auto* cell = cellAt<HKRedPacketCell>(0);
    ASSERT_TRUE(cell);
    // The activities sit in a table inside the cell, which has its own row count: three of the
    // five while collapsed.
    EXPECT_EQ(cell->myTableView->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(cell->moreBtn);
    EXPECT_FALSE(cell->moreBtn->isHidden());
    EXPECT_EQ(cell->moreBtn->frame().height(), 50);
    EXPECT_FALSE(cell->timeLabel->isHidden());
    EXPECT_FALSE(cell->timeLabel->text().isEmpty());
    kt::screenshot(window.get(), "redpacket_block_collapsed");

    ASSERT_TRUE(kt::tap(cell->moreBtn));
    // One tap gives one event, and its model is the block itself rather than a copy, so a screen
    // can act on the very message it holds.
    ASSERT_EQ(stage->events.size(), 1U);
    EXPECT_EQ(stage->events[0], QVRouterEvent::MorePacket_RP);
    EXPECT_TRUE(stage->models[0].sameContainer(five));
    EXPECT_TRUE(five["expended"].boolValue());
    // The reload may have put another cell in this row, so the pointer is fetched again before
    // anything is read from it.
    cell = cellAt<HKRedPacketCell>(0);
    EXPECT_EQ(cell->myTableView->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(cell->moreBtn->isHidden());
    // The outer row must have grown with the block, or the two new activities would lie outside
    // it.
    EXPECT_EQ(stage->table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height(), Feed::blockHeight(five));
    kt::screenshot(window.get(), "redpacket_block_expanded");
}

TEST_F(RedPacketCells, ActivityRowsAndTheirButtonsSendTheirKindsEvent)
{
    Value messages = Value::array({block(3)});
    // This handle shares the block's own list, so setting a status here changes the message that
    // is shown below. It has to happen before show(), when the cells are filled.
    const Value list = messages.at(0)["redpacketslist"];
    list.at(1).set("status", true);  // the house red packet is applied for
    list.at(2).set("status", true);  // the second cash one is grabbed
    // A null under this key is enough to hide the time; the text used in the model's test isn't
    // needed.
    messages.at(0).set("hiddenTimeLabel", Value::null());
    show(messages);
    auto* cell = cellAt<HKRedPacketCell>(0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->timeLabel->isHidden());
    EXPECT_EQ(cell->card->frame().top(), 15);
    EXPECT_TRUE(cell->moreBtn->isHidden());
    // The inner table is laid out on its own, after the outer one, so that its rows exist when
    // they are asked for.
    cell->myTableView->layoutIfNeeded();
    // The classes cross over the types: type 1 is shown by the child-two cell and type 2 by the
    // child-one cell. The block's types are 1, 2, 1, hence two, one, two here.
    auto* cash = dynamic_cast<RedPacketChildTwoCell*>(cell->myTableView->cellForRowAtIndexPath({0, 0}));
    auto* house = dynamic_cast<RedPacketChildOneCell*>(cell->myTableView->cellForRowAtIndexPath({0, 1}));
    auto* grabbed = dynamic_cast<RedPacketChildTwoCell*>(cell->myTableView->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cash && house && grabbed);
    EXPECT_TRUE(cash->operationBtn->isEnabled());
    EXPECT_EQ(house->operationBtn->currentTitle(), "已申请");
    EXPECT_FALSE(house->operationBtn->isEnabled());
    EXPECT_FALSE(grabbed->operationBtn->isEnabled());
    EXPECT_EQ(house->priceLabel->text(), "￥5000");
    // Every activity carries the block's attention id (none here: the empty text).
    EXPECT_EQ(cash->model()["attentionid"], Value(QString()));

    ASSERT_TRUE(kt::tap(cash->operationBtn));
    ASSERT_TRUE(kt::tapAt(cash, QPointF(40, 20)));  // the row itself
    ASSERT_TRUE(kt::tapAt(house, QPointF(40, 20)));
    // Three taps give three events, so a tap on the button doesn't also count as a tap on its row.
    // The house row sends its event although its button is disabled.
    ASSERT_EQ(stage->events.size(), 3U);
    EXPECT_EQ(stage->events[0], QVRouterEvent::GrabBtnTouched_RP);
    EXPECT_EQ(stage->events[1], QVRouterEvent::GrabBtnTouched_RP);
    EXPECT_EQ(stage->events[2], QVRouterEvent::ApplyBtnTouched_RP);
    // The event hands over the activity's own dictionary. A status set on it later would therefore
    // show in the message as well.
    EXPECT_TRUE(stage->models[0].sameContainer(list.at(0)));
    EXPECT_TRUE(stage->models[2].sameContainer(list.at(1)));
    kt::screenshot(window.get(), "redpacket_block_without_time");
}

TEST_F(RedPacketCells, NoticesShowTheirCaptionTextAndActivity)
{
    const QString longText = QStringLiteral(
        "您申请的购房红包未通过审核：购房合同信息与申请人不一致，请核对合同上的姓名与手机号后重新申请。");
    // The three types cover the cells' choices: 2 has its own class, 4 the general one with a
    // caption, and 8 the general one without. The long text goes to type 4 so that its height is
    // put to the test.
    show(Value::array({notice(2, QStringLiteral("您的现金红包已兑换为话费，请留意手机短信。")), notice(4, longText),
                       notice(8, QStringLiteral("一条新的红包消息"))}));
    auto* usage = cellAt<RedPacketTypeOneCell>(0);
    auto* expiring = cellAt<RedPacketTypeTwoCell>(1);
    auto* unknown = cellAt<RedPacketTypeTwoCell>(2);
    ASSERT_TRUE(usage && expiring && unknown);
    EXPECT_EQ(usage->descriptionLabel->text(), "红包使用通知");
    EXPECT_EQ(expiring->descriptionLabel->text(), "红包即将过期");
    EXPECT_EQ(expiring->contentLabel->text(), longText);
    EXPECT_EQ(expiring->priceLabel->text(), "￥5000");
    EXPECT_EQ(expiring->houseNameLabel->text(), "锦江城市花园");
    EXPECT_TRUE(unknown->descriptionLabel->text().isEmpty());
    // The plain 19-character time shows as well as the "T" form.
    EXPECT_FALSE(usage->timeLabel->text().isEmpty());
    // The card holds its text: the content label ends above the card's foot.
    EXPECT_LE(expiring->contentLabel->frame().bottom(), expiring->card->frame().height());
    // The expected height comes from a fresh notice with equal content, so the height depends on
    // what a notice says and not on which object it is.
    EXPECT_EQ(expiring->frame().height(), Feed::noticeHeight(notice(4, longText)));
    kt::screenshot(window.get(), "redpacket_notices");
}

TEST_F(RedPacketCells, ANoticeOpensTheListInTheHousekeeperAndMyRedPacketsElsewhere)
{
    show(Value::array({notice(3, QStringLiteral("申请已通过"))}));
    auto* elsewhere = cellAt<RedPacketTypeTwoCell>(0);
    ASSERT_TRUE(elsewhere);
    ASSERT_TRUE(kt::tap(elsewhere->bgBtn));
    // The new screen arrives through the event loop, so its coming to the top is awaited rather
    // than read right after the tap.
    EXPECT_TRUE(kt::pumpUntil([&] { return dynamic_cast<MyRedPacketVC*>(navigation->topViewController()); }));

    // The same cell on the housekeeper tab's screen.
    auto keeper = std::make_shared<BuyHouseKeeperVC>();
    // The keeper goes on top of the screen opened by the first tap. What decides the second tap's
    // target is the screen that holds the cell.
    navigation->pushViewController(keeper, false);
    kt::settle();
    auto* cell = RedPacketTypeOneCell::loadFromNib();
    cell->setModel(notice(2, QStringLiteral("已兑换")));
    // No table sizes this cell, so its frame is set by hand. The height is worked out from the
    // model, which must be set first.
    cell->setFrame(QRectF(0, 70, 320, RedPacketTypeOneCell::getCellHeightWithModel(cell->model())));
    keeper->view()->addSubview(cell);
    kt::settle();
    ASSERT_TRUE(kt::tap(cell->bgBtn));
    EXPECT_TRUE(kt::pumpUntil([&] { return dynamic_cast<RedPacketMessageListVC*>(navigation->topViewController()); }));
    // The list has to hide the bottom bar when it is pushed from the housekeeper.
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed);
}

TEST_F(RedPacketCells, TheHeaderCountsAndReportsItsTwoTaps)
{
    // With no messages the stage is only a ground on which the header and the empty section are
    // placed by hand.
    show(Value::array());
    auto* header = BuyHouseRedPacketHeadView::loadFromNib(320);
    header->setFrame(QRectF(0, 64, 320, BuyHouseRedPacketHeadView::kHeight));
    stage->view()->addSubview(header);
    auto* empty = RedPacketNoActivityCell::loadFromNib();
    empty->setFrame(
        QRectF(0, 64 + BuyHouseRedPacketHeadView::kHeight, 320, RedPacketNoActivityCell::getCellHeightWithModel()));
    stage->view()->addSubview(empty);
    header->label_count->setText(QStringLiteral("3"));
    int opened = 0;
    kit::Button* menuSender = nullptr;
    header->setRedPacketTouchedBlock([&] { ++opened; });
    header->setRedPacketRightTouchBlock([&](kit::Button* sender) { menuSender = sender; });
    kt::settle();
    EXPECT_EQ(header->label_count->layer().cornerRadius, 9);
    EXPECT_EQ(empty->contentView()->viewWithTag(QVBaseTableViewCell::kCardTag)->layer().borderWidth, 1);
    kt::screenshot(window.get(), "redpacket_header_and_empty_section");

    ASSERT_TRUE(kt::tap(header->leftButton));
    ASSERT_TRUE(kt::tap(header->menuButton));
    // Each button runs only its own block, once. The right one also hands over the button that was
    // pressed.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(menuSender, header->menuButton.data());

    // Without blocks the taps do nothing.
    auto* bare = BuyHouseRedPacketHeadView::loadFromNib(320);
    bare->showMenu(nullptr);
    bare->houseRedPacketTouched(nullptr);
    // The other two views were added to the stage's view; this one was added to none, so the test
    // deletes it itself.
    delete bare;
}
