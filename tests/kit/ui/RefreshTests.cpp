#include "kit/foundation/Clock.h"
#include "kit/foundation/Dates.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Label.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

class List : public TableViewDataSource {
public:
    int rows = 20;
    int numberOfRowsInSection(TableView&, int) override { return rows; }
    TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        TableViewCell* cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("第 %1 个楼盘").arg(path.row + 1));
        return cell;
    }
};

struct RefreshStage {
    List list;
    Window window;
    TableView* table;
    explicit RefreshStage(int rows = 20, bool show = true)
    {
        list.rows = rows;
        table = new TableView(QRectF(0, 20, 320, 548));
        table->setDataSource(&list);
        window.addSubview(table);
        if (show)
            window.makeKeyAndVisible();
        table->layoutIfNeeded();
    }
};

// A finger on the table that the test moves step by step.
class Finger {
public:
    Finger(TableView* table, const QPointF& at) : table_(table), handle_(table->window()->windowHandle())
    {
        QTest::mousePress(handle_, Qt::LeftButton, {}, point(at));
    }
    void moveTo(const QPointF& at)
    {
        // In small steps, as a hand moves.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseMove(handle_, point(at));
            QCoreApplication::processEvents();
        }
        last_ = at;
    }
    void lift()
    {
        QTest::mouseRelease(handle_, Qt::LeftButton, {}, point(last_));
        QCoreApplication::processEvents();
    }

private:
    QPoint point(const QPointF& at) const { return table_->mapTo(table_->window(), at.toPoint()); }
    TableView* table_;
    QWindow* handle_;
    QPointF last_;
};

}  // namespace

TEST(RefreshHeader, PullingShowsItsTextsAndLettingGoRefreshes)
{
    kt::VirtualClock clock;
    RefreshStage s;
    int refreshes = 0;
    RefreshHeader* header = RefreshHeader::attach(s.table, [&] { ++refreshes; });
    static int run = 0;  // a key of its own each time the test runs
    const QString key = QStringLiteral("pulling %1").arg(++run);
    header->setLastUpdatedTimeKey(key);
    EXPECT_EQ(header->stateLabel()->text(), "上拉刷新");
    EXPECT_TRUE(header->lastUpdatedTimeLabel()->isHidden());  // never refreshed yet

    // The content follows half the pull past the top; past the header's height it asks to let go.
    Finger finger(s.table, QPointF(160, 100));
    finger.moveTo(QPointF(160, 200));  // 50 past the top
    EXPECT_EQ(header->state(), RefreshHeader::State::Normal);
    finger.moveTo(QPointF(160, 300));  // 100
    EXPECT_EQ(header->state(), RefreshHeader::State::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
    finger.moveTo(QPointF(160, 200));  // back under the height
    EXPECT_EQ(header->stateLabel()->text(), "上拉刷新");
    finger.moveTo(QPointF(160, 260));
    kt::screenshot(&s.window, QStringLiteral("refresh_header_pulling"));
    finger.lift();
    EXPECT_EQ(header->state(), RefreshHeader::State::Refreshing);
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新...");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(s.table->contentInset().top, RefreshHeader::kHeight);
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, -RefreshHeader::kHeight));  // resting on the header

    // Pulling again while it refreshes starts nothing new.
    kt::drag(s.table, QPointF(160, 100), QPointF(160, 400));
    clock.advance(1);
    EXPECT_EQ(refreshes, 1);

    clock.advance(60);
    header->endRefreshing();
    EXPECT_EQ(header->stateLabel()->text(), "上拉刷新");
    EXPECT_EQ(s.table->contentInset().top, 0);
    EXPECT_EQ(header->lastUpdatedTimeLabel()->text(),
              "最后更新：" + dates::format(Date::now(), QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_FALSE(header->lastUpdatedTimeLabel()->isHidden());
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));

    // A pull short of the header's height springs back without refreshing.
    kt::drag(s.table, QPointF(160, 100), QPointF(160, 200));
    EXPECT_EQ(header->state(), RefreshHeader::State::Normal);
    clock.advance(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));

    // A list opened again on the same key shows when it was last refreshed.
    RefreshStage again;
    RefreshHeader* other = RefreshHeader::attach(again.table, [] {});
    EXPECT_NE(other->lastUpdatedTimeLabel()->text(), header->lastUpdatedTimeLabel()->text());
    other->setLastUpdatedTimeKey(key);
    EXPECT_EQ(other->lastUpdatedTimeLabel()->text(), header->lastUpdatedTimeLabel()->text());
}

