#pragma once

// The tour's walk through the app: the running app's tabs, a screen pushed on a tab's stack as
// its opener pushes it, a wait until the screen has what it asked the sample server for, and
// the picture. Every wait is bounded: a screen that does not finish loading is taken as it is
// and says so in the printed list.
#include "Start/AppDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/NavigationController.h"

#include <QString>

#include <functional>
#include <memory>

namespace kit {
class Window;
}  // namespace kit

class Tour {
public:
    enum Tab { Home = 0, Keeper = 1, Mine = 2 };
    // How long a screen may take to show what it loads before it is taken as it is.
    static constexpr int kLoadBudgetMs = 12'000;

    Tour(QString outDir, std::shared_ptr<AppDelegate> app);

    kit::Window* window() const;
    AppDelegate& app() const { return *app_; }
    // The stack of `tab`, back at its first screen, with that tab shown.
    kit::NavigationController& tab(Tab tab);
    // Pushes `screen` on the stack of `tab` (emptied first) as the tab's first screen pushes one:
    // over the tab bar, without animation.
    template <class Screen>
    std::shared_ptr<Screen> open(Tab on, std::shared_ptr<Screen> screen)
    {
        screen->hidesBottomBarWhenPushed = true;
        tab(on).pushViewController(screen, false);
        return screen;
    }
    // Opens `screen` on `tab` and takes it as `name` once loaded (as shoot).
    template <class Screen>
    std::shared_ptr<Screen> show(Tab on, std::shared_ptr<Screen> screen, const QString& name)
    {
        open(on, screen);
        shoot(name);
        return screen;
    }
    // Pushes `screen` over what the shown tab has open.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        current().pushViewController(screen, false);
        return screen;
    }
    kit::NavigationController& current() const;
    // The screen on top of the shown tab, once one of that kind is there and its slide has ended
    // (null when none came).
    template <class Screen>
    Screen* top()
    {
        Screen* found = nullptr;
        waitFor([&] { return (found = dynamic_cast<Screen*>(current().topViewController())) != nullptr; });
        current().finishTransition();
        return found;
    }

    // Waits until `ready` holds and nothing the screens asked for is still coming (requests,
    // pictures, web pages, map tiles, the busy overlay), within the load budget; false when the
    // budget ran out first.
    bool waitFor(const std::function<bool()>& ready, int budgetMs = kLoadBudgetMs);
    // Saves the window as `name`.png once it has loaded (as waitFor); `note` goes beside it in
    // the printed list, with a word of its own when the screen did not finish loading.
    void shoot(const QString& name, const std::function<bool()>& ready = {}, const QString& note = {});
    // The same for a screen that no other screen opens.
    void shootUnopened(const QString& name, const std::function<bool()>& ready = {});
    // Puts away alerts, sheets, the keyboard and the status overlay.
    static void clearOverlays();

    // An endpoint's data ("data") as the sample server answers the app.
    static kit::Value data(const QString& path, const kit::Value& params = kit::Value::dictionary());

private:
    QString outDir_;
    std::shared_ptr<AppDelegate> app_;
};

// The stops of the walk, area by area, in the order a newcomer meets them.
void tourSignedOut(Tour& tour);
// The account screens a signed-out buyer reaches, then the sign-in through its screen as the
// seeded buyer `name`; false when no sign-in came.
bool tourSignIn(Tour& tour, const QString& name);
void tourFinding(Tour& tour);
void tourProject(Tour& tour);
void tourKeeper(Tour& tour);
void tourTools(Tour& tour);
void tourMine(Tour& tour);
void tourWallet(Tour& tour);
void tourDeals(Tour& tour);
void tourChat(Tour& tour, bool chatServer);
