// The hunt report page against the sample server's report: the address it loads, its links to a
// project and to the adviser, the share that carries the report's own code (never the session's)
// to a page that opens with it, a share that failed, and a failed load.
#include "KeeperThreadsSupport.h"

#include "Assistant/Delegation/ReportDetailWebVC.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "kit/ui/WebView.h"

#include <gtest/gtest.h>

using namespace keepertest;

namespace {

// Fixture for a page opened on a report taken from the sample server. A test takes the report
// first, pushes a page for it, and then acts through the web view or the share button. Steps
// inside the web view finish later, so the helpers pump the event loop instead of reading a result
// at once.
class ReportPage : public KeeperScreenTest {
protected:
    // The demo user's first sent report, as the delegation list hands it on.
    static Value sentReport()
    {
        // Asks for page 1 of at most 20 entries, so the report has to be among those.
        const Value list = apptest::callAsApp(QStringLiteral("housekeeper/findhouse_details"),
                                              Value::dictionary({{"username", "demo"},
                                                                 {"password", apptest::seededPasswordHash()},
                                                                 {"currentPage", 1},
                                                                 {"pageSize", 20}}))["data"]["list"];
        for (const Value& message : list.elements()) {
            // The list mixes kinds of message; type 3 is the one taken as a report, and the first
            // match wins.
            if (message["type"].intValue() == 3)
                return message;
        }
        // With no match the result is an empty Value, which the isDictionary() assertions in the
        // tests turn into a clear stop.
        return Value();
    }
    std::shared_ptr<ReportDetailWebVC> open(const Value& message)
    {
        // The address ends at the report id; the page itself appends "&ios=1", which the first
        // test checks. The message goes in before the push because the share link is built from
        // its reportid and sharecode.
        auto page = std::make_shared<ReportDetailWebVC>(server().root() +
                                                        QStringLiteral("app/html/report-details.html?reportid=") +
                                                        message["reportid"].toString());
        page->setDic(message);
        return push(page);
    }
    static bool shown(const std::shared_ptr<ReportDetailWebVC>& page)
    {
        // Both conditions are needed: a view that has finished loading may not have drawn its
        // content yet.
        return kt::pumpUntil([&] { return !page->webView->isLoading() && kt::painted(page->webView); });
    }
    static void click(const std::shared_ptr<ReportDetailWebVC>& page, const QString& selector)
    {
        // The selector lands between single quotes in the script, so it must not contain one
        // itself. Nothing is returned: a selector without a match shows up only when the caller's
        // wait for the next screen fails.
        page->webView->evaluateJavaScript(QStringLiteral("document.querySelector('%1').click()").arg(selector));
    }
    // The title of the page the web view shows.
    static QString titleOf(kit::WebView* web)
    {
        QString title;
        bool done = false;
        // The script's answer comes through a callback, so the loop is pumped until `done` is set.
        // If no answer comes, the title stays empty and the caller's comparison fails.
        web->evaluateJavaScript(QStringLiteral("document.title"), [&](const Value& value) {
            title = value.toString();
            done = true;
        });
        kt::pumpUntil([&] { return done; });
        return title;
    }
};

}  // namespace

