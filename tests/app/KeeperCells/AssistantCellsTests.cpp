// Every message cell in one list as the screens show them: what each shows, the taps each sends up
// the chain, and the followed projects' rows following and unfollowing against the sample server.
#include "KeeperCellsTestSupport.h"

#include "AppShell/Shell/QVNotifications.h"
#include "Assistant/Cells/AssistantMessageCells.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "Assistant/Cells/BuyAssistantBubbleCells.h"
#include "Assistant/Cells/FocusBuildingCell.h"
#include "Assistant/Cells/HuntDelegationCells.h"

using namespace keepercellstest;

namespace {

// Builds assistant messages as plain data, shows them in a host that records the router events
// reaching it, and checks cell classes, texts, layout and taps. The helpers seededProject and
// message make the rows, followedRow reaches the project row nested inside a followed-projects
// cell, and sent compares the newest event and the total so far. The first test walks through one
// long list in order with a running event count. The other two sign in and press the follow
// button, comparing what the row shows with what the server has stored.
class AssistantCells : public KeeperCellsTest {
protected:
    // A project of the seed, as the assistant's messages carry it.
    static Value seededProject(int n)
    {
        // The projects are sorted by hid, so n picks the same one each time and different numbers
        // give different projects. That lets the tests use projects 5, 6 and 7 without getting in
        // each other's way.
        const kit::ValueArray rows =
            apptest::serverRows(QStringLiteral("SELECT hid, name, imgurl FROM projects WHERE htype = 1 ORDER BY hid "
                                               "LIMIT 1 OFFSET %1")
                                    .arg(n));
        const Value row = rows.empty() ? Value::dictionary() : rows.front();
        // The id is carried under both hid and houseid, and the project starts as not followed. If
        // the query finds no row, the id, name and picture come from an empty dictionary.
        return Value::dictionary({{"hid", textOf(row["hid"])},
                                  {"houseid", textOf(row["hid"])},
                                  {"htype", 1},
                                  {"housename", row["name"]},
                                  {"area", "武侯区"},
                                  {"price", "16800元/㎡"},
                                  {"pic", row["imgurl"]},
                                  {"isattention", false}});
    }

    static Value message(int type, Value fields)
    {
        fields.set("type", type);
        // The message is dated today at a fixed time, so that the time label can be expected to
        // read 09:05 whatever day the test runs.
        fields.set("datetime", QDate::currentDate().toString("yyyy-MM-dd") + "T09:05:00");
        // The analyst's name is filled in only when the caller gave none, which lets a row speak
        // as the user or as the default assistant.
        if (!fields.contains("name"))
            fields.set("name", "王磊");
        return fields;
    }

    // The project row of the followed-projects message in the page's first row.
    static BARecomAttentionCell* followedRow(MessageHost& host)
    {
        // The project row belongs to a table inside the message's cell, so two lookups are needed.
        // Either may fail, and the result is then null.
        auto* cell = cellAt<FocusBuildingCell>(host, 0);
        return cell ? qobject_cast<BARecomAttentionCell*>(
                          cell->cellTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)))
                    : nullptr;
    }

    bool sent(MessageHost& host, const QString& name, size_t count) const
    {
        // Comparing the exact total catches a tap that sends nothing as well as one that sends
        // twice. The count must be at least 1: the comparison then fails first on an empty list,
        // and back() is not reached.
        return host.events.size() == count && host.events.back().first == name;
    }
};

}  // namespace

