// The decorative views no screen uses yet: the emitter's particles, the three emitter views, the
// bubble and move animations, the picture carousel and the drop-down sample, on the virtual
// clock.
#include "AppShell/Samples/MainViewController.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "AppShell/Widgets/Animations.h"
#include "AppShell/Widgets/ImagePlayerView.h"
#include "AppShell/Widgets/LYBgImageView.h"
#include "AppShell/Widgets/LYFireworksView.h"
#include "AppShell/Widgets/LYMovePathView.h"
#include "AppShell/Widgets/ParticleEmitter.h"
#include "AppShell/Widgets/SelectionCell.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace kt = kit::testing;

namespace {

// A moving star cell with just the two values that decide how many particles are alive: once
// steady, about birthRate * lifetime of them. The tests change the other fields on the copy they
// get back.
ParticleEmitter::Cell cell(double birthRate, double lifetime)
{
    ParticleEmitter::Cell c;
    c.image = QStringLiteral("star1.png");
    c.birthRate = birthRate;
    c.lifetime = lifetime;
    c.velocity = 10;
    return c;
}

// A window whose root page holds the view under test.
struct Stage {
    kit::Window window;
    std::shared_ptr<kit::ViewController> page = std::make_shared<kit::ViewController>();
    // The window is made key and visible before a test adds its view, so the view joins a page
    // that is already on show.
    Stage()
    {
        window.setRootViewController(page);
        window.makeKeyAndVisible();
        page->view()->setBackgroundColor(QColor(40, 40, 60));
    }
};

}  // namespace

TEST(ParticleEmitter, BirthsFollowTheRateAndTheDeadGo)
{
    ParticleEmitter emitter;
    emitter.emitterCells = {cell(120, 1), cell(30, 0.25)};
    for (int i = 0; i < 15; ++i)
        emitter.step(1.0 / 30);  // half a second
    // After 0.5 seconds the first cell has 120 * 0.5 = 60 births and no deaths yet. The second has
    // had 15 births, but its particles live 0.25 seconds, so about 30 * 0.25 = 7.5 of them are
    // left.
    EXPECT_NEAR(static_cast<double>(emitter.particles().size()), 60 + 7, 2);
    for (int i = 0; i < 60; ++i)
        emitter.step(1.0 / 30);
    // Steady: a second of the first cell, a quarter of the second (each up to a frame longer).
    EXPECT_NEAR(static_cast<double>(emitter.particles().size()), 120 + 7.5, 8);
    // A particle that reaches its lifetime is gone by the end of the same step, so code that draws
    // after a step meets no dead ones.
    for (const ParticleEmitter::Particle& p : emitter.particles())
        EXPECT_LT(p.age, p.lifetime);

    ParticleEmitter flood;
    // One step asks for ten million births that would all outlive it, and the cap holds within
    // that single step, not just from one step to the next.
    flood.emitterCells = {cell(1e7, 10)};
    flood.step(1);
    EXPECT_EQ(flood.particles().size(), ParticleEmitter::kMaxParticles);
}

TEST(ParticleEmitter, ARocketBurstsIntoSparksWhereItEnds)
{
    // Three cells nested by what ends or lives: a rocket carries a burst, which carries the
    // sparks. The burst has birth rate 0 and no picture. It appears once, through burstCount, when
    // a rocket ends, and then gives off sparks for its 0.2 seconds.
    ParticleEmitter::Cell spark = cell(400, 1);
    ParticleEmitter::Cell burst = cell(0, 0.2);
    burst.image.clear();
    burst.burstCount = 1;
    burst.emitterCells = {spark};
    ParticleEmitter::Cell rocket = cell(1, 1.0);
    rocket.velocity = 200;
    // Y grows downwards on the screen, so an angle of minus a quarter turn points up and a rising
    // rocket's y falls below 500.
    rocket.emissionLongitude = -std::numbers::pi / 2;
    rocket.emitterCells = {burst};
    ParticleEmitter emitter;
    emitter.emitterPosition = QPointF(100, 500);
    emitter.emitterCells = {rocket};

    // One birth a second over one second gives one rocket. It starts at the end of this step with
    // its whole life ahead, which is why it takes the two half-second steps below to use up its
    // 1.0 second.
    emitter.step(1.0);  // a rocket is born
    ASSERT_EQ(emitter.particles().size(), 1u);
    emitter.step(0.5);
    EXPECT_LT(emitter.particles().front().position.y(), 500) << "it rises";
    emitter.step(0.5);  // it ends (a new rocket starts) and bursts
    std::size_t bursts = 0;
    // Only the burst cell sets burstCount here, so a value above zero tells a burst from the new
    // rocket.
    for (const ParticleEmitter::Particle& p : emitter.particles())
        bursts += p.cell->burstCount > 0 ? 1 : 0;
    EXPECT_EQ(bursts, 1u);
    emitter.step(0.1);
    std::size_t sparks = 0;
    // The birth rate of 400 marks the spark cell, as no other cell here has it. The burst is still
    // alive after 0.1 of its 0.2 seconds, and 400 * 0.1 gives the 40 sparks.
    for (const ParticleEmitter::Particle& p : emitter.particles())
        sparks += p.cell->birthRate == 400 ? 1 : 0;
    EXPECT_EQ(sparks, 40u);
}

