/*
 * Runs navigation and tab bar controllers in a shown window and compares the appearance callbacks
 * they send, in order, with an expected list. The test screens write their callbacks as text into
 * a log shared with the stage that made them; a test does one step, then takes the log, which also
 * empties it. Under a virtual clock an animated change falls into two halves: the will- lines come
 * during the call and the did- lines once time is advanced. Further tests look at the bar's views,
 * page names in analytics, the lifetime of item views, and the keyboard.
 */
#include "kit/foundation/Clock.h"
#include "kit/services/Analytics.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Animation.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

using Log = std::vector<QString>;

// Records the order of its own callbacks. The two will- overrides pass the call to the base class
// before they log; the load and did- overrides only log.
class Screen : public ViewController {
public:
    Screen(QString name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewDidLoad() override { log_->push_back(name_ + " load"); }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        log_->push_back(name_ + " willAppear");
    }
    void viewDidAppear(bool) override { log_->push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool animated) override
    {
        ViewController::viewWillDisappear(animated);
        log_->push_back(name_ + " willDisappear");
    }
    void viewDidDisappear(bool) override { log_->push_back(name_ + " didDisappear"); }

private:
    QString name_;
    // Shared by the screens of one stage, so their lines interleave in the order they happened.
    // Shared ownership also keeps the log alive for a screen that outlives the stage.
    std::shared_ptr<Log> log_;
};

struct NavigationStage {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<Window> window = std::make_unique<Window>();
    Ref<ViewController> screen(const QString& name) { return std::make_shared<Screen>(name, log); }
    // A navigation stack on `root` as the shown window's root.
    Ref<NavigationController> show(const Ref<ViewController>& root)
    {
        auto nav = std::make_shared<NavigationController>(root);
        // By the time show() returns, the root has logged its load, willAppear and didAppear.
        // Tests that only care about later steps call take() once to drop those three lines.
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        return nav;
    }
    Log take()
    {
        // Copied out and then cleared in place, because the screens hold the same vector and go on
        // writing to it. Each check therefore sees only what happened since the previous take().
        Log out = *log;
        log->clear();
        return out;
    }
};

}  // namespace

