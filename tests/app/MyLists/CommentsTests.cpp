// The user's own comments against the sample server: a section of two rows per comment, a row
// opening the commented project or unit type, a tab tapped while shown asking again, a reply that
// lands in the tab it was asked for after the user switched tabs, and a failed request.
#include "MyListsTestSupport.h"

#include "User/MyLists/MyCommentsViewController.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectComments/CommentaryCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "User/MyLists/houseTypeCell.h"

#include <algorithm>

using namespace myliststest;

namespace {

class MyComments : public MyListsTest {
protected:
    static bool shows(MyCommentsViewController* screen, int sections)
    {
        return kt::pumpUntil([&] { return screen->mainTable->numberOfSections() == sections; });
    }

    // The lowest edge of what a row shows: the bottom of its content view's lowest shown view.
    static double shownBottom(kit::TableViewCell* cell)
    {
        double bottom = 0;
        for (kit::View* view : cell->contentView()->findChildren<kit::View*>(Qt::FindDirectChildrenOnly))
            if (!view->isHidden())
                bottom = std::max(bottom, view->frame().bottom());
        return bottom;
    }

    static bool allHold(const Value& entries, const char* key)
    {
        for (const Value& entry : entries.elements())
            if (!entry[key].isDictionary())
                return false;
        return true;
    }
};

}  // namespace

TEST(MyCommentsTabs, ARequestsReplyFillsItsOwnTab)
{
    MyCommentsModel model;
    const quint64 projects = model.begin(MyCommentsModel::Projects);
    model.setType(MyCommentsModel::UnitTypes);
    const quint64 unitTypes = model.begin(MyCommentsModel::UnitTypes);
    const Value typeList = Value::array({Value::dictionary({{"apartment", Value::dictionary({{"id", "7"}})}})});
    EXPECT_TRUE(model.arrived(unitTypes, MyCommentsModel::UnitTypes, typeList));
    const Value houseList =
        Value::array({Value::dictionary({{"house", Value::dictionary({{"hid", "1001"}})}}), Value("junk")});
    EXPECT_TRUE(model.arrived(projects, MyCommentsModel::Projects, houseList));
    EXPECT_EQ(model.houseArray().count(), 1) << "an entry that is no dictionary is left out";
    EXPECT_EQ(model.houseTypeArray().count(), 1);
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(model.destination(0).hid, "7");

    // Of two requests for one tab, only the newest counts.
    const quint64 older = model.begin(MyCommentsModel::Projects);
    const quint64 newer = model.begin(MyCommentsModel::Projects);
    EXPECT_FALSE(model.arrived(older, MyCommentsModel::Projects, Value::array()));
    EXPECT_EQ(model.houseArray().count(), 1);
    EXPECT_TRUE(model.arrived(newer, MyCommentsModel::Projects, Value::array()));
    EXPECT_EQ(model.houseArray().count(), 0);

    // The comment row's dictionary leaves out what the entry lacks.
    const Value comment = MyCommentsModel::commentOf(Value::dictionary({{"username", "小陈"}, {"content", "采光好"}}));
    EXPECT_EQ(comment["username"].toString(), "小陈");
    EXPECT_TRUE(comment["publishtime"].isAbsent());
    EXPECT_EQ(comment["headimg"].toString(), "");
}

