// The red-packet activity page: its address and cookie, the words of the links its page opens,
// grabbing a red packet on the sample server's page, and the share with its report.
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "User/Account/LoginViewController.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketDetailModel.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/Interact.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Alert.h"
#include "kit/ui/ShareSheet.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;
namespace D = RedPacketDetailModel;
using Fault = kt::SampleServer::Fault;
using kit::Value;

namespace {

Value cashActivity(int id, const Value& attention = Value())
{
    Value activity = Value::dictionary({{"type", 1}, {"id", QString::number(id)}, {"activetitle", "周末抢红包"}});
    // An absent attention leaves the key out altogether, which is a different case from a key with
    // a null value. The page's address must cope with the missing key.
    if (!attention.isAbsent())
        activity.set("attentionid", attention);
    return activity;
}

// Remembers what the page tells its opener.
class Opener : public BlankPage, public RedPacketDetailDelegate, public RedPacketDetailBackListener {
public:
    // The counts tell not only that the opener was told but that it was told once.
    void redPacketStateExchange() override { ++exchanges; }
    void notificationRefreshList() override { ++refreshes; }
    int exchanges = 0;
    int refreshes = 0;
};

class RedPacketPage : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        opener = std::make_shared<Opener>();
        showStack(opener);
        kit::ShareSheet::clearOutbox();
        kit::NotificationCenter::defaultCenter().addObserver(
            window.get(), QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
            [this](const kit::Notification& n) { froms.push_back(n.userInfo[QVNotification::FROM].intValue()); });
    }
    void TearDown() override
    {
        kit::StatusHUD::dismiss();
        // The opener is let go before the stack closes, so that this fixture's own reference
        // doesn't keep it alive longer than its screens.
        opener.reset();
        closeStack();
    }
    // Signs the demo in as the sign-in screen does, the page's session among what it keeps.
    static void signIn()
    {
        const Value reply = apptest::signInOnServer(QStringLiteral("demo"));
        // The reply's session is also stored under the red packet's own key, which the sign-in
        // helper's reply alone doesn't do here. A test that wants a signed-in page must call this
        // before opening it.
        UserDefaults::writeUserDefaultObjectValue(reply["usercod"], UserDefaultKey::RED_PACKET_USERCODE);
    }
    // The delegate and the completion block are set before the push, because loading starts with
    // it and nothing the page reports must be missed. The page is returned once it is loaded and
    // painted.
    std::shared_ptr<RedPacketDetailVC> open(const Value& activity)
    {
        auto page = RedPacketDetailVC::forActivity(activity);
        page->setDelegate(std::static_pointer_cast<RedPacketDetailDelegate>(opener));
        page->setApplyRedPacketCompleteBlock([this] { ++completions; });
        push(page);
        EXPECT_TRUE(loaded(page.get()));
        return page;
    }
    static bool loaded(RedPacketDetailVC* page)
    {
        // "Not loading" also holds before a load has begun, so the title is awaited together with
        // it. Painting comes later still and gets its own wait.
        return kt::pumpUntil([page] { return !page->shownTitle().isEmpty() && !page->myWebView->isLoading(); }) &&
            kt::pumpUntil([page] { return kt::painted(page->myWebView); });
    }
    // Runs a script in the page and waits for its answer.
    static Value run(kit::WebView* web, const QString& script)
    {
        Value answer;
        bool done = false;
        // The answer comes through a callback while the event loop runs. The flag ends the wait,
        // not the answer, since a script may answer with an empty value.
        web->evaluateJavaScript(script, [&](const Value& v) {
            answer = v;
            done = true;
        });
        EXPECT_TRUE(kt::pumpUntil([&] { return done; }));
        return answer;
    }
    // The page opens a link as its own script does.
    static void follow(RedPacketDetailVC* page, const QString& link)
    {
        // The function returns 1 so that the script has an answer for run() to wait for. The link
        // is placed between single quotes and must not contain one.
        run(page->myWebView, QStringLiteral("(function(){location.href='%1';return 1;})()").arg(link));
    }

    std::shared_ptr<Opener> opener;
    std::vector<int> froms;
    int completions = 0;
};

}  // namespace

