// The about page (a server page titled from its own document.title) and the app list
// ("app/list": one card per application, the button opening its address).
#include "AppShell/Shell/AppConfig.h"
#include "MyPagesTestSupport.h"
#include "AppShell/Shell/ApiConfig.h"
#include "User/MyPages/AboutQuVanViewController.h"
#include "User/MyPages/APPDownViewCell.h"
#include "User/MyPages/DownLoadViewController.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Label.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace mypagestest;

namespace {

class AboutPage : public ScreenTest {
protected:
    // Title and address are set before the push, so the page already has both when it is shown.
    std::shared_ptr<AboutQuVanViewController> open(const QString& address)
    {
        auto screen = std::make_shared<AboutQuVanViewController>();
        screen->setViewTitile(QStringLiteral("关于Quvan"));
        screen->setOutUrlStr(address);
        return push(screen);
    }
};

class AppList : public ScreenTest {
protected:
    std::shared_ptr<DownLoadViewController> open()
    {
        auto screen = std::make_shared<DownLoadViewController>();
        screen->setViewTitile(QStringLiteral("精品应用"));
        return push(screen);
    }
};

}  // namespace

TEST_F(AboutPage, TitledWithThePageOwnTitle)
{
    auto screen = open(ApiServerRoot() + QStringLiteral("app/html/abouts.html"));
    // The title given by open is the same text as the document's own, so the label would look
    // right even before loading. pageTitle is what shows that the document's title arrived.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->pageTitle() == "关于Quvan"; }));
    auto* title = qobject_cast<kit::Label*>(screen->navigationItem().titleView);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "关于Quvan");
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(screen->mainWebView); }));
    // The one service line: the number the settings page dials.
    Value text;
    screen->mainWebView->evaluateJavaScript(QStringLiteral("document.body.innerText"),
                                            [&](const Value& v) { text = v; });
    // The script answers through a callback. An absent value marks that it has not run yet, so an
    // empty body text would end the wait and fail in the check below instead of timing out.
    ASSERT_TRUE(kt::pumpUntil([&] { return !text.isAbsent(); }));
    EXPECT_TRUE(text.toString().contains(AppConfig::kServiceHotline)) << text.toString().toStdString();
    kt::screenshot(window.get(), "about_page");
}

TEST_F(AboutPage, AFailedLoadSaysSo)
{
    // Loopback port 9, where no server is expected to listen, so the load fails without depending
    // on an outside network.
    auto screen = open(QStringLiteral("http://127.0.0.1:9/app/html/abouts.html"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, AboutQuVanViewController::kFailureText));
    EXPECT_TRUE(screen->pageTitle().isEmpty());
}

TEST_F(AppList, CardsOfTheServerListAndTheirButtons)
{
    // Keeps the tap on the button from starting a real browser; the address is still recorded and
    // can be read back below.
    kit::UrlOpener::setLaunchesBrowser(false);
    kit::UrlOpener::clearOpened();
    auto screen = open();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Busy, DownLoadViewController::kLoadingText));
    // At least three entries, because the third card is the one examined and tapped.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->datas().count() >= 3; }));
    const Value sent = server().lastRequest(QStringLiteral("app/list"))["params"];
    EXPECT_EQ(sent["apptype"].toString(), "2");
    kit::TableView* table = screen->mainTable;
    ASSERT_EQ(table->numberOfSections(), screen->datas().count());
    // Each application is a section of its own, so the gaps between cards are section headers: 20
    // above the first and 10 above the second.
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(0).height(), 20);
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).height(), 10);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height(), 70);

    const Value third = screen->datas().at(2);
    auto* cell = cellAt<APPDownViewCell>(table, 0, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->appName->text(), third["name"].toString());
    EXPECT_EQ(cell->appDownCount->text(), third["number"].description() + QStringLiteral("次下载"));
    // The third card has index 2 and tag 12, so the tag is ten above the index. Code that turns a
    // tag back into an entry has to take off the same ten.
    EXPECT_EQ(cell->installationBtn->tag(), 12);
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 0), kit::TableView::ScrollPosition::Top, false);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "app_list");

    // Fetched again because the table was scrolled to the top in the meantime, and the earlier
    // pointer may no longer stand for this row.
    cell = cellAt<APPDownViewCell>(table, 0, 2);
    ASSERT_TRUE(kt::tap(cell->installationBtn));
    ASSERT_FALSE(kit::UrlOpener::opened().empty());
    EXPECT_EQ(kit::UrlOpener::opened().back().toString(), third["url"].toString());
}

TEST_F(AppList, FailureShowsItsTextAndAnEmptyList)
{
    server().injectFault(QStringLiteral("app/list"), Fault::NotJson);
    auto screen = open();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, DownLoadViewController::kFailureText));
    EXPECT_EQ(screen->mainTable->numberOfSections(), 0);
    // A button tag that names no entry opens nothing.
    kit::UrlOpener::clearOpened();
    // The list is empty after the failure, so neither number can name an entry. One is too large
    // and the other negative, which covers both ends of the range check.
    screen->selectRow(99);
    screen->selectRow(-5);
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
}
