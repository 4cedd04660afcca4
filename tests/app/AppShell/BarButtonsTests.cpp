/*
 * These tests drive the bar buttons, the dressing of pushed screens, the owner guards and the two
 * kinds of overlay through real taps on a small navigation stack. Most of them build a BarStage,
 * act on its home screen or push another, and then read the state back from the views. Where
 * animations or timeouts matter, a VirtualClock comes first, and time is moved on by hand between
 * the checks. The busy overlay belongs to one shared helper that outlives each test, so its tests
 * end with a hide and enough time for it to finish.
 */
#include "AppShell/Widgets/Add.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/BlackHUDCustomView.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "kit/foundation/Guarded.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kOrange(239, 101, 26);
// Expected only where the caller names no colour. The forms that are given a colour keep that same
// colour while pressed.
const QColor kOrangePressed(211, 98, 41);

// A screen of a navigation stack, with a list so that the overlays have something to hide.
class ListScreen : public kit::ViewController {
public:
    explicit ListScreen(const QString& title) { setTitle(title); }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(QColor(255, 255, 255));
        // Six rows, 60 apart and 50 high, leave gaps of 10: the first starts at y 74 and the last
        // at 374. The prices run from 12800 to 16050 in steps of 650.
        for (int i = 0; i < 6; ++i) {
            auto* row = new kit::Label(QRectF(15, 74 + i * 60, 290, 50));
            row->setText(QString::fromUtf8("御景湾 %1 期  均价 %2 元/平米").arg(i + 1).arg(12800 + 650 * i));
            row->setFont(kit::Font::system(15));
            view()->addSubview(row);
        }
    }
};

// Members are initialised in the order they are declared, so home has to stand before navigation,
// which is built from it. A test that needs a VirtualClock declares it before the stage, so the
// clock is also destroyed after it.
struct BarStage {
    std::unique_ptr<kit::Window> window = std::make_unique<kit::Window>();
    kit::Ref<ListScreen> home = std::make_shared<ListScreen>(QString::fromUtf8("新房"));
    kit::Ref<QVNavigationController> navigation = std::make_shared<QVNavigationController>(home);

    BarStage()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
};

// Reduces the animation to its picture names, in playing order, so that a whole sequence can be
// compared with one list.
std::vector<QString> frameNames(const kit::ImageView* view)
{
    std::vector<QString> names;
    for (const kit::Image& image : view->animationImages())
        names.push_back(image.name());
    return names;
}

}  // namespace

// --- CustomBarButtonItem

TEST(CustomBarButtonItem, TheFourFormsSizeColourAndPictureTheirButton)
{
    const QFont small = kit::Font::system(13);
    const QFont bold = kit::Font::boldSystem(14);
    const QColor white(255, 255, 255);
    // Each row pairs a finished item with what its button must show. The table owns the items,
    // which keeps them alive while the loop works with the plain pointers from buttonView().
    // Picture names are expected without their file extension.
    const struct {
        const char* form;
        std::shared_ptr<CustomBarButtonItem> item;
        QRectF frame;
        QColor normal, pressed;
        QString normalImage, pressedImage;
        QFont font;
    } rows[] = {
        {"pictures and a size",
         CustomBarButtonItem::initBarButtonWithTarget(nullptr, QString::fromUtf8("返回"), "back_prev_n.png",
                                                      "back_prev_p.png", QSizeF(50, 30), {}),
         QRectF(0, 0, 50, 30), kBlack, kBlack, "back_prev_n", "back_prev_p", kit::Font::system(15)},
        {"no pictures: a black title, also while pressed",
         CustomBarButtonItem::initBarButtonWithTarget(nullptr, QString::fromUtf8("筛选"), "", "", QSizeF(44, 44), {}),
         QRectF(0, 0, 44, 44), kBlack, kBlack, "", "", kit::Font::system(15)},
        {"orange, 60 by 44 whatever the title",
         CustomBarButtonItem::initBarButtonWithTarget(nullptr, QString::fromUtf8("一个很长很长的按钮标题"), {}),
         QRectF(0, 0, 60, 44), kOrange, kOrangePressed, "", "", kit::Font::system(15)},
        {"font and colour",
         CustomBarButtonItem::initBarButtonWithTarget(nullptr, QString::fromUtf8("提现记录"), {}, small, white),
         QRectF(0, 0, 60, 44), white, white, "", "", small},
        {"rectangle, colour and font",
         CustomBarButtonItem::initBarButtonWithTarget(nullptr, QString::fromUtf8("对比"), "dropdown.png", "",
                                                      QRectF(4, 7, 70, 30), {}, kOrange, bold),
         QRectF(4, 7, 70, 30), kOrange, kOrange, "dropdown", "dropdown", bold},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        kit::Button* button = row.item->buttonView();
        ASSERT_TRUE(button);
        EXPECT_EQ(row.item->customView(), button);
        EXPECT_EQ(button->frame(), row.frame);
        // No row passes a separate pressed title, so the normal one has to serve both states.
        EXPECT_EQ(button->titleForState(kit::Control::Highlighted), button->titleForState(kit::Control::Normal));
        EXPECT_EQ(button->titleColorForState(kit::Control::Normal), row.normal);
        EXPECT_EQ(button->titleColorForState(kit::Control::Highlighted), row.pressed);
        EXPECT_EQ(button->imageForState(kit::Control::Normal).name(), row.normalImage);
        // The last row passes a normal picture but an empty pressed one, and expects "dropdown" in
        // both states: the normal picture stands in. With no picture at all, both names are empty.
        EXPECT_EQ(button->imageForState(kit::Control::Highlighted).name(), row.pressedImage);
        EXPECT_EQ(button->titleLabel()->font(), row.font);
    }
}

