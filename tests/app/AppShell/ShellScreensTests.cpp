// The my tab's root wears the tab's bar: its title, no back button, the grey page ground.
#include "AppShell/Shell/QVNavigationController.h"
#include "User/MyPages/MyViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

// Null while the screen has no title view, or when that view is not a Label, so callers have to
// check before using it.
kit::Label* titleOf(kit::ViewController* screen)
{
    return qobject_cast<kit::Label*>(screen->navigationItem().titleView.data());
}

}  // namespace

TEST(ShellScreens, TheMyTabHasItsTitleAndNoBackButton)
{
    kit::Window window;
    auto my = std::make_shared<MyViewController>();
    auto navigation = std::make_shared<QVNavigationController>(my);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    // The pointer is tested before isVisible(), since there may be no label yet on the first
    // rounds. Stopping here on failure also protects the dereference that follows.
    ASSERT_TRUE(kt::pumpUntil([&] { return titleOf(my.get()) && titleOf(my.get())->isVisible(); }));
    EXPECT_EQ(titleOf(my.get())->text(), "我的");
    EXPECT_FALSE(my->navigationItem().leftBarButtonItem());
    EXPECT_EQ(my->view()->backgroundColor(), QColor(245, 245, 245));
    kt::screenshot(&window, "shell_my");
}
