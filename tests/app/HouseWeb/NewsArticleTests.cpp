// The news article and dynamic pages on the real web engine, against the sample server's
// article page: how the address is made, the picture link that opens the photo browser, the
// share, and the ways in from the home tab and the news tabs.
#include "../AppTestSupport.h"

#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "House/ProjectPage/DynamicInfoViewController.h"
#include "House/HomeViewController.h"
#include "House/HouseNewToListVC.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/HouseNewsViewController.h"
#include "kit/services/Analytics.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Label.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QTcpServer>

namespace kt = kit::testing;
using kit::Value;

namespace {

// Drives the article page and the dynamic page inside a real navigation controller and window,
// mostly with rows fetched from the sample server. A test builds its page with article() or
// show(), which makes it the root and asks for its view, then waits until the page has loaded
// before it uses anything that depends on the content. For the article page, the enabled share
// button is the sign of a finished load. The share outbox and the analytics records are shared by
// the whole process, so SetUp empties them before each test, and TearDown closes sheets, alerts
// and HUD before it drops the window.
class NewsArticle : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        kit::Analytics::clearRecords();
        kit::ShareSheet::clearOutbox();
        kit::SettingsFile::standard().setBool(true, UserDefaultKey::FIRSTRUN);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    }
    // Must bear running twice in one test: the address test calls it after each case and the
    // framework calls it again at the end, when reset() on the empty pointers does nothing.
    void TearDown() override
    {
        for (kit::ActionSheet* sheet : kit::ActionSheet::visibleActionSheets())
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        kit::StatusHUD::dismiss();
        // The window goes before the navigation controller it shows.
        window.reset();
        navigation.reset();
        // Objects handed to deleteLater() normally wait for the event loop, which may not run
        // again before the next test; this deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Pages under test become the root of a fresh stack, so there is no earlier page below them.
    void show(const kit::Ref<kit::ViewController>& root)
    {
        navigation = std::make_shared<QVNavigationController>(root);
        window = std::make_unique<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Asking for the view makes sure it is loaded, because callers read its controls as soon
        // as show() returns.
        root->view();
    }
    // The dictionary and the tag go in before show() loads the view, so the page has both when it
    // makes its address. A tag of 0 means the setter isn't called and the page keeps its own
    // default.
    kit::Ref<HouseNewsDetailsVC> article(const Value& info, int fromTag = 0)
    {
        auto page = std::make_shared<HouseNewsDetailsVC>();
        page->setInfoDic(info);
        if (fromTag)
            page->setFromTag(fromTag);
        show(page);
        return page;
    }
    // Returns false if the button is still disabled when the wait gives up, so callers assert on
    // the result.
    static bool loaded(const kit::Ref<HouseNewsDetailsVC>& page)
    {
        return kt::pumpUntil([&] { return page->shareButton()->isEnabled(); });
    }
    // A news row of the server, as the lists hand it on.
    static Value newsRow()
    {
        const Value reply =
            server().call(QStringLiteral("app/v1/new/info"),
                          Value::dictionary({{QStringLiteral("currentpage"), 1}, {QStringLiteral("pagesize"), 1}}));
        return reply[QStringLiteral("data")][QStringLiteral("list")].at(0);
    }
    // The server's root ends in a slash, while the paths joined to this one begin with a slash;
    // dropping the last character avoids a double slash.
    static QString root()
    {
        QString r = server().root();
        r.chop(1);
        return r;
    }
    // Turns the callback form into a plain call by running the event loop until the answer comes.
    // The separate flag is needed because the answer itself may be an empty value.
    static Value evaluate(kit::WebView* web, const QString& script)
    {
        Value answer;
        bool done = false;
        web->evaluateJavaScript(script, [&](const Value& v) {
            answer = v;
            done = true;
        });
        kt::pumpUntil([&] { return done; });
        return answer;
    }

    // Declared before the window, so that by the rule of reverse destruction the window is
    // destroyed first here too.
    kit::Ref<QVNavigationController> navigation;
    std::unique_ptr<kit::Window> window;
};

}  // namespace