TEST(CustomBarButtonItem, ATapOnTheButtonRunsTheActionWithIt)
{
    kt::VirtualClock clock;
    BarStage s;
    auto detail = std::make_shared<ListScreen>(QString::fromUtf8("楼盘详情"));
    std::vector<kit::Button*> pressed;
    // The target is the pushed screen and the action pops that very screen, so the button's own
    // bar changes during its tap. The test's shared pointer keeps the screen alive afterwards,
    // which lets the checks below still use both buttons.
    auto back = CustomBarButtonItem::initBarButtonWithTarget(detail.get(), QString::fromUtf8("返回"), "back_prev_n.png",
                                                             "back_prev_p.png", QSizeF(50, 30),
                                                             [&pressed, nav = s.navigation.get()](kit::Button& button) {
                                                                 // Recorded before the pop, so the entry does not
                                                                 // depend on what the pop does to the button.
                                                                 pressed.push_back(&button);
                                                                 nav->popViewControllerAnimated(false);
                                                             });
    auto compare = CustomBarButtonItem::initBarButtonWithTarget(
        detail.get(), QString::fromUtf8("对比"), "", "", QRectF(0, 0, 50, 30),
        [&pressed](kit::Button& button) { pressed.push_back(&button); }, kOrange, kit::Font::system(15));
    detail->navigationItem().setLeftBarButtonItem(back);
    detail->navigationItem().setRightBarButtonItem(compare);
    s.navigation->pushViewController(detail, false);
    kt::screenshot(s.window.get(), "bar_buttons");

    ASSERT_TRUE(kt::tap(compare->buttonView()));
    // Exactly one entry, which also shows that tapping one button does not run the other's action.
    EXPECT_EQ(pressed, (std::vector<kit::Button*>{compare->buttonView()}));
    ASSERT_TRUE(kt::tap(back->buttonView()));
    EXPECT_EQ(pressed.back(), back->buttonView());
    EXPECT_EQ(s.navigation->topViewController(), s.home.get());
}

TEST(CustomBarButtonItem, AGoneTargetHearsNothing)
{
    BarStage s;
    int calls = 0;
    auto screen = std::make_shared<ListScreen>("A");
    auto item = CustomBarButtonItem::initBarButtonWithTarget(screen.get(), QString::fromUtf8("关闭"),
                                                             [&calls](kit::Button&) { ++calls; });
    s.home->navigationItem().setRightBarButtonItem(item);
    s.navigation->setViewControllers({s.home}, false);
    ASSERT_TRUE(kt::tap(item->buttonView()));
    EXPECT_EQ(calls, 1);
    // This screen was never pushed, so the test holds its only strong reference and the reset
    // destroys it. The item itself hangs on the home screen, so its button can still be tapped;
    // only the action falls silent and the count stays at 1.
    screen.reset();
    ASSERT_TRUE(kt::tap(item->buttonView()));
    EXPECT_EQ(calls, 1);
}

// --- AppStyle::dressPushedScreen, kit::onTap and kit::guarded

