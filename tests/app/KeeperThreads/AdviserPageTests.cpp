// The adviser page against the sample server: the analyst the demo user chose, the rows and
// buttons that lead on, the adviser of last time when the server cannot answer, the analyst a
// delegation was arranged with and the projects the buyer follows, and a newcomer who has no
// analyst yet.
#include "KeeperThreadsSupport.h"

#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/MyHuntAdviserCells.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "User/MyLists/MyAttentionViewController.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace keepertest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Tests the adviser page's model with hand-made dictionaries, then the page itself on a screen
// stack against the sample server. The screen tests sign a user in first and then call open(),
// which pushes the page and runs events until the status HUD is no longer busy. What the page
// shows is compared with values read straight from the server, so the expectations follow its
// data.
class AdviserPage : public KeeperScreenTest {
protected:
    std::shared_ptr<MyHuntAdviserTVC> open()
    {
        auto page = std::make_shared<MyHuntAdviserTVC>();
        push(page);
        kt::pumpUntil([] { return kit::StatusHUD::kind() != kit::StatusHUD::Kind::Busy; });
        return page;
    }
    static QString rowTitle(MyHuntAdviserTVC& page, int section)
    {
        // A missing cell or one of another class gives an empty string, so a wrong row fails the
        // caller's comparison and is not dereferenced.
        auto* cell =
            dynamic_cast<HADetailCell*>(page.tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, section)));
        return cell && cell->titleLabel ? cell->titleLabel->text() : QString();
    }
};

}  // namespace

TEST(AdviserPageModel, NameCountsCallAndHeight)
{
    struct Case {
        Value name;
        QString shown;
    };
    // The suffix goes onto a bare name only. It is left off when the name already holds those
    // words, even in the middle as in the third case, and an empty, null or absent name gives no
    // text at all.
    for (const Case& c : {Case{Value("王芳"), QStringLiteral("王芳(楼盘分析师)")},
                          Case{Value("王芳(楼盘分析师)"), QStringLiteral("王芳(楼盘分析师)")},
                          Case{Value("资深楼盘分析师李"), QStringLiteral("资深楼盘分析师李")},
                          Case{Value(""), QString()}, Case{Value::null(), QString()}, Case{Value(), QString()}}) {
        MyHuntAdviserModel model;
        model.setDataDic(Value::dictionary({{"name", c.name}}));
        EXPECT_EQ(model.nameText(), c.shown) << c.name.description().toStdString();
    }
    MyHuntAdviserModel model;
    // The counts may come as a number or as text, and the spaces around the phone number must not
    // reach the address.
    model.setDataDic(Value::dictionary({{"currentcount", 3}, {"maxcount", "10"}, {"phone", " 13800000001 "}}));
    EXPECT_EQ(model.followedRowTitle(), QStringLiteral("管理我关注的楼盘（3/10）"));
    EXPECT_EQ(model.callAddress(), QStringLiteral("tel:13800000001"));
    model.setDataDic(Value());
    EXPECT_EQ(model.followedRowTitle(), QStringLiteral("管理我关注的楼盘（0/0）"));
    EXPECT_EQ(model.callAddress(), QString());

    // One line of explanation: one line's height and 129; none: 129.
    const double oneLine =
        kit::TextMeasurer::boundingSize(QStringLiteral("专注成都南部新区"), kit::Font::system(14), 290, 10).height();
    EXPECT_DOUBLE_EQ(MyHuntAdviserModel::headHeight(QStringLiteral("专注成都南部新区"), 290), oneLine + 129);
    EXPECT_DOUBLE_EQ(MyHuntAdviserModel::headHeight(QString(), 290), 129);
    // At about 14 wide each, some 20 characters fit into 290, so 200 of them take about ten lines.
    // Asking for more than three leaves room for differences between fonts.
    EXPECT_GT(MyHuntAdviserModel::headHeight(QString(200, QChar(u'房')), 290), oneLine * 3 + 129);
}

