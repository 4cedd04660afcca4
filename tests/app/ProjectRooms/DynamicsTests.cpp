// The project dynamics timeline against the server's showcase project (dynamics with text and a
// picture, without a picture, and without either), its row heights, the consultant call and the
// failures.
#include "RoomsTestSupport.h"

#include "House/ProjectPage/DynamicCell.h"
#include "House/ProjectPage/DynamicInfoViewController.h"
#include "House/ProjectPage/DynamicListViewController.h"
#include "kit/ui/ImageViewLoading.h"

#include <gtest/gtest.h>

using namespace roomtest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// A plain test checks row heights, date texts and cell frames on hand-made values, while the tests
// on this fixture push a real list screen and read back its table, its alerts and what it sent or
// dialled. Those screens fill asynchronously, so a test opens one, waits for its rows or its
// error, and only then looks at cells or taps. Faults are set before the screen opens, and
// leftovers of an earlier pass (a pushed screen, a dialled number, a shown message) are cleared
// before the next one.
class Dynamics : public RoomScreenTest {
protected:
    // The project, title and phone are set before the push, so the screen has them by the time it
    // appears. The default phone has a space and an extension, which the call test needs.
    std::shared_ptr<DynamicListViewController> open(const QString& phone = QStringLiteral("028-8666 8888转3"))
    {
        auto list = std::make_shared<DynamicListViewController>();
        list->setHid(kShowcaseHid);
        list->setTitle1(QStringLiteral("锦城湖岸"));
        list->setPhone(phone);
        return push(list);
    }
    // Rows alone are not enough: the status HUD must be gone too. A list that stays empty never
    // meets the condition, so the failure test waits for the error text instead.
    static bool loaded(const std::shared_ptr<DynamicListViewController>& list)
    {
        return kt::pumpUntil([&] { return list->datasArray().count() > 0 && !kit::StatusHUD::isVisible(); });
    }
};

}  // namespace

TEST(DynamicRows, HeightsDatesAndTheTimeLine)
{
    struct HeightCase {
        const char* name;
        Value row;
        double height;
    };
    // A row with neither text nor picture is 82 high. A picture adds its height of 120 and a gap
    // of 5, so 82 + 125 = 207. The literal word "<null>" counts as no text.
    const HeightCase heights[] = {
        {"neither", Value::dictionary({{"content", ""}, {"img", Value::null()}}), 82},
        {"null word", Value::dictionary({{"content", "<null>"}}), 82},
        {"picture only", Value::dictionary({{"img", "/upload/a.jpg"}}), 207},
    };
    for (const HeightCase& c : heights)
        EXPECT_DOUBLE_EQ(DynamicListViewController::rowHeight(c.row), c.height) << c.name;
    // The height of a line of text depends on the font, so only a range is checked: the 5 point
    // gap plus one line of less than 30.
    const double withText = DynamicListViewController::rowHeight(Value::dictionary({{"content", "开盘"}}));
    EXPECT_GT(withText, 82 + 5);
    EXPECT_LT(withText, 82 + 5 + 30);

    EXPECT_EQ(DynamicCell::dateText(Value("2015-03-08T10:20:30")), "2015年03月08日");
    EXPECT_EQ(DynamicCell::dateText(Value("2015-03-08 10:20:30")), "2015年03月08日");
    // A date too short to hold a month and day leaves those parts empty but keeps the characters
    // around them.
    EXPECT_EQ(DynamicCell::dateText(Value("2015")), "2015年月日");

    // The last argument marks the final row of the list, which gets no line view at all. An empty
    // img counts as no picture.
    const Value entry = Value::dictionary({{"title", "开盘"}, {"publishtime", "2015-03-08T10:20:30"}, {"img", ""}});
    DynamicCell last(kit::TableViewCell::Style::Default, "cell", entry, true);
    DynamicCell middle(kit::TableViewCell::Style::Default, "cell", entry, false);
    EXPECT_FALSE(last.lineView);
    ASSERT_TRUE(middle.lineView);
    // The picture view keeps a frame even when hidden, and both the line and the card are measured
    // from its bottom: the line runs 20 past it, the card 10.
    EXPECT_DOUBLE_EQ(middle.lineView->frame().height(), middle.pictureView->frame().bottom() + 20);
    // Without a picture the card ends under its text; with one, the picture sits 5 points under
    // the title.
    EXPECT_FALSE(last.contentLabel);
    EXPECT_TRUE(last.pictureView->isHidden());
    EXPECT_EQ(last.dateLabel->text(), "2015年03月08日");
    EXPECT_DOUBLE_EQ(last.bubbleView->frame().height(), last.pictureView->frame().bottom() + 10);
    DynamicCell pictured(kit::TableViewCell::Style::Default, "cell",
                         Value::dictionary({{"title", "开盘"}, {"img", "/upload/a.jpg"}}), true);
    EXPECT_DOUBLE_EQ(pictured.pictureView->frame().y(), pictured.titleLabel->frame().bottom() + 5);
    EXPECT_DOUBLE_EQ(pictured.pictureView->frame().height(), 120);
    EXPECT_FALSE(pictured.pictureView->isHidden());

    // Every card, pictured or not, with text or not, lies inside the height of its row: the next
    // card never covers it.
    for (const Value& dynamic :
         {Value::dictionary({{"title", "开盘"}}), Value::dictionary({{"title", "开盘"}, {"img", "/upload/a.jpg"}}),
          Value::dictionary(
              {{"title", "开盘"}, {"content", "样板间开放，欢迎品鉴。样板间开放，欢迎品鉴。样板间开放。"}}),
          Value::dictionary({{"title", "开盘"}, {"content", "样板间开放"}, {"img", "/upload/a.jpg"}})}) {
        DynamicCell card(kit::TableViewCell::Style::Default, "cell", dynamic, true);
        // The row height is worked out from the reply alone, without a cell, so it and the cell's
        // own layout have to change together.
        EXPECT_LE(card.bubbleView->frame().bottom(), DynamicListViewController::rowHeight(dynamic))
            << dynamic.toJson().constData();
    }
}