TEST_F(AssistantCells, EveryMessageHasItsCellAndSendsItsTaps)
{
    const Value project = seededProject(0);
    // The extra fields go into a copy, because the plain project is also used as it is in the
    // first message.
    Value projectMessage = project.copy();
    projectMessage.set("dynamic", "本周均价下调300元/平，首付最低两成");
    projectMessage.set("newid", "12");
    const Value news =
        Value::dictionary({{"title", "三环内新盘开盘"}, {"pic", Value::null()}, {"ntype", 1}, {"nid", "3"}});
    // Unlike the first piece of news this one has a url and neither ntype nor nid, so the later
    // checks can tell which of the two was opened.
    const Value lastNews =
        Value::dictionary({{"title", "地铁6号线沿线楼盘盘点"}, {"pic", Value::null()}, {"url", "http://x"}});
    // A row's position here is the index used with cellAt below, and kinds must have one entry for
    // each row, so inserting a message means adjusting all three.
    const Value rows = Value::array({
        message(1, Value::dictionary({{"houselist", Value::array({project, seededProject(1)})}})),
        message(2, projectMessage),
        message(4, Value::dictionary({{"assessment", "交通便利"}, {"housename", "锦城"}, {"price", "0"}})),
        message(6,
                Value::dictionary({{"leaveamessagecontent", "这几篇值得一看"},
                                   {"name", "趣小梵"},
                                   {"chainmessagelist", Value::array({news, lastNews})}})),
        message(7,
                Value::dictionary(
                    {{"leaveamessagecontent", Value::null()}, {"chainmessagelist", Value::array({news, lastNews})}})),
        message(8, Value::dictionary({{"message", "请问首付最低多少？"}, {"name", "小趣"}})),
        message(9, Value::dictionary({{"message", "首付两成，可以用公积金贷款。"}})),
        message(8, Value::dictionary({{"message", "请问首付最低多少？"}, {"name", "小趣"}})),
        message(9, Value::dictionary({{"message", Value::null()}})),
        message(10, Value::dictionary({{"title", "本月开盘的楼盘"}})),
        message(1, Value::dictionary({{"hideTimeLabel", "ture"}, {"housename", "锦城"}, {"hid", "1"}})),
        Value::dictionary({{"type", 12}}),
    });
    // Types 8 and 9 appear twice, at rows 5 and 6 as part of a thread and at rows 7 and 8 as part
    // of the feed, because the two places use different cell classes for the same message.
    const std::vector<RowKind> kinds = {RowKind::Feed,   RowKind::Thread, RowKind::Thread,          RowKind::Thread,
                                        RowKind::Thread, RowKind::Thread, RowKind::Thread,          RowKind::Feed,
                                        RowKind::Feed,   RowKind::Thread, RowKind::FeedRecommended, RowKind::Thread};
    auto host = showRows(rows, kinds);
    // The running total of expected events. A tap that should be heard raises it within the check;
    // after a tap that should stay silent it is compared unchanged.
    size_t events = 0;

    auto* followed = cellAt<FocusBuildingCell>(*host, 0);
    ASSERT_TRUE(followed);
    EXPECT_FALSE(followed->markerV->isHidden()) << "the feed shows its marker";
    EXPECT_EQ(followed->cellTableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(followed->cardV->layer().borderWidth, 1);
    // The pictures load in the background, so the screenshot waits for them in order to look the
    // same on each run.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "keeper_cells_assistant_1");
    ASSERT_TRUE(tapRow(followed->cellTableView, 1));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToRecomBuild_BA, ++events));
    // A tap on a followed project leaves the key out completely, whereas the detail button of the
    // next cell sends it with the value true.
    EXPECT_FALSE(host->events.back().second.contains(QVRouterEvent::IS_BUILDHOSUE));
    ASSERT_TRUE(kt::tap(followed->focusBtn));
    ASSERT_TRUE(sent(*host, QVRouterEvent::BottomFocusTouched, ++events));

    auto* dynamic = cellAt<BuyAssistantTypeOneCell>(*host, 1);
    ASSERT_TRUE(dynamic);
    // The label is made of a fixed prefix and the message's dynamic text, and the name gets the
    // analyst title appended in the same way.
    EXPECT_EQ(dynamic->detailLabel->text(), "价格动态：本周均价下调300元/平，首付最低两成");
    EXPECT_EQ(dynamic->nameLabel->text(), "王磊(楼盘分析师)");
    EXPECT_EQ(dynamic->timeLabel->text(), "09:05");
    EXPECT_TRUE(dynamic->markerV->isHidden()) << "the threads hide the marker";
    ASSERT_TRUE(kt::tap(dynamic->detailBtn));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToRecomBuild_BA, ++events));
    EXPECT_TRUE(host->events.back().second[QVRouterEvent::IS_BUILDHOSUE].boolValue());
    // The button and the row send the same event name, so the payload is what matters: the row's
    // model must still carry newid 12 from the message.
    ASSERT_TRUE(tapRow(dynamic->cellTableView, 0));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToRecomBuild_BA, ++events));
    EXPECT_EQ(host->events.back().second[QVRouterEvent::kMODELKEY]["newid"].toString(), "12");
    ASSERT_TRUE(kt::tap(dynamic->headImgV));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToMyHuntAdviser, ++events));
    ASSERT_TRUE(kt::tap(dynamic->bgBtn));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToBAlist, ++events));

    auto* evaluation = cellAt<BuyAssistantTypeOneCell>(*host, 2);
    ASSERT_TRUE(evaluation);
    auto* row =
        qobject_cast<BARecomHouseCell*>(evaluation->cellTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    // A price of "0" is shown as undecided rather than as a number.
    EXPECT_EQ(row->priceLabel->text(), "待定");
    ASSERT_TRUE(kt::tap(evaluation->detailBtn));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToRecomBuild_BA, ++events));
    EXPECT_FALSE(host->events.back().second[QVRouterEvent::IS_BUILDHOSUE].boolValue())
        << "an evaluation opens its article";
    kt::screenshot(window.get(), "keeper_cells_assistant_2");

    auto* chain = cellAt<BuyAssistantTypeTwoCell>(*host, 3);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->nameLabel->text(), "趣小梵");
    ASSERT_TRUE(kt::tap(chain->headImgV));
    EXPECT_EQ(host->events.size(), events) << "the default assistant has no page";
    // The second entry of the chain is tapped, so the title in the event shows that the row's own
    // news was sent and not simply the first.
    ASSERT_TRUE(tapRow(chain->cellTableView, 1));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToBANewsVC, ++events));
    EXPECT_EQ(host->events.back().second[QVRouterEvent::kMODELKEY]["title"].toString(), "地铁6号线沿线楼盘盘点");

    auto* pictured = cellAt<BuyAssistantTypeThreeCell>(*host, 4);
    ASSERT_TRUE(pictured);
    // A null content has to turn into an empty bubble text.
    EXPECT_EQ(pictured->bubbleV->contentStr(), "");
    // This cell takes the last entry of the chain for its picture and caption, and a tap on the
    // picture must send that same entry, recognised by its url.
    EXPECT_EQ(pictured->detailLabel->text(), "地铁6号线沿线楼盘盘点");
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "keeper_cells_assistant_3");
    ASSERT_TRUE(kt::tap(pictured->detailImgV));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToBANewsVC, ++events));
    EXPECT_EQ(host->events.back().second[QVRouterEvent::kMODELKEY]["url"].toString(), "http://x");

    auto* question = cellAt<BuyAssistantSendCell>(*host, 5);
    auto* answer = cellAt<BuyAssistantReceiveCell>(*host, 6);
    ASSERT_TRUE(question && answer);
    EXPECT_EQ(question->bubbleV->arrowPostionType(), 1);
    EXPECT_EQ(answer->bubbleV->arrowPostionType(), 0);
    // Question and answer mirror each other: the bubble's outer edge stays 55 points from the
    // right side of the screen for one and 55 points from the left for the other.
    EXPECT_EQ(question->bubbleV->frame().right(), kScreenWidth - 55) << "a question sits by its sender on the right";
    EXPECT_EQ(answer->bubbleV->frame().left(), 55);
    EXPECT_EQ(question->headImgV->frame().right(), 310);
    ASSERT_TRUE(kt::tap(question->headImgV));
    EXPECT_EQ(host->events.size(), events) << "the user's own picture opens nothing";
    ASSERT_TRUE(kt::tap(answer->headImgV));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToMyHuntAdviser, ++events));
    kt::screenshot(window.get(), "keeper_cells_assistant_4");

    // In the feed one class serves both directions, so the name and the effect of a tap on the
    // picture have to tell the user's message from the analyst's.
    auto* feedQuestion = cellAt<BASendReceiveCell>(*host, 7);
    auto* feedAnswer = cellAt<BASendReceiveCell>(*host, 8);
    ASSERT_TRUE(feedQuestion && feedAnswer);
    EXPECT_EQ(feedQuestion->nameLabel->text(), "小趣") << "the user's own name, no analyst title";
    EXPECT_EQ(feedAnswer->nameLabel->text(), "王磊(楼盘分析师)");
    EXPECT_EQ(feedAnswer->bubbleV->contentStr(), "");
    ASSERT_TRUE(kt::tap(feedQuestion->headImgV));
    EXPECT_EQ(host->events.size(), events);
    ASSERT_TRUE(kt::tap(feedAnswer->bgBtn));
    ASSERT_TRUE(sent(*host, QVRouterEvent::PushToBAlist, ++events));
    EXPECT_EQ(host->events.back().second[QVRouterEvent::kMODELKEY].toString(), "");

    auto* titled = cellAt<BuyAssistantTypeOneCell>(*host, 9);
    ASSERT_TRUE(titled);
    // This message has a title and no project fields, and the title takes the place of the detail
    // text.
    EXPECT_EQ(titled->detailLabel->text(), "本月开盘的楼盘");
    auto* recommended = cellAt<FocusBuildingCell>(*host, 10);
    ASSERT_TRUE(recommended);
    EXPECT_TRUE(recommended->timeLabel->isHidden());
    EXPECT_TRUE(recommended->markerV->isHidden());
    EXPECT_EQ(recommended->cardV->frame().top(), 15);
    // The message has no houselist; its own housename and hid make up the single row.
    EXPECT_EQ(recommended->cellTableView->numberOfRowsInSection(0), 1) << "the message is its own project";
    // The row must be tall enough for the inner table and a margin of 15 points beneath it, the
    // same as above the card.
    EXPECT_GE(recommended->frame().height(), recommended->cellTableView->frame().bottom() + 15);
    kt::screenshot(window.get(), "keeper_cells_assistant_5");
    // The last row has type 12, which no cell handles. It stays in the list with a height of 0, so
    // the positions of the other rows are not shifted.
    EXPECT_EQ(host->table->rectForRowAtIndexPath(kit::IndexPath::forRow(11, 0)).height(), 0) << "an unknown type";
}

