#pragma once

// The base of a test that pushes screens: what AppTest gives (empty settings, the sample server),
// a shown window whose root is a navigation controller over a first page, and what such a test
// looks at and does: the screen on top, a finger on a table (a tap on a row, a pull at either
// end), the status overlay's messages and the server's request log.
#include "AppTestSupport.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

// A plain white page at the bottom of a stack, for screens that are pushed from elsewhere.
class BlankPage : public kit::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(QColor(255, 255, 255)); }
};

class ScreenStackTest : public AppTest {
protected:
    // Shows a window whose navigation stack starts at `root`.
    void showStack(const std::shared_ptr<kit::ViewController>& root)
    {
        window = std::make_unique<kit::Window>();
        navigation = std::make_shared<kit::NavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // Lets what is already queued reach the screens, then closes the window and deletes what
    // the screens left to be deleted, and points the app at the sample server again. A fixture
    // that keeps a page of the stack itself lets it go first.
    void closeStack()
    {
        kit::testing::settle();
        window.reset();
        navigation.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setApiServerRoot(server().root());
    }

    // Points the app at a port where nothing listens.
    static void serverDown() { setApiServerRoot(QStringLiteral("http://127.0.0.1:9/")); }

    // Pushes without animation and lets the screen lay out.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        navigation->pushViewController(screen, false);
        kit::testing::settle();
        return screen;
    }

    template <class Screen>
    Screen* top() const
    {
        return dynamic_cast<Screen*>(navigation->topViewController());
    }
    // Whether a screen of that kind comes on top.
    template <class Screen>
    bool topBecomes() const
    {
        return kit::testing::pumpUntil([this] { return top<Screen>() != nullptr; });
    }
    // The top screen once it is of that kind and settled (an animated push or pop takes 0.35 s).
    template <class Screen>
    Screen* waitForTop() const
    {
        topBecomes<Screen>();
        kit::testing::settle();
        return top<Screen>();
    }
    bool isTop(const kit::ViewController* screen) const { return navigation->topViewController() == screen; }

    // Taps a table's row as a finger does, once it has been scrolled into sight.
    static bool tapRow(kit::TableView* table, int row, int section = 0)
    {
        const auto path = kit::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        kit::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell && kit::testing::tap(cell);
    }
    // Scrolls `table` so that `view` (inside one of its rows) stands in its middle.
    static void reveal(kit::TableView* table, kit::View* view)
    {
        const QRectF shown = view->convertRectToView(view->bounds(), table);
        const double y = table->contentOffset().y() + shown.center().y() - table->frame().height() / 2;
        table->setContentOffset(QPointF(0, std::max(0.0, y)));
        table->layoutIfNeeded();
        kit::testing::settle();
    }
    // A finger pulling a list down from its top, and one pulling it up past its end.
    static void pullDown(kit::TableView* table)
    {
        table->setContentOffset(QPointF(0, 0));
        kit::testing::drag(table, QPointF(160, 40), QPointF(160, 340), 16);
    }
    static void pullUp(kit::TableView* table)
    {
        table->layoutIfNeeded();
        table->setContentOffset(table->maximumContentOffset());
        const double h = table->frame().height();
        kit::testing::drag(table, QPointF(160, h - 30), QPointF(160, h - 330), 16);
    }

    // The requests whose path ends with `pathEnd` that the server received since its reset,
    // oldest first, and how many there were.
    static std::vector<kit::Value> requestsTo(const QString& pathEnd)
    {
        std::vector<kit::Value> found;
        for (const kit::Value& request : server().requests().elements()) {
            if (request["path"].toString().endsWith(pathEnd))
                found.push_back(request);
        }
        return found;
    }
    static int requestCount(const QString& pathEnd) { return static_cast<int>(requestsTo(pathEnd).size()); }
    // Waits until the server has received `count` requests to the path; answers the parameters
    // of the newest.
    static kit::Value waitForRequest(const QString& pathEnd, int count = 1)
    {
        kit::testing::pumpUntil([&] { return requestCount(pathEnd) >= count; });
        return server().lastRequest(pathEnd)["params"];
    }

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> navigation;
};

// Screens pushed over a blank opener page that the test keeps, to see when it is on top again,
// with the keyboard and the status overlay put away before the window goes.
class BlankOpenerTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        opener = std::make_shared<BlankPage>();
        showStack(opener);
    }

    void TearDown() override
    {
        kit::Keyboard::endEditing(nullptr, true);
        kit::StatusHUD::dismiss();
        opener.reset();
        closeStack();
    }

    std::shared_ptr<BlankPage> opener;
};
