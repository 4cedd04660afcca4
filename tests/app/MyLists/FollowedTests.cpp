// The followed projects against the sample server: the header's limit and count, a row's own
// button unfollowing it (the row leaves and the count drops), a row opening the project page, and
// a list that failed or was refused.
#include "MyListsTestSupport.h"

#include "User/MyLists/MyAttentionModel.h"
#include "User/MyLists/MyAttentionViewController.h"
#include "User/MyLists/RecomHouseCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"

using namespace myliststest;

namespace {

// Gives the tests two views of the same list: the screen with its header, and the server's own
// list asked for directly. Comparing them tells a row that was merely hidden from a project that
// was really unfollowed.
class FollowedProjects : public MyListsTest {
protected:
    // Waits for an answer of either kind: the test of failed lists uses this helper too and
    // expects isAnswered() to turn true there as well. The layout pass brings rows and header up
    // to date before they are read.
    std::shared_ptr<MyAttentionViewController> openFollowed()
    {
        auto screen = pushScreen<MyAttentionViewController>();
        EXPECT_TRUE(kt::pumpUntil([&] { return screen->isAnswered(); }));
        EXPECT_TRUE(busyOverlayGone());
        screen->itemTableView->layoutIfNeeded();
        return screen;
    }

    // A missing header or one of another class gives an empty string, so the comparison in the
    // test fails with a readable text and nothing is dereferenced.
    static QString headerOf(MyAttentionViewController* screen)
    {
        auto* header = qobject_cast<kit::Label*>(screen->itemTableView->headerViewForSection(0));
        return header ? header->text() : QString();
    }

    // Sends its own signed request instead of looking at the screen's data. The ids are turned
    // into text, so contains() works whether the server sends numbers or strings.
    static QStringList followedOnServer(const QString& name)
    {
        QStringList hids;
        const Value reply = call("attenion/myassistanthouselist",
                                 Value::dictionary({{"username", name}, {"password", passwordHash()}}));
        for (const Value& item : reply["data"]["list"].elements())
            hids << textOf(item["hid"]);
        return hids;
    }
};

}  // namespace

// Checks the counting and removal without a screen, using a reply with a stray item, a repeated
// project and ids of mixed types.
TEST(FollowedProjectsModel, CountsAndRemovesByProject)
{
    MyAttentionModel model;
    // Before a reply both numbers are 0. The text begins with a space, which belongs to the
    // expected string.
    EXPECT_EQ(model.headerText(), " 您最多可以关注0个楼盘，当前已关注0个楼盘");
    model.takeReply(Value::dictionary(
        {{"data",
          Value::dictionary({{"list",
                              Value::array({Value::dictionary({{"hid", "1"}}), Value("junk"),
                                            Value::dictionary({{"hid", 2}}), Value::dictionary({{"hid", "1"}})})},
                             {"maxcount", "20"}})}}));
    // Of the four items "junk" falls out and the repeated project 1 stays, so count() counts
    // entries and not distinct projects. The limit arrives as the text "20" and is read as a
    // number.
    EXPECT_EQ(model.count(), 3) << "an item that is no dictionary is left out";
    EXPECT_EQ(model.headerText(), " 您最多可以关注20个楼盘，当前已关注3个楼盘");
    // The list goes from 1, 2, 1 to 2, 1: the first match is removed, the later duplicate is kept
    // and the order of the others is unchanged.
    EXPECT_TRUE(model.remove("1"));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(textOf(model.itemArr().at(1)["hid"]), "1") << "only the first of the project goes";
    // The item's hid is the number 2 while the argument is text, so ids have to match across both
    // types. An unknown id returns false.
    EXPECT_TRUE(model.remove("2"));
    EXPECT_FALSE(model.remove("9"));
    // A fresh model is used so that the limit of 20 from the earlier reply cannot hide a missing
    // maxcount, which reads as 0.
    MyAttentionModel withoutLimit;
    withoutLimit.takeReply(Value::dictionary({{"data", Value::dictionary({{"list", Value::array()}})}}));
    EXPECT_EQ(withoutLimit.maxcount(), 0);
}

