/*
 * Runs the delegation list from cache to server reply to table. viewDidLoad asks for the cached
 * first page, then attaches the pager, whose requests go out through fetch and come back in
 * getHuntHouseDelegateListResult with the ticket they left with. A cached page that is used and a
 * reply that is accepted both end in applyData, which brings footer, adviser button, banner and
 * rows in line with the model. News of a delegation message reloads the list at once or, while the
 * screen is out of sight, marks it stale for viewWillAppear. Taps inside a row arrive as named
 * router events.
 */
#include "Assistant/Delegation/SearchHouseDelegationVC.h"

#include "Assistant/Cells/MessageCells.h"
#include "User/MyLists/RecomHousePatch.h"
#include "Assistant/Delegation/ReportDetailWebVC.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/FundHouseDeleCoredataService.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/Tap.h"
#include "AppShell/Style/PageWidth.h"

using kit::Value;

const QString SearchHouseDelegationVC::kTitle = QStringLiteral("找房委托");
const QString SearchHouseDelegationVC::kFailureText = QStringLiteral("网络出错");

namespace {

constexpr double kBannerSeconds = 1.0;
constexpr double kRedPacketBannerHeight = 44;

}  // namespace

SearchHouseDelegationVC::SearchHouseDelegationVC() = default;

void SearchHouseDelegationVC::loadView()
{
    buildSearchHouseDelegationVC(this);
}

void SearchHouseDelegationVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    CustomTool::analyticsEvent(QStringLiteral("housemanagent_findhouse"));
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) {
        kit::NavigationController* navigation = navigationController();
        if (!navigation)
            return;
        // Coming from the form, going back one step would show the form again, so this goes to the
        // root.
        if (fromFlag_ == DelegationListFrom::DelegationForm)
            navigation->popToRootViewControllerAnimated(true);
        else
            navigation->popViewControllerAnimated(true);
    };
    AppStyle::dressPushedScreen(this, kTitle, bar);
    if (tableView) {
        tableView->setDataSource(this);
        tableView->setDelegate(this);
    }
    if (consultButton)
        kit::onTap(consultButton, this, &SearchHouseDelegationVC::consultBtnTouched);
    if (btn_redPacket)
        kit::onTap(btn_redPacket, this, &SearchHouseDelegationVC::labelRedPacketTouched);
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
        [this](const kit::Notification& notification) { delegationNews(notification); });
    // Cached rows are asked for before the pager starts, so that there may be something to look at
    // while the first request is under way.
    showCachedFirstPage();
    pager_.attach(tableView, kit::guarded(this, [this](const PagedList::Request& request) { fetch(request); }));
    pager_.loadFirstPage();
}

void SearchHouseDelegationVC::showCachedFirstPage()
{
    FundHouseDeleCoredataService::dicQueryByUserIdLater(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")],
        ApiBaseUrl() + QStringLiteral("housekeeper/findhouse_details"), kit::guarded(this, [this](const Value& cached) {
            const Value data = cached[QStringLiteral("data")];
            // A page of the server that came first stands.
            if (pager_.page() > 0 || !data.isDictionary() || data.isEmpty())
                return;
            model_.setData(data);
            // A deep copy, so that patching a row later leaves the cached reply as it was.
            pager_.list().setRows(data[QStringLiteral("list")].mutableDeepCopy());
            applyData();
        }));
}

void SearchHouseDelegationVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (stale_)
        notificationRefreshList();
}

void SearchHouseDelegationVC::notificationRefreshList()
{
    // Cleared before the reload, so one piece of news leads to one reload and coming back again
    // asks for nothing.
    stale_ = false;
    pager_.reload();
}

void SearchHouseDelegationVC::delegationNews(const kit::Notification& notification)
{
    const Value info = notification.userInfo;
    const int from = info[QVNotification::FROM].intValue();
    // A delegation message pushed and opened, or counted as unread (by the poll, or a push the
    // user put off); the list's own first page has zeroed the count before it tells.
    const bool news = from == QVNotification::FromPushOpened
        ? info[QVNotification::USERINFO][QStringLiteral("MessageType")].intValue() == 2
        : from == QVNotification::FromCountersChanged &&
            UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY) > 0;
    // Counter changes with nothing unread end here, among them the one this screen posts itself; a
    // count of 3 goes on.
    if (!news)
        return;
    // Already asking for page 1 (the housekeeper refreshes a list in its own stack).
    const auto& pending = pager_.list().pending();
    // That request is still to bring the new message, so a second would be wasted; a pending page
    // 2 doesn't stop the reload.
    if (pending && pending->page == 1)
        return;
    // Off screen the reload is put off, and several pieces of news then cost a single request.
    if (appearance() == Appearance::Appeared)
        notificationRefreshList();
    else
        stale_ = true;
}

