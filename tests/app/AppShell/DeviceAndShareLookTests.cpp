/*
 * Looks up device names from hardware identifiers and checks how a share screen is dressed before
 * it is shown and when it turns. The name tests compare a fixed table, then ask the running
 * machine. The share tests build an editor on a stage, put it in a navigation stack, let the
 * delegate style it and only then show it. The screen size has to be set before the stage is
 * built, because the title font and the bar picture both depend on it.
 */
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/ShareViewDelegate.h"
#include "AppShell/Helpers/UIDeviceHardware.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;
using Orientation = ShareViewDelegate::InterfaceOrientation;

TEST(UIDeviceHardware, NamesOnlyTheModelsOfItsTable)
{
    const struct {
        const char* identifier;
        const char* name;
    } rows[] = {
        {"iPhone1,1", "iPhone 1G"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5C"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPad1,1", "iPad"},
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
        // Other variants, other cases and other machines keep their identifier.
        {"iPhone5,1", "iPhone5,1"},
        {"iPad2,1", "iPad2,1"},
        {"iphone4,1", "iphone4,1"},
        {"x86_64 ", "x86_64 "},
        {"aarch64", "aarch64"},
        {"", ""},
    };
    // The match is exact, down to case and a trailing space, and whatever isn't found comes back
    // unchanged. An empty identifier therefore gives an empty name and not an error.
    for (const auto& row : rows) {
        EXPECT_EQ(UIDeviceHardware::platformString(QString::fromLatin1(row.identifier)), QString::fromLatin1(row.name))
            << row.identifier;
    }
}

TEST(UIDeviceHardware, ThisMachineIsNamedByItsArchitecture)
{
    const UIDeviceHardware hardware;
    const QString machine = hardware.platform();
    ASSERT_FALSE(machine.isEmpty());
    // The machine that runs the test decides the name, so the call without an argument is compared
    // with the one that takes an identifier. A fixed name can be expected only on x86_64.
    EXPECT_EQ(hardware.platformString(), UIDeviceHardware::platformString(machine));
    if (machine == "x86_64") {
        EXPECT_EQ(hardware.platformString(), "iPhone Simulator");
    }
}

namespace {

// A share editor as the sharing component shows it: cancel and publish buttons, a text.
struct ShareStage {
    std::unique_ptr<kit::Window> window = std::make_unique<kit::Window>();
    kit::Ref<kit::ViewController> editor = std::make_shared<kit::ViewController>();
    std::shared_ptr<CustomBarButtonItem> cancel;
    std::shared_ptr<CustomBarButtonItem> publish;
    kit::Ref<kit::NavigationController> navigation;

    // The title is set here as plain text on the controller. The delegate later builds the title
    // label from it, so it has to be there before show().
    ShareStage()
    {
        editor->setTitle(QString::fromUtf8("分享到新浪微博"));
        cancel = CustomBarButtonItem::initBarButtonWithTarget(editor.get(), QString::fromUtf8("取消"), {});
        publish = CustomBarButtonItem::initBarButtonWithTarget(editor.get(), QString::fromUtf8("发布"), {});
        editor->navigationItem().setLeftBarButtonItem(cancel);
        editor->navigationItem().setRightBarButtonItem(publish);
        editor->view()->setBackgroundColor(QColor(255, 255, 255));
        auto* text = new kit::TextView(QRectF(10, 74, 300, 120));
        text->setFont(kit::Font::system(15));
        text->setText(QString::fromUtf8("御景湾二期 3 号楼今日开盘，均价 12800 元/平米，首付两成起。"));
        text->setBorder(0.5, QColor(220, 220, 220));
        text->setCornerRadius(4);
        editor->view()->addSubview(text);
    }