TEST(RedPacketDetailModel, LinkWordsAddressesAndShares)
{
    const std::vector<std::pair<QString, D::LinkWord>> words = {
        {"http://h/app/html/redpackets/applogin", D::LinkWord::AppLogin},
        {"http://h/findhouse?grab=success", D::LinkWord::FindHouse},  // the first word wins
        {"http://h/app/html/redpackets/myredpackets", D::LinkWord::MyRedPackets},
        {"hid:1234htype:2", D::LinkWord::Hid},
        {"http://h/x.html?id=3&grab=success", D::LinkWord::Success},
        {"http://h/app/html/redpackets/redpackets-details.html?id=3", D::LinkWord::None},
    };
    for (const auto& [url, word] : words)
        EXPECT_EQ(D::linkWord(url), word) << url.toStdString();
    // The sign-in and the user's list are screens of the app, so the web view must not load those
    // links. The project link and the success link are let through.
    EXPECT_FALSE(D::linkLoads(D::LinkWord::AppLogin));
    EXPECT_FALSE(D::linkLoads(D::LinkWord::MyRedPackets));
    EXPECT_TRUE(D::linkLoads(D::LinkWord::Hid));
    EXPECT_TRUE(D::linkLoads(D::LinkWord::Success));
    EXPECT_EQ(D::decoded("http://h/%E7%BA%A2%E5%8C%85?a=%3A"), "http://h/红包?a=:");

    // Only the page's project link opens a project, and only with an id and a known kind.
    const auto shop = D::projectLink("hid:1234htype:2");
    ASSERT_TRUE(shop.has_value());
    EXPECT_EQ(shop->hid, "1234");
    EXPECT_EQ(shop->htype, 2);
    // The refused links fail one part each: no id, letters in the id, an unknown kind, an id of
    // zero, text in front, text behind, and no kind at all. The whole link has to match, not a
    // piece of it.
    for (const char* bad : {"hid:htype:2", "hid:12a4htype:2", "hid:1234htype:7", "hid:0htype:1",
                            "http://evil/hid:1htype:1", "hid:1htype:1/../x", "hid:1234"})
        EXPECT_FALSE(D::projectLink(bad).has_value()) << bad;

    // The kind's keys follow the opener's address once, however often the page loads.
    const QString base = "http://h/app/html/redpackets/redpackets-details.html?id=3";
    EXPECT_EQ(D::pageAddress(base, cashActivity(3, 77)), base + "&attentionid=77&position=yes&ios=1");
    // A missing attention id still gives its key, with nothing after the equals sign. Only the
    // value differs from the line above.
    EXPECT_EQ(D::pageAddress(base, cashActivity(3)), base + "&attentionid=&position=yes&ios=1");
    const Value house = Value::dictionary({{"type", 2}, {"id", 4}, {"attentionid", "a&b"}});
    // The "&" in the id becomes %26. Left as it is, it would end the value at "a" and start a new
    // key "b". A house packet gets no position key.
    EXPECT_EQ(D::pageAddress(base, house), base + "&attentionid=a%26b&ios=1");
    // An unknown kind adds nothing, so the opener's address comes back unchanged.
    EXPECT_EQ(D::pageAddress(base, Value::dictionary({{"type", 3}})), base);

    EXPECT_EQ(D::shareTitle(cashActivity(3)), "我刚抢到Quvan现金红包，一大波现金等你来抢。");
    EXPECT_EQ(D::shareTitle(house), "我刚抢到Quvan买房红包，万元红包等你来。");
    EXPECT_TRUE(D::shareTitle(Value::dictionary({{"type", 5}})).isEmpty());
    EXPECT_TRUE(D::shareLink(house).endsWith("app/html/redpackets/redpackets-share-house.html?id=4"));
    EXPECT_TRUE(D::shareLink(Value::dictionary({{"type", 5}, {"id", 1}})).isEmpty());
}

