#include "kit/foundation/Clock.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/MapView.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

// Records what a scroll view tells its delegate (scrolls are counted, not listed).
class ScrollRecorder : public ScrollViewDelegate {
public:
    std::vector<QString> events;
    int scrolls = 0;
    View* zooming = nullptr;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    View* viewForZoomingInScrollView(ScrollView&) override { return zooming; }
    void scrollViewDidEndZooming(ScrollView&, View*, double) override { events.push_back("didEndZooming"); }
    std::vector<QString> take()
    {
        auto out = events;
        events.clear();
        return out;
    }
};

struct ScrollStage {
    Window window;
    ScrollRecorder recorder;
    ScrollView* scroll;
    explicit ScrollStage(const QSizeF& content, const QRectF& frame = QRectF(0, 20, 320, 400))
    {
        window.makeKeyAndVisible();
        scroll = new ScrollView(frame);
        scroll->setContentSize(content);
        scroll->setDelegate(&recorder);
        window.addSubview(scroll);
    }
    ~ScrollStage() { scroll->setDelegate(nullptr); }
};

// A drag that takes `seconds` of the virtual clock, so it lets go with a speed.
void flick(QWidget* view, const QPointF& from, const QPointF& to, double seconds, int steps = 6)
{
    QWindow* handle = view->window()->windowHandle();
    const QPoint start = view->mapTo(view->window(), from.toPoint());
    const QPoint end = view->mapTo(view->window(), to.toPoint());
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i) {
        Clock::advance(seconds / steps);
        QTest::mouseMove(handle, start + (end - start) * i / steps);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
}

using kit::testing::wheel;

QImage checkerboard(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (int y = 0; y < h; y += 40)
        for (int x = 0; x < w; x += 40)
            p.fillRect(x, y, 40, 40, ((x + y) / 40) % 2 ? QColor(60, 120, 200) : QColor(230, 230, 240));
    return image;
}

}  // namespace

TEST(ScrollView, DragMovesTheContentAndTakesTheTouchFromControls)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 1000));
    int taps = 0;
    auto* button = new Button(QRectF(0, 100, 320, 60));
    button->setBackgroundColor(Qt::gray);
    button->addTarget([&](Control&) { ++taps; }, Control::TouchUpInside);
    s.scroll->addSubview(button);

    kt::tap(button);
    EXPECT_EQ(taps, 1);  // a press that does not move is the button's

    kt::drag(s.scroll, QPointF(160, 130), QPointF(160, 30));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 100));
    EXPECT_EQ(taps, 1);  // the drag started on the button, but it is the scroll view's
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(s.recorder.take(), (std::vector<QString>{"willBeginDragging", "didEndDragging"}));
    EXPECT_GT(s.recorder.scrolls, 0);
    // The subviews moved with the content: the button is now 100 points higher in the window.
    EXPECT_EQ(button->convertPointToView(QPointF(0, 0), nullptr), QPointF(0, 20 + 100 - 100));

    // Horizontally the content is no wider than the view: a sideways drag does not scroll.
    kt::drag(s.scroll, QPointF(260, 300), QPointF(100, 300));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 100));
    EXPECT_TRUE(s.recorder.take().empty());
}

