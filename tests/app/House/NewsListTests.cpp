// The market news: the four tabs and their list pages against the sample server, tab taps and
// swipes, paging, failures, and the row a tap hands on.
#include "../AppTestSupport.h"

#include "AppShell/Shell/QVNavigationController.h"
#include "AppShell/Widgets/XLSwitchView.h"
#include "House/HouseNewToListVC.h"
#include "House/HouseNewsCell.h"
#include "House/HouseNewsViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Label.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <set>

namespace kt = kit::testing;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

namespace {

const char* const kPaths[] = {"new/list", "new/comment", "new/guide", "new/info"};

// Counts the logged requests whose path ends with the given one, whatever server root stands
// before it. Tests take the count before an action and wait for it to grow.
int requestsTo(const QString& path)
{
    const Value log = kit::testing::SampleServer::shared().requests();
    return static_cast<int>(std::count_if(log.elements().begin(), log.elements().end(), [&](const Value& r) {
        return r[QStringLiteral("path")].toString().endsWith(path);
    }));
}

// The page number a news request asked for, in either spelling.
int pageOf(const Value& request)
{
    const Value params = request[QStringLiteral("params")];
    const Value page = params.contains(QStringLiteral("currentPage")) ? params[QStringLiteral("currentPage")]
                                                                      : params[QStringLiteral("currentpage")];
    return page.intValue();
}

// Shows either the whole tabbed screen (openContainer) or one list page (openPage) in a real
// window. Both set the type before show(), which asks the root for its view, so the view is built
// with its type known.
class NewsTabs : public AppTest {
protected:
    // The window goes before the controllers it shows, and the posted deferred deletes are run at
    // the end so that no object of one stack lives on into the next. One test also calls this by
    // hand between rounds; resetting an empty pointer does nothing, so a second run does no harm.
    void TearDown() override
    {
        window.reset();
        navigation.reset();
        news.reset();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openContainer()
    {
        news = std::make_shared<HouseNewToListVC>();
        news->setInformationType(1);
        show(news);
        ASSERT_TRUE(kt::pumpUntil([&] {
            // One list of pages: the begin and end of two separate copies would walk past either.
            const std::vector<HouseNewsViewController*> all = pages();
            // The size is checked first because all_of is true for an empty list, which is what
            // pages() gives before the pager exists.
            return all.size() == 4 &&
                std::all_of(all.begin(), all.end(), [](auto* p) { return p->rows().count() > 0; });
        }));
    }
    // One list page on its own, as the root of a stack.
    void openPage(int type)
    {
        page = std::make_shared<HouseNewsViewController>();
        page->setInformationType(type);
        show(page);
        // In the app a news page sits in the tab pager below the bar; alone, nothing may cover its
        // first rows.
        navigation->setNavigationBarHidden(true);
        // Rows being there does not mean that the header and footer have stopped, and the tests go
        // on to start loads of their own, so both are waited for.
        ASSERT_TRUE(kt::pumpUntil([&] { return page->rows().count() > 0; }));
        idle(page.get());
    }
    void show(const kit::Ref<kit::ViewController>& root)
    {
        navigation = std::make_shared<QVNavigationController>(root);
        window = std::make_unique<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        root->view();
    }
    // Empty while there is no container or pager, so it can be polled during opening. The pointers
    // are borrowed from the pager, and the cast relies on each of its controllers being a news
    // page.
    std::vector<HouseNewsViewController*> pages() const
    {
        std::vector<HouseNewsViewController*> out;
        if (news && news->switchView_)
            for (const auto& c : news->switchView_->vcArray())
                out.push_back(static_cast<HouseNewsViewController*>(c.get()));
        return out;
    }
    // Waits for header and footer alike, since a load can start from either. It returns at once
    // when neither is running, so it proves that a load ended only if one was started before.
    static void idle(HouseNewsViewController* p)
    {
        ASSERT_TRUE(kt::pumpUntil([&] {
            return !kit::RefreshHeader::of(p->mainTable)->isRefreshing() &&
                !kit::RefreshFooter::of(p->mainTable)->isRefreshing();
        }));
    }
    // What the table shows, against dataRows(), which is what the page holds. Comparing the two
    // catches rows that changed without the table being reloaded.
    static int tableRows(HouseNewsViewController* p)
    {
        int rows = 0;
        for (int s = 0; s < p->mainTable->numberOfSections(); ++s)
            rows += p->mainTable->numberOfRowsInSection(s);
        return rows;
    }
    static int dataRows(HouseNewsViewController* p)
    {
        // On the daily tab rows() holds days, so the articles are summed: two days with 2 and 1
        // articles make 3 rows. On the other tabs each entry is a row itself.
        if (p->type() != 1)
            return static_cast<int>(p->rows().count());
        int rows = 0;
        for (const Value& day : p->rows().elements())
            rows += static_cast<int>(day[QStringLiteral("list")].count());
        return rows;
    }

    // A test uses either news or page; the other stays null.
    kit::Ref<HouseNewToListVC> news;
    kit::Ref<HouseNewsViewController> page;
    kit::Ref<QVNavigationController> navigation;
    std::unique_ptr<kit::Window> window;
};

}  // namespace

TEST_F(NewsTabs, OpeningAsksEveryTabForItsFirstPage)
{
    openContainer();
    for (const char* path : kPaths) {
        SCOPED_TRACE(path);
        // The server logs a request as it finishes answering it.
        EXPECT_TRUE(kt::pumpUntil([&] { return requestsTo(QString::fromLatin1(path)) >= 1; }));
        // The wait above accepts one or more, and this line demands exactly one, so a tab that
        // loads twice on opening fails on the count.
        EXPECT_EQ(requestsTo(QString::fromLatin1(path)), 1);
        const Value request = server().lastRequest(QString::fromLatin1(path));
        EXPECT_EQ(pageOf(request), 1);
    }
    const auto all = pages();
    // A failed assertion in openContainer() leaves only that helper, not the test, so the size is
    // checked again before the list is indexed.
    ASSERT_EQ(all.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Types count from 1 and pages from 0: page 0 has type 1, page 3 has type 4.
        EXPECT_EQ(all[static_cast<size_t>(i)]->type(), i + 1);
        EXPECT_EQ(tableRows(all[static_cast<size_t>(i)]), dataRows(all[static_cast<size_t>(i)]));
    }
    // The daily tab groups by day; no day without articles gets a header.
    for (const Value& day : all[0]->rows().elements())
        EXPECT_GT(day[QStringLiteral("list")].count(), 0);
    const double w = kit::Window::screenSize().width();
    // The underline is a quarter of the screen wide: at a width of 400 the first tab's runs from 0
    // to 100.
    EXPECT_EQ(news->tabs_->underline()->frame(), QRectF(0, 44, w / 4, 2));
    EXPECT_TRUE(news->tabButton(1)->isSelected());

    all[0]->mainTable->layoutIfNeeded();
    auto* first = static_cast<HouseNewsCell*>(all[0]->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->typeLab->isHidden());
    EXPECT_FALSE(first->typeLab->image().isNull());
    // The screenshot waits for the pictures, or it would differ with how fast they load.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "news_daily");

    ASSERT_TRUE(kt::tap(news->tabButton(2)));
    const bool settled =
        kt::pumpUntil([&] { return news->switchView_->contentScrollView()->contentOffset().x() == w; });
    ASSERT_TRUE(settled) << news->switchView_->contentScrollView()->contentOffset().x();
    idle(pages()[1]);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "news_reviews");
}

