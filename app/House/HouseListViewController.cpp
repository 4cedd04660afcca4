#include "House/HouseListViewController.h"

#include "AppShell/Widgets/HouseCell.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchBoxTitleView.h"
#include "House/SearchVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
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
#include "kit/ui/Window.h"

#include <QUrl>

const QString HouseListViewController::kFailureText = QStringLiteral("请求超时");

namespace {

constexpr int kBadgeTag = 501;
constexpr int kTitleTag = 502;

}  // namespace

HouseListViewController::HouseListViewController() = default;

void HouseListViewController::loadView()
{
    buildHouseListViewController(this);
}

void HouseListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    newsArray_ = kit::Value::array();
    const QColor hairline = AppStyle::Colour::hairline;
    for (kit::Label* lineView : {lin_x.data(), lin_x2.data()}) {
        if (lineView) {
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
        mainTable->setFrame(QRectF(frame.x(), frame.y() + 60, frame.width(), frame.height() - 60));
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }

    const double width = kit::Window::screenSize().width();
    kit::TextField* field = nullptr;
    AppStyle::PushedBar bar;
    bar.titleView = makeSearchBoxTitleView({QRectF(10, 0, width, 30), QRectF(0, 0, width - kSearchBoxInset, 30),
                                            QStringLiteral(" 请输入搜索关键字"), QStringLiteral("home_tab2_n"),
                                            QSizeF(20, 20), QRectF(5, 3, 15, 15)},
                                           this, &field);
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

void HouseListViewController::loadDataFromHttp()
{
    const PagedList::Request request = pages_.begin(PagedList::Load::More);
    if (htype_ != 1 && htype_ != 2) {
        pages_.cancel();
        return;
    }
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientScreeningEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getGetBuildingScreening, this,
        [this, ticket](bool status, const kit::Value& result) { getGetBuildingScreening(ticket, status, result); });
    client->setDelegate(delegate);
    client->postGetBuildingScreening(kit::Value(), kit::Value(), kit::Value(), request.page, request.pageSize,
                                     kit::Value(QStringLiteral("1")), kit::Value(QStringLiteral("1")),
                                     kit::Value(htype_ == 2 ? QStringLiteral("1") : QStringLiteral("0")));
}

void HouseListViewController::footerRereshing()
{
    kit::dispatch::after(2.0, kit::guarded(this, [this]() { loadDataFromHttp(); }));
    if (mainTable && kit::RefreshFooter::of(mainTable))
        kit::RefreshFooter::of(mainTable)->endRefreshing();
}

void HouseListViewController::replyArrived()
{
    // Drawn first once two replies are in, and at every one after.
    if (finishBothRequest_ < 2)
        ++finishBothRequest_;
    if (finishBothRequest_ == 2 && mainTable)
        mainTable->reloadData();
}

void HouseListViewController::getNewHouseRecommendsWithStatus(bool status, const kit::Value& result)
{
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    for (const kit::Value& row : reply.data().elements())
        newsArray_.append(row);
    replyArrived();
}

void HouseListViewController::getGetBuildingScreening(quint64 ticket, bool status, const kit::Value& result)
{
    // Two load-mores close together ask for the same page; only the later one's reply counts.
    if (!pages_.pending() || pages_.pending()->ticket != ticket)
        return;
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (!reply) {
        pages_.failed(ticket);
        return;
    }
    pages_.arrived(ticket, reply.data()["list"]);
    replyArrived();
}

// Menu bar, search and the project page.

void HouseListViewController::screenHousesAction(kit::Button*)
{
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(htype_);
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

bool HouseListViewController::textFieldShouldBeginEditing(kit::TextField&)
{
    auto search = std::make_shared<SearchVC>();
    search->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
    return false;
}

void HouseListViewController::skipToHouseDetail(const QString& hid, const ProjectSummary& building)
{
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(hid);
    detail->setBuildingDic(building);
    // The page needs the kind to load and to show its bottom bar.
    detail->setHtype(building["htype"].isNothing() ? ProjectKindResidential : building["htype"].intValue());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}

bool HouseListViewController::isBlankString(const kit::Value& value)
{
    return value.isNothing() || CellText::changeString(value).trimmed().isEmpty();
}

// The table.

int HouseListViewController::numberOfSections(kit::TableView&)
{
    return hasNewsSection() ? 2 : 1;
}

int HouseListViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    if (hasNewsSection() && section == 0)
        return static_cast<int>(newsArray_.count());
    return static_cast<int>(pages_.rows().count());
}