TEST_F(NewsArticle, TheAddressComesFromTheKeyTheOpenerNames)
{
    struct Case {
        const char* name;
        Value info;
        int fromTag;
        QString expected;
    };
    // The first two cases hold both id and nid with different numbers, so a wrong choice of key
    // shows: tag 0 must give 7, not 8, and tag 10 must give 25, not 7. With tag 11 the url is used
    // as it stands, without ios=1 added.
    const Case cases[] = {
        {"id", Value::dictionary({{QStringLiteral("id"), 7}, {QStringLiteral("nid"), 8}}), 0,
         root() + QStringLiteral("/app/html/news.html?id=7&ios=1")},
        {"nid", Value::dictionary({{QStringLiteral("id"), 7}, {QStringLiteral("nid"), 25}}), 10,
         root() + QStringLiteral("/app/html/news.html?id=25&ios=1")},
        {"whole address",
         Value::dictionary({{QStringLiteral("url"), server().root() + QStringLiteral("app/html/abouts.html")}}), 11,
         server().root() + QStringLiteral("app/html/abouts.html")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = article(c.info, c.fromTag);
        EXPECT_EQ(page->urlstr(), c.expected);
        // The share waits for the page.
        EXPECT_FALSE(page->shareButton()->isEnabled());
        ASSERT_TRUE(loaded(page));
        // The web view must have requested that address, not just the page have worked it out.
        EXPECT_EQ(page->mainWebVIew->requestURL(), c.expected);
        // Clears this case's window and stack before the next case builds its own.
        TearDown();
    }
}

TEST_F(NewsArticle, APictureTapOpensTheBrowserOnThatPicture)
{
    const Value row = newsRow();
    auto page = article(row);
    ASSERT_TRUE(loaded(page));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(page->mainWebVIew); }));
    kt::screenshot(window.get(), "news_article");
    // Noted before the tap, to be compared once the browser is open.
    const QString address = page->mainWebVIew->requestURL();

    // The article's own script makes the link when a picture is tapped, where it has pictures;
    // a link of the same form stands in for one otherwise.
    const QString script =
        QStringLiteral("(function(){var p=document.querySelectorAll('img.photo');"
                       "if(p.length>1){p[1].click();return p.length;}"
                       "location.href='iosapp#%1/a_thumbnail.jpg|%1/b_thumbnail.jpg#%1/b_thumbnail.jpg';return 2;})()")
            .arg(root());
    // Both branches of the script aim at the second picture, so index 1 is right whichever one
    // ran. The count only proves that there are at least two pictures to tell apart.
    const int count = evaluate(page->mainWebVIew, script).intValue();
    ASSERT_GE(count, 2);
    // The link is acted on after the script has returned its count, hence the wait.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->photoBrowser() != nullptr; }));
    auto browser = page->photoBrowser();
    EXPECT_EQ(browser->currentPhotoIndex(), 1u);
    // The page stays: a round trip through it comes back after any navigation the link began.
    evaluate(page->mainWebVIew, QStringLiteral("0"));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    EXPECT_EQ(page->mainWebVIew->requestURL(), address);
    kt::screenshot(window.get(), "news_article_photos");
}