TEST_F(NewsTabs, ATabTapOrASwipeReloadsThatTabFromItsFirstPage)
{
    openContainer();
    const double w = kit::Window::screenSize().width();
    std::vector<QString> posted;
    QObject listener;
    kit::NotificationCenter::defaultCenter().addObserver(
        &listener, HouseNewsNotification::SHOP,
        [&](const kit::Notification& n) { posted.push_back(n.object.toString()); });

    ASSERT_TRUE(kt::tap(news->tabButton(3)));
    // Checked without waiting: the notification, carrying the tab number as text, must have been
    // posted by the time the tap returns.
    EXPECT_EQ(posted, std::vector<QString>{QStringLiteral("3")});
    // The third tab starts at two quarters of the width, which is w / 2.
    EXPECT_EQ(news->tabs_->underline()->frame(), QRectF(w / 2, 44, w / 4, 2));
    EXPECT_TRUE(news->tabButton(3)->isSelected());
    EXPECT_FALSE(news->tabButton(1)->isSelected());
    // Two requests: the one from opening and the reload this tap caused. The reload must ask for
    // page 1, not go on to page 2.
    ASSERT_TRUE(kt::pumpUntil([] { return requestsTo(QStringLiteral("new/guide")) == 2; }));
    EXPECT_EQ(pageOf(server().lastRequest(QStringLiteral("new/guide"))), 1);
    ASSERT_TRUE(kt::pumpUntil([&] { return news->switchView_->contentScrollView()->contentOffset().x() == 2 * w; }));
    idle(pages()[2]);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "news_guide");

    // A swipe from the guide tab to the information tab reloads that one.
    kit::ScrollView* content = news->switchView_->contentScrollView();
    // The finger moves left by the width less 40, which brings in the page to the right.
    ASSERT_TRUE(kt::drag(content, QPointF(w - 20, 200), QPointF(20, 200)));
    ASSERT_TRUE(kt::pumpUntil([] { return requestsTo(QStringLiteral("new/info")) == 2; }));
    EXPECT_EQ(news->tabs_->underline()->frame(), QRectF(3 * w / 4, 44, w / 4, 2));
    EXPECT_TRUE(news->tabButton(4)->isSelected());

    // A tab tapped while the pager's indicator is still sliding after that swipe is where the pages stay.
    ASSERT_TRUE(kt::tap(news->tabButton(1)));
    // Both slides end (the swipe's first) and the pages come to rest.
    EXPECT_TRUE(kt::pumpUntil([&] { return content->contentOffset().x() == 0 && !content->animationTarget(); }));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(content->contentOffset().x(), 0);
    EXPECT_TRUE(news->tabButton(1)->isSelected());

    // A swipe that settles past the named pages counts as the last tab.
    std::vector<QString> info;
    // Observed only from here, after the real swipe to the fourth tab, so the list holds just what
    // the direct call below posts.
    kit::NotificationCenter::defaultCenter().addObserver(
        &listener, HouseNewsNotification::INFO,
        [&](const kit::Notification& n) { info.push_back(n.object.toString()); });
    // Page tags count from 100, so 103 is the page at index 3 and is posted as tab "4".
    news->isScroll(103);
    EXPECT_EQ(info, std::vector<QString>{QStringLiteral("4")});
}