TEST(DressedScreen, TheBackButtonPopsOrRunsTheScreensOwnActionAndReDressingShowsAtOnce)
{
    kt::VirtualClock clock;
    BarStage s;
    auto plain = std::make_shared<ListScreen>(QString());
    s.navigation->pushViewController(plain, false);
    // One call sets both the label shown in the bar and the controller's own title, so both are
    // checked.
    AppStyle::dressPushedScreen(plain.get(), QString::fromUtf8("楼盘详情"));
    auto* title = qobject_cast<kit::Label*>(plain->navigationItem().titleView.data());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QString::fromUtf8("楼盘详情"));
    EXPECT_EQ(title->textColor(), AppStyle::Colour::title);
    EXPECT_EQ(plain->title(), QString::fromUtf8("楼盘详情"));

    // Dressed again while shown: the bar shows the new title at once, and the old one is gone.
    const QPointer<kit::View> old = plain->navigationItem().titleView;
    AppStyle::dressPushedScreen(plain.get(), QString::fromUtf8("户型详情"), 120);
    kt::settle();
    EXPECT_TRUE(old.isNull());
    auto* retitled = qobject_cast<kit::Label*>(plain->navigationItem().titleView.data());
    ASSERT_NE(retitled, nullptr);
    EXPECT_EQ(retitled->frame().width(), 120);
    // Having the stage's window shows that the new label really sits in the visible bar and is not
    // just stored in the navigation item.
    EXPECT_EQ(retitled->window(), s.window.get());

    ASSERT_EQ(s.navigation->navigationBar()->leftItemViews().size(), 1U);
    ASSERT_TRUE(kt::tap(s.navigation->navigationBar()->leftItemViews().front()));
    // No back action was given, so the tap pops the screen by itself. The second of virtual time
    // lets that transition run out.
    clock.advance(1);
    EXPECT_EQ(s.navigation->topViewController(), s.home.get());

    // A back action of its own, in words: the screen stays, the action hears the button.
    auto own = std::make_shared<ListScreen>(QString());
    s.navigation->pushViewController(own, false);
    std::vector<kit::Button*> heard;
    AppStyle::PushedBar bar;
    bar.backLook = AppStyle::PushedBar::Back::Words;
    bar.backSize = QSizeF(50, 30);
    // Setting this replaces the default pop, which is why the screen is still on top after the tap
    // below.
    bar.back = [&heard](kit::Button* button) { heard.push_back(button); };
    AppStyle::dressPushedScreen(own.get(), QString::fromUtf8("房间详情"), bar);
    ASSERT_EQ(s.navigation->navigationBar()->leftItemViews().size(), 1U);
    auto* words = qobject_cast<kit::Button*>(s.navigation->navigationBar()->leftItemViews().front());
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->currentTitle(), QString::fromUtf8("返回"));
    EXPECT_EQ(words->frame().size(), QSizeF(50, 30));
    kt::screenshot(s.window.get(), "dressed_screen_words");
    ASSERT_TRUE(kt::tap(words));
    EXPECT_EQ(heard, (std::vector<kit::Button*>{words}));
    EXPECT_EQ(s.navigation->topViewController(), own.get());

    // Dressed as the first of its stack: the title stays, the back button goes at once.
    bar.backLook = AppStyle::PushedBar::Back::None;
    // The bar still carries the back action from before, yet no button may appear: the None look
    // decides, whether or not an action is set.
    AppStyle::dressPushedScreen(own.get(), QString::fromUtf8("房间详情"), bar);
    kt::settle();
    EXPECT_EQ(own->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_TRUE(s.navigation->navigationBar()->leftItemViews().empty());
    EXPECT_NE(qobject_cast<kit::Label*>(own->navigationItem().titleView.data()), nullptr);
}

