/*
 * Checks a fifty by thirty switch in two ways. Some tests build the control alone and read back
 * its frames, colours and layers after calling its setters. Others put it in a shown window, send
 * it mouse events and count its ValueChanged callbacks. The touch and animation tests run on a
 * virtual clock, so how long a finger rests and when an animation ends are set by the test and not
 * by real time. Knob frames are checked throughout because they reveal both the state and whether
 * a finger is down: 28 wide at rest, 33 wide while pressed.
 */
#include "AppShell/Widgets/QVSwitch.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Window.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

// These four have to equal the switch's own defaults, since the first test compares them with a
// freshly built one. The active and border colours differ only in blue, 0.89 against 0.91, so they
// can't stand in for each other in a comparison.
const QColor kClear(0, 0, 0, 0);
const QColor kOnColor = kit::rgbF(0.30, 0.85, 0.39);
const QColor kActiveColor = kit::rgbF(0.89, 0.89, 0.89);
const QColor kBorderColor = kit::rgbF(0.89, 0.89, 0.91);

// A shown window holding one switch, with a count of the changes it reports. The callback keeps
// this object's address, so a Stage has to stay where it was built for as long as the switch can
// report.
struct Stage {
    kit::Window window;
    QVSwitch* toggle = new QVSwitch(QRectF(135, 200, 50, 30));
    int changes = 0;

    Stage()
    {
        window.setBackgroundColor(QColor(255, 255, 255));
        window.addSubview(toggle);
        toggle->addTarget([this](kit::Control&) { ++changes; }, kit::Control::ValueChanged);
        window.makeKeyAndVisible();
        // Lets the window finish showing before a test sends input to it.
        kt::settle();
    }
};

// A finger that can rest on the switch while the test clock runs: real mouse events through the
// window, as kit::testing::tap sends them, with the clock moved between press and lift.
class Finger {
public:
    // The window handle is read once, here, and Qt has none for a widget whose native window
    // doesn't exist yet. So build a Finger only after the window has been shown, as Stage does in
    // its constructor.
    explicit Finger(QWidget* view) : view_(view), handle_(view->window()->windowHandle()) {}
    void press(const QPointF& at) { QTest::mousePress(handle_, Qt::LeftButton, {}, where(at)); }
    void move(const QPointF& at)
    {
        QTest::mouseMove(handle_, where(at));
        // Delivers what is still queued, so that the caller can check the switch straight after
        // the move.
        QCoreApplication::processEvents();
    }
    void lift(const QPointF& at)
    {
        QTest::mouseRelease(handle_, Qt::LeftButton, {}, where(at));
        QCoreApplication::processEvents();
    }

private:
    // Tests give points in the view's own coordinates, while the events go to the whole window.
    // The point is rounded to whole pixels before it is mapped.
    QPoint where(const QPointF& at) const { return view_->mapTo(view_->window(), at.toPoint()); }
    QWidget* view_;
    QWindow* handle_;
};

}  // namespace