TEST(DecorativeViews, EmitterViewsRunOnTheClock)
{
    kt::VirtualClock clock;
    Stage stage;
    // The path is 240 + 200 = 440 long, so a quarter of it is 110 along the first line, at (150,
    // 100). The emitter is expected there after one second, give or take 6.
    QPainterPath path(QPointF(40, 100));
    path.lineTo(280, 100);
    path.lineTo(280, 300);
    auto* stars = new LYMovePathView(QRectF(0, 0, 320, 568), path);
    stage.page->view()->addSubview(stars);
    clock.advance(1.0);
    const QPointF quarter = path.pointAtPercent(0.25);
    EXPECT_NEAR(stars->emitter().emitterPosition.x(), quarter.x(), 6);
    EXPECT_NEAR(stars->emitter().emitterPosition.y(), quarter.y(), 6);
    EXPECT_GT(stars->emitter().particles().size(), 150u);
    kt::settle();
    kt::screenshot(&stage.window, QStringLiteral("decorative_move_path"));
    // Each view is deleted before the next one goes in, so that the next screenshot shows one view
    // alone.
    delete stars;

    auto* background = new LYBgImageView(QRectF(0, 0, 320, 568));
    stage.page->view()->addSubview(background);
    clock.advance(50);
    // A quarter turn in 50 seconds; at an even speed a whole turn takes 200.
    EXPECT_NEAR(background->rotation(), std::numbers::pi / 2, 0.05);
    EXPECT_FALSE(background->emitter().particles().empty());
    kt::settle();
    kt::screenshot(&stage.window, QStringLiteral("decorative_background"));
    delete background;

    auto* fireworks = new LYFireworksView(QRectF(0, 0, 320, 568));
    stage.page->view()->addSubview(fireworks);
    clock.advance(2.3);
    std::size_t sparks = 0;
    // Sparks are told from rockets by their picture. Only their presence is checked, not how many
    // there are.
    for (const ParticleEmitter::Particle& p : fireworks->emitter().particles())
        sparks += p.cell->image == QStringLiteral("star1.png") ? 1 : 0;
    EXPECT_GT(sparks, 0u) << "a rocket has burst";
    kt::settle();
    kt::screenshot(&stage.window, QStringLiteral("decorative_fireworks"));
}

TEST(DecorativeViews, BubblePopsAndSettlesAndAMovedViewLeaves)
{
    kt::VirtualClock clock;
    Stage stage;
    auto* bubble = new kit::View(QRectF(100, 200, 120, 80));
    bubble->setBackgroundColor(QColor(233, 87, 87));
    bubble->setHidden(true);
    stage.page->view()->addSubview(bubble);

    Animations::showBubble(bubble, true);
    EXPECT_FALSE(bubble->isHidden());
    // The first step of the pop is in place as soon as the call returns, with no time gone on the
    // clock: the bubble is shown and already at 1.1 times its size.
    EXPECT_EQ(bubble->frame(), Animations::scaled(QRectF(100, 200, 120, 80), 1.1));
    clock.advance(0.15);
    EXPECT_EQ(bubble->frame(), Animations::scaled(QRectF(100, 200, 120, 80), 0.9));
    // Another 0.3 seconds in four steps, 0.45 since the bubble was shown. The frame must then be
    // exactly the one it had before, so repeated pops can't make it drift.
    for (int i = 0; i < 4; ++i)
        clock.advance(0.075);
    EXPECT_EQ(bubble->frame(), QRectF(100, 200, 120, 80)) << "it settles at its own size";
    Animations::showBubble(bubble, false);
    EXPECT_TRUE(bubble->isHidden());

    auto* moving = new kit::View(QRectF(0, 0, 40, 40));
    // A QPointer turns null when its object is destroyed, so the last check can ask whether the
    // view is gone without touching freed memory.
    QPointer<kit::View> watch(moving);
    stage.page->view()->addSubview(moving);
    Animations::moveToView(moving, QRectF(200, 400, 40, 40), QRectF(10, 10, 40, 40), 0.5, true);
    // The start frame is applied at once and replaces the frame the view was built with.
    EXPECT_EQ(moving->frame(), QRectF(200, 400, 40, 40));
    clock.advance(0.5);
    kt::settle();
    EXPECT_FALSE(watch) << "removed once there";
}