// Follows two projects, then takes them away through the row buttons, with a refused attempt in
// between, and compares the header after each successful step.
TEST_F(FollowedProjects, ARowUnfollowsItselfAndTheCountFollows)
{
    signIn("buyer01");
    // Two are needed: one to unfollow, and one that has to survive it and can still be opened.
    const kit::ValueArray projects =
        query("SELECT hid, htype, name FROM projects WHERE htype = 1 ORDER BY hid LIMIT 2");
    ASSERT_EQ(projects.size(), 2u);
    // The projects are followed before the screen is opened, since the screen asks for its list
    // when it appears.
    for (const Value& p : projects)
        ASSERT_TRUE(call("attenion/add",
                         Value::dictionary({{"username", "buyer01"},
                                            {"password", passwordHash()},
                                            {"hid", textOf(p["hid"])},
                                            {"htype", 1}}))["result"]
                        .boolValue());

    auto screen = openFollowed();
    ASSERT_EQ(screen->itemTableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(headerOf(screen.get()), " 您最多可以关注20个楼盘，当前已关注2个楼盘");
    auto* row =
        qobject_cast<RecomHouseCell*>(screen->itemTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    // Remembered before the tap, because afterwards index 0 belongs to the other project.
    const QString first = textOf(screen->itemArr().at(0)["hid"]);
    EXPECT_EQ(row->nameLabel->text(), screen->itemArr().at(0)["housename"].toString());
    EXPECT_EQ(row->focusBtn->currentTitle(), RecomHouseCell::kUnfollowTitle);
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "my_attention");

    // The row's button ends the project favourite; the row leaves and the header counts one.
    ASSERT_TRUE(kt::tap(row->focusBtn));
    // The row leaves only after the server has agreed, as the refused attempt below shows, so its
    // going has to be waited for.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->itemTableView->numberOfRowsInSection(0) == 1; }));
    // Following went through attenion/add, but the button ends it through collect/cancel, with the
    // project's id and type 1, the kind used for projects.
    const Value cancel = server().lastRequest("collect/cancel")["params"];
    EXPECT_EQ(textOf(cancel["id"]), first);
    EXPECT_EQ(cancel["type"].intValue(), 1);
    // The header is read from its view, so a layout pass is needed first to bring in the new
    // count.
    screen->itemTableView->layoutIfNeeded();
    EXPECT_EQ(headerOf(screen.get()), " 您最多可以关注20个楼盘，当前已关注1个楼盘");
    // Asked from the server afresh, to show that the project is gone there too and not just from
    // the table.
    EXPECT_EQ(followedOnServer("buyer01").size(), 1);
    EXPECT_FALSE(followedOnServer("buyer01").contains(first));

    // The row left opens its project.
    const Value left = screen->itemArr().at(0);
    ASSERT_TRUE(tapRow(screen->itemTableView, 0));
    auto* detail = pushedOnTop<HouseDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hid(), textOf(left["hid"]));
    EXPECT_EQ(detail->htype(), 1);
    popTo(screen.get());

    // A refused unfollow says why and keeps the row.
    server().injectFault("collect/cancel", Fault::ResultFalse, 1, 0, "取消失败");
    // The cell is fetched again because the one used before showed the project that has left.
    auto* last =
        qobject_cast<RecomHouseCell*>(screen->itemTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(last);
    ASSERT_TRUE(kt::tap(last->focusBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "取消失败"));
    EXPECT_EQ(screen->itemTableView->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(statusGone());

    // The fault was set for a single request, so the same button now succeeds. The list runs empty
    // while the limit of 20 from the reply stays in the header.
    ASSERT_TRUE(kt::tap(last->focusBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->itemTableView->numberOfRowsInSection(0) == 0; }));
    screen->itemTableView->layoutIfNeeded();
    EXPECT_EQ(headerOf(screen.get()), " 您最多可以关注20个楼盘，当前已关注0个楼盘");
}

// Opens a new screen for each kind of bad answer and expects the same empty state, with different
// words.
TEST_F(FollowedProjects, AFailedOrRefusedListShowsNoRows)
{
    signIn("曾雯");
    // message is what the faulty server sends, and shown is what the user must read.
    struct Case {
        Fault fault;
        QString message;
        QString shown;
    };
    // An answer that cannot be parsed brings no message, so the screen uses its own text. A
    // refusal brings one, and that is shown unchanged.
    const Case cases[] = {
        {Fault::NotJson, QString(), MyAttentionViewController::kFailureText},
        {Fault::ResultFalse, "请重新登录", "请重新登录"},
    };
    for (const Case& c : cases) {
        // Clears the messages of the round before, so hudShows cannot be satisfied by an old one.
        kit::StatusHUD::clearHistory();
        server().injectFault("attenion/myassistanthouselist", c.fault, 1, 0, c.message);
        auto screen = openFollowed();
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        // The table stays visible after a failure, because its header has to go on showing the two
        // zeros.
        EXPECT_FALSE(screen->itemTableView->isHidden());
        EXPECT_EQ(screen->itemTableView->numberOfRowsInSection(0), 0);
        EXPECT_EQ(headerOf(screen.get()), " 您最多可以关注0个楼盘，当前已关注0个楼盘");
        ASSERT_TRUE(statusGone());
        // Returns to the first page so that the next round pushes its screen onto the same stack.
        popTo(navigation->viewControllers().front().get());
    }
}
