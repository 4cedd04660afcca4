// The delegation message cells in a list against the sample server: each stage's parts where its
// height says and the taps each sends up the chain. (The recommended projects of a sent report are
// followed and unfollowed in the delegation list's own tests.)
#include "KeeperCellsTestSupport.h"

#include "AppShell/Shell/QVNotifications.h"
#include "Assistant/Cells/HuntDelegationCells.h"
#include "Assistant/Delegation/HouseDelegateDefaultMsgCell.h"
#include "Assistant/Cells/HuntDelegationModel.h"

using namespace keepercellstest;

namespace {

// Fixture that finds a server message by its type and reaches through a report cell to the rows of
// the table nested in it.
class DelegationCells : public KeeperCellsTest {
protected:
    // The user's newest message of `type`, as the server sends it.
    static Value messageOf(const QString& name, int type)
    {
        // The first match is taken, so it is the newest as long as the list runs from new to old.
        // Without a match an empty Value comes back, which is why the test asserts a dictionary
        // before using it.
        for (const Value& message : huntMessages(name).elements())
            if (message["type"].intValue() == type)
                return message;
        return Value();
    }

    static RecomHouseCell* projectRow(HuntReportSendCell* cell, int index)
    {
        // The index counts projects, not table rows, so the rows above them are added to it. The
        // layout runs first so that the table has its cells when asked. A row of another class, or
        // none, gives null, and callers must check for it.
        kit::TableView* table = cell->reportView->myTableView;
        table->layoutIfNeeded();
        return qobject_cast<RecomHouseCell*>(
            table->cellForRowAtIndexPath(kit::IndexPath::forRow(HundReportSendView::kFirstProjectRow + index, 0)));
    }
};

}  // namespace

TEST_F(DelegationCells, EachStageShowsItsPartsInItsHeight)
{
    apptest::signInOnServer("buyer01");
    const Value sent = messageOf("buyer01", 3);
    ASSERT_TRUE(sent.isDictionary());
    // The row count and heights checked further down rest on exactly three projects, so the test
    // stops here if the sample data holds another number.
    ASSERT_EQ(HuntDelegationModel::recommendCount(sent), 3);
    // The order matters, since the cells are fetched by index below: delegated, being written,
    // sent, an unknown type, and the prompt. The second row has a null name and picture to bring
    // out the default adviser.
    const Value rows = Value::array({
        Value::dictionary({{"type", 1},
                           {"datetime", "2015-03-02T10:20:30.000"},
                           {"tags", "东三环,地铁房"},
                           {"otherneeds", "希望离孩子的学校近一些"}}),
        Value::dictionary({{"type", 2},
                           {"datetime", "2015-03-03 09:00:00"},
                           {"tags", "学区房,精装修,低密度"},
                           {"name", Value::null()},
                           {"avatar", Value::null()}}),
        sent,
        Value::dictionary({{"type", 9}}),
        Value::dictionary({{"type", 4}, {"datetime", "2015-03-04 08:00:00"}}),
    });
    auto host = showRows(rows);
    kit::TableView* table = host->table;

    auto* delegated = cellAt<HuntDelegSuccessCell>(*host, 0);
    ASSERT_TRUE(delegated);
    EXPECT_EQ(delegated->timeLabel->text(), "2015-03-02 10:20");
    ASSERT_EQ(delegated->gridView->cellArray().size(), 2u);
    // Equal tops mean that the two short tags share one line of the grid.
    EXPECT_EQ(delegated->gridView->cellArray()[1]->frame().top(), delegated->gridView->cellArray()[0]->frame().top());
    EXPECT_EQ(delegated->gridView->frame().top(), 80);
    ASSERT_TRUE(delegated->needsBox);
    // The needs box starts where the grid ends, so a grid that wraps onto more lines pushes the
    // box down with it.
    EXPECT_EQ(delegated->needsBox->frame().topLeft(), QPointF(10, delegated->gridView->frame().bottom()));
    EXPECT_FALSE(delegated->topBtn->isHidden());
    EXPECT_EQ(delegated->progressV->stepNum(), 0);
    // The bar stays at the card's foot, under the needs.
    EXPECT_GE(delegated->bottomLineV->frame().top(), delegated->needsBox->frame().bottom() + 5);
    EXPECT_EQ(delegated->progressV->frame().bottom() + 10, delegated->bgView->frame().height());
    kt::screenshot(window.get(), "keeper_cells_delegated");

    auto* writing = cellAt<HuntReportCell>(*host, 1);
    ASSERT_TRUE(writing);
    // The null name falls back to the default adviser's. The greeting built from it must not
    // double the name's last character.
    EXPECT_EQ(writing->nameLabel->text(), "趣小梵");
    EXPECT_FALSE(writing->bubbleV->contentStr().contains("小梵梵"));
    EXPECT_EQ(writing->gridView->frame().top(), writing->separatorLineV->frame().bottom());
    EXPECT_EQ(writing->gridView->cellArray().size(), 3u);
    EXPECT_FALSE(writing->needsBox) << "no needs, no box";
    EXPECT_EQ(writing->progressV->stepNum(), 1);
    EXPECT_GE(writing->bottomLineV->frame().top(), writing->gridView->frame().bottom());

    auto* report = cellAt<HuntReportSendCell>(*host, 2);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->progressV->stepNum(), 2);
    EXPECT_EQ(report->reportView->frame().height(), HuntDelegationModel::heightForRecommendNum(3));
    // Three projects make six rows because three fixed rows come before them. Row 2, checked next,
    // is the title of the recommendations and is 30 high when there are projects.
    EXPECT_EQ(report->reportView->myTableView->numberOfRowsInSection(0), 6);
    EXPECT_EQ(report->reportView->myTableView->rectForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).height(), 30);
    EXPECT_GE(report->bottomLineV->frame().top(), report->reportView->frame().bottom());
    RecomHouseCell* first = projectRow(report, 0);
    ASSERT_TRUE(first);
    // The attention id sits on the message, not on its projects, so the cell has to be handed it
    // from the outer dictionary.
    EXPECT_EQ(first->attentionid(), textOf(sent["attentionid"]));
    EXPECT_EQ(first->nameLabel->text(), sent["findhousecollection"].at(0)["housename"].toString());
    // Pictures arrive while the event loop runs. Waiting for them keeps a half-loaded view out of
    // the screenshot.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "keeper_cells_report_sent");

    EXPECT_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(3, 0)).height(), 0) << "an unknown type";
    // The prompt to delegate is the delegation form's own cell, dressed the feed's way.
    EXPECT_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(4, 0)).height(),
              HouseDelegateDefaultMsgCell::kHeight);
    auto* prompt = cellAt<HouseDelegateDefaultMsgCell>(*host, 4);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->label_houseDelegation->textColor(), AppStyle::Colour::orange);

    // The top button and the adviser's picture report up the chain.
    writing = cellAt<HuntReportCell>(*host, 1);
    // Both taps are made before the events are read, so the list must hold exactly two, in the
    // order of the taps. The top button also stays highlighted after its tap.
    ASSERT_TRUE(kt::tap(writing->topBtn));
    ASSERT_TRUE(kt::tap(writing->headImgV));
    ASSERT_EQ(host->events.size(), 2u);
    EXPECT_EQ(host->events[0].first, QVRouterEvent::PushToHuntDelegate);
    EXPECT_TRUE(writing->topBtn->isHighlighted());
    EXPECT_EQ(host->events[1].first, QVRouterEvent::PushToMyHuntAdviser);
}

