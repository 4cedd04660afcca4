// The web page screen on the real web engine: a page of the sample server titles the screen.
#include "AppShell/Shell/AdShowViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

// The viewing-bus page the rules are opened from.
class BusPage : public kit::ViewController {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(QColor(242, 242, 242));
        setTitle(QStringLiteral("免费看房车"));
    }
};

class AdShowTest : public ::testing::Test {
protected:
    // The status HUD is reached through static calls and keeps a history, so both are reset before
    // a screen exists. Otherwise shown() could match a message left by an earlier test.
    void SetUp() override
    {
        kit::StatusHUD::dismiss();
        kit::StatusHUD::clearHistory();
        window = std::make_unique<kit::Window>();
        navigation = std::make_shared<kit::NavigationController>(std::make_shared<BusPage>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The window goes before the navigation controller it displays. The last call runs the
    // deletions put off with deleteLater at once, so that no widget of this test lingers into the
    // next one.
    void TearDown() override
    {
        kit::StatusHUD::dismiss();
        window.reset();
        navigation.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The address is set before the push, so the screen already has it when it goes on the stack.
    // The push is not animated, and a test can look at the bar straight after it.
    std::shared_ptr<AdShowViewController> push(const QString& address)
    {
        auto screen = std::make_shared<AdShowViewController>();
        screen->setOutUrlStr(address);
        navigation->pushViewController(screen, false);
        return screen;
    }

    // Searches the history rather than the visible HUD, so a message that has come and gone still
    // counts. Kind and text must both match exactly.
    static bool shown(kit::StatusHUD::Kind kind, const QString& text)
    {
        for (const auto& entry : kit::StatusHUD::history()) {
            if (entry.kind == kind && entry.text == text)
                return true;
        }
        return false;
    }

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace

TEST_F(AdShowTest, ThePagesTitleBecomesTheScreensTitle)
{
    auto screen = push(kt::SampleServer::shared().root() + QStringLiteral("app/html/housebus-rules.html"));
    // A null title, as opposed to an empty one, means that no page title has arrived yet. The wait
    // below ends on the same test.
    EXPECT_TRUE(screen->adTitle().isNull());
    ASSERT_TRUE(screen->titleLabel());
    EXPECT_EQ(screen->titleLabel()->text(), QString());
    EXPECT_EQ(navigation->navigationBar()->backgroundImage().name(), kit::Image::named("top_bg.png").name());

    ASSERT_TRUE(kt::pumpUntil([&] { return !screen->adTitle().isNull(); }));
    EXPECT_EQ(screen->adTitle(), QStringLiteral("看房车活动规则"));
    kit::Label* title = screen->titleLabel();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("看房车活动规则"));
    EXPECT_EQ(title->frame().size(), QSizeF(200, 44));
    EXPECT_EQ(title->font(), kit::Font::boldSystem(20));
    EXPECT_EQ(title->textColor(), QColor(20, 20, 20));
    EXPECT_EQ(title->superview(), navigation->navigationBar());
    EXPECT_TRUE(shown(kit::StatusHUD::Kind::Busy, QStringLiteral("加载中...")));
    EXPECT_FALSE(kit::StatusHUD::isVisible());
    // The title can arrive before the page is drawn, so the picture is taken only once the web
    // view has painted.
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::painted(screen->mainWebView); }));
    kt::screenshot(window.get(), "ad_show_rules_page");

    // The back button: "返回" with the arrow, 50 by 30, pops the screen.
    const auto left = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(left.size(), 1u);
    auto* back = dynamic_cast<kit::Button*>(left.front());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size(), QSizeF(50, 30));
    EXPECT_EQ(back->titleForState(kit::Control::Normal), QStringLiteral("返回"));
    ASSERT_TRUE(kt::tap(back));
    // Completes the transition the tap began, so that the count below sees the finished pop: two
    // controllers become one.
    navigation->finishTransition();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(AdShowTest, AFailedLoadSaysSoAndTheScreenStays)
{
    // A port nobody listens on.
    QTcpServer probe;
    // With no port given, the system picks a free one. Closing the probe after reading the number
    // leaves an address where the connection is refused, without a fixed port that might be in
    // use.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    auto screen = push(QStringLiteral("http://127.0.0.1:%1/app/html/housebus-rules.html").arg(port));
    ASSERT_TRUE(kt::pumpUntil([] { return shown(kit::StatusHUD::Kind::Error, QStringLiteral("加载失败！")); }));
    EXPECT_TRUE(screen->adTitle().isNull());
    EXPECT_EQ(navigation->topViewController(), screen.get());
    kt::screenshot(window.get(), "ad_show_failed");
}