TEST(Navigation, PushAndPopFollowThePlatformOrder)
{
    // Declared before the stage, so it is destroyed after it and the window is torn down while
    // time is still virtual.
    kt::VirtualClock clock;
    NavigationStage s;
    auto a = s.screen("A");
    auto nav = s.show(a);
    EXPECT_EQ(s.take(), (Log{"A load", "A willAppear", "A didAppear"}));

    auto b = s.screen("B");
    nav->pushViewController(b, true);
    EXPECT_EQ(s.take(), (Log{"B load", "A willDisappear", "B willAppear"}));
    clock.advance(0.35);
    EXPECT_EQ(s.take(), (Log{"A didDisappear", "B didAppear"}));
    EXPECT_EQ(b->navigationController(), nav.get());

    // Without animation the whole change happens inside the call: both will- lines, then both did-
    // lines, with the leaving screen first in each pair.
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(s.take(), (Log{"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));
    EXPECT_EQ(b->parentViewController(), nullptr);

    auto c = s.screen("C");
    auto d = s.screen("D");
    nav->setViewControllers({a, c, d}, false);
    // Only the new top screen loads its view. C sits in the middle of the stack and loads when the
    // pop below first brings it to the top.
    EXPECT_EQ(s.take(), (Log{"D load", "A willDisappear", "D willAppear", "A didDisappear", "D didAppear"}));
    nav->popToViewController(c.get(), false);
    EXPECT_EQ(s.take(), (Log{"C load", "D willDisappear", "C willAppear", "D didDisappear", "C didAppear"}));
    nav->pushViewController(d, false);
    s.take();
    nav->popToRootViewControllerAnimated(true);
    // The clock is not advanced, so the slide back to A is still under way here and the did- lines
    // are missing.
    EXPECT_EQ(s.take(), (Log{"D willDisappear", "A willAppear"}));
    // A new push before the slide ends completes it first.
    nav->pushViewController(b, false);
    // The first two lines finish the interrupted pop, the other four belong to the push. B does
    // not log a load, as its view was loaded by the first push.
    EXPECT_EQ(
        s.take(),
        (Log{"D didDisappear", "A didAppear", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear"}));
    // Popping to the root removed both C and D, so only A and the newly pushed B remain.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// The test main turns motions off: on the real clock an animated push still ends after the call,
// as a motion does, but on the next turn of the event loop rather than after its time.
TEST(Navigation, WithMotionsOffAnAnimatedPushEndsOnTheNextTurn)
{
    // Stops here if a virtual clock is still installed: motionSeconds would then give the full
    // duration and the check for zero would say nothing about motions being off.
    ASSERT_FALSE(Clock::isVirtual());
    EXPECT_EQ(motionSeconds(NavigationController::kTransitionDuration), 0.0);
    NavigationStage s;
    auto a = s.screen("A");
    auto nav = s.show(a);
    s.take();
    nav->pushViewController(s.screen("B"), true);
    EXPECT_EQ(s.take(), (Log{"B load", "A willDisappear", "B willAppear"}));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(s.take(), (Log{"A didDisappear", "B didAppear"}));

    // The same call gives the full duration as soon as a virtual clock is in place. That is why
    // other tests can stop halfway through a slide although motions are off.
    kt::VirtualClock clock;
    EXPECT_EQ(motionSeconds(NavigationController::kTransitionDuration), NavigationController::kTransitionDuration);
}

TEST(Navigation, ModalPresentationCoversTheWholeRoot)
{
    NavigationStage s;
    auto a = s.screen("A");
    auto nav = s.show(a);
    s.take();
    auto m = s.screen("M");
    a->presentViewController(m, false);
    EXPECT_EQ(s.take(), (Log{"M load", "A willDisappear", "M willAppear", "A didDisappear", "M didAppear"}));
    EXPECT_EQ(m->presentingViewController(), a.get());
    // The presented view hangs directly in the window, not inside the navigation controller's
    // view, although it was A, a child of that controller, that presented it.
    EXPECT_EQ(m->view()->superview(), s.window.get());
    m->dismissViewControllerAnimated(false);
    EXPECT_EQ(s.take(), (Log{"M willDisappear", "A willAppear", "M didDisappear", "A didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

TEST(Navigation, PageViewsAreNamedByClass)
{
    // The records are static and may hold pages from earlier tests, so they are cleared before the
    // stage shows anything. The container is expected before its child, and the namespace is part
    // of the screen's name: moving or renaming Screen changes the expected text.
    Analytics::clearRecords();
    NavigationStage s;
    auto nav = s.show(s.screen("A"));
    EXPECT_EQ(Analytics::pagesBegun(), (std::vector<QString>{"NavigationController", "(anonymous namespace)::Screen"}));
}

TEST(Navigation, BarShowsTitleItemsAndBackButton)
{
    NavigationStage s;
    auto a = s.screen("A");
    a->setTitle(QString::fromUtf8("首页"));
    auto nav = s.show(a);
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), QString::fromUtf8("首页"));
    EXPECT_TRUE(nav->navigationBar()->leftItemViews().empty());

    auto b = s.screen("B");
    b->setTitle("B");
    bool right = false;
    b->navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("Go", [&] { right = true; }));
    nav->pushViewController(b, false);
    ASSERT_EQ(nav->navigationBar()->leftItemViews().size(), 1u);  // the back button
    ASSERT_EQ(nav->navigationBar()->rightItemViews().size(), 1u);
    kt::tap(nav->navigationBar()->rightItemViews()[0]);
    EXPECT_TRUE(right);
    // Installed before the back button is tapped, so that a slide started by the tap runs on
    // virtual time. One second is well past the 0.35 after which a push has ended in the first
    // test.
    kt::VirtualClock clock;
    kt::tap(nav->navigationBar()->leftItemViews()[0]);
    clock.advance(1);
    EXPECT_EQ(nav->topViewController(), a.get());
    kt::screenshot(s.window.get(), "kit_navigation_bar");
}

TEST(Navigation, TitleViewsKeepClearOfTheBackButtonWhereTheyFit)
{
    // A title view is centred; one that fits beside the back button but would cover it when
    // centred moves clear of it; one wider than the room keeps its centred place.
    NavigationStage s;
    auto nav = s.show(s.screen("A"));
    NavigationBar* bar = nav->navigationBar();
    const double barWidth = bar->bounds().width();
    // A probe screen is pushed only to measure where the back button ends, as the root shows none.
    // It is popped again so that the cases below start from the root.
    nav->pushViewController(s.screen("probe"), false);
    ASSERT_EQ(bar->leftItemViews().size(), 1u);
    const double backRight = bar->leftItemViews()[0]->frame().right();
    nav->popViewControllerAnimated(false);

    // Centred, this width puts the left edge at backRight - 2. With a bar of 320 and a button
    // ending at 60 it is 320 - 120 + 4 = 204, which would start at 58, yet 260 are free to the
    // right of the button.
    const double covering = barWidth - 2 * backRight + 4;  // centred, its left edge is under the button
    struct Case {
        double width;
        double left;
    };
    // The two cases that stay centred: on a bar of 320 the narrow view starts at 110, while the
    // view as wide as the bar starts at 0, under the button, because no move could clear it.
    for (const Case c : {Case{100, (barWidth - 100) / 2}, Case{barWidth, 0}}) {
        SCOPED_TRACE(c.width);
        auto screen = s.screen("B");
        auto* title = new View(QRectF(0, 0, c.width, 30));
        screen->navigationItem().titleView = title;
        nav->pushViewController(screen, false);
        EXPECT_DOUBLE_EQ(title->frame().left(), c.left);
        EXPECT_EQ(title->frame().width(), c.width);
        nav->popViewControllerAnimated(false);
    }
    auto screen = s.screen("C");
    auto* title = new View(QRectF(0, 0, covering, 30));
    screen->navigationItem().titleView = title;
    nav->pushViewController(screen, false);
    // The exact gap is left open; the view must only start right of the button, end within the bar
    // and keep its width.
    EXPECT_GT(title->frame().left(), backRight);
    EXPECT_LE(title->frame().right(), barWidth);
    EXPECT_EQ(title->frame().width(), covering);
}

TEST(Navigation, TitleViewsAndCustomItemViewsGoWithTheirScreen)
{
    // A screen's title view and custom bar views leave the bar when another screen is on top;
    // when the screen goes, so must they, wherever they are.
    NavigationStage s;
    auto nav = s.show(s.screen("A"));
    struct Parts {
        // QPointer turns null when its view is deleted, so the test can see a deletion without
        // touching the freed view.
        QPointer<View> title, custom, neverShown;
    };
    auto dress = [](ViewController& screen) {
        Parts parts{new View(QRectF(0, 0, 200, 30)), new View(QRectF(0, 0, 40, 30)), new View(QRectF(0, 0, 40, 30))};
        screen.navigationItem().titleView = parts.title;
        screen.navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(parts.custom));
        auto unused = BarButtonItem::withCustomView(parts.neverShown);
        return parts;
    };

    // Declared outside the block so the watchers outlive b and c. Once the block ends the test
    // holds neither screen: the stack alone keeps B, and nothing here keeps the popped C.
    Parts below, popped;
    {
        auto b = s.screen("B");
        below = dress(*b);
        nav->pushViewController(b, false);
        EXPECT_EQ(below.title->superview(), nav->navigationBar());
        EXPECT_TRUE(below.neverShown.isNull());  // its item is gone already

        auto c = s.screen("C");
        popped = dress(*c);
        nav->pushViewController(c, false);
        EXPECT_EQ(below.title->superview(), nullptr);  // B's views wait off the bar
        EXPECT_EQ(popped.custom->superview(), nav->navigationBar());
        nav->popViewControllerAnimated(false);
    }
    EXPECT_TRUE(popped.title.isNull());
    EXPECT_TRUE(popped.custom.isNull());
    EXPECT_EQ(below.title->superview(), nav->navigationBar());

    // Replacing the stack lets go of B, which must take its views along even though they are on
    // the bar at that moment.
    nav->setViewControllers({s.screen("D")}, false);
    EXPECT_TRUE(below.title.isNull());
    EXPECT_TRUE(below.custom.isNull());
    EXPECT_EQ(nav->navigationBar()->rightItemViews().size(), 0u);
}

TEST(TabBar, ReportsTheTapBeforeSwitchingAndHidesForPushedScreens)
{
    class Tabs : public TabBarController {
    public:
        std::vector<int> reportedWhileSelected;
        void tabBarDidSelectItem(TabBar*, TabBarItem& item) override
        {
            // Packs the selected index and the tapped tag into one number. Tapping the second tab,
            // tag 2, while index 0 is selected gives 0 * 10 + 2 = 2; had the switch come first it
            // would be 12.
            reportedWhileSelected.push_back(selectedIndex() * 10 + item.tag);
        }
    };
    NavigationStage s;
    auto home = s.screen("Home");
    home->tabBarItem().title = "Home";
    home->tabBarItem().tag = 1;
    auto other = s.screen("Other");
    other->tabBarItem().title = "Other";
    other->tabBarItem().tag = 2;
    auto homeNav = std::make_shared<NavigationController>(home);
    auto tabs = std::make_shared<Tabs>();
    tabs->setViewControllers({homeNav, std::make_shared<NavigationController>(other)});
    s.window->setRootViewController(tabs);
    s.window->makeKeyAndVisible();
    s.take();

    ASSERT_TRUE(kt::tap(tabs->tabBar()->buttonAt(1)));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->reportedWhileSelected, (std::vector<int>{2}));  // reported while tab 0 was selected
    // The second tab's screen loads only when its tab is first chosen, after Home was told it will
    // disappear.
    EXPECT_EQ(s.take(),
              (Log{"Home willDisappear", "Other load", "Other willAppear", "Home didDisappear", "Other didAppear"}));

    tabs->setSelectedIndex(0);
    auto detail = s.screen("Detail");
    // The flag sits on the pushed screen, but it is the tab bar around the navigation controller
    // that hides, until that screen is popped.
    detail->hidesBottomBarWhenPushed = true;
    homeNav->pushViewController(detail, false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    homeNav->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->isTabBarHidden());
    kt::screenshot(s.window.get(), "kit_tab_bar");
}

// A screen opened over a form opens without the form's keys over it, pushed or presented, and the
// form's field is no longer edited.
TEST(Navigation, AScreenOpenedOverAFieldBeingEditedOpensWithoutTheKeyboard)
{
    for (const bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "presented" : "pushed");
        kt::VirtualClock clock;
        NavigationStage s;
        auto form = s.screen("Form");
        auto nav = s.show(form);
        auto* field = new TextField(QRectF(20, 300, 280, 36));
        form->view()->addSubview(field);
        // Both conditions must hold first, or the checks at the end would pass without a keyboard
        // ever having been up.
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_TRUE(Keyboard::isVisible());

        auto next = s.screen("Next");
        if (presented)
            form->presentViewController(next, true);
        else
            nav->pushViewController(next, true);
        clock.advance(1);
        EXPECT_FALSE(Keyboard::isVisible());
        EXPECT_EQ(Keyboard::firstResponder(), nullptr);
        EXPECT_FALSE(field->isFirstResponder());
    }
}