TEST(QVSwitch, IsBuiltFiftyByThirtyWithItsPartsAtRest)
{
    EXPECT_EQ(QVSwitch().frame(), QRectF(0, 0, 50, 30));
    // An empty rectangle gives the same size as no rectangle at all.
    EXPECT_EQ(QVSwitch(QRectF()).frame(), QRectF(0, 0, 50, 30));

    QVSwitch toggle(QRectF(10, 10, 50, 30));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(toggle.isRounded());
    EXPECT_EQ(toggle.inactiveColor(), kClear);
    EXPECT_EQ(toggle.activeColor(), kActiveColor);
    EXPECT_EQ(toggle.onColor(), kOnColor);
    EXPECT_EQ(toggle.borderColor(), kBorderColor);
    EXPECT_EQ(toggle.knobColor(), QColor(255, 255, 255));

    EXPECT_EQ(toggle.background()->frame(), QRectF(0, 0, 50, 30));
    // The radii are half the heights, 30 / 2 = 15 here and 28 / 2 = 14 for the knob, which makes
    // both ends round.
    EXPECT_EQ(toggle.background()->layer().cornerRadius, 15);
    EXPECT_EQ(toggle.background()->layer().borderWidth, 1);
    EXPECT_EQ(toggle.background()->layer().borderColor, kBorderColor);
    EXPECT_FALSE(toggle.background()->isUserInteractionEnabled());
    EXPECT_EQ(toggle.onImageView()->frame(), QRectF(0, 0, 20, 30));
    EXPECT_EQ(toggle.offImageView()->frame(), QRectF(30, 0, 20, 30));
    EXPECT_EQ(toggle.onImageView()->alpha(), 0);
    EXPECT_EQ(toggle.offImageView()->alpha(), 1);
    EXPECT_EQ(toggle.onLab()->frame(), QRectF(0, 0, 20, 30));
    EXPECT_EQ(toggle.offLab()->frame(), QRectF(30, 0, 20, 30));
    EXPECT_EQ(toggle.onLab()->font(), kit::Font::boldSystem(15));
    EXPECT_EQ(toggle.onLab()->textColor(), QColor(255, 255, 255));
    EXPECT_EQ(toggle.knob()->frame(), QRectF(1, 1, 28, 28));
    EXPECT_EQ(toggle.knob()->layer().cornerRadius, 14);
    EXPECT_EQ(toggle.knob()->layer().shadowOffset, QPointF(0, 3));
    EXPECT_EQ(toggle.knob()->layer().shadowRadius, 2);
    EXPECT_EQ(toggle.knob()->layer().shadowOpacity, 0.5);

    toggle.setOn(true);
    // The knob keeps a margin of 1 on either side: off it starts at 1, on it starts at 50 - 28 - 1
    // = 21.
    EXPECT_EQ(toggle.knob()->frame(), QRectF(21, 1, 28, 28));
    EXPECT_EQ(toggle.background()->backgroundColor(), kOnColor);
    EXPECT_EQ(toggle.background()->layer().borderColor, kOnColor);
    EXPECT_EQ(toggle.onImageView()->alpha(), 1);
    EXPECT_EQ(toggle.offImageView()->alpha(), 0);

    toggle.setIsRounded(false);
    EXPECT_EQ(toggle.background()->layer().cornerRadius, 2);
    EXPECT_EQ(toggle.knob()->layer().cornerRadius, 2);
    // A new layout pass has to keep both the on position and the square corners, not fall back to
    // the off place or the round radius.
    toggle.layoutSubviews();
    EXPECT_EQ(toggle.knob()->frame(), QRectF(21, 1, 28, 28));
    EXPECT_EQ(toggle.knob()->layer().cornerRadius, 2);
}

TEST(QVSwitch, ATapTogglesWhereverItLands)
{
    // Declared before the Stage, so the clock is already in place when the window is built and is
    // still there when it is torn down.
    kt::VirtualClock clock;
    Stage s;
    ASSERT_TRUE(kt::tapAt(s.toggle, QPointF(5, 15)));  // on the off side, yet a tap
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(21, 1, 28, 28)) << "back to its resting width";
    // Both taps land on the side opposite to their result: x = 5 turned it on, x = 45 turns it
    // off. If the side decided, neither would change anything.
    ASSERT_TRUE(kt::tapAt(s.toggle, QPointF(45, 15)));
    EXPECT_FALSE(s.toggle->isOn());
    EXPECT_EQ(s.changes, 2);
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(1, 1, 28, 28));
    clock.advance(QVSwitch::kAnimationDuration);
    EXPECT_FALSE(s.toggle->isAnimating());
}

