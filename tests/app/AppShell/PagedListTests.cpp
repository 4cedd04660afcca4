// The paging of list screens: the rules without a window (which page, or which size of a growing
// page, is asked for, what a reply does to the rows, which replies no longer count), then the
// binding to a real table's refresh header and load-more footer: every load ends exactly once,
// and nothing is left spinning.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Paging/PagedList.h"
#include "AppShell/Paging/PagedListTable.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Label.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using kit::Value;
using Load = PagedList::Load;
using Outcome = PagedList::Outcome;
namespace kt = kit::testing;

namespace {

Value rows(std::initializer_list<const char*> names)
{
    Value list = Value::array();
    for (const char* name : names)
        list.append(Value::dictionary({{"name", name}}));
    return list;
}

QStringList names(const Value& list)
{
    QStringList out;
    for (const Value& row : list.elements())
        out << row["name"].toString();
    return out;
}

// What a server holding `all` (in its order) answers to a request: that page of that size.
Value serve(const QStringList& all, const PagedList::Request& request)
{
    Value page = Value::array();
    for (const QString& name : all.mid((request.page - 1) * request.pageSize, request.pageSize))
        page.append(Value::dictionary({{"name", name}}));
    return page;
}

}  // namespace

TEST(PagedList, PageNumbersMoveOnlyWhenAPageArrives)
{
    PagedList list(2);
    PagedList::Request first = list.begin(Load::First);
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(first.pageSize, 2);
    EXPECT_EQ(list.arrived(first.ticket, rows({"a", "b"})), Outcome::Applied);
    EXPECT_EQ(list.page(), 1);

    // A load-more that fails keeps the rows and the page: the next one asks for the same page.
    PagedList::Request more = list.begin(Load::More);
    EXPECT_EQ(more.page, 2);
    EXPECT_EQ(list.failed(more.ticket), Outcome::Kept);
    EXPECT_EQ(list.page(), 1);
    EXPECT_EQ(names(list.rows()), QStringList({"a", "b"}));
    more = list.begin(Load::More);
    EXPECT_EQ(more.page, 2);
    EXPECT_EQ(list.arrived(more.ticket, rows({"c"})), Outcome::Applied);
    EXPECT_EQ(list.page(), 2);
    EXPECT_EQ(names(list.rows()), QStringList({"a", "b", "c"})) << "later pages are appended";

    // A failed refresh keeps what is shown, too.
    const PagedList::Request refresh = list.begin(Load::Refresh);
    EXPECT_EQ(list.failed(refresh.ticket), Outcome::Kept);
    EXPECT_EQ(list.page(), 2);
    EXPECT_EQ(list.rows().count(), 3);
    EXPECT_FALSE(list.pending());
}

TEST(PagedList, PageOneReplacesTheRowsEvenWhenEmpty)
{
    PagedList list(10);
    list.arrived(list.begin(Load::First).ticket, rows({"a", "b"}));
    list.arrived(list.begin(Load::More).ticket, rows({"c"}));

    list.arrived(list.begin(Load::Refresh).ticket, rows({"x"}));
    EXPECT_EQ(names(list.rows()), QStringList({"x"}));
    EXPECT_EQ(list.page(), 1);

    // An empty first page (a filter nothing matches) empties the list; so does a reply without a
    // list at all.
    for (const Value& empty : {Value::array(), Value(), Value::dictionary()}) {
        list.arrived(list.begin(Load::More).ticket, rows({"y"}));
        ASSERT_GT(list.rows().count(), 0);
        EXPECT_EQ(list.arrived(list.begin(Load::Refresh).ticket, empty), Outcome::Applied);
        EXPECT_EQ(list.rows().count(), 0);
        EXPECT_EQ(list.page(), 1);
    }
}