TEST_F(NewsArticle, PictureLinksSwapThumbnailsAndFallBackToTheFirstPicture)
{
    auto page = article(newsRow());
    ASSERT_TRUE(loaded(page));
    struct Case {
        const char* name;
        QString link;
        bool opens;
        unsigned index;
    };
    const QString base = root() + QStringLiteral("/upload/");
    // Before the link reaches the page, arg() fills in the base. In the escaped case %23 and %7
    // also look like place markers, but one arg() call replaces only the lowest number, here each
    // %1, so the escapes survive. A second arg() on that string would damage them.
    const Case cases[] = {
        {"second picture",
         QStringLiteral("http://h/x/iosapp#%1p1_thumbnail.jpg|%1p2_thumbnail.jpg#%1p2_thumbnail.jpg").arg(base), true,
         1},
        {"not listed", QStringLiteral("http://h/x/iosapp#%1p1_thumbnail.jpg|%1p2_thumbnail.jpg#%1p9.jpg").arg(base),
         true, 0},
        {"escaped", QStringLiteral("http://h/x/iosapp%23%1p1.jpg%7C%1p2.jpg%23%1p2.jpg").arg(base), true, 1},
        {"no iosapp", QStringLiteral("http://h/x/page#a|b#b"), false, 0},
        {"no fragment", QStringLiteral("http://h/x/iosapp.html"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holding the old browser keeps its memory in use, so the new one can't get the same
        // address and pass for the old one in the comparison below.
        const std::shared_ptr<PBPhotoBrowser> before = page->photoBrowser();
        // Calls the navigation decision directly, so no link is really followed. A link that opens
        // the browser must be refused as a navigation, and the others must be let through.
        const bool allowed =
            page->shouldStartLoadWithRequest(*page->mainWebVIew, c.link, kit::WebViewNavigationType::LinkClicked);
        EXPECT_EQ(allowed, !c.opens);
        if (!c.opens)
            continue;
        auto browser = page->photoBrowser();
        ASSERT_TRUE(browser);
        EXPECT_NE(browser, before);
        // With p1 and p2 listed, a tapped p2 gives 1, while p9, which is not in the list, gives 0.
        EXPECT_EQ(browser->currentPhotoIndex(), c.index);
    }
}

TEST_F(NewsArticle, TheShareSendsTheArticleAndSaysHowItWent)
{
    // One character over the 235 that are kept, so the cut shows: the text sent is 235 characters,
    // a blank and the address.
    const QString content = QString(236, QChar(u'房'));
    // A deep copy, so that the long content can be set without touching the server's reply.
    Value row = newsRow().mutableDeepCopy();
    row.set(QStringLiteral("content"), content);
    auto page = article(row);
    ASSERT_TRUE(loaded(page));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(page->mainWebVIew); }));

    ASSERT_TRUE(kt::tap(page->shareButton()));
    ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1u);
    kit::ActionSheet* sheet = kit::ActionSheet::visibleActionSheets().front();
    EXPECT_EQ(sheet->title(), QStringLiteral("Quvan分享"));
    kt::screenshot(window.get(), "news_article_share");
    // The button is found by its title, so the test doesn't depend on the order of the services;
    // -1 remains if it is missing.
    int weibo = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == QStringLiteral("新浪微博"))
            weibo = i;
    ASSERT_GE(weibo, 0);
    ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(weibo)));
    ASSERT_EQ(kit::ShareSheet::outbox().size(), 1u);
    const auto sent = kit::ShareSheet::outbox().front();
    EXPECT_EQ(sent.content.content, content.left(235) + QStringLiteral(" ") + page->urlstr());
    EXPECT_EQ(sent.content.title, row[QStringLiteral("title")].toString());
    EXPECT_EQ(sent.content.url.toString(), page->urlstr());
    // The row's picture is a path that starts with a slash, so it is joined to the root without
    // one.
    EXPECT_EQ(sent.content.image.toString(), root() + row[QStringLiteral("imgurl")].toString());
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("分享成功")));

    // A failure of the sharing component is told in an alert.
    kit::ShareSheet::failNext(20012, QStringLiteral("文字超过140字"));
    ASSERT_TRUE(kt::tap(page->shareButton()));
    sheet = kit::ActionSheet::visibleActionSheets().front();
    ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(weibo)));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(),
              QStringLiteral("分享失败,错误码:20012,错误描述:文字超过140字"));
    // Still the one entry from the successful share: the failed one added nothing.
    EXPECT_EQ(kit::ShareSheet::outbox().size(), 1u);
}