// Whatever a press in a scroll view lands on, once it has moved past the slop it is a scroll (or
// nothing, sideways in a view that only scrolls up and down) and never that control's tap: a
// button, a view with a tap recognizer, a map that does not pan (the project page's, which opens
// the surroundings on a tap). A tap still is one.
TEST(ScrollView, ADragThatStartsOnAControlIsNeverItsTap)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 1000));
    int taps = 0;
    auto* button = new Button(QRectF(10, 10, 300, 60));
    button->setBackgroundColor(Qt::gray);
    onTap(button, button, [&] { ++taps; });
    auto* tappable = new View(QRectF(10, 80, 300, 60));
    tappable->setBackgroundColor(QColor(250, 200, 120));
    tappable->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    auto* map = new MapView(QRectF(10, 150, 300, 60));
    map->setTileUrlTemplate(QString());
    map->setScrollEnabled(false);
    struct BlankTaps : MapViewDelegate {
        int* taps;
        explicit BlankTaps(int* t) : taps(t) {}
        void onClickedMapBlank(MapView*, const Coordinate&) override { ++*taps; }
    } mapDelegate(&taps);
    map->setDelegate(&mapDelegate);
    for (View* v : std::initializer_list<View*>{button, tappable, map})
        s.scroll->addSubview(v);

    struct Case {
        const char* name;
        View* view;
    };
    for (const Case& c : {Case{"button", button}, Case{"tap recognizer", tappable}, Case{"map", map}}) {
        SCOPED_TRACE(c.name);
        const QPointF middle = c.view->bounds().center();
        s.scroll->setContentOffset(QPointF(0, 0));
        ASSERT_TRUE(kt::drag(c.view, middle, middle - QPointF(0, 40)));
        EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 40));
        s.scroll->setContentOffset(QPointF(0, 0));
        ASSERT_TRUE(kt::drag(c.view, middle, middle + QPointF(30, 0), 3));
        EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
        EXPECT_EQ(taps, 0);
    }
    s.scroll->setContentOffset(QPointF(0, 0));
    for (View* v : std::initializer_list<View*>{button, tappable, map})
        ASSERT_TRUE(kt::tap(v));
    EXPECT_EQ(taps, 3);
    clock.advance(1);
    map->setDelegate(nullptr);
}

// A drag that starts on a text input scrolls the form and leaves the input alone: no editing, no
// keyboard, no focus. A tap begins editing with the caret where it landed; once editing, a press
// on the input is its own again (it moves the caret).
TEST(ScrollView, ADragThatStartsOnATextInputScrollsAndATapEditsIt)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 1000));
    auto* field = new TextField(QRectF(10, 10, 300, 40));
    field->setText("abcdefghijklmnopqrstuvwxyz");
    auto* area = new TextView(QRectF(10, 60, 300, 120));
    area->setText("first line\nsecond line\nthird line");
    s.scroll->addSubview(field);
    s.scroll->addSubview(area);

    struct Case {
        const char* name;
        EditableText* input;
        QWidget* editor;
    };
    for (const Case& c : {Case{"text field", field, field->editor()}, Case{"text view", area, area->editor()}}) {
        SCOPED_TRACE(c.name);
        View* view = c.input->inputAsView();
        const QPointF middle = view->bounds().center();
        s.scroll->setContentOffset(QPointF(0, 0));
        ASSERT_TRUE(kt::drag(view, middle, middle - QPointF(0, 40)));
        EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 40));
        EXPECT_FALSE(c.input->isFirstResponder());
        EXPECT_EQ(Keyboard::firstResponder(), nullptr);
        EXPECT_FALSE(c.editor->hasFocus());

        s.scroll->setContentOffset(QPointF(0, 0));
        ASSERT_TRUE(kt::tap(view));
        EXPECT_TRUE(c.input->isFirstResponder());
        EXPECT_EQ(Keyboard::firstResponder(), c.input);
        EXPECT_TRUE(c.editor->hasFocus());
        ASSERT_TRUE(c.input->endEditing(true));
    }

    // The caret goes where the tap landed, and moves with a press while editing.
    const auto caret = [&] { return field->editor()->cursorPosition(); };
    const auto tapAtLetter = [&](int letter) {
        QLineEdit* editor = field->editor();
        int x = 0;
        while (x < editor->width() && editor->cursorPositionAt(QPoint(x, 0)) < letter)
            ++x;
        return kt::tapAt(field, editor->mapTo(field, QPointF(x, editor->height() / 2.0)));
    };
    ASSERT_TRUE(tapAtLetter(10));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_NEAR(caret(), 10, 1);
    ASSERT_TRUE(tapAtLetter(3));
    EXPECT_NEAR(caret(), 3, 1);
    field->endEditing(true);
}