TEST(QVSwitch, ALongerTouchIsDecidedByTheSideItIsLiftedOn)
{
    // Up to and including 0.2 seconds a touch is a tap and toggles. Beyond that the lift decides:
    // x above 25 means on, 25 or less means off. Held 0.21 and lifted at 5, an off switch stays
    // off and reports nothing, because a change is counted only when the state really differs.
    const struct {
        const char* name;
        bool startOn;
        double held;
        double liftX;
        bool endOn;
        int changes;
    } rows[] = {
        {"exactly the tap limit toggles", false, 0.2, 5, true, 1},
        {"just past it, lifted on the off side, stays off", false, 0.21, 5, false, 0},
        {"held, lifted on the on side, switches on", false, 0.5, 45, true, 1},
        {"held on, lifted on the on side, stays on", true, 0.5, 45, true, 0},
        {"held on, lifted on the off side, switches off", true, 0.5, 10, false, 1},
        {"the middle counts as the off side", true, 0.5, 25, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kt::VirtualClock clock;
        Stage s;
        // Setting the state from code sends no event, so the count still starts at zero in the
        // rows that begin on.
        s.toggle->setOn(row.startOn);
        Finger finger(s.toggle);
        finger.press(QPointF(25, 15));
        clock.advance(row.held);
        // No move is sent between press and lift, so the position of the lift itself has to
        // decide.
        finger.lift(QPointF(row.liftX, 15));
        EXPECT_EQ(s.toggle->isOn(), row.endOn);
        EXPECT_EQ(s.changes, row.changes);
        EXPECT_EQ(s.toggle->knob()->frame(), row.endOn ? QRectF(21, 1, 28, 28) : QRectF(1, 1, 28, 28));
    }
}

TEST(QVSwitch, AFingerWidensTheKnobAndDraggingFollowsItUntilTheLift)
{
    kt::VirtualClock clock;
    Stage s;
    Finger finger(s.toggle);
    finger.press(QPointF(10, 15));
    EXPECT_TRUE(s.toggle->isTracking());
    // The left edge stays at 1 and the width goes from 28 to 33.
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(1, 1, 33, 28)) << "grows to the right while off";
    EXPECT_EQ(s.toggle->background()->backgroundColor(), kActiveColor);
    EXPECT_TRUE(s.toggle->isAnimating());
    clock.advance(QVSwitch::kAnimationDuration);
    EXPECT_FALSE(s.toggle->isAnimating());
    // Taken after the widening has ended, so the picture shows the knob at rest under the finger.
    kt::screenshot(&s.window, "qv_switch_pressed");

    finger.move(QPointF(40, 15));
    // The wide knob has two places, not one for each finger position: past the middle it sits at
    // 50 - 33 - 1 = 16, before it at 1. The background changes along with it.
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(16, 1, 33, 28));
    EXPECT_EQ(s.toggle->background()->backgroundColor(), kOnColor);
    EXPECT_FALSE(s.toggle->isOn()) << "only the lift changes the state";
    finger.move(QPointF(12, 15));
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(1, 1, 33, 28));
    finger.move(QPointF(44, 15));
    clock.advance(1.0);
    finger.lift(QPointF(44, 15));
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_EQ(s.changes, 1);
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(21, 1, 28, 28));

    // Pressed while on, it grows to the left.
    finger.press(QPointF(40, 15));
    // The right edge stays at 49: 21 + 28 at rest, 16 + 33 while pressed.
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(16, 1, 33, 28));
    EXPECT_EQ(s.toggle->background()->backgroundColor(), kOnColor);
    // Takes the touch past the tap limit. Without it the lift would count as a tap, turn the
    // switch off and raise the count to 2.
    clock.advance(1.0);
    finger.lift(QPointF(40, 15));
    EXPECT_EQ(s.changes, 1);
}

TEST(QVSwitch, SettingTheStateFromCodeAnimatesWithoutAnEvent)
{
    kt::VirtualClock clock;
    Stage s;
    s.toggle->setOn(true, true);
    EXPECT_TRUE(s.toggle->isOn());
    EXPECT_TRUE(s.toggle->isAnimating());
    // The frame already reads as the final one while the animation is still running.
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(21, 1, 28, 28));
    // A move started during another one takes over; the flag holds until the last one ends.
    clock.advance(0.2);
    s.toggle->setOn(false, true);
    clock.advance(0.15);
    // The first move began at 0 and the second at 0.2; the time is now 0.35. The first has run out
    // by itself, so the flag is still up only because of the second. This timing works for an
    // animation longer than 0.15 and no longer than 0.3 seconds.
    EXPECT_TRUE(s.toggle->isAnimating());
    clock.advance(0.15);
    EXPECT_FALSE(s.toggle->isAnimating());
    EXPECT_EQ(s.toggle->knob()->frame(), QRectF(1, 1, 28, 28));
    EXPECT_EQ(s.changes, 0);

    // Without animation the flag is left alone.
    s.toggle->setOn(true, false);
    EXPECT_FALSE(s.toggle->isAnimating());
    EXPECT_EQ(s.changes, 0);
}