TEST_F(AssistantCells, AFollowedProjectsRowFollowsAndUnfollowsOnTheServer)
{
    apptest::signInOnServer("buyer01");
    // This project is not const because its isattention is changed twice below to stand for the
    // screen's updated copy.
    Value project = seededProject(5);
    const QString hid = textOf(project["hid"]);
    // The account must not follow the project beforehand, or finding it on the server later would
    // prove nothing.
    ASSERT_FALSE(followedOnServer("buyer01").contains(hid));
    auto host = showRows(Value::array({message(1, Value::dictionary({{"houselist", Value::array({project})}}))}),
                         {RowKind::Feed});
    BARecomAttentionCell* row = followedRow(*host);
    ASSERT_TRUE(row);
    // The unit 元/㎡ from the message is shown as 元/平.
    EXPECT_EQ(row->priceLabel->text(), "16800元/平");
    EXPECT_EQ(row->focusBtn->currentTitle(), ProjectFollowRow::kFollowTitle);

    // A follow: the server keeps it, the screen hears it, the server's word shows as a success.
    ASSERT_TRUE(kt::tap(row->focusBtn));
    // The event is sent after the server has answered, not at the tap, so the test has to wait for
    // it.
    ASSERT_TRUE(kt::pumpUntil([&] { return !host->events.empty(); }));
    EXPECT_EQ(host->events.back().first, QVRouterEvent::AttentionSuccessOrNot);
    EXPECT_EQ(textOf(host->events.back().second[QVRouterEvent::kMODELKEY]["hid"]), hid);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "收藏成功"));
    EXPECT_TRUE(followedOnServer("buyer01").contains(hid));
    const Value add = server().lastRequest("collect/add")["params"];
    EXPECT_EQ(textOf(add["id"]), hid);
    // The overlay has to be gone before the next tap, so that one step's message does not run into
    // the next.
    ASSERT_TRUE(kt::statusOverlayGone());

    // A refused follow is an error and tells the screen nothing.
    kit::StatusHUD::clearHistory();
    server().injectFault("collect/add", Fault::ResultFalse, 1, 0, "收藏失败");
    ASSERT_TRUE(kt::tap(row->focusBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "收藏失败"));
    // Still one event, the one from the successful follow: a refusal shows its error and does not
    // reach the host.
    EXPECT_EQ(host->events.size(), 1u);
    ASSERT_TRUE(kt::statusOverlayGone());

    // The screen flips its copy and shows the row again: now an unfollow, a success too.
    project.set("isattention", true);
    // The button's title and the request it sends follow the model's isattention, so filling the
    // row again is what turns the next tap into an unfollow.
    row->setModel(project);
    EXPECT_EQ(row->focusBtn->currentTitle(), ProjectFollowRow::kUnfollowTitle);
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(kt::tap(row->focusBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return host->events.size() == 2; }));
    // Following and unfollowing send the same event name, so the server's list is checked as well
    // to see which of them happened.
    EXPECT_EQ(host->events.back().first, QVRouterEvent::AttentionSuccessOrNot);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "已取消收藏"));
    EXPECT_FALSE(followedOnServer("buyer01").contains(hid));
    ASSERT_TRUE(kt::statusOverlayGone());

    // An unfollow that got no answer says so; the follow's stays quiet.
    kit::StatusHUD::clearHistory();
    // A reply that is not JSON counts as no answer. For the unfollow this is shown as a timeout,
    // and since no event is sent the row stays as it was.
    server().injectFault("collect/cancel", Fault::NotJson);
    ASSERT_TRUE(kt::tap(row->focusBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请求超时"));
    ASSERT_TRUE(kt::statusOverlayGone());
    project.set("isattention", false);
    row->setModel(project);
    kit::StatusHUD::clearHistory();
    server().injectFault("collect/add", Fault::NotJson);
    const int asked = requestCount("collect/add");
    ASSERT_TRUE(kt::tap(row->focusBtn));
    // Nothing visible marks the end of this quiet failure, so the test waits for the request to
    // arrive and to be settled before it checks that the history is empty.
    waitForRequest("collect/add", asked + 1);
    kt::settleRequests();
    EXPECT_TRUE(kit::StatusHUD::history().empty());
    EXPECT_EQ(host->events.size(), 2u);

    // Signed out, outside the housekeeper, the button does nothing.
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::islogin);
    const int before = requestCount("collect/add");
    ASSERT_TRUE(kt::tap(row->focusBtn));
    kt::settleRequests();
    EXPECT_EQ(requestCount("collect/add"), before);
    EXPECT_TRUE(row->attentionIsFromLogin());
    // The row notes that a login is wanted, but outside the housekeeper no request is sent and no
    // sign-in screen is pushed.
    EXPECT_EQ(navigation->topViewController(), host.get());
}