// Pull-ups past the end of the list keep what is shown and keep asking for the first page that
// came back empty, so rows the server gains later show in their place instead of being skipped.
TEST(PagedList, PullUpsPastTheEndAskForTheSamePage)
{
    QStringList server = {"a", "b", "c", "d"};
    PagedList list(2);
    list.arrived(list.begin(Load::First).ticket, rows({"a", "b"}));
    PagedList::Request more = list.begin(Load::More);
    list.arrived(more.ticket, serve(server, more));
    EXPECT_FALSE(list.atEnd()) << "a full page may have more behind it";
    for (int pull = 0; pull < 2; ++pull) {
        more = list.begin(Load::More);
        EXPECT_EQ(more.page, 3);
        EXPECT_EQ(list.arrived(more.ticket, serve(server, more)), Outcome::Applied);
        EXPECT_EQ(list.page(), 2);
        EXPECT_EQ(names(list.rows()), server);
        EXPECT_TRUE(list.atEnd());
    }
    server << "e"
           << "f"
           << "g";
    more = list.begin(Load::More);
    EXPECT_EQ(more.page, 3);
    list.arrived(more.ticket, serve(server, more));
    EXPECT_EQ(names(list.rows()), server.mid(0, 6));
    EXPECT_EQ(list.page(), 3);
    EXPECT_FALSE(list.atEnd());
    more = list.begin(Load::More);
    list.arrived(more.ticket, serve(server, more));
    EXPECT_TRUE(list.atEnd()) << "a page short of its size is the last";
    EXPECT_FALSE(list.failed(list.begin(Load::More).ticket) == Outcome::Applied);
    EXPECT_TRUE(list.atEnd()) << "a failure changes nothing";
    list.clear();
    EXPECT_FALSE(list.atEnd());
}

// A full page that brings the rows to the count the server gives for the whole list is its last;
// a page that stops short of the count is not, nor is one whose reply gives no count.
TEST(PagedList, AFullPageReachingTheServersCountIsTheLast)
{
    PagedList list(2);
    list.arrived(list.begin(Load::First).ticket, rows({"a", "b"}), 4);
    EXPECT_FALSE(list.atEnd());
    list.arrived(list.begin(Load::More).ticket, rows({"c", "d"}), 4);
    EXPECT_TRUE(list.atEnd());
    list.arrived(list.begin(Load::Refresh).ticket, rows({"a", "b"}));
    EXPECT_FALSE(list.atEnd()) << "no count given";
    list.arrived(list.begin(Load::Refresh).ticket, rows({"a", "b"}), 2);
    EXPECT_TRUE(list.atEnd());
}

// A growing list asks for page 1 every time: a pull-up for the size reached plus the step, any
// other load for the size reached, and each reply replaces the rows, so at the end of the list
// the rows are the server's whole list, once. The size reached moves only when a page arrives.
TEST(PagedList, AGrowingListAsksForMoreOfPageOneAndReplacesTheRows)
{
    QStringList server;
    for (int n = 0; n < 12; ++n)
        server << QStringLiteral("c%1").arg(n);
    PagedList list(PagedList::Growing{5, 5});
    EXPECT_TRUE(list.isGrowing());
    struct Step {
        const char* name;
        Load load;
        bool fails;
        int asked;  // the page size asked for
        int shown;  // the rows shown after the reply
        bool atEnd;
    };
    const Step steps[] = {
        {"the first load", Load::First, false, 5, 5, false},
        {"a pull-up", Load::More, false, 10, 10, false},
        {"a failed pull-up keeps the rows", Load::More, true, 15, 10, false},
        {"the next pull-up asks the same size again, and reaches the end", Load::More, false, 15, 12, true},
        {"a pull-down asks for the size reached", Load::Refresh, false, 15, 12, true},
        {"a pull-up past the end shows each comment once", Load::More, false, 20, 12, true},
        {"and the size still grows", Load::More, false, 25, 12, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const PagedList::Request request = list.begin(step.load);
        EXPECT_EQ(request.page, 1);
        EXPECT_EQ(request.pageSize, step.asked);
        if (step.fails)
            EXPECT_EQ(list.failed(request.ticket), Outcome::Kept);
        else
            EXPECT_EQ(list.arrived(request.ticket, serve(server, request)), Outcome::Applied);
        EXPECT_EQ(names(list.rows()), server.mid(0, step.shown));
        EXPECT_EQ(list.page(), 1);
        EXPECT_EQ(list.atEnd(), step.atEnd);
    }
    EXPECT_EQ(list.pageSize(), 25);

    // The server gains a comment at the top: the next pull-down shows it, and drops none.
    server.prepend("new");
    const PagedList::Request refresh = list.begin(Load::Refresh);
    list.arrived(refresh.ticket, serve(server, refresh));
    EXPECT_EQ(names(list.rows()), server);

    // Emptied for another choice, the list starts again from the first size.
    list.clear();
    EXPECT_EQ(list.begin(Load::First).pageSize, 5);
    EXPECT_EQ(list.rows().count(), 0);
}

TEST(PagedList, RepliesOfReplacedLoadsAreDropped)
{
    struct Case {
        const char* name;
        Load replaced;
        Load by;
    };
    const Case cases[] = {
        {"a refresh replaced by a refresh (two filters in a row)", Load::Refresh, Load::Refresh},
        {"a load-more replaced by a refresh", Load::More, Load::Refresh},
        {"the first load replaced by a refresh", Load::First, Load::Refresh},
        {"a refresh replaced by a load-more", Load::Refresh, Load::More},
    };
    for (const bool growing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(growing ? "growing" : "paged");
            PagedList list = growing ? PagedList(PagedList::Growing{10, 10}) : PagedList(10);
            list.arrived(list.begin(Load::First).ticket, rows({"a"}));
            const PagedList::Request old = list.begin(c.replaced);
            const PagedList::Request current = list.begin(c.by);
            EXPECT_EQ(list.arrived(old.ticket, rows({"stale"})), Outcome::Dropped);
            EXPECT_EQ(list.failed(old.ticket), Outcome::Dropped);
            EXPECT_EQ(names(list.rows()), QStringList({"a"}));
            EXPECT_EQ(list.page(), 1);
            EXPECT_EQ(list.pageSize(), 10) << "a replaced pull-up grows nothing";
            EXPECT_EQ(list.arrived(current.ticket, rows({"new"})), Outcome::Applied);
            EXPECT_FALSE(names(list.rows()).contains("stale"));
            // Once answered, the same ticket counts no more.
            EXPECT_EQ(list.arrived(current.ticket, rows({"again"})), Outcome::Dropped);
        }
    }
}