// Follows both kinds of link from one open page, going back in between, and then checks that the
// web view still holds its first address: the links open native screens instead of loading.
TEST_F(ReportPage, OpensTheReportWithLinksToItsProjectsAndTheAdviser)
{
    signIn();
    const Value report = sentReport();
    ASSERT_TRUE(report.isDictionary());
    auto page = open(report);
    ASSERT_TRUE(shown(page));
    EXPECT_TRUE(page->webView->requestURL().endsWith(QStringLiteral("reportid=") + report["reportid"].toString() +
                                                     QStringLiteral("&ios=1")));
    // The page opens for its buyer: the web view carries the app's session.
    EXPECT_EQ(titleOf(page->webView), QStringLiteral("购房分析报告"));
    EXPECT_FALSE(page->shareButton->isHidden());
    shoot(window.get(), "report_page");

    click(page, QStringLiteral("a.project"));
    auto* project = waitForTop<HouseDetailViewController>();
    ASSERT_TRUE(project);
    // querySelector() takes the first matching link, so the project to expect is the first in the
    // report's collection.
    EXPECT_EQ(project->hid(), report["findhousecollection"].at(0)["houseid"].toString());
    // The report page has to be on top again before its next link is clicked.
    navigation->popViewControllerAnimated(false);
    kt::settle();

    click(page, QStringLiteral("a.adviser"));
    EXPECT_TRUE(waitForTop<MyHuntAdviserTVC>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    // The page itself went nowhere.
    EXPECT_TRUE(page->webView->requestURL().endsWith(QStringLiteral("&ios=1")));
}

TEST_F(ReportPage, TheShareCarriesTheReportsCodeNotTheSession)
{
    signIn();
    const Value report = sentReport();
    ASSERT_TRUE(report.isDictionary());
    auto page = open(report);
    ASSERT_TRUE(shown(page));

    ASSERT_TRUE(kt::tap(page->shareButton));
    ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1u);
    kit::ActionSheet* sheet = kit::ActionSheet::visibleActionSheets().front();
    shoot(window.get(), "report_page_share");
    // The button is found by its title, so the order of the sheet may change. The index stays -1
    // if the title is missing, and the assertion stops the test before it is used.
    int weibo = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == QStringLiteral("新浪微博"))
            weibo = i;
    ASSERT_GE(weibo, 0);
    ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(weibo)));
    // SetUp() empties the outbox, so a single entry is the share just made.
    ASSERT_EQ(kit::ShareSheet::outbox().size(), 1u);
    const auto sent = kit::ShareSheet::outbox().front().content;
    const QString link = sent.url.toString();
    // The codes are compared as they stand, while the model percent-encodes them, so this holds
    // for a sharecode with no characters that need encoding.
    EXPECT_EQ(link,
              server().root() +
                  QStringLiteral("app/html/report-details-share.html?reportid=%1&code=%2")
                      .arg(report["reportid"].toString(), report["sharecode"].toString()));
    const QString session = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod).toString();
    // Every string contains the empty string, so the next check means something only with a real
    // session code.
    ASSERT_FALSE(session.isEmpty());
    EXPECT_FALSE(link.contains(session));
    EXPECT_EQ(sent.title, ReportDetailWebVCModel::kShareTitle);
    EXPECT_TRUE(sent.content.endsWith(link));
    // The shared link opens the report for anyone who has it, with no session of theirs.
    kit::WebView::setSharedCookie(QStringLiteral("ASP.NET_SessionId"), QString(), link);
    kit::WebView friends(QRectF(0, 0, 320, 480));
    friends.loadRequest(link);
    // The address must be set as well, so that a view which has not begun its load does not count
    // as finished.
    ASSERT_TRUE(kt::pumpUntil([&] { return !friends.isLoading() && !friends.requestURL().isEmpty(); }));
    EXPECT_EQ(titleOf(&friends), QStringLiteral("帮TA选房：购房分析报告"));
    EXPECT_EQ(sent.image.toString(), server().root() + QStringLiteral("app/html/images/default/banner2-@3x.png"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("分享成功！")));

    // A share the service refused says so, then tells the service's reason.
    ASSERT_TRUE(kt::statusOverlayGone());
    // The failure is armed before the tap because it applies to the next share. Its text is what
    // the alert must show below, while the overlay keeps to the general words.
    kit::ShareSheet::failNext(20012, QStringLiteral("文字超过140字"));
    ASSERT_TRUE(kt::tap(page->shareButton));
    ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1u);
    ASSERT_TRUE(kt::tap(kit::ActionSheet::visibleActionSheets().front()->buttonAtIndex(weibo)));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("分享失败！")));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("文字超过140字")});
    shoot(window.get(), "report_page_share_failed");
}

TEST_F(ReportPage, AFailedLoadCoversThePageAndTakesTheShareAway)
{
    signIn();
    const Value report = sentReport();
    // The report is fetched before this, since sentReport() needs the server.
    serverDown();
    // Built by hand because open() would use the sample server's own root.
    auto page = std::make_shared<ReportDetailWebVC>(
        QStringLiteral("http://127.0.0.1:9/app/html/report-details.html?reportid=") + report["reportid"].toString());
    page->setDic(report);
    push(page);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, ReportDetailWebVCModel::kFailureText));
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->failedView->isHidden(); }));
    EXPECT_TRUE(page->shareButton->isHidden());
    // The error overlay is put away so that the picture shows the failure view beneath it.
    kit::StatusHUD::dismiss();
    kt::settle();
    shoot(window.get(), "report_page_failed");
}