void SearchHouseDelegationVC::fetch(const PagedList::Request& request)
{
    // Copied out because the reply comes after this call has returned; the pager uses it to tell
    // which request a reply belongs to.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getHuntHouseDelegateListResult, this,
        [this, ticket](bool status, const Value& result) { getHuntHouseDelegateListResult(ticket, status, result); });
    client->setDelegate(delegate);
    client->getHuntHouseDelegateListPageIndex(request.page, request.pageSize);
}

void SearchHouseDelegationVC::getHuntHouseDelegateListResult(quint64 ticket, bool status, const Value& result)
{
    // Has to be read before takePage gets the pager, because the pending request is what tells
    // page 1 and may be settled afterwards.
    const bool firstPage = pager_.list().pending() && pager_.list().pending()->page == 1;
    const QVReplyCheck reply = QVReplyCheck::takePage(
        pager_, ticket, status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kFailureText, .overlay = QVReplyOverlay::None},
        QVReplyCheck::PageRows::DataList, [this](const Value& data) { model_.setData(data); });
    if (!reply)
        return;
    if (firstPage) {
        // Zeroed before the post: delegationNews reads this count, and an old value above 0 would
        // make the list answer its own notification with another reload.
        UserDefaults::writeUserDefaultObjectValue(0, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
        kit::NotificationCenter::defaultCenter().post(
            QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
            Value::dictionary({{QVNotification::FROM, static_cast<int>(QVNotification::FromCountersChanged)}}));
    }
    applyData();
}