TEST(ScrollView, PastTheEdgesItStretchesAndBouncesBackOnTheClock)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 1000));
    kt::drag(s.scroll, QPointF(160, 100), QPointF(160, 300));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, -100));  // half the pull past the top
    EXPECT_EQ(s.recorder.take(),
              (std::vector<QString>{"willBeginDragging", "didEndDragging(decelerate)", "willBeginDecelerating"}));
    EXPECT_TRUE(s.scroll->isDecelerating());
    clock.advance(0.1);
    EXPECT_LT(s.scroll->contentOffset().y(), 0);
    EXPECT_GT(s.scroll->contentOffset().y(), -100);
    clock.advance(0.5);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(s.recorder.take(), (std::vector<QString>{"didEndDecelerating"}));

    // The bottom edge, with an inset below the content.
    s.scroll->setContentInset(EdgeInsets{0, 0, 50, 0});
    s.scroll->setContentOffset(QPointF(0, 650));  // 1000 + 50 - 400: the far end
    kt::drag(s.scroll, QPointF(160, 300), QPointF(160, 100));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 750));
    clock.advance(1);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 650));

    // Without bounce it stops at the edge.
    s.scroll->bounces = false;
    s.scroll->setContentOffset(QPointF(0, 0));
    s.recorder.take();
    kt::drag(s.scroll, QPointF(160, 100), QPointF(160, 300));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(s.recorder.take(), (std::vector<QString>{"willBeginDragging", "didEndDragging"}));
}

TEST(ScrollView, AFlickDeceleratesAndATouchStopsIt)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 5000));
    int taps = 0;
    auto* button = new Button(QRectF(0, 0, 320, 5000));
    button->addTarget([&](Control&) { ++taps; }, Control::TouchUpInside);
    s.scroll->addSubview(button);

    flick(s.scroll, QPointF(160, 350), QPointF(160, 230), 0.06);  // 2000 points a second upwards
    const double released = s.scroll->contentOffset().y();
    EXPECT_NEAR(released, 120, 0.5);
    EXPECT_TRUE(s.scroll->isDecelerating());
    clock.advance(0.2);
    const double gliding = s.scroll->contentOffset().y();
    EXPECT_GT(gliding, released + 100);

    // A touch on the moving content stops it and is not a tap on what lies under it.
    kt::tap(s.scroll);
    EXPECT_FALSE(s.scroll->isDecelerating());
    EXPECT_EQ(taps, 0);
    const double stopped = s.scroll->contentOffset().y();
    clock.advance(1);
    EXPECT_EQ(s.scroll->contentOffset().y(), stopped);

    // Left alone, it comes to rest within the content and says so.
    s.recorder.take();
    flick(s.scroll, QPointF(160, 350), QPointF(160, 230), 0.06);
    clock.advance(5);
    EXPECT_FALSE(s.scroll->isDecelerating());
    EXPECT_GT(s.scroll->contentOffset().y(), stopped + 500);
    EXPECT_LE(s.scroll->contentOffset().y(), 4600);
    EXPECT_EQ(s.recorder.take().back(), "didEndDecelerating");
}

TEST(ScrollView, PagingSnapsToPagesOfItsSize)
{
    kt::VirtualClock clock;
    struct Case {
        double distance;  // leftwards, from the start of page 1
        double seconds;  // 0: the finger rests before it lifts
        int page;
    };
    const Case cases[] = {
        {100, 0, 1},  // less than half a page: back
        {170, 0, 2},  // more than half: on
        {-170, 0, 0},  // the other way
        {60, 0.05, 2},  // a quick short flick turns the page
        {-60, 0.05, 0}, {600, 0, 2},  // never more than one page from where the drag began
    };
    for (const Case& c : cases) {
        ScrollStage s(QSizeF(320 * 5, 300), QRectF(0, 20, 320, 300));
        s.scroll->pagingEnabled = true;
        s.scroll->setContentOffset(QPointF(320, 0));
        const QPointF from(c.distance > 0 ? 300 : 20, 150);
        const QPointF to = from - QPointF(c.distance, 0);
        if (c.seconds > 0)
            flick(s.scroll, from, to, c.seconds);
        else
            kt::drag(s.scroll, from, to, 12);
        clock.advance(1);
        EXPECT_EQ(s.scroll->contentOffset(), QPointF(320 * c.page, 0)) << "drag of " << c.distance;
        EXPECT_EQ(s.recorder.events.back(), "didEndDecelerating") << "drag of " << c.distance;
    }
}

