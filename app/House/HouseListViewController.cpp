/*
 * Shows a two-part list: recommended news rows and a paged list of projects, with a menu bar, a
 * search box and taps that open a project's detail page. The view setup sends two independent
 * requests, and each reply goes into the shared model, which then decides whether the table is
 * reloaded. The table callbacks read sections, rows and heights back from that model, so the table
 * shows what the model holds at the time of a reload. Scrolling to the end asks for a further page
 * through the same loading method as the first one. Page requests carry a ticket, so that a late
 * reply cannot be taken for the current one.
 */
#include "House/HouseListViewController.h"

#include "AppShell/Widgets/HouseCell.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchBoxTitleView.h"
#include "House/SearchVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Map/MapFindHouseViewController.h"
#include "Map/RadarFindHousesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientScreeningEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Animation.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/StatusHUD.h"

#include <QUrl>

const QString HouseListViewController::kFailureText = QStringLiteral("请求超时");

namespace {

// Both tags are handed to makeRecommendationCell() and used again in cellForRowAtIndexPath() to
// find the labels. A tag used there for a view that is not a Label would break the unchecked
// casts.
constexpr int kBadgeTag = 501;
constexpr int kTitleTag = 502;

}  // namespace

HouseListViewController::HouseListViewController() = default;

void HouseListViewController::loadView()
{
    buildHouseListViewController(this);
}

// The views must exist by now, since loadView() builds them; each is still tested for null before
// use. The table gets its data source before the requests go out, so a reply finds a table that
// can be reloaded.
void HouseListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const QColor hairline = AppStyle::Colour::hairline;
    for (kit::Label* lineView : {lin_x.data(), lin_x2.data()}) {
        if (lineView) {
            // Only the width changes: the line keeps its origin and height and becomes half a unit
            // thick.
            lineView->setFrame(QRectF(lineView->frame().topLeft(), QSizeF(0.5, lineView->frame().height())));
            lineView->setBackgroundColor(hairline);
        }
    }
    if (lin_y) {
        lin_y->setFrame(QRectF(lin_y->frame().topLeft(), QSizeF(lin_y->frame().width(), 0.5)));
        lin_y->setBackgroundColor(hairline);
    }
    if (mainTable) {
        mainTable->setBackgroundColor(AppStyle::Colour::page);
        // Room for the menu bar.
        const QRectF frame = mainTable->frame();
        // The top moves down by 60 and the height shrinks by 60, so the bottom edge stays put: y 0
        // and height 600 become y 60 and height 540, still ending at 600.
        mainTable->setFrame(QRectF(frame.x(), frame.y() + 60, frame.width(), frame.height() - 60));
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }

    const double width = AppStyle::Page::frame().width();
    kit::TextField* field = nullptr;
    AppStyle::PushedBar bar;
    bar.titleView = makeSearchBoxTitleView({QRectF(10, 0, width, 30), QRectF(0, 0, width - kSearchBoxInset, 30),
                                            QStringLiteral(" 请输入搜索关键字"), QStringLiteral("home_tab2_n"),
                                            QSizeF(20, 20), QRectF(5, 3, 15, 15)},
                                           this, &field);
    // The title view builder hands the text field back through its last argument; keeping it here
    // gives later code access to the field inside the bar.
    searchField_ = field;
    AppStyle::dressPushedScreen(this, QString(), bar);

    loadDataFromHttp();
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getNewHouseRecommendsWithStatus, this,
        [this](bool status, const kit::Value& result) { getNewHouseRecommendsWithStatus(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postNewHouseRecommendsWithUserName(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username),
                                               UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password),
                                               kit::Value(QStringLiteral("")),
                                               // Before any reply has given a session code, an empty one.
                                               kit::Value(UserDefaults::readText(UserDefaultKey::usercod)));
}

