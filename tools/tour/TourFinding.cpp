// The tabs before anyone signs in, and finding a project: the lists, the search, the news and
// the maps that find projects.
#include "Tour.h"

#include "AppShell/Shell/AdShowViewController.h"
#include "AppShell/Widgets/XLSwitchView.h"
#include "House/CommercialHouse.h"
#include "House/HouseListViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/HouseNewToListVC.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/HouseNewsViewController.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchResultsVC.h"
#include "House/SearchVC.h"
#include "House/WebCityViewController.h"
#include "Map/MapFindHouseViewController.h"
#include "Map/QVDrawSearchMapViewController.h"
#include "Map/RadarAddressTable.h"
#include "Map/RadarFindHousesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Tools/CastingInfoViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"

// Takes one picture of each of the three tabs as a visitor sees them. Nothing here signs anyone
// out, so the names ending in "signed_out" hold only if this runs before tourSignIn.
void tourSignedOut(Tour& tour)
{
    tour.tab(Tour::Home);
    tour.shoot(QStringLiteral("home_tab"));
    tour.tab(Tour::Keeper);
    tour.shoot(QStringLiteral("keeper_feed_signed_out"));
    tour.tab(Tour::Mine);
    tour.shoot(QStringLiteral("my_tab_signed_out"));
}

// Walks the ways to find a project, with no sign-in of its own. Each stop builds a controller,
// sets its inputs before it is opened, and takes a picture under a fixed name. Where the content
// arrives later, the shot is given a condition that reads the controller's data.
void tourFinding(Tour& tour)
{
    tour.show(Tour::Home, std::make_shared<WebCityViewController>(), QStringLiteral("city_choice"));

    auto residential = std::make_shared<ScreenHouesViewController>();
    residential->setIspoop(1);
    tour.open(Tour::Home, residential);
    // The condition holds the local pointer by reference, so it must not be used after this
    // function returns.
    tour.shoot(QStringLiteral("residential_list"), [&] { return residential->houseArrays().count() > 0; });
    residential->priceChooseAction(residential->priceBtn);
    tour.shoot(QStringLiteral("filter_panel"));
    // The same handler gets the same button a second time, after the panel's picture and before a
    // row is chosen.
    residential->priceChooseAction(residential->priceBtn);
    // A row opens its project (the project's own stop comes later) and goes into the history.
    residential->didSelectRowAtIndexPath(*residential->mainTable, kit::IndexPath::forRow(0, 0));
    tour.top<HouseDetailViewController>();

    auto commercial = tour.open(Tour::Home, std::make_shared<CommercialHouse>());
    tour.shoot(QStringLiteral("commercial_list"), [&] { return commercial->houseArray().count() > 0; });

    auto recommended = std::make_shared<HouseListViewController>();
    recommended->setHtype(1);
    tour.open(Tour::Home, recommended);
    tour.shootUnopened(QStringLiteral("recommend_list"), [&] { return recommended->houseArray().count() > 0; });

    tour.show(Tour::Home, std::make_shared<SearchVC>(), QStringLiteral("search_page"));
    auto results = std::make_shared<SearchResultsVC>();
    results->setConditions(QStringLiteral("城"));
    results->setHtype(1);
    // Pushed rather than opened on a tab, so that the results follow the search page shown just
    // before.
    tour.push(results);
    // headStr is an optional, and the condition asks only whether it has been set, not what it
    // says or how many results came.
    tour.shoot(QStringLiteral("search_results"), [&] { return results->headStr().has_value(); });

    auto news = std::make_shared<HouseNewToListVC>();
    news->setInformationType(1);
    tour.open(Tour::Home, news);
    tour.shoot(QStringLiteral("news_daily"), [&] {
        // The order of the tests matters: the switch view may not exist yet, and its array may
        // still be empty, so both are ruled out before front() is called. The static_cast is
        // unchecked and relies on the first page being a HouseNewsViewController.
        return news->switchView_ && !news->switchView_->vcArray().empty() &&
            static_cast<HouseNewsViewController*>(news->switchView_->vcArray().front().get())->rows().count() > 0;
    });
    auto article = std::make_shared<HouseNewsDetailsVC>();
    // The article's id is fixed, so this stop does not depend on which rows the news list
    // received.
    article->setInfoDic(kit::Value::dictionary({{QStringLiteral("id"), 1}}));
    tour.push(article);
    tour.shoot(QStringLiteral("news_article"),
               [&] { return article->shareButton() && article->shareButton()->isEnabled(); });

    auto map = std::make_shared<MapFindHouseViewController>();
    tour.open(Tour::Home, map);
    tour.shoot(QStringLiteral("map_search_districts"),
               [&] { return map->requestFinished() && !map->markers().empty(); });

    auto draw = tour.open(Tour::Home, std::make_shared<QVDrawSearchMapViewController>());
    // The centre can be set only once the page is open and its map exists. Latitude comes first,
    // as 104.086 is beyond the 90 degrees a latitude can reach; the route string in
    // TourProject.cpp has the longitude first.
    draw->mainMapView->setCenterCoordinate({30.660, 104.086});
    draw->mainMapView->setZoomLevel(14);
    tour.shootUnopened(QStringLiteral("draw_search"));
    // The found page is opened directly, with no shape drawn on the page before it. It gets the
    // same centre and zoom, so both pictures cover the same area.
    auto found = tour.open(Tour::Home, std::make_shared<FoundViewController>());
    found->mainMapView->setCenterCoordinate({30.660, 104.086});
    found->mainMapView->setZoomLevel(14);
    tour.shootUnopened(QStringLiteral("draw_search_found"));

    tour.show(Tour::Home, std::make_shared<RadarFindHousesViewController>(), QStringLiteral("map_wish_form"));
    tour.push(std::make_shared<RadarAddressTable>());
    tour.shootUnopened(QStringLiteral("map_district_picker"));

    // The rules page a bus trip opens (and its older twin, the ad page).
    auto rules = std::make_shared<AdShowViewController>(QStringLiteral("AdShowViewController_2x"));
    // The address must be set before the page is opened. The two parts are joined as they stand,
    // with no separator added here.
    rules->setOutUrlStr(ApiServerRoot() + CastingInfoViewController::kRulesPath);
    tour.open(Tour::Home, rules);
    tour.shoot(QStringLiteral("ad_show_rules_page"));
}