    // The component styles its screen, in its own navigation stack, before it shows it.
    void show(ShareViewDelegate& look)
    {
        // The stack comes first, because the delegate reaches the navigation bar through it.
        // Called before the editor is in a stack, it would set the title but no bar picture.
        navigation = std::make_shared<kit::NavigationController>(editor);
        look.viewOnWillDisplay(editor.get(), 1);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Null when no title view is set or it isn't a label, so callers check it before they read
    // from it.
    kit::Label* titleView() const { return dynamic_cast<kit::Label*>(editor->navigationItem().titleView.data()); }
    // Needs show() to have run, as navigation is null until then.
    QString barPicture() const { return navigation->navigationBar()->backgroundImage().name(); }
};

using kt::ScreenSize;

}  // namespace

TEST(ShareViewDelegate, GivesTheShareScreenWhiteTitlesOnTheAppsBar)
{
    ShareStage s;
    ShareViewDelegate look;
    s.show(look);
    EXPECT_EQ(s.cancel->buttonView()->titleColorForState(kit::Control::Normal), QColor(255, 255, 255));
    EXPECT_EQ(s.publish->buttonView()->titleColorForState(kit::Control::Normal), QColor(255, 255, 255));
    kit::Label* title = s.titleView();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QString::fromUtf8("分享到新浪微博"));
    EXPECT_EQ(title->textColor(), QColor(255, 255, 255));
    EXPECT_EQ(title->font(), kit::Font::boldSystem(18));
    // The label has no background of its own, so the bar's picture shows behind the text.
    EXPECT_EQ(title->backgroundColor().alpha(), 0);
    EXPECT_EQ(title->frame().size(), title->sizeThatFits(QSizeF()));
    EXPECT_EQ(s.barPicture(), "iPhoneNavigationBarBG");
    EXPECT_TRUE(title->isVisible());
    kt::screenshot(s.window.get(), "share_editor_bar");
}

// In landscape a 320x568 screen gets the picture ending in -568h and a 320x480 screen the one
// without it. Upright, both share one picture, and 768x1024 has its own pair.
TEST(ShareViewDelegate, TurningPicksTheBarPictureForDeviceAndOrientation)
{
    const struct {
        const char* screen;
        Orientation orientation;
        const char* picture;
    } rows[] = {
        {"320x568", Orientation::LandscapeLeft, "iPhoneLandscapeNavigationBarBG-568h"},
        {"320x568", Orientation::LandscapeRight, "iPhoneLandscapeNavigationBarBG-568h"},
        {"320x568", Orientation::Portrait, "iPhoneNavigationBarBG"},
        {"320x568", Orientation::PortraitUpsideDown, "iPhoneNavigationBarBG"},
        {"320x480", Orientation::LandscapeRight, "iPhoneLandscapeNavigationBarBG"},
        {"320x480", Orientation::Portrait, "iPhoneNavigationBarBG"},
        {"768x1024", Orientation::LandscapeLeft, "iPadLandscapeNavigationBarBG"},
        {"768x1024", Orientation::Portrait, "iPadNavigationBarBG"},
    };
    for (const auto& row : rows) {
        // Declared before the stage, so the size holds while the window is built and the delegate
        // runs, and is given up only after the stage has gone.
        ScreenSize size(row.screen);
        ShareStage s;
        ShareViewDelegate look;
        s.show(look);
        // The address is kept so that the check after the turn proves it is the same label, not a
        // new one with the same text.
        kit::View* title = s.titleView();
        look.view(s.editor.get(), row.orientation, 1);
        EXPECT_EQ(s.barPicture(), QString::fromLatin1(row.picture))
            << row.screen << " " << static_cast<int>(row.orientation);
        EXPECT_EQ(s.titleView(), title) << "turning leaves the title alone";
    }
}

TEST(ShareViewDelegate, ATabletTitleIsLargerAndRegular)
{
    ScreenSize size("768x1024");
    ShareStage s;
    ShareViewDelegate look;
    s.show(look);
    ASSERT_TRUE(s.titleView());
    EXPECT_EQ(s.titleView()->font(), kit::Font::system(22));
    EXPECT_EQ(s.titleView()->text(), QString::fromUtf8("分享到新浪微博"));
    EXPECT_EQ(s.barPicture(), "iPadNavigationBarBG");
}

TEST(ShareViewDelegate, AScreenOutsideANavigationStackOnlyGetsItsTitle)
{
    auto screen = std::make_shared<kit::ViewController>();
    screen->setTitle("QQ");
    ShareViewDelegate look;
    // With no navigation stack there is no bar to put a picture on, so both calls have to do
    // without one. A null controller is accepted too and changes nothing on the screen styled
    // before it.
    look.viewOnWillDisplay(screen.get(), 6);
    look.view(screen.get(), Orientation::LandscapeLeft, 6);
    look.viewOnWillDisplay(nullptr, 6);
    ASSERT_TRUE(screen->navigationItem().titleView);
    EXPECT_EQ(dynamic_cast<kit::Label*>(screen->navigationItem().titleView.data())->text(), "QQ");
}