// Serves both the first page and later ones; the model's page state picks the page number, so
// callers pass nothing.
void HouseListViewController::loadDataFromHttp()
{
    // begin() makes the request pending before it is known whether it can be sent. The early
    // return below therefore has to cancel it, or the list would go on waiting for a reply that
    // never comes.
    const PagedList::Request request = model_.pages().begin(PagedList::Load::More);
    const std::optional<QString> remainingUnits = model_.remainingUnits();
    if (!remainingUnits) {
        model_.pages().cancel();
        return;
    }
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientScreeningEndpoints>::make();
    // The ticket is captured by value, so each reply brings back the number of its own request
    // even after a newer one has begun.
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getGetBuildingScreening, this,
        [this, ticket](bool status, const kit::Value& result) { getGetBuildingScreening(ticket, status, result); });
    client->setDelegate(delegate);
    client->postGetBuildingScreening(kit::Value(), kit::Value(), kit::Value(), request.page, request.pageSize,
                                     kit::Value(QStringLiteral("1")), kit::Value(QStringLiteral("1")),
                                     kit::Value(*remainingUnits));
}

// The footer stops its refreshing state at once, while the load itself starts two seconds later.
// Several pulls within that time each queue a load, which is why replies are matched by ticket.
void HouseListViewController::footerRereshing()
{
    kit::dispatch::after(2.0, kit::guarded(this, [this]() { loadDataFromHttp(); }));
    if (mainTable && kit::RefreshFooter::of(mainTable))
        kit::RefreshFooter::of(mainTable)->endRefreshing();
}

// Common end of both reply handlers, called after the new data is in the model. The model's answer
// decides on the reload, so a reply may be stored without the table changing yet.
void HouseListViewController::replyArrived()
{
    if (model_.replyArrived() && mainTable)
        mainTable->reloadData();
}

void HouseListViewController::getNewHouseRecommendsWithStatus(bool status, const kit::Value& result)
{
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    // A failed reply leaves the recommendations as they were and does not reach replyArrived().
    if (!reply)
        return;
    model_.addNews(reply.data());
    replyArrived();
}

void HouseListViewController::getGetBuildingScreening(quint64 ticket, bool status, const kit::Value& result)
{
    // Two load-mores close together ask for the same page; only the later one's reply counts.
    PagedList& pages = model_.pages();
    // This test comes before the reply is checked, so an outdated failure cannot end the newer
    // request. With ticket 7 replaced by 8, the reply to 7 is dropped here whether it succeeded or
    // not, and 8 stays pending.
    if (!pages.pending() || pages.pending()->ticket != ticket)
        return;
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (!reply) {
        // Ends the pending request without adding rows; those already loaded stay on screen.
        pages.failed(ticket);
        return;
    }
    pages.arrived(ticket, reply.data()["list"]);
    replyArrived();
}

// Menu bar, search and the project page.

void HouseListViewController::screenHousesAction(kit::Button*)
{
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(model_.htype());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(list, true);
}

void HouseListViewController::radarFindHousesAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<RadarFindHousesViewController>(), true);
}

void HouseListViewController::mapFindHousesAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<MapFindHouseViewController>(), true);
}

void HouseListViewController::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// The field acts as a button: a tap pushes the search screen, and returning false keeps editing
// and the keyboard from starting here.
bool HouseListViewController::textFieldShouldBeginEditing(kit::TextField&)
{
    auto search = std::make_shared<SearchVC>();
    search->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
    return false;
}

// Everything the detail page shows is set before the push, because pushing may load its view.
void HouseListViewController::skipToHouseDetail(const QString& hid, const ProjectSummary& building)
{
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(hid);
    detail->setBuildingDic(building);
    // The page needs the kind to load and to show its bottom bar.
    detail->setHtype(HouseListViewControllerModel::kindOf(building));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}

// The table.

int HouseListViewController::numberOfSections(kit::TableView&)
{
    return model_.sections();
}

int HouseListViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    return model_.rowsIn(section);
}