TEST(ScrollView, AnimatedOffsetsGlideOnTheClock)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 2000));
    s.scroll->setContentOffset(QPointF(0, 600), true);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
    clock.advance(0.1);
    EXPECT_GT(s.scroll->contentOffset().y(), 0);
    EXPECT_LT(s.scroll->contentOffset().y(), 600);
    clock.advance(0.5);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 600));
    EXPECT_EQ(s.recorder.take(), (std::vector<QString>{"didEndScrollingAnimation"}));

    // Already in view: nothing moves. Below: just far enough to show it. Above: to its top.
    s.scroll->scrollRectToVisible(QRectF(0, 700, 320, 100), false);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 600));
    s.scroll->scrollRectToVisible(QRectF(0, 1100, 320, 50), false);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 750));
    s.scroll->scrollRectToVisible(QRectF(0, 100, 320, 50), true);
    clock.advance(1);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 100));
    // Never past the end of the content.
    s.scroll->scrollRectToVisible(QRectF(0, 1990, 320, 500), false);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 1600));

    // Content that shrinks under a resting view does not leave it looking at nothing.
    s.scroll->setContentSize(QSizeF(320, 500));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 100));

    // The status bar tap.
    s.recorder.take();
    EXPECT_EQ(ScrollView::scrollToTopTarget(&s.window), s.scroll);
    EXPECT_TRUE(s.scroll->scrollToTop());
    clock.advance(1);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
    s.scroll->scrollsToTop = false;
    EXPECT_FALSE(s.scroll->scrollToTop());
    EXPECT_EQ(ScrollView::scrollToTopTarget(&s.window), nullptr);
}

// Whether the vertical scroll indicator shows: anything drawn in the strip it takes along the
// right edge.
bool verticalIndicatorShown(ScrollView* scroll)
{
    const QImage image = scroll->grab().toImage();
    const double ratio = image.devicePixelRatio();
    const int x = static_cast<int>((scroll->frame().width() - 2.25) * ratio);
    const QRgb background = image.pixel(static_cast<int>(10 * ratio), static_cast<int>(10 * ratio));
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != background)
            return true;
    }
    return false;
}

TEST(ScrollView, IndicatorsStayWhileItScrollsAndGoHalfASecondAfterTheLastStep)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 2000));
    EXPECT_FALSE(verticalIndicatorShown(s.scroll));
    // Steps closer together than the half second: it never goes in between.
    for (int step = 1; step <= 10; ++step) {
        s.scroll->setContentOffset(QPointF(0, step * 40));
        clock.advance(0.3);
        EXPECT_TRUE(verticalIndicatorShown(s.scroll)) << step;
    }
    clock.advance(0.15);
    EXPECT_TRUE(verticalIndicatorShown(s.scroll));
    clock.advance(0.1);
    EXPECT_FALSE(verticalIndicatorShown(s.scroll));
    // And again for the next scroll.
    s.scroll->setContentOffset(QPointF(0, 0));
    EXPECT_TRUE(verticalIndicatorShown(s.scroll));
    clock.advance(0.6);
    EXPECT_FALSE(verticalIndicatorShown(s.scroll));
}

