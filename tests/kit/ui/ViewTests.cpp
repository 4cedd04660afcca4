#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

TEST(View, TouchesReachOnlyWhatAPersonCouldTouch)
{
    Window window;
    window.makeKeyAndVisible();
    int taps[5] = {};
    auto makeButton = [&](const QRectF& frame, int index) {
        auto* b = new Button(frame);
        b->setBackgroundColor(Qt::gray);
        b->addTarget([&taps, index](Control&) { ++taps[index]; }, Control::TouchUpInside);
        window.addSubview(b);
        return b;
    };
    Button* plain = makeButton(QRectF(10, 30, 100, 40), 0);
    Button* hidden = makeButton(QRectF(10, 80, 100, 40), 1);
    hidden->setHidden(true);
    Button* disabled = makeButton(QRectF(10, 130, 100, 40), 2);
    disabled->setEnabled(false);
    Button* covered = makeButton(QRectF(10, 180, 100, 40), 3);
    auto* cover = new View(QRectF(0, 170, 200, 60));
    window.addSubview(cover);
    Button* underLabel = makeButton(QRectF(10, 250, 100, 40), 4);
    auto* label = new Label(QRectF(10, 250, 100, 40));
    label->setText("label on top");
    window.addSubview(label);

    for (QWidget* w : std::initializer_list<QWidget*>{plain, hidden, disabled, covered, underLabel})
        kt::tap(w);
    EXPECT_EQ(taps[0], 1);
    EXPECT_EQ(taps[1], 0);
    EXPECT_EQ(taps[2], 0);
    EXPECT_EQ(taps[3], 0);
    EXPECT_EQ(taps[4], 1);  // a label does not take touches: the button under it does
    cover->setUserInteractionEnabled(false);
    kt::tap(covered);
    EXPECT_EQ(taps[3], 1);
}

TEST(View, RouterEventsClimbToTheScreen)
{
    class Screen : public ViewController {
    public:
        std::vector<QString> handled;
        void routerEventWithName(const QString& name, const Value& userInfo) override
        {
            if (name == u"known")
                handled.push_back(userInfo["kMODELKEY"].toString());
            // other names stop here
        }
    };
    auto screen = std::make_shared<Screen>();
    auto* outer = new View(QRectF(0, 0, 320, 100));
    auto* inner = new View(QRectF(0, 0, 320, 50));
    auto* cell = new View(QRectF(0, 0, 320, 44));
    screen->view()->addSubview(outer);
    outer->addSubview(inner);
    inner->addSubview(cell);
    cell->routerEventWithName("known", Value::dictionary({{"kMODELKEY", "row 3"}}));
    cell->routerEventWithName("unknown", Value());
    EXPECT_EQ(screen->handled, (std::vector<QString>{"row 3"}));

    // Without a screen that handles it, the event ends at the top of the chain.
    auto* loose = new View(QRectF(0, 0, 10, 10));
    loose->routerEventWithName("known", Value());
    delete loose;
}

TEST(View, AutoresizingAndTags)
{
    View parent(QRectF(0, 0, 320, 480));
    auto* stretch = new View(QRectF(10, 10, 300, 100));
    stretch->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    auto* bottom = new View(QRectF(0, 430, 320, 50));
    bottom->setAutoresizingMask(View::FlexibleTopMargin | View::FlexibleWidth);
    bottom->setTag(7);
    parent.addSubview(stretch);
    parent.addSubview(bottom);
    parent.setFrame(QRectF(0, 0, 320, 568));
    EXPECT_EQ(stretch->frame(), QRectF(10, 10, 300, 188));
    EXPECT_EQ(bottom->frame(), QRectF(0, 518, 320, 50));
    EXPECT_EQ(parent.viewWithTag(7), bottom);
    EXPECT_EQ(parent.viewWithTag(8), nullptr);
    EXPECT_EQ(bottom->convertPointToView(QPointF(1, 2), stretch), QPointF(-9, 510));
}

TEST(View, GesturesRunOnTheClock)
{
    kt::VirtualClock clock;
    Window window;
    window.makeKeyAndVisible();
    auto* target = new View(QRectF(0, 100, 320, 200));
    window.addSubview(target);
    int singles = 0, doubles = 0;
    auto single = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++singles; });
    auto twice = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubles; });
    twice->numberOfTapsRequired = 2;
    single->requireGestureRecognizerToFail(twice);
    target->addGestureRecognizer(single);
    target->addGestureRecognizer(twice);

    kt::tap(target);
    EXPECT_EQ(singles, 0);  // waits for the double tap to fail
    clock.advance(0.4);
    EXPECT_EQ(singles, 1);
    kt::tap(target);
    kt::tap(target);
    clock.advance(0.4);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 1);
}