TEST(PagedList, PageKeysAndGroupedRows)
{
    PagedList list(5);
    const PagedList::Request request = list.begin(Load::First);
    EXPECT_EQ(request.parameters(PagedList::PageKeys::Lower), Value::dictionary({{"currentpage", 1}, {"pagesize", 5}}));
    EXPECT_EQ(request.parameters(PagedList::PageKeys::Camel), Value::dictionary({{"currentPage", 1}, {"pageSize", 5}}));

    // A list that groups its rows merges each page its own way, the first page included.
    list.setMerge([](Value& all, const Value& page) {
        for (const Value& row : page.elements()) {
            if (!row["name"].toString().isEmpty())
                all.append(row);
        }
    });
    list.arrived(request.ticket, rows({"a", ""}));
    list.arrived(list.begin(Load::More).ticket, rows({"", "b"}));
    EXPECT_EQ(names(list.rows()), QStringList({"a", "b"}));
}

namespace {

// A table in a window showing the pager's rows, the fetches the pager asks for and the loads it
// reports ended.
class PagedTable : public ::testing::Test, public kit::TableViewDataSource {
protected:
    void SetUp() override
    {
        window = std::make_unique<kit::Window>();
        window->makeKeyAndVisible();
        table = new kit::TableView(QRectF(0, 0, 320, 480));
        window->addSubview(table);
        table->setDataSource(this);
        pager = std::make_unique<PagedListTable>(10);
        pager->attach(
            table, [this](const PagedList::Request& request) { fetched.push_back(request); },
            [this](Load load) { ++ended[load]; });
        kt::settle();
    }

    void TearDown() override
    {
        pager.reset();
        table->setDataSource(nullptr);
        window.reset();
    }

    int numberOfRowsInSection(kit::TableView&, int) override { return pager ? pager->count() : 0; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) override
    {
        auto* cell = new kit::TableViewCell();
        cell->textLabel()->setText(pager->rows().at(indexPath.row)["name"].toString());
        return cell;
    }

    kit::RefreshHeader* header() const { return kit::RefreshHeader::of(table); }
    kit::RefreshFooter* footer() const { return kit::RefreshFooter::of(table); }
    const PagedList::Request& last() const { return fetched.back(); }

    std::unique_ptr<kit::Window> window;
    kit::TableView* table = nullptr;
    std::unique_ptr<PagedListTable> pager;
    std::vector<PagedList::Request> fetched;
    std::map<Load, int> ended;
};

}  // namespace

