#include "../KitTestSupport.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/SegmentedControl.h"
#include "kit/ui/StarRating.h"
#include "kit/ui/Switch.h"
#include "kit/ui/Window.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

TEST(Switch, TapTogglesAndADragDecidesByWhereItEnds)
{
    kittest::WindowStage s;
    auto* sw = new Switch(QRectF(20, 100, 10, 10));
    s.window->addSubview(sw);
    EXPECT_EQ(sw->frame(), QRectF(20, 100, 51, 31));  // the switch keeps its own size
    int changes = 0;
    sw->addTarget([&](Control&) { ++changes; }, Control::ValueChanged);

    kt::tap(sw);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    kt::tapAt(sw, QPointF(45, 15));  // a tap toggles wherever it lands
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 2);

    sw->setOn(true, true);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 2);  // code never reports

    struct Row {
        bool start;
        double fromX, toX;
        bool end;
        int events;
    };
    const Row rows[] = {
        {true, 40, 5, false, 1},  // dragged across to the off side
        {false, 5, 45, true, 1},  // and back to on
        {true, 40, 30, true, 0},  // ends on the side it started: nothing changes
        {false, 10, 80, true, 1},  // lifted beyond the switch on the on side
    };
    for (const Row& row : rows) {
        sw->setOn(row.start);
        changes = 0;
        kt::drag(sw, QPointF(row.fromX, 15), QPointF(row.toX, 15));
        EXPECT_EQ(sw->isOn(), row.end) << row.fromX << " -> " << row.toX;
        EXPECT_EQ(changes, row.events) << row.fromX << " -> " << row.toX;
    }

    auto* off = new Switch(QRectF(20, 150, 0, 0));
    off->setOnTintColor(QColor(242, 82, 61));
    s.window->addSubview(off);
    auto* disabled = new Switch(QRectF(90, 150, 0, 0));
    disabled->setOn(true);
    disabled->setEnabled(false);
    s.window->addSubview(disabled);
    kt::tap(disabled);
    EXPECT_TRUE(disabled->isOn());
    s.clock.advance(0.3);  // every knob at rest
    kt::screenshot(s.window.get(), "switch");
}

// A test's tap is a quick one: work the app queued before it (a reply, a timer that moves the
// page) runs after the release, not between press and release, where it would carry the button
// from under the touch and make the tap a touch that ended outside.
TEST(Button, ATapEndsBeforeQueuedWorkMovesItsButton)
{
    kittest::WindowStage s;
    auto* button = new Button(QRectF(20, 100, 100, 40));
    s.window->addSubview(button);
    int taps = 0;
    button->addTarget([&](Control&) { ++taps; }, Control::TouchUpInside);
    QTimer::singleShot(0, button, [button] { button->setFrame(button->frame().translated(0, 200)); });
    ASSERT_TRUE(kt::tap(button));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->frame().y(), 300);
}

// A screen sets a button's title first and its alignment and insets after, in the same turn: the
// title is drawn where they put it, though nothing asked the button to lay out again.
TEST(Button, AlignmentAndInsetsSetAfterTheTitleTakeEffect)
{
    kittest::WindowStage s;
    struct Row {
        Button::HorizontalAlignment alignment;
        double inset;
        double titleLeft;  // -1: at the right edge
    };
    const Row rows[] = {
        {Button::HorizontalAlignment::Left, 0, 0},
        {Button::HorizontalAlignment::Left, 25, 25},
        {Button::HorizontalAlignment::Right, 0, -1},
    };
    for (const Row& row : rows) {
        auto* button = new Button(QRectF(0, 100, 200, 30));
        s.window->addSubview(button);
        button->setTitle(QStringLiteral("忘记密码？"));
        button->contentHorizontalAlignment = row.alignment;
        button->contentEdgeInsets = EdgeInsets{0, row.inset, 0, 0};
        kt::settle();
        const QRectF title = button->titleLabel()->frame();
        if (row.titleLeft < 0)
            EXPECT_DOUBLE_EQ(title.right(), 200);
        else
            EXPECT_DOUBLE_EQ(title.left(), row.titleLeft);
        delete button;
    }
}