TEST_F(Dynamics, ListsTheFirstFiveAsATimeline)
{
    // Fetched before the screen opens, so that the last request recorded below is the screen's
    // own.
    const Value all =
        call("newhouse/dynamic/list",
             Value::dictionary({{"hid", kShowcaseHid}, {"currentpage", 1}, {"pagesize", 5}}))["data"]["list"];
    // Rows 0 to 2 are each examined below.
    ASSERT_GE(all.count(), 3);
    auto list = open();
    ASSERT_TRUE(loaded(list));
    const Value p = server().lastRequest("newhouse/dynamic/list")["params"];
    EXPECT_EQ(p["hid"].toString(), kShowcaseHid);
    EXPECT_EQ(p["currentpage"].toString(), "1");
    EXPECT_EQ(p["pagesize"].toString(), "5");
    EXPECT_EQ(p["htype"].toString(), "0") << "the project page leaves the kind unset";
    EXPECT_EQ(list->datasArray(), all);
    EXPECT_EQ(list->title(), "锦城湖岸动态列表");

    // Newest first: with a picture, without a picture, without text or picture.
    kt::settle();
    // Gives null for a row that has no cell at the moment, so results are asserted before use and
    // looked up again after scrolling.
    auto cellAt = [&](int row) { return dynamic_cast<DynamicCell*>(list->mainTable->cellForRowAtIndexPath({0, row})); };
    ASSERT_TRUE(cellAt(0) && cellAt(1));
    EXPECT_TRUE(cellAt(0)->contentLabel);
    EXPECT_FALSE(kit::imageURL(cellAt(0)->pictureView).isEmpty());
    EXPECT_TRUE(kit::imageURL(cellAt(1)->pictureView).isEmpty());
    // Measured through the table, because the third row is not required to have a cell on screen.
    for (int row = 0; row < 3; ++row)
        EXPECT_DOUBLE_EQ(list->mainTable->rectForRowAtIndexPath({0, row}).height(),
                         DynamicListViewController::rowHeight(all.at(row)));
    EXPECT_DOUBLE_EQ(DynamicListViewController::rowHeight(all.at(2)), 82);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(list->view()); }));
    kt::screenshot(window.get(), "dynamics");

    // The last row ends the time line.
    list->mainTable->scrollToRowAtIndexPath({0, static_cast<int>(all.count() - 1)},
                                            kit::TableView::ScrollPosition::Bottom, false);
    kt::settle();
    DynamicCell* lastCell = cellAt(static_cast<int>(all.count() - 1));
    ASSERT_TRUE(lastCell);
    EXPECT_FALSE(lastCell->lineView);

    // A row opens its dynamic's page.
    list->mainTable->scrollToRowAtIndexPath({0, 0}, kit::TableView::ScrollPosition::Top, false);
    kt::settle();
    ASSERT_TRUE(kt::tap(cellAt(0)));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<DynamicInfoViewController>() != nullptr; }));
    EXPECT_EQ(top<DynamicInfoViewController>()->hid(), all.at(0)["id"].toString());
}