TEST(ScrollView, ZoomScalesTheZoomingView)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 200), QRectF(0, 20, 320, 400));
    auto* photo = new ImageView(QRectF(0, 0, 320, 200));
    photo->setImage(Image(checkerboard(640, 400)));
    s.scroll->addSubview(photo);
    s.scroll->setMinimumZoomScale(0.5);
    s.scroll->setMaximumZoomScale(3);

    // Without a view for zooming there is nothing to zoom.
    s.scroll->setZoomScale(2);
    EXPECT_EQ(s.scroll->zoomScale(), 1);

    s.recorder.zooming = photo;
    s.scroll->setZoomScale(2);
    EXPECT_EQ(s.scroll->zoomScale(), 2);
    EXPECT_EQ(photo->frame(), QRectF(0, 0, 640, 400));
    EXPECT_EQ(s.scroll->contentSize(), QSizeF(640, 400));
    // The middle of the view stayed put: (160, 200) of the view was (160, 200) of the content,
    // the photo's (160, 200) scaled to (320, 400), less the middle of the view.
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(160, 0));

    struct Case {
        double requested, expected;
    };
    for (const Case c : {Case{10, 3}, Case{0.1, 0.5}, Case{1, 1}}) {
        s.scroll->setZoomScale(c.requested);
        EXPECT_EQ(s.scroll->zoomScale(), c.expected);
        EXPECT_EQ(photo->frame().size(), QSizeF(320, 200) * c.expected);
    }

    // Zooming to a point fills the view as far as the maximum allows, centred on it.
    s.scroll->zoomToRect(QRectF(199.5, 99.5, 1, 1), true);
    clock.advance(1);
    EXPECT_EQ(s.scroll->zoomScale(), 3);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(600 - 160, 300 - 200));
    EXPECT_EQ(s.recorder.take().back(), "didEndZooming");

    // Ctrl and the wheel zoom about the pointer; the plain wheel scrolls.
    s.scroll->setZoomScale(1);
    wheel(s.scroll, QPointF(100, 100), QPoint(0, 120), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(s.scroll->zoomScale(), 1.25);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(25, 0));

    // A double click zooms in all the way, a second one back out.
    s.scroll->setZoomScale(1);
    kt::doubleTap(s.scroll);
    clock.advance(1);
    EXPECT_EQ(s.scroll->zoomScale(), 3);
    kt::doubleTap(s.scroll);
    clock.advance(1);
    EXPECT_EQ(s.scroll->zoomScale(), 0.5);
    s.recorder.zooming = nullptr;
}

TEST(ScrollView, WheelScrollsAndPagesAndLeavesWhatItCannotTakeToTheViewAround)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 2000));
    auto* strip = new ScrollView(QRectF(0, 0, 320, 100));
    strip->setContentSize(QSizeF(320 * 4, 100));
    strip->pagingEnabled = true;
    s.scroll->addSubview(strip);

    wheel(s.scroll, QPointF(160, 300), QPoint(0, -120));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 48));
    wheel(s.scroll, QPointF(160, 300), QPoint(0, 360));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));  // never past the top

    // Over the paging strip (which scrolls only sideways) a vertical turn scrolls the page around
    // it; a sideways turn, or the wheel with Shift, turns the strip's pages.
    wheel(s.scroll, QPointF(160, 50), QPoint(0, -120));
    clock.advance(1);
    EXPECT_EQ(strip->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 48));
    wheel(s.scroll, QPointF(160, 10), QPoint(-120, 0));
    clock.advance(1);
    EXPECT_EQ(strip->contentOffset(), QPointF(320, 0));
    wheel(s.scroll, QPointF(160, 10), QPoint(0, -120), Qt::ShiftModifier);
    clock.advance(1);
    EXPECT_EQ(strip->contentOffset(), QPointF(640, 0));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 48));
    // A turn the strip cannot take goes on to the view around it.
    strip->setScrollEnabled(false);
    wheel(s.scroll, QPointF(160, 10), QPoint(-120, 0));
    wheel(s.scroll, QPointF(160, 10), QPoint(0, -120));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 96));

    // A strip with no page around it that moves up and down takes the vertical turn sideways.
    strip->setScrollEnabled(true);
    s.scroll->setContentOffset(QPointF(0, 0));
    s.scroll->setScrollEnabled(false);
    wheel(s.scroll, QPointF(160, 10), QPoint(0, 120));
    clock.advance(1);
    EXPECT_EQ(strip->contentOffset(), QPointF(320, 0));
}