void HouseListViewController::applyPicturePolicy(HouseCell* cell, const ProjectSummary& row)
{
    if (!cell->picImage)
        return;
    // Both parts go into a single arg() call, which fills the markers in one pass, so a percent
    // sequence inside the server root is not mistaken for the second marker.
    const QString address =
        QStringLiteral("%1%2").arg(ApiServerRoot(), CellText::changeString(GlobalMethods::changgeStr(row["imgurl"])));
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_166x136"));
    if (!CustomTool::shouldLoadPictures()) {
        // The placeholder is set even when pictures are off, since a reused cell may still carry
        // the picture of another row.
        kit::setImageWithURL(cell->picImage, QUrl(), placeholder);
        return;
    }
    ImageSaveManager().showWithUrlPath(cell->picImage, address, SAVE_IMAGE_MODULE_NEW_HOUSE_LIST, placeholder);
}

kit::TableViewCell* HouseListViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    if (model_.isNewsSection(indexPath.section)) {
        const QString identifier = QStringLiteral("NewsCellIdentifier");
        kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
        if (!cell)
            cell = makeRecommendationCell(identifier, kBadgeTag, kTitleTag);
        const kit::Value project = model_.news().at(indexPath.row);
        // Reused cells keep their old text, so both labels are written for each row, not just when
        // the cell is created.
        if (auto* badgeText = static_cast<kit::Label*>(cell->contentView()->viewWithTag(kBadgeTag)))
            badgeText->setText(HouseListViewControllerModel::badgeText(project));
        if (auto* title = static_cast<kit::Label*>(cell->contentView()->viewWithTag(kTitleTag)))
            title->setText(HouseListViewControllerModel::titleText(project));
        return cell;
    }

    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(HouseCell::kReuseIdentifier));
    if (!cell)
        cell = HouseCell::loadFromNib();
    const ProjectSummary row = model_.pages().rows().at(indexPath.row);
    cell->loadDatas(row, ProjectKindResidential);
    // After the row's own picture step, so that "pictures only on Wi-Fi" holds on this list.
    applyPicturePolicy(cell, row);
    // The footer is attached while a project row is being built, and only if the model reports
    // more to load.
    if (model_.loadsMore() && mainTable) {
        kit::RefreshFooter::attach(mainTable, kit::guarded(this, [this]() { footerRereshing(); }));
    }
    return cell;
}

double HouseListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The project row is laid out for its own height; shorter, its feature line is cut off.
    return model_.isNewsSection(indexPath.section) ? 44 : HouseCell::kRowHeight;
}

double HouseListViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return model_.headerHeight(section);
}

double HouseListViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

kit::View* HouseListViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    // The heading separates projects from the recommendations above them. Without a news section
    // there is nothing to separate, and no section gets it.
    if (!(model_.hasNewsSection() && section == 1))
        return nullptr;
    return makeHotProjectsHeading(AppStyle::Page::frame().width());
}

void HouseListViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Done before the early returns, so that a tapped news row, which opens nothing, loses its
    // highlight too.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (model_.isNewsSection(indexPath.section))
        return;
    // Guards the at() below: with 20 rows loaded, indexes 0 to 19 pass and 20 is ignored.
    if (indexPath.row >= model_.pages().rows().count())
        return;
    const ProjectSummary row = model_.pages().rows().at(indexPath.row);
    skipToHouseDetail(CellText::changeString(row["hid"]), row);
}

void HouseListViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    // An offset of exactly 0, or a negative one while the list is pulled down, counts as being at
    // the top.
    const bool away = scrollView.contentOffset().y() > 0;
    // The target frames depend only on that flag, so repeated scroll events on the same side aim
    // at the same layout. They replace the table frame worked out in viewDidLoad(), so a change to
    // the menu's height has to be made in both places.
    kit::animate(0.1, [this, away] {
        if (menuView)
            menuView->setFrame(houseListMenuFrame(away));
        if (mainTable)
            mainTable->setFrame(houseListTableFrame(away));
    });
}