TEST(Guarded, RunsOnlyWhileTheOwnerLivesAndHoldsAScreenThroughItsCall)
{
    BarStage s;
    int calls = 0;
    auto screen = std::make_shared<ListScreen>("A");
    std::weak_ptr<ListScreen> watch = screen;
    // An action that lets the screen go (a pop, say) still ends on a live screen.
    auto holder = std::make_shared<kit::Ref<ListScreen>>(screen);
    // Once the test's own pointer is reset, the reference inside holder is the last one, and the
    // action drops it in its first line. Reading the title through the plain pointer afterwards
    // works only because the guard holds the screen for the length of the call. When the call
    // returns the screen is gone, so the second release(2) adds nothing and calls stays at 2.
    auto release = kit::guarded(screen.get(), [&calls, holder, screen = screen.get()](int step) {
        holder->reset();
        calls += step;
        EXPECT_EQ(screen->title(), QStringLiteral("A"));
    });
    screen.reset();
    release(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(watch.expired());
    release(2);
    EXPECT_EQ(calls, 2);

    // A view (no shared owner): the guard follows the object itself.
    auto* view = new kit::View(QRectF(0, 0, 10, 10));
    // A plain view has no shared pointer to hold, so the guard can only notice its destruction.
    // The first tick takes calls from 2 to 3, and the one after the delete leaves it there.
    auto tick = kit::guarded(view, [&calls] { ++calls; });
    tick();
    delete view;
    tick();
    EXPECT_EQ(calls, 3);

    // An owner that is no QObject (the application's delegate) is followed through its shared
    // pointers; one that no shared pointer held when wrapped is never taken to be alive.
    struct Plain : std::enable_shared_from_this<Plain> {};
    auto plain = std::make_shared<Plain>();
    // The first call takes calls from 3 to 13. Resetting the only shared pointer ends the owner,
    // and the second call is dropped.
    auto heard = kit::guarded(plain.get(), [&calls](int step) { calls += step; });
    heard(10);
    plain.reset();
    heard(10);
    EXPECT_EQ(calls, 13);
    // An object on the stack has no shared pointer behind it, so there is nothing to show that it
    // lives. The wrapped action is called at once and must not run, although the object still
    // exists.
    Plain loose;
    kit::guarded(&loose, [&calls] { ++calls; })();
    EXPECT_EQ(calls, 13);
}

TEST(OnTap, ATapCarriesItsOwnArgumentOnlyWhileTheOwnerLives)
{
    BarStage s;
    auto* owner = new kit::View(QRectF(0, 0, 320, 100));
    s.home->view()->addSubview(owner);
    auto* button = new kit::Button(QRectF(0, 100, 100, 44));
    s.home->view()->addSubview(button);
    std::vector<int> rows;
    std::vector<kit::Button*> senders;
    // Two handlers on one button add up instead of replacing each other. One ignores the sender
    // and brings its own argument, the other takes the button, and onTap accepts both forms.
    kit::onTap(button, owner, [&rows] { rows.push_back(7); });
    kit::onTap(button, owner, [&senders](kit::Button* sender) { senders.push_back(sender); });
    ASSERT_TRUE(kt::tap(button));
    EXPECT_EQ(rows, std::vector<int>{7});
    EXPECT_EQ(senders, std::vector<kit::Button*>{button});
    // The owner is a sibling of the button, not its parent, so deleting it leaves a button that
    // can still be tapped but no longer reaches either handler.
    delete owner;
    ASSERT_TRUE(kt::tap(button));
    EXPECT_EQ(rows.size(), 1U);
    EXPECT_EQ(senders.size(), 1U);
}

// --- BlackHUDHelper

TEST(BlackHUDHelper, CoversTheScreenInWhiteWithTheTurningPictureAndTitle)
{
    kt::VirtualClock clock;
    BarStage s;
    kit::View* page = s.home->view();
    BlackHUDHelper::showBlackHUDAtView(page, QString::fromUtf8("努力加载中..."));

    BlackHUDHelper& helper = BlackHUDHelper::shareInstance();
    kit::AttachedHUD* hud = helper.progressHUD();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview(), page);
    // Last among the subviews means drawn on top, and a frame equal to the page's bounds means
    // that none of the rows shows through.
    EXPECT_EQ(page->subviews().back(), hud);
    EXPECT_EQ(hud->frame(), page->bounds());
    EXPECT_TRUE(hud->isShown());
    EXPECT_DOUBLE_EQ(hud->alpha(), 1.0);  // shown at once
    EXPECT_EQ(hud->mode(), kit::AttachedHUD::Mode::CustomView);
    EXPECT_EQ(hud->customView(), helper.customView());
    EXPECT_EQ(hud->color(), QColor(255, 255, 255));
    EXPECT_EQ(hud->backgroundColor(), QColor(255, 255, 255));

    BlackHUDCustomView* content = helper.customView();
    // The content is transparent, so the white of the overlay is what lies behind the picture and
    // the title.
    EXPECT_EQ(content->backgroundColor().alpha(), 0);
    EXPECT_EQ(content->titleLabel->text(), QString::fromUtf8("努力加载中..."));
    kit::ImageView* picture = content->alertImgV;
    EXPECT_EQ(frameNames(picture),
              (std::vector<QString>{"01_HUD", "02_HUD", "03_HUD", "04_HUD", "05_HUD", "06_HUD", "07_HUD", "08_HUD"}));
    EXPECT_DOUBLE_EQ(picture->animationDuration, 1.0);
    EXPECT_TRUE(picture->isAnimating());
    // Eight frames a second, round and round.
    const QString first = picture->displayedImage().name();
    // Eight pictures in one second give each 0.125 seconds, so this step reaches the next picture.
    // Adding 0.875 makes a full second and brings the first one back. The 30 seconds after that
    // show that the turning has no end of its own.
    clock.advance(0.125);
    EXPECT_NE(picture->displayedImage().name(), first);
    clock.advance(0.875);
    EXPECT_EQ(picture->displayedImage().name(), first);
    clock.advance(30.0);
    EXPECT_TRUE(picture->isAnimating());
    kt::screenshot(s.window.get(), "busy_overlay");

    BlackHUDHelper::hideBlackHUD();
    EXPECT_FALSE(hud->isShown());
    // The overlay stops counting as shown at once, but it leaves the page only by the end of the
    // animation, so the clock has to move before the superview is checked.
    clock.advance(kit::AttachedHUD::kAnimationDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(helper.progressHUD(), hud) << "the one overlay is kept for the next show";

    // The next show starts the picture again.
    BlackHUDHelper::showBlackHUDAtView(page, QString::fromUtf8("加载中..."));
    EXPECT_EQ(helper.progressHUD(), hud);
    EXPECT_TRUE(picture->isAnimating());
    BlackHUDHelper::hideBlackHUD();
    // Lets the hide finish, since the next test meets the same shared helper.
    clock.advance(1);
}

TEST(BlackHUDHelper, ASecondScreenTakesTheOneOverlayAndOneHideEndsIt)
{
    kt::VirtualClock clock;
    BarStage s;
    auto second = std::make_shared<ListScreen>(QString::fromUtf8("商铺"));
    s.navigation->pushViewController(second, false);
    BlackHUDHelper::showBlackHUDAtView(s.home->view(), QString::fromUtf8("努力加载中..."));
    // Shown again without a hide in between. The single overlay moves to the second page, leaves
    // none on the first and takes the new title, so one hide is enough for both shows.
    BlackHUDHelper::showBlackHUDAtView(second->view(), QString::fromUtf8("加载中..."));
    kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
    EXPECT_EQ(hud->superview(), second->view());
    EXPECT_EQ(kit::AttachedHUD::allHUDsForView(s.home->view()).size(), 0u);
    EXPECT_EQ(BlackHUDHelper::shareInstance().customView()->titleLabel->text(), QString::fromUtf8("加载中..."));

    BlackHUDHelper::hideBlackHUD();
    clock.advance(kit::AttachedHUD::kAnimationDuration);
    EXPECT_EQ(hud->superview(), nullptr);
    // A hide with nothing shown changes nothing.
    BlackHUDHelper::hideBlackHUD();
    clock.advance(1);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(BlackHUDHelper::shareInstance().progressHUD(), hud);
}

TEST(BlackHUDHelper, AnErrorMessageStaysStillUntilTheNextHide)
{
    kt::VirtualClock clock;
    BarStage s;
    kit::View* page = s.home->view();
    BlackHUDHelper::showBlackHUDAtView(page, QString::fromUtf8("努力加载中..."));
    BlackHUDHelper::hideBlackHUD();
    clock.advance(1);
    // No view is passed here. The helper falls back on the page of the last show, even though that
    // overlay has been hidden and removed since.
    BlackHUDHelper::showBlackHUDErrorWithMessage(QString::fromUtf8("数据加载失败"));
    BlackHUDHelper& helper = BlackHUDHelper::shareInstance();
    kit::AttachedHUD* hud = helper.progressHUD();
    EXPECT_EQ(hud->superview(), page) << "shown where it was last";
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(helper.customView()->titleLabel->text(), QString::fromUtf8("数据加载失败"));
    EXPECT_FALSE(helper.customView()->alertImgV->isAnimating());
    // A full minute passes without the message going away, so an error has no timeout and the
    // caller must hide it.
    clock.advance(60);
    EXPECT_TRUE(hud->isShown());
    kt::screenshot(s.window.get(), "busy_overlay_error");
    BlackHUDHelper::hideBlackHUD();
    clock.advance(1);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST(BlackHUDHelper, SurvivesTheViewItWasShownInBeingDestroyed)
{
    kt::VirtualClock clock;
    {
        // The stage is destroyed at the end of this block while the overlay is still up, and the
        // overlay goes with the page. The helper's pointer must then read as null, and a hide must
        // cope with having no overlay.
        BarStage s;
        BlackHUDHelper::showBlackHUDAtView(s.home->view(), QString::fromUtf8("努力加载中..."));
    }
    EXPECT_FALSE(BlackHUDHelper::shareInstance().progressHUD());
    BlackHUDHelper::hideBlackHUD();
    // With no view and no window to cover, nothing shows (and no stray window appears).
    BlackHUDHelper::showBlackHUDErrorWithMessage(QString::fromUtf8("数据加载失败"));
    // The helper has made a new overlay by now, but with nowhere to put it, it stays invisible.
    // The new stage below then shows that the helper still works afterwards.
    ASSERT_TRUE(BlackHUDHelper::shareInstance().progressHUD());
    EXPECT_FALSE(BlackHUDHelper::shareInstance().progressHUD()->isVisible());
    BlackHUDHelper::hideBlackHUD();
    BarStage s;
    BlackHUDHelper::showBlackHUDAtView(s.home->view(), QString::fromUtf8("努力加载中..."));
    ASSERT_TRUE(BlackHUDHelper::shareInstance().progressHUD());
    EXPECT_EQ(BlackHUDHelper::shareInstance().progressHUD()->superview(), s.home->view());
    BlackHUDHelper::hideBlackHUD();
    clock.advance(1);
}

// --- Notices

TEST(AttachedHUDNotices, SuccessAndErrorShowTheirIconAndGoAfterSevenTenths)
{
    kt::VirtualClock clock;
    BarStage s;
    const struct {
        void (*show)(const QString&, kit::View*);
        const char* icon;
        // Says which way the host is chosen: the success row passes a null view and expects the
        // notice on the key window, the error row passes the page itself.
        bool onWindow;
    } rows[] = {{Add::showSuccess, "success", true}, {Add::showError, "error", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.icon);
        kit::View* host = row.onWindow ? static_cast<kit::View*>(s.window.get()) : s.home->view();
        row.show(QString::fromUtf8("保存成功"), row.onWindow ? nullptr : host);
        kit::AttachedHUD* hud = kit::AttachedHUD::HUDForView(host);
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->frame(), host->bounds());
        EXPECT_EQ(hud->labelText(), QString::fromUtf8("保存成功"));
        EXPECT_EQ(hud->mode(), kit::AttachedHUD::Mode::CustomView);
        auto* icon = dynamic_cast<kit::ImageView*>(hud->customView());
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->image().name(), QString::fromLatin1(row.icon));
        // The notice deletes itself after it has faded, so its end is watched through a guarded
        // pointer. The plain one must not be used from then on.
        QPointer<kit::AttachedHUD> alive(hud);
        clock.advance(kit::AttachedHUD::kAnimationDuration);
        if (row.onWindow)
            kt::screenshot(s.window.get(), "notice_success");
        // Together with the step before, this reaches 0.69 seconds, when the notice must still be
        // up. The next 0.01 completes the 0.7 seconds and it starts to go.
        clock.advance(0.69 - kit::AttachedHUD::kAnimationDuration);
        EXPECT_TRUE(hud->isShown());
        clock.advance(0.01);
        EXPECT_FALSE(hud->isShown());
        clock.advance(kit::AttachedHUD::kAnimationDuration);
        // The clock only ends the fade; the deletion may still need the event loop to turn.
        kt::pumpUntil([&] { return !alive; });
        EXPECT_FALSE(alive) << "removed and gone";
    }
}

TEST(AttachedHUDNotices, AMessageSpinsOverADimmedViewUntilTheCallerHidesIt)
{
    kt::VirtualClock clock;
    BarStage s;
    kit::AttachedHUD* hud = Add::showMessag(QString::fromUtf8("正在提交..."), s.home->view());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview(), s.home->view());
    EXPECT_EQ(hud->mode(), kit::AttachedHUD::Mode::Indeterminate);
    EXPECT_TRUE(hud->dimBackground());
    EXPECT_EQ(hud->labelText(), QString::fromUtf8("正在提交..."));
    // Well past the 0.7 seconds of the other notices: this one has no timer, and the caller must
    // keep the returned pointer to hide it.
    clock.advance(10);
    EXPECT_TRUE(hud->isShown());
    QPointer<kit::AttachedHUD> alive(hud);
    hud->hide(true);
    clock.advance(kit::AttachedHUD::kAnimationDuration);
    kt::pumpUntil([&] { return !alive; });
    EXPECT_FALSE(alive);
    EXPECT_TRUE(Add::showMessag("x", nullptr));  // the key window
}