void SearchHouseDelegationVC::applyData()
{
    if (auto* footer = tableView ? kit::RefreshFooter::of(tableView) : nullptr) {
        // Once everything is here the footer stays hidden for good.
        if (model_.allLoaded(pager_.count()))
            footer->setHidden(true);
    }
    // Stays null without an analyst, and setting null takes away a button put there by an earlier
    // reply.
    std::shared_ptr<CustomBarButtonItem> adviser;
    if (model_.hasAnalyst()) {
        adviser = CustomBarButtonItem::initBarButtonWithTarget(
            this, QString(), QStringLiteral("search_house_delegation_person_n"),
            QStringLiteral("search_house_delegation_person_p"), QSizeF(23, 23),
            [this](kit::Button& sender) { personbtnAction(&sender); });
    }
    navigationItem().setRightBarButtonItem(adviser);
    if (kit::NavigationController* navigation = navigationController()) {
        // The navigation bar is shared, so its item is shown anew just when this screen is on top;
        // otherwise another screen's buttons would be replaced.
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
    slideBanner();
    if (tableView)
        tableView->reloadData();
}

kit::Button* SearchHouseDelegationVC::adviserButton()
{
    const auto item = std::dynamic_pointer_cast<CustomBarButtonItem>(navigationItem().rightBarButtonItem());
    return item ? item->buttonView() : nullptr;
}

// Moves the banner in or out over one second and shifts the list with it. Showing makes the label
// visible before it moves; hiding waits for the end, so it can be seen sliding away.
void SearchHouseDelegationVC::slideBanner()
{
    if (!label_redPacket)
        return;
    const double width = AppStyle::Page::width();
    const bool shows = model_.showsBanner();
    if (shows) {
        label_redPacket->setText(QStringLiteral("红包活动进行中：%1  点击查看 >").arg(model_.redPacketTitle()));
        label_redPacket->setHidden(false);
    }
    // With a bar bottom of 64, a showing banner sits at 64 and the list at 108; without one they
    // go to 0 and 64.
    const double y = shows ? AppStyle::Metric::navigationBarBottom : 0;
    // The list starts under the banner while it shows, so the banner covers no card (the newest
    // card's time above all); its bottom stays where it is.
    const double listTop = AppStyle::Metric::navigationBarBottom + (shows ? kRedPacketBannerHeight : 0);
    // The animation can outlive the widgets, so it holds pointers that turn null when they are
    // deleted.
    QPointer<kit::Label> banner = label_redPacket;
    QPointer<kit::TableView> list = tableView;
    kit::animate(
        kBannerSeconds,
        [banner, list, y, width, listTop] {
            if (banner)
                banner->setFrame(QRectF(0, y, width, kRedPacketBannerHeight));
            if (list) {
                QRectF frame = list->frame();
                // setTop moves the upper edge alone, so the height gives way: a list from 64 to
                // 600 becomes one from 108 to 600, 492 high.
                frame.setTop(listTop);
                list->setFrame(frame);
            }
        },
        kit::guarded(this, [this, shows](bool) {
            // Asks the model again, as a reply arriving during the slide may have turned the
            // banner back on; hiding it then would undo the newer state.
            if (!shows && label_redPacket && !model_.showsBanner())
                label_redPacket->setHidden(true);
        }));
}

// Taps.

void SearchHouseDelegationVC::push(const std::shared_ptr<kit::ViewController>& screen)
{
    // Set ahead of the push so that it is there when the transition begins.
    screen->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void SearchHouseDelegationVC::personbtnAction(kit::Button*)
{
    push(std::make_shared<MyHuntAdviserTVC>());
}

void SearchHouseDelegationVC::consultBtnTouched(kit::Button*)
{
    if (model_.hasAnalyst()) {
        push(std::make_shared<ConsultListVC>());
        return;
    }
    auto assistant = std::make_shared<BuyHouseAssistantListVC>();
    assistant->setShouldScrollToTop(true);
    push(assistant);
}

void SearchHouseDelegationVC::labelRedPacketTouched(kit::Button*)
{
    auto page = std::make_shared<RedPacketDetailVC>();
    page->setDelegate(std::static_pointer_cast<RedPacketDetailDelegate>(kit::sharedFrom(this)));
    page->setModel(Value::dictionary({{QStringLiteral("type"), 1}}));
    page->setUrlStr(model_.redPacketAddress(ApiServerRoot()));
    page->setTitleStr(model_.redPacketTitle());
    push(page);
}

void SearchHouseDelegationVC::recomHouseFollowChanged(const Value& project, bool)
{
    // Works on the rows value and hands it back just when at least one entry was changed, so an
    // unrelated project leaves the list alone.
    Value rows = pager_.rows();
    if (RecomHousePatch::patchDelegationList(rows, project) > 0)
        pager_.list().setRows(rows);
}

void SearchHouseDelegationVC::routerEventWithName(const QString& name, const Value& userInfo)
{
    const Value message = userInfo[QVRouterEvent::kMODELKEY];
    if (name == QVRouterEvent::PushToReportDetail) {
        auto report = std::make_shared<ReportDetailWebVC>(DelegationListModel::reportAddress(ApiServerRoot(), message));
        report->setDic(message);
        push(report);
    } else if (name == QVRouterEvent::PushToRecomBuild) {
        const Value project = DelegationListModel::recommendedProject(
            message, userInfo[QVRouterEvent::kINDEX][QStringLiteral("row")].intValue());
        // Inner rows 0 to 2 belong to the report itself and give no project, so a tap there ends
        // here; row 4 goes on with the second project.
        if (!project.isDictionary())
            return;
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(CellText::changeString(project[QStringLiteral("houseid")]));
        page->setHtype(project[QStringLiteral("htype")].intValue());
        push(page);
    } else if (name == QVRouterEvent::PushToMyHuntAdviser) {
        push(std::make_shared<MyHuntAdviserTVC>());
    }
    // Any other name stops here.
}

// Table.

int SearchHouseDelegationVC::numberOfRowsInSection(kit::TableView&, int)
{
    // Counts the same rows that cells and heights are taken from, so a row index means one message
    // in all three.
    return pager_.count();
}

kit::TableViewCell* SearchHouseDelegationVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                   const kit::IndexPath& indexPath)
{
    return MessageCells::huntCell(table, pager_.rows().at(indexPath.row), MessageCells::TopButton::Hidden);
}

double SearchHouseDelegationVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return DelegationListModel::rowHeight(pager_.rows().at(indexPath.row));
}