TEST(RefreshHeader, BeginningFromCodeWaitsUntilTheListIsOnScreen)
{
    kt::VirtualClock clock;
    RefreshStage s(20, false);
    int first = 0, second = 0;
    RefreshHeader* header = RefreshHeader::attach(s.table, [&] { ++first; });
    // Attaching again (screens do it on every reload) keeps one header, with the new callback.
    EXPECT_EQ(RefreshHeader::attach(s.table, [&] { ++second; }), header);
    EXPECT_EQ(s.table->findChildren<RefreshHeader*>().size(), 1);

    header->beginRefreshing();
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(header->isRefreshing());
    s.window.makeKeyAndVisible();
    QCoreApplication::processEvents();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(header->isRefreshing());
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, -RefreshHeader::kHeight));
    header->beginRefreshing();
    EXPECT_EQ(second, 1);

    // Ending a refresh that was never shown undoes the waiting one.
    header->endRefreshing();
    RefreshStage hidden(20, false);
    int never = 0;
    RefreshHeader* waiting = RefreshHeader::attach(hidden.table, [&] { ++never; });
    waiting->beginRefreshing();
    waiting->endRefreshing();
    hidden.window.makeKeyAndVisible();
    QCoreApplication::processEvents();
    EXPECT_EQ(never, 0);
}

TEST(RefreshHeader, AReplyDuringTheSlideInLeavesTheListAtTheTop)
{
    kt::VirtualClock clock;
    RefreshStage s;
    RefreshHeader* header = RefreshHeader::attach(s.table, [] {});
    // Ended before the slide has moved at all, and again half-way through it.
    for (const double after : {0.0, 0.15}) {
        SCOPED_TRACE(after);
        header->beginRefreshing();
        clock.advance(after);
        header->endRefreshing();
        clock.advance(1);
        EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));
        EXPECT_EQ(s.table->contentInset().top, 0);
    }
}

TEST(RefreshFooter, PullingUpLoadsMore)
{
    kt::VirtualClock clock;
    RefreshStage s(20);
    int loads = 0;
    RefreshFooter* footer = RefreshFooter::attach(s.table, [&] { ++loads; });
    EXPECT_EQ(RefreshFooter::attach(s.table, [&] { ++loads; }), footer);
    EXPECT_EQ(footer->stateLabel()->text(), "上拉加载更多");
    const double bottom = 20 * 44 - 548;
    s.table->setContentOffset(QPointF(0, bottom));
    EXPECT_EQ(footer->frame().top(), 548);  // just under the last row, out of view

    Finger finger(s.table, QPointF(160, 400));
    finger.moveTo(QPointF(160, 320));  // 40 past the end
    EXPECT_EQ(footer->stateLabel()->text(), "上拉加载更多");
    finger.moveTo(QPointF(160, 250));  // 75
    EXPECT_EQ(footer->stateLabel()->text(), "松开立即加载");
    finger.lift();
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载...");
    EXPECT_EQ(loads, 1);
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, bottom + RefreshFooter::kHeight));
    EXPECT_EQ(footer->frame(), QRectF(0, 548 - RefreshFooter::kHeight, 320, RefreshFooter::kHeight));
    kt::screenshot(&s.window, QStringLiteral("refresh_footer_loading"));

    // The next page arrives: the rows grow under the footer, which goes back below them.
    s.list.rows = 30;
    s.table->reloadData();
    footer->endRefreshing();
    EXPECT_EQ(footer->state(), RefreshFooter::State::Normal);
    EXPECT_EQ(s.table->contentInset().bottom, 0);
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, bottom + RefreshFooter::kHeight));
    EXPECT_EQ(footer->frame().top() + s.table->contentOffset().y(), 30 * 44);

    // A hidden footer (the last page is in) does nothing.
    footer->setHidden(true);
    s.table->setContentOffset(QPointF(0, 30 * 44 - 548));
    kt::drag(s.table, QPointF(160, 400), QPointF(160, 200));
    clock.advance(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 30 * 44 - 548));
}

TEST(RefreshFooter, UnderAShortListItShowsAtTheBottomOfTheView)
{
    kt::VirtualClock clock;
    RefreshStage s(3);
    int loads = 0;
    RefreshFooter* footer = RefreshFooter::attach(s.table, [&] { ++loads; });
    footer->setShowsLastUpdatedTime(true);
    kt::drag(s.table, QPointF(160, 400), QPointF(160, 250));
    EXPECT_EQ(loads, 1);
    clock.advance(1);
    EXPECT_EQ(footer->frame(), QRectF(0, 548 - RefreshFooter::kHeight, 320, RefreshFooter::kHeight));
    footer->endRefreshing();
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));
    EXPECT_FALSE(footer->lastUpdatedTimeLabel()->isHidden());
    EXPECT_TRUE(footer->lastUpdatedTimeLabel()->text().startsWith("最后更新："));
    // From code: it scrolls to show itself.
    footer->beginRefreshing();
    EXPECT_EQ(loads, 2);
    clock.advance(1);
    EXPECT_EQ(footer->frame().bottom(), 548);
}