TEST_F(AssistantCells, AFollowAnswerThatComesAfterTheRowMovedOnIsDropped)
{
    apptest::signInOnServer("buyer01");
    const Value project = seededProject(6);
    const Value other = seededProject(7);
    const QString hid = textOf(project["hid"]);
    // Not followed at the start, so its later presence on the server can come only from the
    // delayed request.
    ASSERT_FALSE(followedOnServer("buyer01").contains(hid));
    auto host = showRows(Value::array({message(1, Value::dictionary({{"houselist", Value::array({project})}}))}),
                         {RowKind::Feed});
    BARecomAttentionCell* row = followedRow(*host);
    ASSERT_TRUE(row);

    server().injectFault("collect/add", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // The held timeouts are in force when the request is sent. The block ends once the server
        // has received it, with the answer still being held.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        const int asked = requestCount("collect/add");
        ASSERT_TRUE(kt::tap(row->focusBtn));
        waitForRequest("collect/add", asked + 1);
    }
    // The row is filled with another project before the server answers for the first.
    row->setModel(other);
    kit::StatusHUD::clearHistory();
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    // The follow itself is carried out: the server stores the first project as soon as its clock
    // moves on. Only the row's reaction to the answer is dropped.
    ASSERT_TRUE(kt::pumpUntil([&] { return followedOnServer("buyer01").contains(hid); }));
    // The server may have stored the follow before the client has handled the reply, so the
    // requests are settled before the absence of an event is checked.
    kt::settleRequests();
    EXPECT_TRUE(host->events.empty()) << "the screen is not told the other project was followed";
    EXPECT_EQ(row->focusBtn->currentTitle(), ProjectFollowRow::kFollowTitle);
    // The other project must not be followed by mistake, neither on the button, which keeps
    // offering a follow, nor on the server.
    EXPECT_FALSE(followedOnServer("buyer01").contains(textOf(other["hid"])));
}