void HouseListViewController::applyPicturePolicy(HouseCell* cell, const ProjectSummary& row)
{
    if (!cell->picImage)
        return;
    const QString address =
        QStringLiteral("%1%2").arg(ApiServerRoot(), CellText::changeString(GlobalMethods::changgeStr(row["imgurl"])));
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_166x136"));
    if (!CustomTool::shouldLoadPictures()) {
        kit::setImageWithURL(cell->picImage, QUrl(), placeholder);
        return;
    }
    ImageSaveManager().showWithUrlPath(cell->picImage, address, SAVE_IMAGE_MODULE_NEW_HOUSE_LIST, placeholder);
}

kit::TableViewCell* HouseListViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    if (hasNewsSection() && indexPath.section == 0) {
        const QString identifier = QStringLiteral("NewsCellIdentifier");
        kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
            cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
            auto* badge = new kit::ImageView(QRectF(15, 16, 46, 13));
            badge->setImage(kit::Image::named(QStringLiteral("news_type.png")));
            auto* badgeText = new kit::Label(QRectF(0, 0, 46, 13));
            badgeText->setTag(kBadgeTag);
            badgeText->setTextColor(AppStyle::Colour::white);
            badgeText->setFont(AppStyle::Font::caption(10));
            badgeText->setTextAlignment(Qt::AlignCenter);
            badge->addSubview(badgeText);
            cell->contentView()->addSubview(badge);
            auto* title = new kit::Label(QRectF(70, 0, 230, 44));
            title->setTag(kTitleTag);
            title->setFont(AppStyle::Font::body(13));
            cell->contentView()->addSubview(title);
        }
        const kit::Value project = newsArray_.at(indexPath.row);
        if (auto* badgeText = static_cast<kit::Label*>(cell->contentView()->viewWithTag(kBadgeTag)))
            badgeText->setText(project["type"].intValue() == 1 ? QStringLiteral("最新开盘")
                                                               : QStringLiteral("本期团购"));
        if (auto* title = static_cast<kit::Label*>(cell->contentView()->viewWithTag(kTitleTag)))
            title->setText(isBlankString(project["title"]) ? QString() : CellText::changeString(project["title"]));
        return cell;
    }

    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(HouseCell::kReuseIdentifier));
    if (!cell)
        cell = HouseCell::loadFromNib();
    const ProjectSummary row = pages_.rows().at(indexPath.row);
    cell->loadDatas(row, ProjectKindResidential);
    // After the row's own picture step, so that "pictures only on Wi-Fi" holds on this list.
    applyPicturePolicy(cell, row);
    if (pages_.rows().count() > 9 && mainTable) {
        kit::RefreshFooter::attach(mainTable, kit::guarded(this, [this]() { footerRereshing(); }));
    }
    return cell;
}

double HouseListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The project row is laid out for its own height; shorter, its feature line is cut off.
    return hasNewsSection() && indexPath.section == 0 ? 44 : HouseCell::kRowHeight;
}

double HouseListViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return hasNewsSection() && section == 1 ? 30 : 5;
}

double HouseListViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

kit::View* HouseListViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    if (!(hasNewsSection() && section == 1))
        return nullptr;
    const double width = kit::Window::screenSize().width();
    auto* header = new kit::View(QRectF(0, 0, width, 30));
    auto* label = new kit::Label(QRectF(0, 5, width, 20));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(AppStyle::Colour::secondary);
    label->setFont(AppStyle::Font::caption());
    label->setText(QStringLiteral("热门楼盘"));
    header->addSubview(label);
    return header;
}

void HouseListViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (hasNewsSection() && indexPath.section == 0)
        return;
    if (indexPath.row >= pages_.rows().count())
        return;
    const ProjectSummary row = pages_.rows().at(indexPath.row);
    skipToHouseDetail(CellText::changeString(row["hid"]), row);
}

void HouseListViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    const QSizeF screen = kit::Window::screenSize();
    const bool away = scrollView.contentOffset().y() > 0;
    kit::animate(0.1, [this, away, screen] {
        if (menuView)
            menuView->setFrame(QRectF(0, away ? 0 : 64, screen.width(), 60));
        if (mainTable)
            mainTable->setFrame(QRectF(0, away ? 64 : 124, screen.width(), screen.height() - (away ? 64 : 124)));
    });
}