TEST_F(RedPacketPage, AGrabOnThePageRunsTheCompletionTellsTheHousekeeperAndLoadsOnce)
{
    signIn();
    auto page = open(cashActivity(7, 5));
    EXPECT_EQ(page->positionStr(), "yes");
    EXPECT_EQ(page->shownTitle(), "周末抢红包");
    // urlStr() keeps the bare address and the keys are added for the web view only. That is what
    // allows the page to load again without doubling them.
    EXPECT_EQ(page->myWebView->requestURL(), page->urlStr() + "&attentionid=5&position=yes&ios=1");
    // The page knows the user by the session of the sign-in: it offers the grab.
    EXPECT_EQ(run(page->myWebView, "document.getElementById('grab') ? 1 : 0").intValue(), 1);
    kt::screenshot(window.get(), "redpacket_activity_page");

    // Taken before the click, because the grab makes the page load again and only the increase
    // counts.
    const int pageLoads = getsOf("app/html/redpackets/redpackets-details.html");
    run(page->myWebView, "(function(){document.getElementById('grab').click();return 1;})()");
    ASSERT_TRUE(kt::pumpUntil([&] { return completions == 1; }));
    EXPECT_EQ(froms, std::vector<int>{5});
    EXPECT_EQ(server().lastRequest("redpackets/applying")["params"]["attentionid"].toString(), "5");
    // The page loads again, with the kind's keys once.
    ASSERT_TRUE(kt::pumpUntil([&] { return getsOf("app/html/redpackets/redpackets-details.html") >= pageLoads + 1; }));
    ASSERT_TRUE(kt::pumpUntil([&] {
        return !page->myWebView->isLoading() && page->myWebView->requestURL().endsWith("&position=yes&ios=1");
    }));
    // Had the keys been added to the address already loaded, "ios=1" would be there twice after
    // this second load.
    EXPECT_EQ(page->myWebView->requestURL().count("ios=1"), 1);
    // With the packet taken, the page no longer offers the button.
    EXPECT_EQ(run(page->myWebView, "document.getElementById('grab') ? 1 : 0").intValue(), 0);
    // The server itself is asked for the demo's packets, with the stored session, so the grab is
    // proved by what the server holds and not only by how the page looks.
    const Value mine = server().call("app/v1/redpackets/myredpackets",
                                     Value::dictionary({{"usercod", UserDefaults::readText(UserDefaultKey::usercod)},
                                                        {"username", "demo"},
                                                        {"password", apptest::seededPasswordHash()}}));
    bool held = false;
    for (const Value& owned : mine["data"]["list"].elements())
        held = held || owned["activetitle"].toString() == "周末抢红包" || owned["id"].intValue() > 8;
    EXPECT_TRUE(held) << mine.toJson().constData();
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(page->myWebView); }));
    kt::screenshot(window.get(), "redpacket_activity_page_grabbed");
}