TEST_F(NewsTabs, LoadMoreAppendsAndAFailedOneAsksForTheSamePageAgain)
{
    openPage(4);
    const int first = dataRows(page.get());
    EXPECT_EQ(first, HouseNewsViewController::kPageSize);
    EXPECT_EQ(page->pageIndex(), 1);

    kit::RefreshFooter::of(page->mainTable)->beginRefreshing();
    // The page number moves on only when a load succeeds, as the failure below shows, so waiting
    // for it also waits for the reply.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->pageIndex() == 2; }));
    idle(page.get());
    const int two = dataRows(page.get());
    // Only growth is asked for, so the second page need not be a full one.
    EXPECT_GT(two, first);
    EXPECT_EQ(tableRows(page.get()), two);

    // The fault covers a single request: the load-more after it succeeds.
    server().injectFault(QStringLiteral("new/info"), Fault::ResultFalse, 1, 0, QStringLiteral("资讯暂时无法加载"));
    kit::RefreshFooter::of(page->mainTable)->beginRefreshing();
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("资讯暂时无法加载")));
    idle(page.get());
    EXPECT_EQ(dataRows(page.get()), two);
    EXPECT_EQ(tableRows(page.get()), two);
    // Had the failed load moved the number to 3, the next one would ask for page 4 and page 3
    // would be skipped.
    EXPECT_EQ(page->pageIndex(), 2);

    kit::RefreshFooter::of(page->mainTable)->beginRefreshing();
    ASSERT_TRUE(kt::pumpUntil([&] { return page->pageIndex() == 3; }));
    EXPECT_EQ(pageOf(server().lastRequest(QStringLiteral("new/info"))), 3);
}