namespace {

// Notes which pictures the carousel asks for and which taps it reports, in the order they come.
// Even indexes get one image and odd ones another, so neighbouring pages look different.
class Pictures : public ImagePlayerViewDelegate {
public:
    std::vector<int> loaded;
    std::vector<int> tapped;
    void imagePlayerView(ImagePlayerView&, kit::ImageView* imageView, int index) override
    {
        loaded.push_back(index);
        imageView->setImage(kit::Image::named(index % 2 ? QStringLiteral("bg1.png") : QStringLiteral("btn_red_n")));
    }
    void imagePlayerView_didTapAtIndex(ImagePlayerView&, int index) override { tapped.push_back(index); }
};

}  // namespace

TEST(DecorativeViews, CarouselTurnsOnItsIntervalWrapsAndReportsTaps)
{
    kt::VirtualClock clock;
    Stage stage;
    auto pictures = std::make_shared<Pictures>();
    auto* player = new ImagePlayerView(QRectF(0, 80, 320, 160));
    stage.page->view()->addSubview(player);
    player->initWithImageURLs({"a", "b", "c"}, QString(), pictures.get());
    // All three pictures are asked for during the set-up, in order, and not as their pages come
    // into view.
    EXPECT_EQ(pictures->loaded, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(player->pageLabel()->text(), "1/3");
    EXPECT_EQ(player->pageControl()->numberOfPages(), 3);
    kt::settle();
    kt::screenshot(&stage.window, QStringLiteral("decorative_carousel"));

    clock.advance(2);
    EXPECT_EQ(player->currentPage(), 1);
    EXPECT_EQ(player->pageLabel()->text(), "2/3");
    // Two turns of 2 seconds each: from page 1 to page 2, then round to page 0.
    clock.advance(4);
    EXPECT_EQ(player->currentPage(), 0) << "after the last page, the first";
    EXPECT_EQ(player->scrollView()->contentOffset(), QPointF(0, 0));

    // The first picture carries kFirstTag and its tap is reported as index 0, so the delegate
    // hears an index and not the tag.
    ASSERT_TRUE(kt::tap(player->scrollView()->viewWithTag(ImagePlayerView::kFirstTag)));
    EXPECT_EQ(pictures->tapped, (std::vector<int>{0}));

    player->setAutoScroll(false);
    // Ten seconds would be five turns, and five turns from page 0 over three pages end on page 2,
    // so page 0 here means that none took place.
    clock.advance(10);
    EXPECT_EQ(player->currentPage(), 0);
    player->setHidePageLab(true);
    EXPECT_TRUE(player->pageLabel()->isHidden());
}

TEST(DecorativeViews, DropDownSampleFillsTheFieldFromTheChosenRow)
{
    kt::VirtualClock clock;
    kit::Window window;
    auto sample = std::make_shared<MainViewController>();
    auto navigation = std::make_shared<QVNavigationController>(sample);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    kt::settle();
    EXPECT_FALSE(sample->isOpened());
    EXPECT_EQ(sample->tb->frame().height(), MainViewController::kClosedHeight);

    ASSERT_TRUE(kt::tap(sample->openButton));
    // The list opens and closes over time, so the clock has to move on before its new height is
    // checked.
    clock.advance(0.3);
    EXPECT_TRUE(sample->isOpened());
    EXPECT_EQ(sample->tb->frame().height(), MainViewController::kOpenHeight);
    kt::settle();
    ASSERT_EQ(sample->tb->numberOfRowsInSection(0), MainViewController::kRows);
    kt::screenshot(&window, QStringLiteral("decorative_drop_down_open"));

    // Row 2 is the third row, and its text carries the same number because the rows count from
    // zero. The cast gives null if there is no such cell or it is of another kind, and the test
    // then ends at the assertion.
    auto* row = dynamic_cast<SelectionCell*>(sample->tb->cellForRowAtIndexPath(kit::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lb()->text(), "Select 2");
    ASSERT_TRUE(kt::tap(row));
    clock.advance(0.3);
    EXPECT_EQ(sample->inputTextField->text(), "Select 2");
    EXPECT_FALSE(sample->isOpened());
    EXPECT_EQ(sample->tb->frame().height(), MainViewController::kClosedHeight);
}