TEST_F(RedPacketPage, EachLinkWordOpensItsScreen)
{
    signIn();
    auto page = open(cashActivity(1));
    // Kept to show later that following the sign-in link left the web view at its address.
    const QString shown = page->myWebView->requestURL();

    // The link is relative, as in the page, so the web view completes it with the page's own
    // folder before the app reads the word in it.
    follow(page.get(), "applogin");
    auto* login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(page->myWebView->requestURL(), shown) << "the page stays where it was";
    // Every step goes back to the activity page first, so that the next screen found on top is the
    // one opened by the next link.
    navigation->popToViewController(page.get(), false);
    kt::settle();

    // The other words as the page's links hand them to the screen (the page's own navigation is
    // shown above for the sign-in link and, in the grab, for "success").
    const QString pages = server().root() + "app/html/redpackets/";
    // The address holds two words. The delegation screen opens, the completion count stays 0, and
    // false keeps the web view from loading it.
    EXPECT_FALSE(page->shouldStartLoadWithRequest(*page->myWebView, pages + "findhouse?grab=success",
                                                  kit::WebViewNavigationType::LinkClicked));
    ASSERT_TRUE(waitForTop<CommitDelegationViewController>());
    EXPECT_EQ(completions, 0) << "the first word wins";
    navigation->popToViewController(page.get(), false);
    kt::settle();

    EXPECT_FALSE(page->shouldStartLoadWithRequest(*page->myWebView, pages + "myredpackets",
                                                  kit::WebViewNavigationType::LinkClicked));
    ASSERT_TRUE(waitForTop<MyRedPacketVC>());
    // The opener is told once when this link is followed; the earlier links must not have told it,
    // or the count would be higher.
    EXPECT_EQ(opener->exchanges, 1);
    navigation->popToViewController(page.get(), false);
    kt::settle();

    // This link is let through to the web view and opens the project as well, so here true doesn't
    // mean that the app did nothing.
    EXPECT_TRUE(
        page->shouldStartLoadWithRequest(*page->myWebView, "hid:1234htype:2", kit::WebViewNavigationType::LinkClicked));
    auto* project = waitForTop<HouseDetailViewController>();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->hid(), "1234");
    EXPECT_EQ(project->htype(), 2);
    navigation->popToViewController(page.get(), false);
    kt::settle();

    // An address that merely holds "hid" opens nothing.
    page->shouldStartLoadWithRequest(*page->myWebView, "hid:..%2F..%2Fuser%2F1htype:1",
                                     kit::WebViewNavigationType::LinkClicked);
    kt::settle();
    EXPECT_TRUE(isTop(page.get()));

    // Back from the page: the screen under it hears of it.
    page->leftBarBtnAction(nullptr);
    EXPECT_TRUE(waitForTop<Opener>());
    EXPECT_EQ(opener->refreshes, 1);
}

TEST_F(RedPacketPage, SignedOutThePageAsksForTheSignInAndLoadsAgainAfterIt)
{
    // An earlier test's sign-in left its session in the web views' cookies: signed out, the page
    // must not act for that user.
    auto page = open(Value::dictionary({{"type", 2}, {"id", "2"}, {"activetitle", "购房红包"}}));
    // The position belongs to the cash kind only. A house activity leaves it empty, and the
    // address then has no such key.
    EXPECT_TRUE(page->positionStr().isEmpty());
    EXPECT_FALSE(page->myWebView->requestURL().contains("position"));
    // The house page's sign-in link, as a person taps it.
    run(page->myWebView,
        "(function(){var a=document.querySelector('a[href=\"applogin\"]');if(a)a.click();return a?1:0;})()");
    ASSERT_TRUE(waitForTop<LoginViewController>());
    const int loads = getsOf("app/html/redpackets/redpackets-details-house.html");
    navigation->popToViewController(page.get(), false);
    // Called directly, as if the sign-in had just ended, so this test covers the reload alone. The
    // count was read just before and must rise by exactly one.
    page->finishLoginAndBack();
    EXPECT_TRUE(
        kt::pumpUntil([&] { return getsOf("app/html/redpackets/redpackets-details-house.html") == loads + 1; }));
}