TEST(SegmentedControl, TapsSelectAndReportChanges)
{
    kittest::WindowStage s;
    auto* seg = new SegmentedControl(QStringList{"全部", "住宅", "商铺"}, QRectF(20, 100, 280, 29));
    s.window->addSubview(seg);
    int changes = 0;
    seg->addTarget([&](Control&) { ++changes; }, Control::ValueChanged);
    EXPECT_EQ(seg->selectedSegmentIndex(), SegmentedControl::NoSegment);

    kt::tapAt(seg, seg->rectForSegmentAtIndex(1).center());
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    kt::tapAt(seg, seg->rectForSegmentAtIndex(1).center());
    EXPECT_EQ(changes, 1);  // the same segment again is no change

    seg->setEnabled(false, 2);
    kt::tapAt(seg, seg->rectForSegmentAtIndex(2).center());
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    seg->setSelectedSegmentIndex(0);
    EXPECT_EQ(changes, 1);

    seg->insertSegmentWithTitle("写字楼", 0);
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);  // the selection stays on its segment
    EXPECT_EQ(seg->titleForSegmentAtIndex(1), "全部");
    seg->setWidth(100, 0);
    EXPECT_EQ(seg->rectForSegmentAtIndex(0).width(), 100);
    EXPECT_EQ(seg->rectForSegmentAtIndex(1).width(), 60);

    auto* momentary = new SegmentedControl(QStringList{"上一页", "下一页"}, QRectF(20, 150, 200, 29));
    momentary->setMomentary(true);
    momentary->setTintColor(QColor(242, 82, 61));
    s.window->addSubview(momentary);
    int taps = 0;
    momentary->addTarget([&](Control& c) { taps += 1 + static_cast<SegmentedControl&>(c).selectedSegmentIndex(); },
                         Control::ValueChanged);
    kt::tapAt(momentary, momentary->rectForSegmentAtIndex(1).center());
    kt::tapAt(momentary, momentary->rectForSegmentAtIndex(1).center());
    EXPECT_EQ(taps, 4);  // every tap reports, with the segment tapped

    auto* images = new SegmentedControl(QRectF(20, 200, 120, 29));
    images->insertSegmentWithImage(Image::named("home_normal"), 0);
    images->insertSegmentWithImage(Image::named("my_normal"), 1);
    images->setSelectedSegmentIndex(0);
    s.window->addSubview(images);
    kt::screenshot(s.window.get(), "segmented_control");
}

TEST(ActivityIndicator, SpinsOnTheClockAndHidesWhenStopped)
{
    kittest::WindowStage s;
    auto* large = new ActivityIndicator(ActivityIndicator::Style::WhiteLarge);
    auto* gray = new ActivityIndicator(ActivityIndicator::Style::Gray);
    EXPECT_EQ(large->frame().size(), QSizeF(37, 37));
    EXPECT_EQ(gray->frame().size(), QSizeF(20, 20));
    auto* dark = new View(QRectF(20, 100, 120, 80));
    dark->setBackgroundColor(QColor(60, 60, 60));
    dark->setCornerRadius(8);
    s.window->addSubview(dark);
    large->setCenter(QPointF(60, 40));
    dark->addSubview(large);
    gray->setOrigin(QPointF(180, 130));
    s.window->addSubview(gray);

    EXPECT_TRUE(large->isHidden());  // stopped, and hidden while stopped
    large->startAnimating();
    gray->startAnimating();
    EXPECT_FALSE(large->isHidden());
    const int start = large->step();
    s.clock.advance(0.5);
    EXPECT_EQ(large->step(), (start + 6) % 12);  // twelve steps a second
    kt::screenshot(s.window.get(), "activity_indicator");

    large->stopAnimating();
    EXPECT_TRUE(large->isHidden());
    s.clock.advance(1);
    EXPECT_EQ(large->step(), (start + 6) % 12);
    gray->setHidesWhenStopped(false);
    gray->stopAnimating();
    EXPECT_FALSE(gray->isHidden());
    EXPECT_FALSE(gray->isAnimating());
}

TEST(StarRating, TapsChooseWholeOrHalfStars)
{
    kittest::WindowStage s;
    auto* stars = new StarRating(QRectF(20, 100, 100, 20));
    s.window->addSubview(stars);
    std::vector<double> told;
    int events = 0;
    stars->onRatingChanged = [&](StarRating&, double r) { told.push_back(r); };
    stars->addTarget([&](Control&) { ++events; }, Control::ValueChanged);

    // Five stars of 20 points: a tap in the k-th star gives k, or k - 0.5 on its left half.
    struct Row {
        double x;
        bool halves;
        double rating;
    };
    const Row rows[] = {{50, false, 3}, {45, true, 2.5}, {55, true, 3}, {1, false, 1}, {1, true, 0.5}, {99, true, 5}};
    for (const Row& row : rows) {
        stars->setAllowsHalfStars(row.halves);
        stars->setRating(-1);
        kt::tapAt(stars, QPointF(row.x, 10));
        EXPECT_EQ(stars->rating(), row.rating) << row.x << (row.halves ? " halves" : "");
    }
    EXPECT_EQ(told.size(), std::size(rows));
    EXPECT_EQ(events, static_cast<int>(std::size(rows)));

    // A drag follows the finger; the callback hears each new value once.
    stars->setAllowsHalfStars(false);
    stars->setRating(1);
    told.clear();
    kt::drag(stars, QPointF(10, 10), QPointF(90, 10), 8);
    EXPECT_EQ(stars->rating(), 5);
    EXPECT_EQ(told, (std::vector<double>{2, 3, 4, 5}));

    stars->setEditable(false);
    told.clear();
    kt::tapAt(stars, QPointF(10, 10));
    EXPECT_EQ(stars->rating(), 5);
    EXPECT_TRUE(told.empty());
    stars->setRating(9);
    EXPECT_EQ(stars->rating(), 5);

    auto* shown = new StarRating(QRectF(20, 140, 95, 15));
    shown->setRating(3.5);
    s.window->addSubview(shown);
    auto* big = new StarRating(QRectF(20, 170, 200, 40));
    big->setRating(2.3);
    s.window->addSubview(big);
    kt::screenshot(s.window.get(), "star_rating");
}
