#include "Tour.h"

#include "AppShell/Shell/QVRootViewController.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "SampleServerData.h"
#include "kit/net/HttpTransport.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Alert.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/MapView.h"
#include "kit/ui/NotificationBanner.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"

#include <cstdio>

namespace kt = kit::testing;

namespace {

// Whatever of the window is still on its way: an open request, a picture, a web page, a map
// tile, an overlay (busy, or a word on the load that goes by itself).
bool stillLoading(QWidget* window)
{
    if (kit::HttpTransport::shared().pendingCount() > 0)
        return true;
    if (kit::StatusHUD::isVisible())
        return true;
    for (kit::AttachedHUD* hud : window->findChildren<kit::AttachedHUD*>())
        if (hud->isVisible())
            return true;
    // A notification's banner on its way out.
    if (!window->findChildren<kit::NotificationBanner*>().isEmpty())
        return true;
    if (!kt::picturesLoaded(window))
        return true;
    for (kit::WebView* web : window->findChildren<kit::WebView*>())
        if (web->isVisible() && (web->isLoading() || !kt::painted(web)))
            return true;
    for (kit::MapView* map : window->findChildren<kit::MapView*>())
        if (map->isVisible() && !map->tilesLoaded())
            return true;
    return false;
}

}  // namespace

Tour::Tour(QString outDir, std::shared_ptr<AppDelegate> app) : outDir_(std::move(outDir)), app_(std::move(app)) {}

kit::Window* Tour::window() const
{
    return app_->window();
}

kit::NavigationController& Tour::current() const
{
    return *dynamic_cast<kit::NavigationController*>(app_->qvRootViewCtrl()->selectedViewController());
}

kit::NavigationController& Tour::tab(Tab tab)
{
    clearOverlays();
    auto root = app_->qvRootViewCtrl();
    for (const auto& stack : root->viewControllers())
        if (auto* navigation = dynamic_cast<kit::NavigationController*>(stack.get())) {
            if (navigation->presentedViewController())
                navigation->dismissViewControllerAnimated(false);
            navigation->popToRootViewControllerAnimated(false);
        }
    root->setSelectedIndex(tab);
    kt::pumpFor(50);
    return current();
}

bool Tour::waitFor(const std::function<bool()>& ready, int budgetMs)
{
    QWidget* shown = window();
    return kt::pumpUntil([&] { return (!ready || ready()) && !stillLoading(shown); }, budgetMs);
}

void Tour::shoot(const QString& name, const std::function<bool()>& ready, const QString& note)
{
    QString said = note;
    // A screen its opener pushed with a slide is shown where it ends.
    current().finishTransition();
    // What a screen asks for once it is shown starts on the next turns of the loop.
    kt::pumpFor(100);
    // A notification that came meanwhile (a consultant's answer, say) is put away: the picture is
    // of the screen.
    if (kit::NotificationBanner* banner = kit::NotificationBanner::current())
        banner->dismiss();
    if (!waitFor(ready)) {
        said = QStringLiteral("did not finish loading in %1 s; taken as it was").arg(kLoadBudgetMs / 1000) +
            (said.isEmpty() ? QString() : QStringLiteral("; ") + said);
    }
    // The last frames of what just arrived (a fade, a row's picture) reach the window.
    kt::pumpFor(150);
    window()->layoutIfNeeded();
    const QString path = outDir_ + u'/' + name + QStringLiteral(".png");
    window()->grab().save(path);
    std::printf("%s\t%s\n", qPrintable(path), qPrintable(said));
    std::fflush(stdout);
}

void Tour::shootUnopened(const QString& name, const std::function<bool()>& ready)
{
    shoot(name, ready, QStringLiteral("no screen opens it"));
}

void Tour::clearOverlays()
{
    for (kit::ActionSheet* sheet : kit::ActionSheet::visibleActionSheets())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    for (kit::Alert* alert : kit::Alert::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    kit::Keyboard::endEditing(nullptr, true);
    BlackHUDHelper::hideBlackHUD();
    kit::StatusHUD::dismiss();
}

kit::Value Tour::data(const QString& path, const kit::Value& params)
{
    return apptest::callAsApp(path, params)["data"];
}