// Signed out, the page's own link opens the sign-in; signed in there, the page comes back acting
// for the buyer, and its own button grabs the packet.
TEST_F(RedPacketPage, SigningInFromThePageLetsItsButtonGrab)
{
    auto page = open(cashActivity(7, 3));
    const QString signInLink = QStringLiteral("document.querySelector('a[href=\"applogin\"]')");
    // The sign-in link shows that the page really was loaded for nobody. The same script is used
    // below to see that the link has gone.
    ASSERT_EQ(run(page->myWebView, signInLink + " ? 1 : 0").intValue(), 1);
    run(page->myWebView, QStringLiteral("(function(){var a=%1;a.click();return 1;})()").arg(signInLink));
    auto* login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    const int loads = getsOf("app/html/redpackets/redpackets-details.html");
    // A picture of the page as it looks signed out, kept to recognise an old frame after the
    // sign-in.
    const QImage signedOut = page->myWebView->grab().toImage();
    apptest::signInOnScreen(login, QStringLiteral("buyer02"), QStringLiteral("123456"));
    ASSERT_TRUE(waitForTop<RedPacketDetailVC>());
    ASSERT_TRUE(kt::pumpUntil([&] {
        // Both conditions are needed: before the new request goes out the page isn't loading
        // either, and the old content would be taken for the new.
        return getsOf("app/html/redpackets/redpackets-details.html") > loads && !page->myWebView->isLoading();
    }));
    EXPECT_EQ(run(page->myWebView, signInLink + " ? 1 : 0").intValue(), 0);
    ASSERT_EQ(run(page->myWebView, "document.getElementById('grab') ? 1 : 0").intValue(), 1);
    // The page as it shows now: its button for the buyer, once the signed-out frame is gone.
    ASSERT_TRUE(
        kt::pumpUntil([&] { return kt::painted(page->myWebView) && page->myWebView->grab().toImage() != signedOut; }));
    kit::StatusHUD::dismiss();
    kt::screenshot(window.get(), "redpacket_activity_page_signed_in_there");

    run(page->myWebView, "(function(){document.getElementById('grab').click();return 1;})()");
    ASSERT_TRUE(kt::pumpUntil([&] { return completions == 1; }));
    EXPECT_EQ(server().lastRequest("redpackets/applying")["params"]["attentionid"].toString(), "3");
    ASSERT_TRUE(kt::pumpUntil([&] {
        // The script is run only when no load is under way, and again on each turn of the wait,
        // until the page loaded after the grab shows no button.
        return !page->myWebView->isLoading() &&
            run(page->myWebView, "document.getElementById('grab') ? 1 : 0").intValue() == 0;
    }));
}

TEST_F(RedPacketPage, AShareIsReportedAndARefusedReportSaysWhy)
{
    signIn();
    auto page = open(cashActivity(3));
    // Taps through from the bar button to the sheet's first choice. An ASSERT that fails in here
    // leaves only the lambda, so the test goes on to the checks after the call.
    auto share = [&] {
        const auto right = page->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(right);
        ASSERT_TRUE(kt::tap(right->customView()));
        ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1U);
        kit::ActionSheet* sheet = kit::ActionSheet::visibleActionSheets().front();
        EXPECT_EQ(sheet->title(), "Quvan分享");
        ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(0)));
    };
    share();
    ASSERT_EQ(kit::ShareSheet::outbox().size(), 1U);
    const auto sent = kit::ShareSheet::outbox().front().content;
    // The title follows the activity's kind, while the content below is the activity's own title.
    // The link is made from its id, 3.
    EXPECT_EQ(sent.title, "我刚抢到Quvan现金红包，一大波现金等你来抢。");
    EXPECT_EQ(sent.content, "周末抢红包");
    EXPECT_EQ(sent.url.toString(), server().root() + "app/html/redpackets/redpackets-share.html?id=3");
    EXPECT_EQ(sent.image.toString(), server().root() + "app/html/images/redpackets/redbg.png");
    const Value report = waitForRequest("redpackets/share");
    EXPECT_EQ(report["id"].intValue(), 3);
    EXPECT_EQ(report["type"].intValue(), 1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "分享成功"));

    server().injectFault("redpackets/share", Fault::ResultFalse, 1, 0, "分享太频繁");
    // The success overlay of the first share has to be gone, so that what is seen next belongs to
    // the second.
    kt::statusOverlayGone();
    share();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "分享太频繁"));

    // A failure of the sharing component is told in an alert, and nothing is reported.
    const int reports = requestCount("redpackets/share");
    kt::statusOverlayGone();
    // The code and the description given here must both appear in the alert's text.
    kit::ShareSheet::failNext(20012, "网络异常");
    share();
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1U);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "分享失败,错误码:20012,错误描述:网络异常");
    // A report sent by mistake would come a little later. Settling gives it time to arrive;
    // without this the count could be read too early and the check would pass for nothing.
    kt::settle();
    EXPECT_EQ(requestCount("redpackets/share"), reports);
}