TEST(QVSwitch, ColoursAndTitlesShowOnlyInTheirState)
{
    QVSwitch toggle;
    const QColor pink(255, 105, 140);
    toggle.setOnColor(pink);
    EXPECT_EQ(toggle.background()->backgroundColor(), kClear) << "off: the on colour waits";
    EXPECT_EQ(toggle.background()->layer().borderColor, kBorderColor);
    toggle.setInactiveColor(QColor(240, 240, 240));
    EXPECT_EQ(toggle.background()->backgroundColor(), QColor(240, 240, 240));
    toggle.setOn(true);
    EXPECT_EQ(toggle.background()->backgroundColor(), pink);
    EXPECT_EQ(toggle.background()->layer().borderColor, pink);
    toggle.setBorderColor(QColor(10, 10, 10));
    EXPECT_EQ(toggle.background()->layer().borderColor, pink) << "on: the off border waits";
    // While the switch is on, neither the inactive nor the active colour may repaint the
    // background.
    toggle.setInactiveColor(QColor(1, 2, 3));
    EXPECT_EQ(toggle.background()->backgroundColor(), pink);
    toggle.setActiveColor(QColor(4, 5, 6));
    EXPECT_EQ(toggle.background()->backgroundColor(), pink);
    toggle.setOn(false);
    // The border colour given while the switch was on was kept, and shows once it goes off.
    EXPECT_EQ(toggle.background()->layer().borderColor, QColor(10, 10, 10));

    toggle.setKnobColor(QColor(250, 250, 250));
    EXPECT_EQ(toggle.knob()->backgroundColor(), QColor(250, 250, 250));
    toggle.setShadowColor(QColor(0, 0, 0));
    EXPECT_EQ(toggle.knob()->layer().shadowColor, QColor(0, 0, 0));
    toggle.setOnTitle(QString::fromUtf8("女"));
    toggle.setOffTitle(QString::fromUtf8("男"));
    EXPECT_EQ(toggle.onLab()->text(), QString::fromUtf8("女"));
    EXPECT_EQ(toggle.offLab()->text(), QString::fromUtf8("男"));
    toggle.setOnImage(kit::Image::named("xing_p.png"));
    toggle.setOffImage(kit::Image::named("xing_n.png"));
    // The image reports its name without the extension it was asked for with.
    EXPECT_EQ(toggle.onImageView()->image().name(), "xing_p");
    EXPECT_EQ(toggle.offImageView()->image().name(), "xing_n");
}

TEST(QVSwitch, AScrollViewTakingTheTouchCancelsIt)
{
    kt::VirtualClock clock;
    kit::Window window;
    auto* list = new kit::ScrollView(QRectF(0, 64, 320, 504));
    // Taller than the 504 of the list, so there is room to scroll.
    list->setContentSize(QSizeF(320, 1200));
    window.addSubview(list);
    auto* toggle = new QVSwitch(QRectF(255, 100, 50, 30));
    list->addSubview(toggle);
    int changes = 0;
    toggle->addTarget([&changes](kit::Control&) { ++changes; }, kit::Control::ValueChanged);
    window.makeKeyAndVisible();

    toggle->setOn(true);
    // The finger starts on the off side of a switch that is on. Had the switch kept the touch, a
    // tap or a longer hold lifted there would both have turned it off, so an unchanged state and a
    // count of zero show that it was cancelled.
    ASSERT_TRUE(kt::drag(toggle, QPointF(10, 15), QPointF(10, -120)));
    EXPECT_GT(list->contentOffset().y(), 0) << "the list scrolled";
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(toggle->isTracking());
    EXPECT_EQ(toggle->knob()->frame(), QRectF(21, 1, 28, 28)) << "the on look again, at rest";
    EXPECT_EQ(toggle->background()->backgroundColor(), kOnColor);
}

// Makes a picture and checks no values. The last two rows share a title, so both states of the
// titled, pink switch can be seen together.
TEST(QVSwitch, LooksRightOnASettingsPage)
{
    kt::VirtualClock clock;
    kit::Window window;
    auto settings = std::make_shared<kit::ViewController>();
    settings->setTitle(QString::fromUtf8("设置"));
    settings->view()->setBackgroundColor(QColor(242, 242, 242));
    const struct {
        const char* title;
        bool on;
        bool sex;
    } rows[] = {
        {"仅Wi-Fi下显示图片", true, false}, {"消息推送", false, false}, {"性别", true, true}, {"性别", false, true}};
    double y = 84;
    for (const auto& row : rows) {
        auto* cell = new kit::View(QRectF(0, y, 320, 50));
        cell->setBackgroundColor(QColor(255, 255, 255));
        auto* label = new kit::Label(QRectF(15, 0, 200, 50));
        label->setText(QString::fromUtf8(row.title));
        label->setFont(kit::Font::system(15));
        cell->addSubview(label);
        auto* toggle = new QVSwitch(QRectF(255, 10, 50, 30));
        if (row.sex) {
            toggle->setOnTitle(QString::fromUtf8("女"));
            toggle->setOffTitle(QString::fromUtf8("男"));
            toggle->setOnColor(QColor(255, 105, 140));
        }
        toggle->setOn(row.on, true);
        cell->addSubview(toggle);
        settings->view()->addSubview(cell);
        // Cells are 50 high and set 51 apart, which leaves a line of the page's background between
        // them.
        y += 51;
    }
    window.setRootViewController(std::make_shared<kit::NavigationController>(settings));
    window.makeKeyAndVisible();
    // The switches were set with animation, so the clock runs past its end before the picture is
    // taken.
    clock.advance(1);
    kt::screenshot(&window, "qv_switch");
}