TEST_F(DelegationCells, TheListHidesTheTopButtonAndAReportsRowsOpenWhatTheyShow)
{
    // The two projects differ in their houseid alone, 7 and 8, so the event below shows which of
    // them was opened.
    const Value project = Value::dictionary({{"houseid", "7"}, {"housename", "锦城"}, {"price", "待定"}});
    Value second = project.copy();
    second.set("houseid", "8");
    const Value sent = Value::dictionary({{"type", 3},
                                          {"datetime", "2015-03-02 10:20:30"},
                                          {"reportid", "5"},
                                          {"findhousecollection", Value::array({project, second})}});
    auto host = showRows(Value::array({sent}), {RowKind::HuntInList});
    auto* report = cellAt<HuntReportSendCell>(*host, 0);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->topBtn->isHidden());
    // 416 is the 190 of a report without projects, plus 30 for the title row, plus 98 for each of
    // the two projects.
    EXPECT_EQ(report->reportView->frame().height(), 416);
    kit::TableView* rows = report->reportView->myTableView;
    ASSERT_EQ(rows->numberOfRowsInSection(0), 5);

    reveal(*host, rows->cellForRowAtIndexPath(kit::IndexPath::forRow(4, 0)));
    // Three rows are tapped and two events are expected: row 4 is the second project, row 0 the
    // report itself, and row 2 the title, which stays silent.
    ASSERT_TRUE(tapRow(rows, 4));
    reveal(*host, rows->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(tapRow(rows, 0));
    ASSERT_TRUE(tapRow(rows, 2));
    ASSERT_EQ(host->events.size(), 2u) << "the title of the recommendations opens nothing";
    EXPECT_EQ(host->events[0].first, QVRouterEvent::PushToRecomBuild);
    // The event carries the row in the table, not the project's place in the list. Its receiver
    // has to take off the three rows above: row 4 gives 4 - 3 = 1, the project with houseid 8.
    EXPECT_EQ(host->events[0].second[QVRouterEvent::kINDEX]["row"].intValue(), 4);
    EXPECT_EQ(host->events[0].second[QVRouterEvent::kMODELKEY]["findhousecollection"].at(4 - 3)["houseid"].toString(),
              "8");
    EXPECT_EQ(host->events[1].first, QVRouterEvent::PushToReportDetail);
    EXPECT_EQ(host->events[1].second[QVRouterEvent::kMODELKEY]["reportid"].toString(), "5");
    // A tap must not leave its row selected in the nested table.
    EXPECT_FALSE(rows->indexPathForSelectedRow().isValid());

    // Without projects the report keeps its title and picture rows, the title of none 0 high.
    Value empty = sent.copy();
    // The null list is set on a copy and shown in a second host, so the taps and events recorded
    // above do not mix with this case.
    empty.set("findhousecollection", Value::null());
    auto bare = showRows(Value::array({empty}), {RowKind::HuntInList});
    auto* none = cellAt<HuntReportSendCell>(*bare, 0);
    ASSERT_TRUE(none);
    // Without projects the title row shrinks from 30 to 0 instead of going away, so its index
    // stays valid and 190 is left for the other two rows.
    EXPECT_EQ(none->reportView->frame().height(), 190);
    EXPECT_EQ(none->reportView->myTableView->rectForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).height(), 0);
}