TEST(ScrollView, NestedScrollViewsShareTheDragByDirection)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 2000));
    auto* strip = new ScrollView(QRectF(0, 0, 320, 150));
    strip->setContentSize(QSizeF(1000, 150));
    s.scroll->addSubview(strip);
    for (int i = 0; i < 10; ++i) {
        auto* tile = new Label(QRectF(i * 100 + 5, 5, 90, 140));
        tile->setBackgroundColor(i % 2 ? QColor(250, 200, 120) : QColor(140, 200, 250));
        tile->setText(QString::number(i));
        tile->setTextAlignment(Qt::AlignCenter);
        strip->addSubview(tile);
    }

    for (int i = 0; i < 30; ++i) {
        auto* row = new Label(QRectF(10, 160 + i * 60, 300, 50));
        row->setBackgroundColor(QColor(235, 235, 235));
        row->setText(QStringLiteral("  第 %1 行").arg(i + 1));
        s.scroll->addSubview(row);
    }

    kt::drag(s.scroll, QPointF(300, 75), QPointF(100, 75));
    EXPECT_EQ(strip->contentOffset(), QPointF(200, 0));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 0));
    kt::drag(s.scroll, QPointF(160, 140), QPointF(160, 40));
    EXPECT_EQ(strip->contentOffset(), QPointF(200, 0));
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 100));

    // The vertical indicator shows just after the content moved, and fades.
    const QString shot = kt::screenshot(&s.window, QStringLiteral("scroll_view_nested"));
    EXPECT_FALSE(QImage(shot).isNull());
    EXPECT_TRUE(!s.scroll->findChildren<View*>().empty());
    clock.advance(1);
    kt::screenshot(&s.window, QStringLiteral("scroll_view_nested_at_rest"));
}

TEST(PageControl, TapsTurnPagesAndTheDotsFollow)
{
    Window window;
    window.makeKeyAndVisible();
    auto* backdrop = new View(QRectF(0, 200, 320, 60));
    backdrop->setBackgroundColor(QColor(40, 40, 40));
    window.addSubview(backdrop);
    auto* control = new PageControl(QRectF(60, 10, 200, 37));
    backdrop->addSubview(control);
    control->setNumberOfPages(5);
    control->setCurrentPage(2);
    std::vector<int> changes;
    control->addTarget([&](Control& c) { changes.push_back(static_cast<PageControl&>(c).currentPage()); },
                       Control::ValueChanged);

    EXPECT_EQ(PageControl::sizeForNumberOfPages(5), QSizeF(5 * 7 + 4 * 9, 37));
    kt::tapAt(control, control->rectForPage(4).center());
    kt::tapAt(control, QPointF(5, 18));
    kt::tapAt(control, QPointF(5, 18));
    kt::tapAt(control, QPointF(5, 18));
    kt::tapAt(control, QPointF(5, 18));  // at the first page: nothing more to go back to
    EXPECT_EQ(changes, (std::vector<int>{3, 2, 1, 0}));

    control->setCurrentPage(9);
    EXPECT_EQ(control->currentPage(), 4);
    control->setCurrentPageIndicatorTintColor(QColor(255, 80, 60));
    kt::screenshot(&window, QStringLiteral("page_control"));

    control->setHidesForSinglePage(true);
    EXPECT_FALSE(control->isHidden());
    control->setNumberOfPages(1);
    EXPECT_TRUE(control->isHidden());
    EXPECT_EQ(control->currentPage(), 0);
    control->setNumberOfPages(3);
    EXPECT_FALSE(control->isHidden());
}

TEST(ScrollView, NumbersThatAreNotNumbersChangeNothing)
{
    kt::VirtualClock clock;
    ScrollStage s(QSizeF(320, 1000));
    auto* photo = new ImageView(QRectF(0, 0, 320, 200));
    s.scroll->addSubview(photo);
    s.recorder.zooming = photo;
    s.scroll->setMaximumZoomScale(2);
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    s.scroll->setContentOffset(QPointF(0, 50));
    s.scroll->setContentOffset(QPointF(nan, inf));
    s.scroll->setContentOffset(QPointF(0, nan), true);
    EXPECT_EQ(s.scroll->contentOffset(), QPointF(0, 50));
    s.scroll->setContentSize(QSizeF(inf, 5));
    EXPECT_EQ(s.scroll->contentSize(), QSizeF(320, 1000));
    s.scroll->setZoomScale(nan);
    s.scroll->setMaximumZoomScale(-1);
    s.scroll->zoomToRect(QRectF(nan, 0, 0, 0), true);
    s.scroll->zoomToRect(QRectF(10, 10, 0, 0), true);  // a point: as far in as allowed
    clock.advance(1);
    EXPECT_EQ(s.scroll->zoomScale(), 2);
    s.recorder.zooming = nullptr;
}