TEST(RefreshFooter, TheWheelTurnedOnAtTheEndLoadsMore)
{
    kt::VirtualClock clock;
    RefreshStage s(20);
    int loads = 0;
    RefreshFooter* footer = RefreshFooter::attach(s.table, [&] { ++loads; });
    const double bottom = 20 * 44 - 548;
    const QPointF middle(160, 300);
    const QPoint notch(0, -120), quarter(0, -30);  // one notch scrolls 48 points

    // Up to the end the wheel scrolls; reaching the end exactly pulls nothing.
    kt::wheel(s.table, middle, notch);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 48));
    s.table->setContentOffset(QPointF(0, bottom - 48));
    kt::wheel(s.table, middle, notch);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, bottom));
    EXPECT_EQ(loads, 0);

    // At the end, turns add up as a drag does: past the footer's height it loads, once.
    for (int i = 0; i < 3; ++i)
        kt::wheel(s.table, middle, quarter);
    EXPECT_EQ(loads, 0) << "36 points, short of the footer";
    kt::wheel(s.table, middle, notch);
    kt::wheel(s.table, middle, notch);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载...");
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, bottom + RefreshFooter::kHeight));
    EXPECT_EQ(footer->frame(), QRectF(0, 548 - RefreshFooter::kHeight, 320, RefreshFooter::kHeight));

    // The page arrives; a scroll away starts the count again.
    s.list.rows = 30;
    s.table->reloadData();
    footer->endRefreshing();
    const double end = 30 * 44 - 548;
    s.table->setContentOffset(QPointF(0, end));
    kt::wheel(s.table, middle, quarter);
    kt::wheel(s.table, middle, quarter);
    kt::wheel(s.table, middle, QPoint(0, 120));
    kt::wheel(s.table, middle, notch);
    kt::wheel(s.table, middle, quarter);
    kt::wheel(s.table, middle, quarter);
    EXPECT_EQ(loads, 1);
    kt::wheel(s.table, middle, notch);
    EXPECT_EQ(loads, 2);
    footer->endRefreshing();
    clock.advance(1);

    // The last page in, the hidden footer leaves the list where it is.
    footer->setHidden(true);
    s.table->setContentOffset(QPointF(0, end));
    kt::wheel(s.table, middle, notch);
    kt::wheel(s.table, middle, notch);
    clock.advance(1);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, end));

    // Under a short list the end is where it starts.
    RefreshStage shortList(3);
    int shortLoads = 0;
    RefreshFooter::attach(shortList.table, [&] { ++shortLoads; });
    kt::wheel(shortList.table, QPointF(160, 60), notch);
    EXPECT_EQ(shortLoads, 1);
}

TEST(RefreshControl, PullingPastItSendsValueChanged)
{
    kt::VirtualClock clock;
    RefreshStage s;
    auto* control = new RefreshControl();
    control->setTintColor(QColor(219, 219, 219));
    s.table->addSubview(control);
    int changes = 0;
    control->addTarget([&](Control&) { ++changes; }, Control::ValueChanged);

    Finger finger(s.table, QPointF(160, 100));
    finger.moveTo(QPointF(160, 200));  // 50 past the top: not yet
    EXPECT_EQ(changes, 0);
    finger.moveTo(QPointF(160, 300));  // 100: it starts while the finger is down
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(control->isRefreshing());
    finger.moveTo(QPointF(160, 350));
    finger.lift();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.table->contentInset().top, RefreshControl::kHeight);
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, -RefreshControl::kHeight));
    control->setAttributedTitle(QStringLiteral("正在载入更早的消息"));
    kt::screenshot(&s.window, QStringLiteral("refresh_control"));

    control->endRefreshing();
    EXPECT_FALSE(control->isRefreshing());
    clock.advance(1);
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(s.table->contentInset().top, 0);

    // From code it shows, but tells nobody.
    control->beginRefreshing();
    EXPECT_TRUE(control->isRefreshing());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.table->contentInset().top, RefreshControl::kHeight);
    control->endRefreshing();
    EXPECT_EQ(s.table->contentInset().top, 0);
}
