/*
 * Runs a form that sends a house-hunting wish with the user's place, house type and price band.
 * The choices live in model_, and the table is redrawn from it after a change. A position fix is
 * stored in the model and then turned into an address, which ends in a reload of the location row.
 * The districts arrive separately from the city database into zoneArr_. commit() checks for a send
 * in progress, then the login, then the model, and posts the wish; getRadarFindHouse() handles the
 * reply and, on success, closes the form.
 */
#include "Map/RadarFindHousesViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/Screens.h"
#include "Map/HandLocationCell.h"
#include "Map/HouseTypeSizeCell.h"
#include "Map/LocationCell.h"
#include "Map/PriceCell.h"
#include "Map/ZoneCell.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientMapEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

void buildRadarFindHousesViewController(RadarFindHousesViewController* controller);

using kit::Value;

const QString RadarFindHousesViewController::kSentText = QStringLiteral("已将您的找房需求发送给位置业顾问");

RadarFindHousesViewController::RadarFindHousesViewController() = default;

RadarFindHousesViewController::~RadarFindHousesViewController()
{
    // The form can be destroyed before viewDidLoad() has made these two objects, so each is
    // checked.
    if (geocodesearch_)
        geocodesearch_->cancel();
    if (locationManager_)
        locationManager_->stopUpdatingLocation();
}

void RadarFindHousesViewController::loadView()
{
    // The builder has to leave searchBox, commitButton and radarTableView in place, since
    // viewDidLoad() uses them right after.
    buildRadarFindHousesViewController(this);
}

void RadarFindHousesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleView = searchBox;
    AppStyle::dressPushedScreen(this, QStringLiteral("雷达找房"), bar);
    kit::onTap(searchBox, this, &RadarFindHousesViewController::openSearch);
    kit::onTap(commitButton, this, &RadarFindHousesViewController::commit);
    radarTableView->setDataSource(this);
    radarTableView->setDelegate(this);

    // The position source and the search are made before locationAction(), which uses the source
    // unchecked and whose first fix leads to the search.
    locationManager_ = kit::PositionSource::make();
    geocodesearch_ = kit::MapSearch::make(ApiServerRoot());
    locationAction();
    // The districts of the current city, as the city database holds them: read on its queue, and
    // shown when they arrive (a district grid opened before then fills).
    const Value regionId = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_id);
    // The first function runs on the database queue, so it captures a copy of the region id and
    // nothing of the form. The second is guarded, so an answer that comes after the form has
    // closed is dropped.
    CityDatabase::queue().read([regionId] { return WebsitemanagementDao().selectAreaWithPid(regionId); },
                               kit::guarded(this, [this](const Value& zones) { showZones(zones); }));
}

void RadarFindHousesViewController::showZones(const Value& zones)
{
    // Starting from a new array replaces the old districts instead of adding to them. The whole
    // table is reloaded because the height of an open district grid depends on their number.
    zoneArr_ = Value::array();
    for (const Value& zone : zones.elements())
        zoneArr_.append(zone);
    radarTableView->reloadData();
}

void RadarFindHousesViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The source was made and started in viewDidLoad(), which runs before the first appearance, so
    // it exists here. Its fixes reach locationManagerDidUpdateToLocation() through this delegate.
    locationManager_->setDelegate(kit::sharedFrom(this));
}

void RadarFindHousesViewController::openSearch()
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(Screens::opener().search(), true);
}

void RadarFindHousesViewController::locationAction()
{
    locationManager_->startUpdatingLocation();
}

void RadarFindHousesViewController::locationManagerDidUpdateToLocation(kit::PositionSource&,
                                                                       const kit::Location& newLocation,
                                                                       const kit::Location& oldLocation)
{
    kit::log(QStringLiteral("new %1,%2 old %3,%4")
                 .arg(newLocation.latitude)
                 .arg(newLocation.longitude)
                 .arg(oldLocation.latitude)
                 .arg(oldLocation.longitude));
    // A latitude of exactly 0 counts as no fix: (0, 104) is ignored and the updates go on until
    // another position comes.
    if (newLocation.latitude == 0)
        return;
    model_.located(newLocation.latitude, newLocation.longitude);
    // One usable fix is enough, so the updates stop before the address is looked up. The refresh
    // button starts them again.
    locationManager_->stopUpdatingLocation();
    startGeoCode(newLocation);
}