TEST_F(Dynamics, TheConsultantCall)
{
    auto list = open();
    ASSERT_TRUE(loaded(list));
    ASSERT_TRUE(kt::tap(list->callButton));
    auto alerts = kit::Alert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "028-8666 8888转3");
    kt::screenshot(window.get(), "dynamics_call");
    // Button 0 cancels and button 1 dials. Cancelling comes first, while nothing has been opened
    // yet.
    ASSERT_TRUE(kt::tap(alerts[0]->buttonAtIndex(0)));
    EXPECT_TRUE(opened().isEmpty()) << "取消 dials nothing";
    ASSERT_TRUE(kt::tap(list->callButton));
    alerts = kit::Alert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_TRUE(kt::tap(alerts[0]->buttonAtIndex(1)));
    // The space is dropped, the hyphen stays, and 转 before the extension becomes a comma, which a
    // phone dials as a pause.
    EXPECT_EQ(opened(), QStringList({"tel:028-86668888,3"}));

    // An empty phone and the literal word "<null>" both mean there is nobody to call.
    for (const char* phone : {"", "<null>"}) {
        // Removes the list left by the code above or by the previous pass.
        navigation->popViewControllerAnimated(false);
        kt::settle();
        // The number dialled above is still recorded and would fail the check that nothing was
        // opened.
        kit::UrlOpener::clearOpened();
        auto quiet = open(QString::fromUtf8(phone));
        ASSERT_TRUE(loaded(quiet));
        ASSERT_TRUE(kt::tap(quiet->callButton));
        // Said in an alert that stays until it is read, with nothing to dial.
        alerts = kit::Alert::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u) << phone;
        EXPECT_EQ(alerts[0]->message(), "当前置业顾问不在线！！！");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
        if (*phone == '\0')
            kt::screenshot(window.get(), "dynamics_no_consultant_phone");
        ASSERT_TRUE(kt::tap(alerts[0]->buttonAtIndex(0)));
        EXPECT_TRUE(opened().isEmpty()) << phone;
    }
}

TEST_F(Dynamics, FailuresLeaveTheListEmpty)
{
    struct Case {
        const char* name;
        Fault fault;
        QString message;
        QString shown;
    };
    // A refusal shows the server's own message, while a reply that can't be used shows the general
    // one.
    const Case cases[] = {
        {"refused", Fault::ResultFalse, "楼盘不存在", "楼盘不存在"},
        {"not JSON", Fault::NotJson, "", "加载失败"},
        {"another request's code", Fault::EchoMismatch, "", "加载失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two cases expect the same text, so a message left from one could end the wait
        // of the next too early.
        kit::StatusHUD::clearHistory();
        server().injectFault("newhouse/dynamic/list", c.fault, 1, 0, c.message);
        auto list = open();
        ASSERT_TRUE(kt::pumpUntil([&] { return errorShown(c.shown); }));
        EXPECT_EQ(list->datasArray().count(), 0);
        EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}
