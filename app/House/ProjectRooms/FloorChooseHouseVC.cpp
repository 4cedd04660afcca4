/*
 * Shows a project's building map as a web page and leads on from it to the rooms. The project's
 * values sit in the model and supply the title, the page address and what the next screens
 * receive, so they must be set before the view loads. A tap on a building arrives as a navigation
 * request, which is split into parts and turned into a pushed room grid. The bar button leads to
 * the choice by unit type instead.
 */
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectRooms/ProjectRoomsStyle.h"

#include "House/ProjectRooms/HouseRoomVC.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/OfferTaken.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"

FloorChooseHouseVC::FloorChooseHouseVC() = default;

void FloorChooseHouseVC::loadView()
{
    floorWebView = AppStyle::Page::webPage(this);
}

void FloorChooseHouseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const QString title = screenTitle();
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.backSize = QSizeF(13, 23);
    AppStyle::dressPushedScreen(this, title, bar);
    auto choose = CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("户型选房"), QString(), QString(), QRectF(0, 0, 80, 30),
        kit::guarded(this, [this](kit::Button&) { houseTypeChoose(); }), ProjectRoomsStyle::barChoice().colour,
        ProjectRoomsStyle::barChoice().font);
    navigationItem().rightBarButtonItems = {kit::BarButtonItem::fixedSpace(-10), choose};

    if (floorWebView) {
        floorWebView->setDelegate(this);
        // The local cache is bypassed so that the map shows the server's present state and not a
        // stored copy.
        floorWebView->loadRequest(pageAddress(), kit::WebView::CachePolicy::ReloadIgnoringLocalCacheData);
    }
    // A room booked further on changes what the buildings have on sale: the page loads again
    // while the booking covers it, where it was scrolled to.
    OfferTaken::askAgainWhenTaken(this, [this] {
        if (floorWebView)
            floorWebView->reload();
    });
}

void FloorChooseHouseVC::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void FloorChooseHouseVC::houseTypeChoose()
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    // Back and forth between the two choices reuses the screen below instead of stacking more.
    if (stack.size() >= 2 && stack.back().get() == this &&
        Screens::opener().isRoomSubscription(stack[stack.size() - 2].get())) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    auto choice = Screens::opener().roomSubscription(model_.hid(), model_.htype(), model_.dataDic());
    navigation->pushViewController(choice, true);
}

bool FloorChooseHouseVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    // An empty list means an ordinary address, which the web view loads itself; a building link is
    // handled here and the map stays where it is.
    const QStringList parts = buildingLinkParts(url);
    if (parts.isEmpty())
        return true;
    gotoHouse(parts);
    return false;
}

void FloorChooseHouseVC::gotoHouse(const QStringList& parts)
{
    if (parts.size() < 2)
        return;
    // For "testapp:12" the parts are "testapp" and "12", so the grid gets building 12. It is given
    // all its values before the push, so they are there when its view loads.
    auto grid = std::make_shared<HouseRoomVC>();
    grid->setBid(parts[1]);
    grid->setHtype(model_.htype());
    grid->setHouseDic(model_.dataDic());
    grid->setPhoneNum(model_.gridPhone());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(grid, true);
}