TEST_F(AdviserPage, ShowsTheChosenAnalystAndLeadsOn)
{
    signIn();
    auto page = open();
    // The page's own endpoint is asked directly, and its reply gives the expected name,
    // explanation, counts and phone number.
    const Value adviser = apptest::callAsApp(
        QStringLiteral("buyingassistant/myassistant_info"),
        Value::dictionary({{"username", "demo"}, {"password", apptest::seededPasswordHash()}}))["data"];
    // An idle HUD alone does not prove that the reply is in the model, so the name is awaited
    // before the cells are read.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->model().dataDic()["name"] == adviser["name"]; }));
    auto* head = dynamic_cast<MyHAHeadCell*>(page->tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->nameLabel->text().startsWith(adviser["name"].toString()));
    EXPECT_TRUE(head->nameLabel->text().contains(QStringLiteral("楼盘分析师")));
    EXPECT_EQ(head->explainLabel->text(), adviser["explain"].toString());
    EXPECT_EQ(rowTitle(*page, 1), QStringLiteral("提交找房委托"));
    EXPECT_EQ(rowTitle(*page, 2),
              QStringLiteral("管理我关注的楼盘（%1/%2）")
                  .arg(adviser["currentcount"].integerValue())
                  .arg(adviser["maxcount"].integerValue()));
    shoot(window.get(), "adviser_page");

    ASSERT_TRUE(kt::tap(page->callButton));
    // Exactly one address may be recorded, so a tap that dialled twice would fail here.
    ASSERT_EQ(kit::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(kit::UrlOpener::opened().front().toString(), QStringLiteral("tel:") + adviser["phone"].toString());

    ASSERT_TRUE(tapRow(page->tableView, 0, 1));
    EXPECT_TRUE(waitForTop<CommitDelegationViewController>());
    // Popped without animation and settled, so that the next tap lands on the adviser page and not
    // on a screen still leaving.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(page->tableView, 0, 2));
    EXPECT_TRUE(waitForTop<MyAttentionViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(kt::tap(page->consultButton));
    EXPECT_TRUE(waitForTop<ConsultListVC>());
}

TEST_F(AdviserPage, KeepsTheAdviserOfLastTimeWhenTheServerFails)
{
    signIn();
    auto first = open();
    // The first visit has to hold its data before it is closed, since the second visit falls back
    // on what this one received.
    ASSERT_TRUE(kt::pumpUntil([&] { return !first->model().dataDic().isEmpty(); }));
    const Value known = first->model().dataDic();
    navigation->popViewControllerAnimated(false);
    // Lets go of the test's hold on the first page; the second is a new object and has to find the
    // adviser elsewhere.
    first.reset();

    server().injectFault(QStringLiteral("buyingassistant/myassistant_info"), Fault::Status500);
    auto page = open();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyHuntAdviserTVC::kFailureText));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->model().dataDic()["name"] == known["name"]; }));
}

TEST_F(AdviserPage, ABuyerWhoDelegatedMeetsTheAnalystAndCountsWhatTheyFollow)
{
    const QString buyer = QStringLiteral("13912347021");
    signInNewcomer(buyer);
    const Value credentials = Value::dictionary({{"username", buyer}, {"password", apptest::seededPasswordHash()}});
    const kit::ValueArray projects =
        apptest::serverRows(QStringLiteral("SELECT hid FROM projects WHERE htype = 1 ORDER BY hid LIMIT 1"));
    ASSERT_EQ(projects.size(), 1u);
    // A copy, so that the follow's fields stay out of the credentials, which are used again for
    // the list request.
    Value follow = credentials.copy();
    follow.set("id", projects.front()["hid"]);
    follow.set("htype", 1);
    follow.set("type", 1);
    ASSERT_TRUE(apptest::callAsApp(QStringLiteral("collect/add"), follow)["result"].boolValue());
    delegate(buyer);
    // The delegation names its analyst, and the adviser page shows the same one.
    Value page1 = credentials.copy();
    page1.set("currentPage", 1);
    page1.set("pageSize", 5);
    // The list comes newest first, so row 0 is the delegation just sent.
    const Value received =
        apptest::callAsApp(QStringLiteral("housekeeper/findhouse_details"), page1)["data"]["list"].at(0);
    // With an empty name the wait for an equal one below would prove nothing.
    ASSERT_FALSE(received["name"].toString().isEmpty());

    auto page = open();
    ASSERT_TRUE(kt::pumpUntil([&] { return page->model().dataDic()["name"] == received["name"]; }));
    auto* head = dynamic_cast<MyHAHeadCell*>(page->tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->nameLabel->text(), received["name"].toString() + QStringLiteral("(楼盘分析师)"));
    EXPECT_FALSE(head->explainLabel->text().isEmpty());
    EXPECT_FALSE(head->sigLabel->text().isEmpty());
    // The 1 is the project followed through collect/add above, before the page was opened.
    EXPECT_EQ(rowTitle(*page, 2), QStringLiteral("管理我关注的楼盘（1/20）"));
    shoot(window.get(), "adviser_page_after_delegation");
}

TEST_F(AdviserPage, ABuyerWithoutAnAnalystHearsWhyAndCallsNobody)
{
    signInNewcomer(QStringLiteral("13912347022"));
    auto page = open();
    // Having no analyst is reported as an error with words of its own, and the followed row falls
    // back to 0/0.
    EXPECT_FALSE(hudShown(kit::StatusHUD::Kind::Error).isEmpty());
    EXPECT_EQ(rowTitle(*page, 2), QStringLiteral("管理我关注的楼盘（0/0）"));
    // Puts the error away so that the picture and the tap below meet the page itself.
    kit::StatusHUD::dismiss();
    kt::settle();
    shoot(window.get(), "adviser_page_none");
    ASSERT_TRUE(kt::tap(page->callButton));
    // The tap is delivered, yet no address is opened, because there is no analyst's number to
    // call.
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
}