TEST_F(MyComments, ShowsEachCommentUnderItsProjectAndKeepsRepliesToTheirTab)
{
    signIn("曾雯");
    const kit::ValueArray projects = query("SELECT hid FROM projects WHERE htype = 1 ORDER BY hid DESC LIMIT 3");
    ASSERT_EQ(projects.size(), 3u);
    // Written as the comment screens of the project page and the unit-type page send them.
    for (const Value& p : projects)
        ASSERT_TRUE(send([&](QVHttpClient& c) {
                        c.postHouseCommentAddWithHid(textOf(p["hid"]), "交通方便，周边配套齐全。", 1,
                                                     "newhouse/comment/add");
                    })["result"]
                        .boolValue());
    const kit::ValueArray type = query("SELECT id FROM unit_types ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(type.size(), 1u);
    const QString typeId = textOf(type.front()["id"]);
    ASSERT_TRUE(send([&](QVHttpClient& c) {
                    c.postHouseCommentAddWithHid(typeId, "户型方正，南北通透。", 1, "newhouse/housetype/add");
                })["result"]
                    .boolValue());

    auto screen = pushScreen<MyCommentsViewController>();
    ASSERT_TRUE(shows(screen.get(), 3));
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(2), 2);
    EXPECT_EQ(server().lastRequest("user/coment/list")["params"]["type"].intValue(), 1);
    EXPECT_EQ(server().lastRequest("user/coment/list")["params"]["pagesize"].intValue(), 10);
    screen->mainTable->layoutIfNeeded();
    auto* comment =
        qobject_cast<CommentaryCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->content->text(), "交通方便，周边配套齐全。");
    // The project row is as high as what it shows: its picture and its last line are not cut.
    kit::TableViewCell* project = screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    ASSERT_TRUE(qobject_cast<HouseCell*>(project));
    EXPECT_LE(shownBottom(project), project->frame().height());
    ASSERT_TRUE(overlayFaded());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "my_comments_projects");

    // The comment row of the third section opens the third project.
    const QString third = textOf(screen->model().houseArray().at(2)["house"]["hid"]);
    ASSERT_TRUE(tapRow(screen->mainTable, 1, 2));
    auto* detail = pushedOnTop<HouseDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hid(), third);
    popTo(screen.get());

    // The projects tab asked again (though shown) answers late, after the user switched tabs:
    // its comments go to the projects tab, not to the unit types shown.
    // The tabs head the table: back at its top first.
    screen->mainTable->setContentOffset(QPointF(0, 0));
    kt::settle();
    const int asked = requestCount("user/coment/list");
    server().injectFault("user/coment/list", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        ASSERT_TRUE(kt::tap(screen->heardView->tab(0)));
        ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("user/coment/list") == asked + 1; }));
    }
    ASSERT_TRUE(kt::tap(screen->heardView->tab(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->model().houseTypeArray().count() == 1; }));
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(screen->model().type(), MyCommentsModel::UnitTypes);
    EXPECT_EQ(screen->model().houseTypeArray().count(), 1);
    EXPECT_TRUE(allHold(screen->model().houseTypeArray(), "apartment"));
    EXPECT_EQ(screen->model().houseArray().count(), 3);
    EXPECT_TRUE(allHold(screen->model().houseArray(), "house"));
    ASSERT_EQ(screen->mainTable->numberOfSections(), 1);
    screen->mainTable->layoutIfNeeded();
    kit::TableViewCell* typeRow = screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    EXPECT_TRUE(qobject_cast<houseTypeCell*>(typeRow));
    EXPECT_LE(shownBottom(typeRow), typeRow->frame().height());
    ASSERT_TRUE(overlayFaded());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "my_comments_unit_types");
    ASSERT_TRUE(tapRow(screen->mainTable, 0, 0));
    auto* unitType = pushedOnTop<HouseModelDetailViewController>();
    ASSERT_TRUE(unitType);
    EXPECT_EQ(unitType->hid(), typeId);
    popTo(screen.get());

    // Back on the projects tab, its kept comments show at once; a failed request keeps them.
    screen->mainTable->setContentOffset(QPointF(0, 0));
    kt::settle();
    server().injectFault("user/coment/list", Fault::Status500);
    ASSERT_TRUE(kt::tap(screen->heardView->tab(0)));
    EXPECT_EQ(screen->mainTable->numberOfSections(), 3);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyCommentsViewController::kFailureText));
    EXPECT_EQ(screen->model().houseArray().count(), 3);
    EXPECT_EQ(screen->mainTable->numberOfSections(), 3);
}
