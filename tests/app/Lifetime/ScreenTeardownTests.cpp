// The app's screens go in the middle of what their views are doing: a field being typed in, a
// list under a finger or gliding after a flick, a page still loading, a map under a finger. No
// screen clears its views' delegates; kit's views hold them weakly, so a screen that has gone is
// never called. Under the address sanitizer a call into a screen whose parts are gone fails the
// test; what a gone screen would show (a failure overlay, an alert) must not show either.
#include "../MapPlaces/MapPlacesTestSupport.h"
#include "Map/SurroundViewController.h"
#include "User/MyPages/AboutQuVanViewController.h"
#include "User/MyPages/UserFeedbackViewController.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

using namespace mapplaces;

namespace {

QPoint inWindow(QWidget* view, const QPointF& point)
{
    return view->mapTo(view->window(), point.toPoint());
}

// A finger put down on `view` at `from` and moved `by` over `seconds` of the virtual clock, not
// lifted. Answers where it rests, in the window.
QPoint dragWithoutLifting(QWidget* view, const QPointF& from, const QPointF& by, kt::VirtualClock& clock,
                          double seconds)
{
    QWindow* handle = view->window()->windowHandle();
    const QPoint start = inWindow(view, from);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 6; ++i) {
        clock.advance(seconds / 6);
        QTest::mouseMove(handle, start + (by * i / 6).toPoint());
        QCoreApplication::processEvents();
    }
    return start + by.toPoint();
}

class ScreenTeardown : public MapScreenTest {
protected:
    void TearDown() override
    {
        kit::Keyboard::endEditing(nullptr, true);
        MapScreenTest::TearDown();
    }

    std::shared_ptr<SurroundViewController> openSurroundings()
    {
        const Project project = seededProject();
        auto screen = std::make_shared<SurroundViewController>();
        screen->setTitle(project.name);
        screen->setX(project.latitude);
        screen->setY(project.longitude);
        push(screen);
        // The places' list, long enough to scroll.
        kt::pumpUntil([&] { return !screen->model().isSearching(); });
        screen->placeTable->layoutIfNeeded();
        return screen;
    }
};

// What a screen is doing when it goes.
struct Underway {
    const char* what;
    // Opens the screen and sets its views to work; answers the screen.
    std::function<std::shared_ptr<kit::ViewController>(kt::VirtualClock&)> begin;
};

// Whether the status overlay has shown `text` as an error since its history was cleared.
bool errorShown(const QString& text)
{
    const auto shown = kit::StatusHUD::history();
    return std::any_of(shown.begin(), shown.end(), [&](const kit::StatusHUD::Shown& entry) {
        return entry.kind == kit::StatusHUD::Kind::Error && entry.text == text;
    });
}

}  // namespace

TEST_F(ScreenTeardown, AScreenThatGoesWhileItsViewsAreBusyIsNeverCalledAgain)
{
    const QString page = QStringLiteral("app/html/abouts.html");
    std::optional<QPoint> liftAt;
    const std::vector<Underway> cases = {
        {"a feedback form with its contact field focused and typed in",
         [this](kt::VirtualClock&) {
             auto screen = std::make_shared<UserFeedbackViewController>();
             push(screen);
             kt::typeText(screen->contentView, QStringLiteral("idea"));
             kt::typeText(screen->enailTextfild, QStringLiteral("a@b.c"));
             EXPECT_TRUE(screen->enailTextfild->isFirstResponder());
             return screen;
         }},
        {"the about page while its page is still loading",
         [this, page](kt::VirtualClock&) {
             server().injectFault(page, Fault::Delay, 1, 10.0);
             auto screen = std::make_shared<AboutQuVanViewController>();
             screen->setOutUrlStr(ApiServerRoot() + page);
             push(screen);
             EXPECT_TRUE(kt::pumpUntil([&] { return screen->mainWebView->isLoading(); }));
             EXPECT_TRUE(kt::pumpUntil([&] { return !server().lastRequest(page).isAbsent(); }));
             return screen;
         }},
        {"the surroundings with a finger dragging the list of places",
         [this, &liftAt](kt::VirtualClock& clock) {
             auto screen = openSurroundings();
             EXPECT_GT(screen->placeTable->contentSize().height(), screen->placeTable->frame().height());
             liftAt = dragWithoutLifting(screen->placeTable, QPointF(160, 110), QPointF(0, -80), clock, 0.5);
             EXPECT_GT(screen->placeTable->contentOffset().y(), 0);
             return screen;
         }},
        {"the surroundings with the list of places gliding after a flick",
         [this](kt::VirtualClock& clock) {
             auto screen = openSurroundings();
             const QPoint end = dragWithoutLifting(screen->placeTable, QPointF(160, 120), QPointF(0, -90), clock, 0.06);
             QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, end);
             QCoreApplication::processEvents();
             EXPECT_TRUE(screen->placeTable->isDecelerating());
             return screen;
         }},
        {"the surroundings with a finger moving the map",
         [this, &liftAt](kt::VirtualClock& clock) {
             auto screen = openSurroundings();
             const kit::Coordinate before = screen->mapView->centerCoordinate();
             liftAt = dragWithoutLifting(screen->mapView, QPointF(160, 150), QPointF(-80, 40), clock, 0.3);
             EXPECT_NE(screen->mapView->centerCoordinate().longitude, before.longitude);
             return screen;
         }},
    };
    for (const Underway& c : cases) {
        SCOPED_TRACE(c.what);
        kit::StatusHUD::clearHistory();
        liftAt.reset();
        kt::VirtualClock clock;
        std::shared_ptr<kit::ViewController> screen = c.begin(clock);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(isTop(screen.get()));

        // Taken away at once, as a reply or the system takes a screen: it goes with its views.
        const std::weak_ptr<kit::ViewController> gone = screen;
        const QPointer<kit::View> root = screen->view();
        navigation->popViewControllerAnimated(false);
        screen.reset();
        ASSERT_TRUE(kt::pumpUntil([&] { return gone.expired() && root.isNull(); }));
        EXPECT_TRUE(isTop(navigation->viewControllers().front().get()));

        // What was under way ends as it would have, with nobody left to hear it.
        if (liftAt) {
            QTest::mouseMove(window->windowHandle(), *liftAt);
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, *liftAt);
        }
        QTest::keyClicks(window.get(), QStringLiteral("xy"));
        clock.advance(5);
        server().advanceClock(15);
        ASSERT_TRUE(kt::settleRequests());
        kt::settle();
        EXPECT_FALSE(kit::Keyboard::isVisible());
        EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
        EXPECT_FALSE(errorShown(AboutQuVanViewController::kFailureText));
        server().reset();
    }
}