TEST_F(PagedTable, PullingTheHeaderReplacesAndTheFooterAppends)
{
    pager->loadFirstPage();
    ASSERT_EQ(fetched.size(), 1u);
    pager->arrived(last().ticket, rows({"a", "b"}));
    EXPECT_EQ(ended[Load::First], 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);

    footer()->beginRefreshing();
    ASSERT_EQ(fetched.size(), 2u);
    EXPECT_EQ(last().load, Load::More);
    EXPECT_EQ(last().page, 2);
    pager->arrived(last().ticket, rows({"c"}));
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);

    header()->beginRefreshing();
    ASSERT_EQ(fetched.size(), 3u);
    EXPECT_EQ(last().load, Load::Refresh);
    EXPECT_EQ(last().page, 1);
    pager->arrived(last().ticket, Value::array());
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "an empty first page empties the table";
    EXPECT_EQ(ended[Load::More], 1);
    EXPECT_EQ(ended[Load::Refresh], 1);
}

TEST_F(PagedTable, EachLoadEndsItsHeaderOrFooterOnce)
{
    pager->loadFirstPage();
    pager->arrived(last().ticket, rows({"a"}));

    // A load-more overtaken by a refresh: the footer stops at once, its late reply touches nothing.
    footer()->beginRefreshing();
    const PagedList::Request more = last();
    header()->beginRefreshing();
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_EQ(ended[Load::More], 1);
    const PagedList::Request refresh = last();
    EXPECT_EQ(pager->arrived(more.ticket, rows({"stale"})), Outcome::Dropped);
    EXPECT_EQ(ended[Load::More], 1);
    EXPECT_TRUE(header()->isRefreshing()) << "the refresh is still under way";

    // A reload from code while the header spins (a second filter chosen quickly) still asks again;
    // the replaced refresh ends there, and the header goes on spinning for the newer load, which
    // stops it with its reply.
    pager->reload();
    ASSERT_EQ(fetched.size(), 4u);
    const PagedList::Request newer = last();
    EXPECT_NE(newer.ticket, refresh.ticket);
    EXPECT_EQ(ended[Load::Refresh], 1);
    EXPECT_EQ(pager->arrived(refresh.ticket, rows({"old filter"})), Outcome::Dropped);
    EXPECT_TRUE(header()->isRefreshing());
    EXPECT_EQ(pager->arrived(newer.ticket, rows({"new filter"})), Outcome::Applied);
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_EQ(ended[Load::Refresh], 2);
    EXPECT_EQ(names(pager->rows()), QStringList({"new filter"}));

    // A failure ends its control once and keeps the rows.
    footer()->beginRefreshing();
    EXPECT_EQ(pager->failed(last().ticket), Outcome::Kept);
    EXPECT_EQ(pager->failed(last().ticket), Outcome::Dropped);
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_EQ(ended[Load::More], 2);
    EXPECT_EQ(names(pager->rows()), QStringList({"new filter"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

// A load replaced by one of its own kind (a second filter while the first loads, the footer asked
// again from code) ends there, once. Its header or footer spins on for the newer load, which
// stops it whether it arrives or fails; the replaced load's late reply or failure changes
// nothing. A binding that goes stops what still spins.
TEST_F(PagedTable, ALoadReplacedByOneOfItsKindEndsOnce)
{
    struct Case {
        const char* name;
        Load load;
        std::function<void()> first;
        std::function<void()> again;
        std::function<bool()> spinning;
    };
    const Case cases[] = {
        {"the first load twice", Load::First, [&] { pager->loadFirstPage(); }, [&] { pager->loadFirstPage(); },
         [] { return false; }},
        {"a pull-down, then a reload from code", Load::Refresh, [&] { header()->beginRefreshing(); },
         [&] { pager->reload(); }, [&] { return header()->isRefreshing(); }},
        {"two reloads from code", Load::Refresh, [&] { pager->reload(); }, [&] { pager->reload(); },
         [&] { return header()->isRefreshing(); }},
        {"a pull-up, then a load-more from code", Load::More, [&] { footer()->beginRefreshing(); },
         [&] { pager->loadMore(); }, [&] { return footer()->isRefreshing(); }},
    };
    for (const bool newerFails : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(newerFails ? "the newer load fails" : "the newer load arrives");
            pager->loadFirstPage();
            pager->arrived(last().ticket, rows({"a"}));
            ended.clear();

            c.first();
            const PagedList::Request old = last();
            c.again();
            const PagedList::Request newer = last();
            ASSERT_NE(old.ticket, newer.ticket);
            EXPECT_EQ(ended[c.load], 1) << "the replaced load ends when replaced";
            EXPECT_EQ(c.spinning(), c.load != Load::First);
            EXPECT_EQ(pager->arrived(old.ticket, rows({"stale"})), Outcome::Dropped);
            EXPECT_EQ(pager->failed(old.ticket), Outcome::Dropped);
            EXPECT_EQ(ended[c.load], 1);
            EXPECT_EQ(c.spinning(), c.load != Load::First) << "a late reply stops nothing of the newer load";

            if (newerFails)
                EXPECT_EQ(pager->failed(newer.ticket), Outcome::Kept);
            else
                EXPECT_EQ(pager->arrived(newer.ticket, rows({"new"})), Outcome::Applied);
            EXPECT_EQ(ended[c.load], 2);
            EXPECT_EQ(ended.size(), 1u) << "no other kind of load ended";
            EXPECT_FALSE(header()->isRefreshing());
            EXPECT_FALSE(footer()->isRefreshing());
            EXPECT_FALSE(names(pager->rows()).contains("stale"));
        }
    }

    header()->beginRefreshing();
    ended.clear();
    pager.reset();
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_TRUE(ended.empty()) << "the screen going is not told";
}

namespace {

Value manyRows(int count)
{
    Value list = Value::array();
    for (int n = 0; n < count; ++n)
        list.append(Value::dictionary({{"name", QStringLiteral("row %1").arg(n)}}));
    return list;
}

bool firstRowVisible(kit::TableView* table)
{
    table->layoutIfNeeded();
    const auto visible = table->indexPathsForVisibleRows();
    return !visible.empty() && visible.front() == kit::IndexPath::forRow(0, 0) &&
        table->visibleContentRect().contains(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
}

}  // namespace

// A list scrolled far down gets a short new page 1 (a filter chosen): it shows the page from its
// top, whether the reply came while the glide to the header was still under way or after it.
// A pull-down's header still slides away as it did, and later pages leave the list down there.
TEST_F(PagedTable, PageOneShowsFromTheTop)
{
    kt::VirtualClock clock;
    struct Case {
        const char* name;
        double glide;  // seconds of the glide to the header before the reply
    };
    for (const Case c : {Case{"reply before the glide moved", 0}, Case{"reply halfway through the glide", 0.1},
                         Case{"reply with the header in view", 2}}) {
        SCOPED_TRACE(c.name);
        pager->loadFirstPage();
        pager->arrived(last().ticket, manyRows(10));
        pager->loadMore();
        pager->arrived(last().ticket, manyRows(20));
        table->layoutIfNeeded();
        table->setContentOffset(table->maximumContentOffset());
        ASSERT_GT(table->contentOffset().y(), 800);

        pager->reload();  // a filter chosen
        clock.advance(c.glide);
        pager->arrived(last().ticket, rows({"only"}));
        EXPECT_LE(table->contentOffset().y(), 0) << "never a glide back over the empty space";
        clock.advance(2);
        EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
        EXPECT_TRUE(firstRowVisible(table));
        EXPECT_FALSE(header()->isRefreshing());
    }

    header()->beginRefreshing();  // a pull-down
    clock.advance(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), -kit::RefreshHeader::kHeight);
    pager->arrived(last().ticket, manyRows(30));
    EXPECT_LT(table->contentOffset().y(), 0) << "the header slides away rather than vanishing";
    clock.advance(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
    EXPECT_TRUE(firstRowVisible(table));

    table->layoutIfNeeded();
    const double down = table->maximumContentOffset().y() / 2;
    table->setContentOffset(QPointF(0, down));
    pager->loadMore();  // the footer, begun from code, brings itself into view
    pager->arrived(last().ticket, manyRows(5));
    clock.advance(1);
    EXPECT_GE(table->contentOffset().y(), down) << "a later page never takes the list back to its top";
}

// A growing list's pull-up replaces the rows with the longer list but leaves the list where it
// was, so the reader goes on below the rows already read; a pull-down still shows it from the top.
TEST_F(PagedTable, AGrowingPullUpKeepsTheListWhereItIs)
{
    kt::VirtualClock clock;
    pager = std::make_unique<PagedListTable>(PagedList::Growing{20, 20});
    pager->attach(
        table, [this](const PagedList::Request& request) { fetched.push_back(request); },
        [this](Load load) { ++ended[load]; });
    pager->loadFirstPage();
    pager->arrived(last().ticket, manyRows(20));
    table->layoutIfNeeded();
    table->setContentOffset(table->maximumContentOffset());
    const double down = table->contentOffset().y();
    ASSERT_GT(down, 0);

    footer()->beginRefreshing();
    EXPECT_EQ(last().page, 1);
    EXPECT_EQ(last().pageSize, 40);
    pager->arrived(last().ticket, manyRows(40));
    clock.advance(1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 40);
    EXPECT_GE(table->contentOffset().y(), down);
    EXPECT_FALSE(footer()->isRefreshing());

    pager->reload();
    EXPECT_EQ(last().pageSize, 40);
    pager->arrived(last().ticket, manyRows(40));
    clock.advance(2);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
}

// An empty first page says so in the heading strip when the screen gave a text, and only then;
// rows, or a list emptied for a new choice, take it away again.
// After the list's last page the footer goes, and comes back with a full page 1; a footer the
// screen hid stays hidden.
TEST_F(PagedTable, AfterTheLastPageTheFooterGoes)
{
    const auto page = [](int size) {
        Value list = Value::array();
        for (int n = 0; n < size; ++n)
            list.append(Value::dictionary({{"name", QString::number(n)}}));
        return list;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool hidden;
    };
    const Step steps[] = {
        {"a full first page",
         [&] {
             pager->loadFirstPage();
             pager->arrived(last().ticket, page(10));
         },
         false},
        {"a short second page",
         [&] {
             pager->loadMore();
             pager->arrived(last().ticket, page(3));
         },
         true},
        {"a failed refresh",
         [&] {
             pager->reload();
             pager->failed(last().ticket);
         },
         true},
        {"a full page 1 again",
         [&] {
             pager->reload();
             pager->arrived(last().ticket, page(10));
         },
         false},
        {"an empty page after it",
         [&] {
             pager->loadMore();
             pager->arrived(last().ticket, Value());
         },
         true},
        {"emptied for a new choice", [&] { pager->clear(); }, false},
        {"a short page 1",
         [&] {
             pager->reload();
             pager->arrived(last().ticket, page(1));
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(footer()->isHidden(), step.hidden);
        EXPECT_FALSE(footer()->isRefreshing());
    }
    pager->reload();
    pager->arrived(last().ticket, page(10));
    footer()->setHidden(true);  // the screen's own choice
    pager->reload();
    pager->arrived(last().ticket, page(10));
    EXPECT_TRUE(footer()->isHidden());
}

TEST_F(PagedTable, AnEmptyFirstPageSaysSo)
{
    pager->loadFirstPage();
    pager->arrived(last().ticket, Value::array());
    EXPECT_FALSE(pager->emptyNotice()) << "no text, nothing said";

    const QString text = QStringLiteral("  无符合条件的楼盘，请重新筛选");
    pager->setEmptyText(text);
    kit::Label* notice = pager->emptyNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), text);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->frame(), QRectF(0, 0, 320, 30));
    EXPECT_EQ(notice->backgroundColor(), AppStyle::Colour::footer);
    EXPECT_EQ(notice->textColor(), AppStyle::Colour::muted);

    struct Step {
        const char* name;
        std::function<void()> act;
        bool says;
    };
    const Step steps[] = {
        {"a first page with rows",
         [&] {
             pager->reload();
             pager->arrived(last().ticket, rows({"a"}));
         },
         false},
        {"an empty load-more after rows",
         [&] {
             pager->loadMore();
             pager->arrived(last().ticket, Value());
         },
         false},
        {"an empty first page again",
         [&] {
             pager->reload();
             pager->arrived(last().ticket, Value());
         },
         true},
        {"a failed refresh keeps what is said",
         [&] {
             pager->reload();
             pager->failed(last().ticket);
         },
         true},
        {"emptied for a new choice", [&] { pager->clear(); }, false},
        {"that choice's empty page",
         [&] {
             pager->reload();
             pager->arrived(last().ticket, Value());
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(pager->emptyNotice() != nullptr, step.says);
        EXPECT_EQ(table->numberOfRowsInSection(0), pager->count());
    }

    // Under a table header, the strip sits below it.
    table->setTableHeaderView(new kit::View(QRectF(0, 0, 320, 42)));
    pager->reload();
    pager->arrived(last().ticket, Value::array());
    ASSERT_TRUE(pager->emptyNotice());
    EXPECT_EQ(pager->emptyNotice()->frame().top(), 42);
}
