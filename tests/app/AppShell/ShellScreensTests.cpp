// The screens whose content is still to come wear the bar every pushed screen wears: the title
// label, the back button that pops them, the bar picture and the grey page ground.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "IMChat/FirendsViewController.h"
#include "House/ProjectCompare/BuildingListViewController.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "User/MyPages/MyViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>

namespace kt = kit::testing;

namespace {

struct Shell {
    const char* name;
    QString title;
    std::function<kit::Ref<kit::ViewController>()> make;
};

template <class Screen>
std::function<kit::Ref<kit::ViewController>()> maker()
{
    return [] { return std::make_shared<Screen>(); };
}

kit::Label* titleOf(kit::ViewController* screen)
{
    return qobject_cast<kit::Label*>(screen->navigationItem().titleView.data());
}

}  // namespace

TEST(ShellScreens, WearTheBarOfAPushedScreenAndGoBack)
{
    const Shell shells[] = {
        {"conversations", "消息", maker<FirendsViewController>()},
    };
    kt::VirtualClock clock;
    kit::Window window;
    auto home = std::make_shared<kit::ViewController>();
    auto navigation = std::make_shared<QVNavigationController>(home);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    for (const Shell& shell : shells) {
        SCOPED_TRACE(shell.name);
        kit::Ref<kit::ViewController> screen = shell.make();
        navigation->pushViewController(screen, false);

        kit::Label* title = titleOf(screen.get());
        ASSERT_TRUE(title);
        ASSERT_TRUE(kt::pumpUntil([&] { return title->isVisible(); })) << "the bar shows the title";
        EXPECT_EQ(title->text(), shell.title);
        EXPECT_EQ(title->font(), kit::Font::boldSystem(20));
        EXPECT_EQ(title->textColor(), QColor(20, 20, 20));
        EXPECT_EQ(screen->view()->backgroundColor(), QColor(245, 245, 245));
        EXPECT_EQ(navigation->navigationBar()->backgroundImage().name(), kit::Image::named("top_bg.png").name());
        kt::screenshot(&window, QStringLiteral("shell_%1").arg(shell.name));

        auto back = std::dynamic_pointer_cast<CustomBarButtonItem>(screen->navigationItem().leftBarButtonItem());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->buttonView()->frame().size(), QSizeF(20, 30));
        EXPECT_EQ(back->buttonView()->imageForState(kit::Control::Normal).name(), kit::Image::named("back").name());
        ASSERT_TRUE(kt::tap(back->buttonView()));
        clock.advance(1);
        EXPECT_EQ(navigation->topViewController(), home.get());
    }
}

TEST(ShellScreens, TheMyTabHasItsTitleAndNoBackButton)
{
    kit::Window window;
    auto my = std::make_shared<MyViewController>();
    auto navigation = std::make_shared<QVNavigationController>(my);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    ASSERT_TRUE(kt::pumpUntil([&] { return titleOf(my.get()) && titleOf(my.get())->isVisible(); }));
    EXPECT_EQ(titleOf(my.get())->text(), "我的");
    EXPECT_FALSE(my->navigationItem().leftBarButtonItem());
    EXPECT_EQ(my->view()->backgroundColor(), QColor(245, 245, 245));
    kt::screenshot(&window, "shell_my");
}