TEST_F(NewsTabs, AFailedRefreshKeepsTheRowsTheTableShows)
{
    struct Case {
        const char* name;
        Fault fault;
        double seconds;
        bool message;
    };
    // Only the first case checks for a message, the one the server sends. The 600 second delay is
    // never waited out: the shortened client time-out ends that request.
    const Case cases[] = {
        {"result false", Fault::ResultFalse, 0, true},
        {"not JSON", Fault::NotJson, 0, false},
        {"HTTP 500", Fault::Status500, 0, false},
        {"the echo differs", Fault::EchoMismatch, 0, false},
        {"slower than the time-out", Fault::Delay, 600, false},
    };
    openPage(2);
    // A copy, so that a change to the page's own rows shows up as a difference below.
    const Value before = page->rows().copy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise an error shown in an earlier round could satisfy the check of a later one.
        kit::StatusHUD::clearHistory();
        server().injectFault(QStringLiteral("new/comment"), c.fault, 1, c.seconds, QStringLiteral("测评暂时无法加载"));
        const int sent = requestsTo(QStringLiteral("new/comment"));
        {
            // Optional, so that only the delayed case runs with short time-outs. The block keeps
            // them in force until the request is in the server's log, then ends them so that the
            // next round has the usual ones.
            std::optional<kt::ClientTimeouts> timeouts;
            if (c.fault == Fault::Delay)
                timeouts.emplace(kt::ClientTimeouts::Short);
            kit::RefreshHeader::of(page->mainTable)->beginRefreshing();
            ASSERT_TRUE(kt::pumpUntil([&] { return requestsTo(QStringLiteral("new/comment")) > sent; }));
        }
        idle(page.get());
        EXPECT_EQ(page->rows(), before);
        EXPECT_EQ(tableRows(page.get()), static_cast<int>(before.count()));
        if (c.message) {
            EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("测评暂时无法加载")));
        }
    }
    // The server gone altogether.
    setApiServerRoot(QStringLiteral("http://127.0.0.1:9/"));
    // Nothing can reach the sample server's log now, so the end of the refresh is the only thing
    // to wait for.
    kit::RefreshHeader::of(page->mainTable)->beginRefreshing();
    idle(page.get());
    EXPECT_EQ(page->rows(), before);
    EXPECT_EQ(tableRows(page.get()), static_cast<int>(before.count()));

    // The rows shown can still be opened.
    std::vector<Value> opened;
    QObject listener;
    kit::NotificationCenter::defaultCenter().addObserver(
        &listener, HouseNewsNotification::todetails, [&](const kit::Notification& n) { opened.push_back(n.userInfo); });
    page->mainTable->layoutIfNeeded();
    ASSERT_TRUE(kt::tap(page->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    ASSERT_TRUE(kt::pumpUntil([&] { return !opened.empty(); }));
    ASSERT_TRUE(kt::settle());
    // Read after settling, so that a second notification for the same tap would be counted too.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front()[QStringLiteral("id")], before.at(0)[QStringLiteral("id")]);
}

TEST_F(NewsTabs, ADailyLoadMoreKeepsTheEarlierDays)
{
    openPage(1);
    const Value before = page->rows().copy();
    const int firstRows = dataRows(page.get());
    kit::RefreshFooter::of(page->mainTable)->beginRefreshing();
    ASSERT_TRUE(kt::pumpUntil([&] { return page->pageIndex() == 2; }));
    idle(page.get());
    // A daily page is measured in articles, not days: the second adds kPageSize articles, however
    // many days they fall on.
    EXPECT_EQ(dataRows(page.get()), firstRows + HouseNewsViewController::kPageSize);
    EXPECT_EQ(page->rows().at(0)[QStringLiteral("timespan")], before.at(0)[QStringLiteral("timespan")]);
    std::set<QString> days;
    for (const Value& day : page->rows().elements())
        EXPECT_TRUE(days.insert(day[QStringLiteral("timespan")].toString()).second);
    EXPECT_EQ(tableRows(page.get()), dataRows(page.get()));
}

TEST_F(NewsTabs, ATappedRowIsHandedOnWithItsTab)
{
    struct Case {
        int type;
        bool badge;
    };
    // The daily tab shows a badge in its rows. The reviews tab hides it, and the title then starts
    // at kTitleX.
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.type);
        openPage(c.type);
        std::vector<Value> opened;
        QObject listener;
        kit::NotificationCenter::defaultCenter().addObserver(
            &listener, HouseNewsNotification::todetails,
            [&](const kit::Notification& n) { opened.push_back(n.userInfo); });
        // Once the list has settled, and apart from the tap before (the taps' own clock, which
        // double clicks are told by), so that the two do not make a double click.
        ASSERT_TRUE(kt::settle());
        QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
        page->mainTable->layoutIfNeeded();
        auto* cell = static_cast<HouseNewsCell*>(page->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->typeLab->isHidden(), !c.badge);
        if (!c.badge) {
            EXPECT_EQ(cell->titleLab->frame().x(), HouseNewsCell::kTitleX);
        }
        ASSERT_TRUE(kt::tap(cell));
        ASSERT_EQ(opened.size(), 1u);
        // The first row shown is the first article of the first day on the daily tab, and the
        // first entry itself on the other.
        const Value row = c.type == 1 ? page->rows().at(0)[QStringLiteral("list")].at(0) : page->rows().at(0);
        EXPECT_EQ(opened.front()[QStringLiteral("id")], row[QStringLiteral("id")]);
        EXPECT_EQ(opened.front()[QStringLiteral("title")], row[QStringLiteral("title")]);
        // The row's own kind, where it has one, stands over the tab number.
        EXPECT_EQ(opened.front()[QStringLiteral("type")],
                  row.contains(QStringLiteral("type")) ? row[QStringLiteral("type")] : Value(QString::number(c.type)));
        // Takes this round's stack down so that the next openPage() starts from empty members; the
        // fixture's own call after the test then finds little left to do.
        TearDown();
    }
}

TEST_F(NewsTabs, ALoadMoreOvertakenByARefreshIsDropped)
{
    openPage(4);
    const Value firstPage = page->rows().copy();
    // The load-more is slow; the refresh that follows answers first.
    server().injectFault(QStringLiteral("new/info"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    const int asked = requestsTo(QStringLiteral("new/info"));
    {
        // Held time-outs keep the client from giving up on the slow request. They are needed until
        // that request has gone out, which the wait for the count ensures.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        kit::RefreshFooter::of(page->mainTable)->beginRefreshing();
        ASSERT_TRUE(kt::pumpUntil([&] { return requestsTo(QStringLiteral("new/info")) == asked + 1; }));
    }
    kit::RefreshHeader::of(page->mainTable)->beginRefreshing();
    idle(page.get());
    // The slow page arrives after the refresh has ended.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    // The late reply must have been dealt with before the checks, or they would pass merely
    // because it had not come yet.
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_EQ(page->rows(), firstPage);
    // If the late page were taken in, its rows would follow the first page's and the number would
    // be 2. The next load-more must ask for page 2 again.
    EXPECT_EQ(page->pageIndex(), 1);
    EXPECT_EQ(tableRows(page.get()), static_cast<int>(firstPage.count()));
}