void RadarFindHousesViewController::startGeoCode(const kit::Location& fix)
{
    // Failure can show in two ways: the call returns false when the search was not sent, or the
    // answer carries an error code. Both mark the address as failed and redraw the row, so it does
    // not go on waiting.
    const bool sent =
        geocodesearch_->reverseGeocode(fix, kit::guarded(this, [this](const kit::GeocodeResult& result, int error) {
                                           if (error == kit::mapsearch::kNoError)
                                               model_.addressFound(result.address);
                                           else
                                               model_.addressFailed();
                                           showLocationRow();
                                       }));
    if (!sent) {
        model_.addressFailed();
        showLocationRow();
    }
}

void RadarFindHousesViewController::showLocationRow()
{
    // forRow() takes the row first and the section second; this is the first row of the first
    // section.
    radarTableView->reloadRowsAtIndexPaths({kit::IndexPath::forRow(0, 0)}, kit::TableView::RowAnimation::None);
}

int RadarFindHousesViewController::numberOfSections(kit::TableView&)
{
    return 2;
}

int RadarFindHousesViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    // The count comes from the model, so a change of an open grid there must go with the matching
    // insertion, deletion or reload in the table.
    return model_.rows(section);
}

QString RadarFindHousesViewController::titleForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? QStringLiteral("请选择") : QString();
}

double RadarFindHousesViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Row 2 is the grid in either section, and the other rows share one fixed height. The district
    // grid is measured from zoneArr_, the price grid from the number of bands.
    if (indexPath.row != 2)
        return RadarFindHousesViewControllerModel::kRowHeight;
    return indexPath.section == 0 ? ZoneCell::getHeightCell(zoneArr_)
                                  : RadarFindHousesViewControllerModel::gridHeight(
                                        static_cast<int>(RadarFindHousesViewControllerModel::priceArr().size()));
}

kit::TableViewCell* RadarFindHousesViewController::cellForRowAtIndexPath(kit::TableView&,
                                                                         const kit::IndexPath& indexPath)
{
    // Each row is made afresh from the current choices, so a reloaded form shows them all.
    const int section = indexPath.section;
    const int row = indexPath.row;
    if (section == 0 && row == 0) {
        auto* cell = new LocationCell();
        cell->label_add->setText(model_.currAddress);
        // This row is ticked when handZone is false and the next one when it is true, so exactly
        // one of the two places is marked as chosen.
        cell->btn_select->setSelected(!model_.handZone);
        cell->refreshFinishWithFlag(model_.refresh());
        // The tap changes this cell directly and restarts the position updates. The row itself is
        // reloaded later, when the address or its failure arrives.
        kit::onTap(cell->btn_refresh, this, [this, cell] {
            cell->refreshFinishWithFlag(false);
            model_.relocating();
            cell->label_add->setText(model_.currAddress);
            locationAction();
        });
        return cell;
    }
    if (section == 0 && row == 1) {
        auto* cell = new HandLocationCell();
        cell->label_zone->setText(model_.handZoneStr);
        cell->btn_select->setSelected(model_.handZone);
        cell->arrow->setImage(
            kit::Image::named(model_.gridOpen(0) ? QStringLiteral("down_arrow_select") : QStringLiteral("down_arrow")));
        return cell;
    }
    if (section == 1 && row == 0) {
        auto* cell = new HouseTypeSizeCell();
        for (kit::Button* button : cell->buttons())
            kit::onTap(button, this, &RadarFindHousesViewController::chooseHouseType);
        // The cell is new and knows nothing of earlier taps, so the chosen type is marked again
        // from the model.
        cell->btnSelectWithTag(model_.houseType);
        return cell;
    }
    if (section == 1 && row == 1) {
        auto* cell = new PriceCell();
        cell->label_price->setText(model_.priceStr);
        cell->arrow->setImage(
            kit::Image::named(model_.gridOpen(1) ? QStringLiteral("down_arrow_select") : QStringLiteral("down_arrow")));
        return cell;
    }
    // The other rows have returned by now, which leaves row 2, the open grid of its section.
    auto* cell = new ZoneCell();
    if (section == 0) {
        cell->dataArr = zoneArr_;
        cell->initZoneCell(ZoneCell::kDistricts);
    } else {
        for (const QString& band : RadarFindHousesViewControllerModel::priceArr())
            cell->dataArr.append(band);
        cell->initZoneCell(ZoneCell::kTexts);
    }
    // The handler captures the section and the button by value, as the loop and this call are over
    // when a tap comes. The button's tag serves as the index of the chosen item.
    for (kit::Button* button : cell->itemButtons())
        kit::onTap(button, this, [this, section, button] { initZoneAndPrice(section, button->tag()); });
    return cell;
}

void RadarFindHousesViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The state is read before tapRow(), which may change it. If section 1 was closed and tapRow()
    // returns true, row 2 is inserted there; if it was open, that row is deleted. The model has
    // changed by then, so the row count the table asks for agrees with the animation.
    const bool wasOpen = model_.gridOpen(indexPath.section);
    if (model_.tapRow(indexPath.section, indexPath.row)) {
        const kit::IndexPath grid = kit::IndexPath::forRow(2, indexPath.section);
        if (wasOpen)
            tableView.deleteRowsAtIndexPaths({grid}, kit::TableView::RowAnimation::Fade);
        else
            tableView.insertRowsAtIndexPaths({grid}, kit::TableView::RowAnimation::Fade);
    }
    // The ticks of the place rows, and the arrow of the section's grid row.
    std::vector<kit::IndexPath> shown{kit::IndexPath::forRow(1, indexPath.section)};
    if (indexPath.section == 0)
        shown.push_back(kit::IndexPath::forRow(0, 0));
    tableView.reloadRowsAtIndexPaths(shown, kit::TableView::RowAnimation::None);
}

void RadarFindHousesViewController::initZoneAndPrice(int section, int index)
{
    // A tap from a grid that has closed in the meantime is ignored, so it cannot change the
    // choice.
    if (!model_.gridOpen(section))
        return;
    model_.chooseGrid(section, index, zoneArr_);
    // A full reload reads the row counts again as well as the contents, so it holds whether or not
    // the choice closed the grid.
    radarTableView->reloadData();
}

void RadarFindHousesViewController::chooseHouseType(kit::Button* sender)
{
    if (!sender)
        return;
    // The tag is kept to mark the button again when the cell is remade; the title is the text that
    // commit() sends.
    model_.houseType = sender->tag();
    model_.houseTypeStr = sender->titleForState(kit::Control::Normal);
    radarTableView->reloadRowsAtIndexPaths({kit::IndexPath::forRow(0, 1)}, kit::TableView::RowAnimation::None);
}

void RadarFindHousesViewController::commit()
{
    // One wish at a time: a second tap while the first is on its way would send it twice.
    if (sending_)
        return;
    // Without a login this call ends at the sign-in screen, before the form is checked and with
    // sending_ still false, so the button works again on return.
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        if (auto* navigation = navigationController())
            navigation->pushViewController(Screens::opener().signIn(Screens::SignInThen::BackToOpener, {}), true);
        return;
    }
    // A wish is made at a place: without a fix and its address there is nothing to send.
    const QString problem = model_.commitProblem();
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    // The comma is replaced in the logged text alone: a point "a,b" is logged as "a=b", while the
    // request below gets it with its comma.
    kit::log(QStringLiteral("%1").arg(model_.mappoint()).replace(u',', u'='));
    auto client = QVHttpClientWith<QVHttpClientMapEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getRadarFindHouseWithStatus, this,
                           [this](bool status, const Value& result) { getRadarFindHouse(status, result); });
    client->setDelegate(delegate);
    // Set before the request goes out, so a further tap is already refused while the reply is
    // awaited. A failed reply clears it.
    sending_ = true;
    client->postRadarFindHouseAddress(model_.currAddress, model_.houseTypeStr, model_.handZoneStr, model_.mappoint(),
                                      model_.priceStr);
    AppStyle::Hud::progress(QStringLiteral("数据提交中..."));
}

void RadarFindHousesViewController::getRadarFindHouse(bool status, const Value& result)
{
    // A wish that did not go through may be sent again; a sent one closes the form.
    if (!QVReplyCheck::take(status, result)) {
        sending_ = false;
        return;
    }
    // On success sending_ stays true, so the wish cannot be sent again while the alert is up. The
    // form leaves the navigation stack once the alert is dismissed, and the guard covers a form
    // that has gone before that.
    auto* alert = new kit::Alert(QString(), kSentText, nullptr, QStringLiteral("好的"));
    alert->onDismissed = kit::guarded(this, [this](kit::Alert&, int) {
        if (auto* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    });
    alert->show();
}