TEST_F(NewsArticle, AFailedLoadSaysSoAndKeepsTheShareOff)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read while the probe still listens, since a closed server reports port 0. Once closed, the
    // port has no listener and a connection to it is refused at once.
    const quint16 port = probe.serverPort();
    probe.close();
    // Has to come before the page is built, because the page takes its address from this root.
    setApiServerRoot(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    auto page = article(Value::dictionary({{QStringLiteral("id"), 1}}));
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, HouseNewsDetailsVC::kFailureText));
    EXPECT_FALSE(page->shareButton()->isEnabled());
    EXPECT_FALSE(page->activityIndicator->isAnimating());
    EXPECT_EQ(navigation->topViewController(), page.get());
}

TEST_F(NewsArticle, AHomeNewsRowOpensItsArticle)
{
    auto home = std::make_shared<HomeViewController>();
    show(home);
    ASSERT_TRUE(kt::pumpUntil([&] { return !home->isSyncing(); }));
    // Lays the rows out, so that there is a cell to ask for and tap.
    home->newsTable->layoutIfNeeded();
    kit::TableViewCell* cell = home->newsTable->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    // Cleared after the home page has loaded, so the list checked below holds only what the tap
    // recorded.
    kit::Analytics::clearRecords();
    ASSERT_TRUE(kt::tap(cell));
    navigation->finishTransition();
    auto* page = dynamic_cast<HouseNewsDetailsVC*>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed);
    // Table row 1 stands for entry 1 of the array, with no offset for a heading.
    EXPECT_EQ(page->infoDic(), home->newsArr().at(1));
    EXPECT_EQ(page->sid(), home->newsArr().at(1)[QStringLiteral("id")].description());
    EXPECT_EQ(kit::Analytics::eventIds(), std::vector<QString>{QStringLiteral("quvanapp_index_news")});
    // A negative section means no row is selected: the tapped row doesn't stay highlighted.
    EXPECT_FALSE(home->newsTable->indexPathForSelectedRow().section >= 0);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->shareButton()->isEnabled(); }));
}

TEST_F(NewsArticle, ANewsTabRowOpensItsArticle)
{
    auto news = std::make_shared<HouseNewToListVC>();
    news->setInformationType(1);
    show(news);
    // The cast is unchecked and relies on the first tab being a HouseNewsViewController; if the
    // tabs are reordered, this line has to follow.
    auto* daily = static_cast<HouseNewsViewController*>(news->switchView_->vcArray().front().get());
    ASSERT_TRUE(kt::pumpUntil([&] { return daily->rows().count() > 0; }));
    ASSERT_TRUE(kt::settle());
    daily->mainTable->layoutIfNeeded();
    ASSERT_TRUE(kt::tap(daily->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    navigation->finishTransition();
    auto* page = dynamic_cast<HouseNewsDetailsVC*>(navigation->topViewController());
    ASSERT_TRUE(page);
    // Rows come in groups, each with its own list, so section 0, row 0 is the first entry of the
    // first group's list.
    const Value row = daily->rows().at(0)[QStringLiteral("list")].at(0);
    EXPECT_EQ(page->infoDic()[QStringLiteral("id")], row[QStringLiteral("id")]);
    EXPECT_EQ(page->sid(), row[QStringLiteral("id")].description());
    ASSERT_TRUE(kt::pumpUntil([&] { return page->shareButton()->isEnabled(); }));
}

TEST_F(NewsArticle, TheDynamicPageShowsTheArticleWithoutTheAppsLinks)
{
    auto page = std::make_shared<DynamicInfoViewController>();
    page->setHid(QStringLiteral("3"));
    show(page);
    // Same page on the server as the article, but without ios=1.
    EXPECT_EQ(page->pageAddress(), server().root() + QStringLiteral("app/html/news.html?id=3"));
    auto* title = dynamic_cast<kit::Label*>(page->navigationItem().titleView.data());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("动态详情页"));
    // Both halves are needed: a hidden HUD alone would also be true before loading had begun, so
    // the loading text must have been shown first.
    ASSERT_TRUE(kt::pumpUntil([] {
        const auto shown = kit::StatusHUD::history();
        return !shown.empty() && shown.front().text == QStringLiteral("加载中...") && !kit::StatusHUD::isVisible();
    }));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(page->mainWebView); }));
    kt::screenshot(window.get(), "dynamic_page");
}
