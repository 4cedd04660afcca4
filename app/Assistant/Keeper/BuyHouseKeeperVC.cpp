/*
 * Runs the housekeeper tab: a feed of messages looked up by section in a model, which a cached
 * copy can fill until the server's reply arrives. Notifications mark the feed as out of date, so
 * that the next appearance requests it again; an opened push is also routed to a screen, by a plan
 * made from its message type and the navigation stack. Taps inside cells arrive as named router
 * events, while the headers and the add popup call back directly. A ticket and a version number
 * decide whether a late answer still counts.
 */
#include "Assistant/Keeper/BuyHouseKeeperVC.h"

#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Assistant/Cells/MessageCells.h"
#include "Assistant/Keeper/KeeperEntryCells.h"
#include "Assistant/Delegation/ReportDetailWebVC.h"
#include "Assistant/Keeper/KeeperScreens.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ScreenHouesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/RedPacket/BuyHouseRedPacketHeadView.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "Wallet/RedPacket/RedPacketFeedCells.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/Push.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <algorithm>

using kit::Value;
using Row = BuyHouseKeeperVCModel::Row;
using Header = BuyHouseKeeperVCModel::Header;

BuyHouseKeeperVC::BuyHouseKeeperVC()
{
    kit::TabBarItem item;
    item.title = QStringLiteral("买房管家");
    // The pictures are used crosswise: the "press" picture shows while the tab is not selected.
    item.image = kit::Image::named(QStringLiteral("buy_house_keeper_press"));
    item.selectedImage = kit::Image::named(QStringLiteral("buy_house_keeper_normal"));
    setTabBarItem(item);
    // Observed from construction on, so news that comes before the view is loaded is not lost: it
    // sets the request flag, and reloadTable does nothing while there is no table.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
        [this](const kit::Notification& n) { updateNoticationMessage(n); });
}

void BuyHouseKeeperVC::loadView()
{
    buildBuyHouseKeeperVC(this);
}

void BuyHouseKeeperVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("买房管家"));
    // The key under which the feed is cached, for reading and writing alike, so it must be set
    // before loadLocalData runs.
    tempUrl_ = ApiBaseUrl() + QStringLiteral("housekeeper/index");
    itemTableView->setDataSource(this);
    itemTableView->setDelegate(this);
    kit::onTap(btn_myHuntAdviser, this, &BuyHouseKeeperVC::myHuntAdviser);
    // The cache is asked before the network, so that an earlier feed can show while the request is
    // under way.
    loadLocalData();
    requestDataFromService();
    kit::RefreshHeader::attach(itemTableView, kit::guarded(this, [this] { requestDataFromService(); }));
}

void BuyHouseKeeperVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // This screen shows without the navigation bar; viewWillDisappear brings the bar back for
    // whichever screen comes next.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (!isNeedRequest_)
        return;
    // Signed in, the old rows are dropped before the new request, so the feed stays cleared until
    // an answer is taken. Signed out, the rows stay in place meanwhile.
    if (UserDefaults::readBool(UserDefaultKey::islogin)) {
        model_.clear();
        reloadTable();
    }
    requestDataFromService();
}

void BuyHouseKeeperVC::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

// --- The feed ---------------------------------------------------------------------------------

void BuyHouseKeeperVC::loadLocalData()
{
    // Signed out there is no user to look a cached feed up for, so the model is emptied and the
    // table shows what the model gives for that state.
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        model_.clear();
        reloadTable();
        return;
    }
    // The cache answers on the main thread; a reply taken meanwhile is newer than the cache.
    const quint64 version = shownVersion_;
    const Value userId = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["userid"];
    ComUrlDicCoredataService::dicQueryByUserIdLater(
        userId, tempUrl_, kit::guarded(this, [this, version](const Value& cached) {
            // If the version was 4 when the cache was asked and a server reply was taken before it
            // answered, the version is now 5 and the cached feed is dropped. An answer that is not
            // a dictionary is dropped too.
            if (version != shownVersion_ || !cached.isDictionary())
                return;
            // Read again here, since the user may have signed in or out while the cache was being
            // read.
            model_.setSignedIn(UserDefaults::readBool(UserDefaultKey::islogin));
            model_.takeCached(cached);
            reloadTable();
        }));
}

void BuyHouseKeeperVC::requestDataFromService()
{
    // Each request gets the next number, and the reply callback carries it along, so that only the
    // latest request can change the feed.
    const quint64 ticket = ++ticket_;
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getSearchHouseUnreadMessageResult, this,
                                             [this, ticket](bool status, const Value& result) {
                                                 getSearchHouseUnreadMessageResult(ticket, status, result);
                                             });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postSearchHouseUnreadMessage();
    AppStyle::Hud::loading(view(), kLoadingText);
    // Raised after the loading overlay is put on the view, so that the adviser button stays above
    // it.
    view()->bringSubviewToFront(viewMyHuntAdviser);
}

void BuyHouseKeeperVC::getSearchHouseUnreadMessageResult(quint64 ticket, bool status, const Value& result)
{
    // With requests 1 and 2 both under way, reply 1 stops here whenever it comes; it does not even
    // end the refresh header, which then waits for reply 2.
    if (ticket != ticket_)
        return;
    // Ended before the reply is checked, so that a failed request also stops the pull-down header.
    if (kit::RefreshHeader* header = kit::RefreshHeader::of(itemTableView))
        header->endRefreshing();
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::array(), .overlay = QVReplyOverlay::Loading});
    // A failed reply, or one whose data is not an array, leaves the rows as they are and the
    // request flag as it was, so a feed marked out of date is requested again at the next
    // appearance.
    if (!reply)
        return;
    isNeedRequest_ = false;
    // Outdates any cache read still under way; see the version check in loadLocalData.
    ++shownVersion_;
    const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
    // The whole reply is stored, not just its data, and only while signed in, the one state in
    // which loadLocalData reads it back.
    if (signedIn)
        ComUrlDicCoredataService::updateWithUrlStr(tempUrl_, QString::fromUtf8(reply.reply().toJson()));
    model_.setSignedIn(signedIn);
    model_.takeReply(reply.data());
    reloadTable();
}

void BuyHouseKeeperVC::reloadTable()
{
    if (!itemTableView)
        return;
    // The sign-in state is taken afresh before every reload, so the sections, rows and heights the
    // table asks for next all rest on the same state.
    model_.setSignedIn(UserDefaults::readBool(UserDefaultKey::islogin));
    itemTableView->reloadData();
}

// --- Notices and pushed messages --------------------------------------------------------------

void BuyHouseKeeperVC::updateNoticationMessage(const kit::Notification& notification)
{
    // Set before the source is looked at: a notification from any source has the feed requested at
    // the next appearance, even one that changes nothing on screen now.
    isNeedRequest_ = true;
    const int from = notification.userInfo[QVNotification::FROM].intValue();
    // An opened push is routed first and then goes on to the counters below, as a counter change
    // does. Other sources stop here.
    if (from == QVNotification::FromPushOpened)
        route(notification.userInfo[QVNotification::USERINFO]);
    else if (from != QVNotification::FromCountersChanged)
        return;
    reloadTable();
    kit::NotificationCenter::defaultCenter().post(QVNotification::BOTTOM_DOTIMAGE_NOTIFICATION);
    const qint64 sum = UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY) +
        UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY) +
        UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    // The badge is the sum of the three unread counters: 2, 0 and 3 show 5. The clamp turns a
    // negative sum into 0 and keeps the value within the range of an int before the cast.
    kit::Push::setBadge(static_cast<int>(std::clamp<qint64>(sum, 0, 1'000'000)));
}

// The names keep the order of viewControllers(), because route uses the plan's foundIndex, worked
// out from these names, as an index into that stack.
QStringList BuyHouseKeeperVC::stackClassNames() const
{
    QStringList names;
    if (kit::NavigationController* navigation = navigationController()) {
        for (const auto& screen : navigation->viewControllers())
            names << KeeperScreens::classNameOf(screen.get());
    }
    return names;
}

void BuyHouseKeeperVC::route(const Value& payload)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The plan only decides; everything that touches the navigation stack happens in the switch
    // below.
    const KeeperPushPlan plan =
        KeeperPushPlan::forMessage(payload[QStringLiteral("MessageType")].intValue(), stackClassNames());
    using Step = KeeperPushPlan::Step;
    switch (plan.step) {
    case Step::Nothing: return;
    case Step::OpenNews: gotoNewDetail(payload); return;
    case Step::PopToRootThenNews:
        // The pop is not animated, since another screen is pushed straight after it.
        navigation->popToRootViewControllerAnimated(false);
        gotoNewDetail(payload);
        return;
    case Step::RefreshAndPopTo: {
        const auto stack = navigation->viewControllers();
        // The stack is read anew here, so the index is checked against its present size; with 3
        // screens only 0 to 2 pass.
        if (plan.foundIndex < 0 || plan.foundIndex >= static_cast<int>(stack.size()))
            return;
        kit::ViewController* target = stack[static_cast<std::size_t>(plan.foundIndex)].get();
        // The refresh is asked for before the pop, so that it is already under way when the screen
        // is uncovered.
        KeeperScreens::refresh(target);
        navigation->popToViewController(target, true);
        return;
    }
    // Both steps share one path and differ only in whether the stack is first taken down to its
    // root.
    case Step::PushNew:
    case Step::PopToRootThenPush: {
        const bool toRoot = plan.step == Step::PopToRootThenPush;
        auto show = kit::guarded(this, [this, toRoot, target = plan.target] {
            // Looked up again rather than captured, because this may run a turn later, when the
            // screen may have left its navigation controller.
            kit::NavigationController* stack = navigationController();
            if (!stack)
                return;
            if (toRoot)
                stack->popToRootViewControllerAnimated(false);
            // Over what is shown now: the adviser's page goes on top of any screen.
            KeeperScreens::push(stack->topViewController(), KeeperScreens::make(target));
        });
        // The plan chooses between pushing at once and waiting for the main queue's next turn; the
        // work is the same closure either way.
        if (plan.nextTurn)
            kit::dispatch::main(show);
        else
            show();
        return;
    }
    }
}

void BuyHouseKeeperVC::gotoNewDetail(const Value& payload)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_index_news"));
    auto news = std::make_shared<HouseNewsDetailsVC>();
    // The push payload itself serves as the news page's data.
    news->setInfoDic(payload);
    KeeperScreens::push(this, news);
}

// --- Taps ---------------------------------------------------------------------------------------

void BuyHouseKeeperVC::open(const QString& className)
{
    KeeperScreens::push(this, KeeperScreens::make(className));
}

void BuyHouseKeeperVC::openProject(const Value& project)
{
    const Value houseid = project[QStringLiteral("houseid")];
    // Without a house id there is no page to open, so the tap does nothing. Callers can therefore
    // pass on whatever the event carried.
    if (!project.isDictionary() || houseid.isAbsent() || houseid.isNull())
        return;
    auto page = std::make_shared<HouseDetailViewController>();
    page->setHid(houseid.description());
    page->setHtype(project[QStringLiteral("htype")].intValue());
    page->setBuildingDic(project);
    KeeperScreens::push(this, page);
}

void BuyHouseKeeperVC::openRedPacket(const Value& activity)
{
    if (!activity.isDictionary())
        return;
    auto page = RedPacketDetailVC::forActivity(activity);
    // When the page reports that the application is complete, the table is filled again from the
    // model, without a new request.
    page->setApplyRedPacketCompleteBlock(kit::guarded(this, [this] { reloadTable(); }));
    KeeperScreens::push(this, page);
}

void BuyHouseKeeperVC::routerEventWithName(const QString& name, const Value& userInfo)
{
    namespace E = QVRouterEvent;
    // What the model holds depends on the event: a report, a project, a news item or an activity.
    // Each branch reads it in its own way.
    const Value model = userInfo[E::kMODELKEY];
    if (name == E::PushToReportDetail) {
        auto screen = std::make_shared<ReportDetailWebVC>(
            ApiServerRoot() +
            kit::stringWithFormat(QStringLiteral("app/html/report-details.html?reportid=%@"),
                                  {model[QStringLiteral("reportid")]}));
        screen->setDic(model);
        KeeperScreens::push(this, screen);
    } else if (name == E::PushToRecomBuild) {
        // The sent-report view's project rows follow three rows of its own.
        const Value index = userInfo[E::kINDEX];
        // The index comes either as a dictionary with a row or as a bare number. Row 3 gives
        // project 0 and row 5 gives project 2; rows 0 to 2 give a negative number, which the check
        // below turns away.
        const qsizetype row = (index.isDictionary() ? index[QStringLiteral("row")] : index).integerValue() - 3;
        const Value projects = model[QStringLiteral("findhousecollection")];
        if (row >= 0 && projects.isArray() && row < projects.count())
            openProject(projects.at(row));
    } else if (name == E::PushToHuntDelegate) {
        open(QStringLiteral("SearchHouseDelegationVC"));
    } else if (name == E::PushToMyHuntAdviser) {
        open(QStringLiteral("MyHuntAdviserTVC"));
    } else if (name == E::BottomFocusTouched) {
        auto list = std::make_shared<ScreenHouesViewController>();
        list->setIspoop(1);
        KeeperScreens::push(this, list);
    } else if (name == E::PushToRecomBuild_BA) {
        // The same event serves projects and news; this flag tells which of the two the model is.
        if (userInfo[E::IS_BUILDHOSUE].boolValue()) {
            openProject(model);
        } else if (model.isDictionary()) {
            // A copy is changed, so that putting newid in place of id leaves the event's own model
            // alone.
            Value info = model.copy();
            info.set(QStringLiteral("id"), model[QStringLiteral("newid")]);
            auto news = std::make_shared<HouseNewsDetailsVC>();
            news->setInfoDic(info);
            KeeperScreens::push(this, news);
        }
    } else if (name == E::PushToBAlist) {
        open(QStringLiteral("BuyHouseAssistantListVC"));
    } else if (name == E::PushToBANewsVC) {
        auto news = std::make_shared<HouseNewsDetailsVC>();
        news->setInfoDic(model);
        // An ntype of 1 opens the page with tag 10, any other value with 11.
        news->setFromTag(model[QStringLiteral("ntype")].intValue() == 1 ? 10 : 11);
        KeeperScreens::push(this, news);
    } else if (name == E::AttentionSuccessOrNot) {
        // The model is patched before the reload, so that the rows are filled with the new follow
        // state.
        changeDataSourceWithChildModel(model);
        reloadTable();
    } else if (name == E::MorePacket_RP) {
        reloadTable();
    } else if (name == E::GrabBtnTouched_RP || name == E::ApplyBtnTouched_RP) {
        // Both buttons lead to the same activity page.
        openRedPacket(model);
    }
    // Every other event ends here.
}

void BuyHouseKeeperVC::changeDataSourceWithChildModel(const Value& child)
{
    model_.changeDataSourceWithChildModel(child);
}

void BuyHouseKeeperVC::recomHouseFollowChanged(const Value& project, bool)
{
    // Only the model is patched, with no reload, so a row shows the change when it is next filled.
    // The project is all the model gets; the flag is not passed on.
    model_.patchReportProject(project);
}

void BuyHouseKeeperVC::addSearchHouse(kit::Button* button)
{
    // The button stays hidden while the popup is up and returns in buyHouseAddViewDismissed, which
    // is why the popup is given the button as well.
    if (button)
        button->setHidden(true);
    CustomTool::analyticsEvent(QStringLiteral("housemanagent_add"));
    BuyHouseAddView* popup = BuyHouseAddView::loadFromNib();
    popup->setSendBtn(button);
    popup->setDelegate(kit::sharedFrom(this));
    // The popup is as large as the screen, so it belongs on the window; this screen's own view is
    // used only when there is no key window.
    if (kit::Window* window = kit::Window::keyWindow())
        window->addSubview(popup);
    else
        view()->addSubview(popup);
}

void BuyHouseKeeperVC::skipSearchHouse(SearchHouseDelegationHeadView*)
{
    open(QStringLiteral("SearchHouseDelegationVC"));
}

void BuyHouseKeeperVC::BuyHouseAddViewSearchHouseDelegation()
{
    // The popup calls this before it removes itself, so the form is pushed first and the dismissal
    // follows. The same holds for SkipFreeCar.
    open(QStringLiteral("CommitDelegationViewController"));
}

void BuyHouseKeeperVC::SkipFreeCar()
{
    open(QStringLiteral("FreeCarViewController"));
}

void BuyHouseKeeperVC::buyHouseAddViewDismissed(kit::Button* sendBtn)
{
    // The table's headers are built anew each time they are asked for, so the button may have gone
    // with its header while the popup was up; the popup's QPointer then gives null.
    if (sendBtn)
        sendBtn->setHidden(false);
}

void BuyHouseKeeperVC::myHuntAdviser()
{
    // Signed out, the tap leads to the sign-in screen, with this screen as its delegate;
    // finishLoginAndBack later picks up where the tap left off.
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        auto login = std::make_shared<LoginViewController>();
        login->setDelegate(kit::sharedFrom(this));
        login->setFromFlag(Screens::SignInThen::OpenAssistantThread);
        KeeperScreens::push(this, login);
        return;
    }
    const bool adviser =
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("isadviser")]
            .boolValue();
    // The stored login data decides which side of the conversation opens: ConsultListVC for an
    // adviser, the assistant list for everyone else.
    open(adviser ? QStringLiteral("ConsultListVC") : QStringLiteral("BuyHouseAssistantListVC"));
}

void BuyHouseKeeperVC::finishLoginAndBack()
{
    // Goes through the whole choice again, since only now is it known whether the user who signed
    // in is an adviser.
    myHuntAdviser();
}

// --- The table ----------------------------------------------------------------------------------

MessageCells::Place BuyHouseKeeperVC::assistantPlace() const
{
    // Signed out, the assistant's row is the recommended projects, without the feed's marker.
    return model_.signedIn() ? MessageCells::Place::Feed : MessageCells::Place::FeedRecommended;
}

// The table's questions about content are answered by section alone; the row number within a
// section is not looked at.
int BuyHouseKeeperVC::numberOfSections(kit::TableView&)
{
    return model_.numberOfSections();
}

int BuyHouseKeeperVC::numberOfRowsInSection(kit::TableView&, int section)
{
    return model_.numberOfRowsInSection(section);
}

namespace {

template <class Cell>
Cell* dequeueKeeperCell(kit::TableView& table, const QString& identifier)
{
    // The cast gives null both when there is nothing to reuse and when the reused cell is of
    // another class; either way a new cell is loaded.
    if (auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(identifier)))
        return cell;
    return Cell::loadFromNib();
}

}  // namespace

kit::TableViewCell* BuyHouseKeeperVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // This switch and the one in heightForRowAtIndexPath must stay in step: a kind of row added to
    // only one of them gets a cell and a height that do not belong together.
    switch (model_.rowAt(indexPath.section).row) {
    case Row::LoginPrompt: {
        auto* cell =
            dequeueKeeperCell<BuyHouseLoginTableViewCell>(tableView, QStringLiteral("BuyHouseLoginTableViewCell"));
        cell->initCustomCell();
        return cell;
    }
    case Row::DelegationPrompt: {
        auto* cell =
            dequeueKeeperCell<HouseDelegationTableViewCell>(tableView, QStringLiteral("HouseDelegationTableViewCell"));
        cell->initCustomCell();
        return cell;
    }
    case Row::LookHouseCar: {
        auto* cell = dequeueKeeperCell<BuyHouseCarTableViewCell>(tableView, QStringLiteral("BuyHouseCarTableViewCell"));
        cell->initCustomCell();
        return cell;
    }
    case Row::HouseTest: {
        auto* cell = dequeueKeeperCell<HouseTestCommentCell>(tableView, QStringLiteral("HouseTestCommentCell"));
        cell->initCustomCell();
        return cell;
    }
    case Row::HuntDelegSuccess:
    case Row::HuntReport:
    case Row::HuntReportSend:
    case Row::HouseDelegateDefaultMsg:
        return MessageCells::huntCell(tableView, model_.rowAt(indexPath.section).model, MessageCells::TopButton::Shown);
    case Row::FocusBuilding:
    case Row::AssistantTypeOne:
    case Row::AssistantTypeTwo:
    case Row::AssistantTypeThree:
    case Row::SendReceive:
        return MessageCells::assistantCell(tableView, model_.rowAt(indexPath.section).model, assistantPlace());
    case Row::RedPacketTypeOne:
    case Row::HKRedPacket:
    case Row::RedPacketTypeTwo: return dequeueRedPacketMessageCell(tableView, model_.rowAt(indexPath.section).model);
    case Row::RedPacketNoActivity:
        return dequeueKeeperCell<RedPacketNoActivityCell>(tableView, RedPacketNoActivityCell::kIdentifier);
    default:
        // A message of no known kind: an empty row, 0 points high.
        return MessageCells::emptyCell(tableView);
    }
}

double BuyHouseKeeperVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    const BuyHouseKeeperVCModel::RowModel row = model_.rowAt(indexPath.section);
    switch (row.row) {
    case Row::HuntDelegSuccess:
    case Row::HuntReport:
    case Row::HuntReportSend:
    case Row::HouseDelegateDefaultMsg: return MessageCells::huntHeight(row.model);
    case Row::FocusBuilding:
    case Row::AssistantTypeOne:
    case Row::AssistantTypeTwo:
    case Row::AssistantTypeThree:
    // The place must be the one the cell was made with, because the marker that only the signed-in
    // feed has can change the height.
    case Row::SendReceive: return MessageCells::assistantHeight(row.model, assistantPlace());
    case Row::RedPacketTypeOne: return RedPacketTypeOneCell::getCellHeightWithModel(row.model);
    case Row::HKRedPacket: return HKRedPacketCell::getCellHeightWithModel(row.model);
    case Row::RedPacketTypeTwo: return RedPacketTypeTwoCell::getCellHeightWithModel(row.model);
    case Row::RedPacketNoActivity: return RedPacketNoActivityCell::getCellHeightWithModel();
    // Rows without a case above, such as the sign-in prompt and the viewing-bus row, take the
    // height the model gives them.
    default: return row.fixedHeight;
    }
}

kit::View* BuyHouseKeeperVC::redPacketHeader(double width)
{
    BuyHouseRedPacketHeadView* header = BuyHouseRedPacketHeadView::loadFromNib(width);
    header->setRedPacketTouchedBlock(kit::guarded(this, [this] { open(QStringLiteral("RedPacketMessageListVC")); }));
    // The button that was tapped is passed on, so that addSearchHouse can hide that very one.
    header->setRedPacketRightTouchBlock(kit::guarded(this, [this](kit::Button* sender) { addSearchHouse(sender); }));
    const QString text = BuyHouseKeeperVCModel::countText(
        UserDefaults::readInteger(BuyHouseKeeperVCModel::counterKey(Header::RedPacket)));
    header->label_count->setText(text);
    // An empty count text hides the label, so no empty badge is left on the header.
    header->label_count->setHidden(text.isEmpty());
    return header;
}

kit::View* BuyHouseKeeperVC::viewForHeaderInSection(kit::TableView& tableView, int section)
{
    const Header kind = model_.headerAt(section);
    KeeperHeadView* header = nullptr;
    switch (kind) {
    case Header::None: return nullptr;
    // Returned at once, because this header is not a KeeperHeadView and sets its own count; the
    // kinds below share the box and count code after the switch.
    case Header::RedPacket: return redPacketHeader(tableView.frame().width());
    case Header::Delegation: {
        auto* delegation = new SearchHouseDelegationHeadView();
        delegation->setDelegate(kit::sharedFrom(this));
        header = delegation;
        break;
    }
    case Header::Assistant: {
        auto* assistant = new BuyHouseAssistantHeadView();
        assistant->assistantTouchedBlock =
            kit::guarded(this, [this] { open(QStringLiteral("BuyHouseAssistantListVC")); });
        header = assistant;
        break;
    }
    case Header::LookHouseCar: header = new LookHouseCarHeadView(); break;
    case Header::HouseTest: header = new HouseTestHeadView(); break;
    }
    // Every kind that gets this far has set header. A new kind must do so too, or return earlier,
    // since the pointer is used here without a check.
    header->view_leftView->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::keeperBox);
    header->view_leftView->setCornerRadius(4);
    header->view_leftView->setClipsToBounds(true);
    const QString counter = BuyHouseKeeperVCModel::counterKey(kind);
    // A kind without a counter has an empty key, and its count label is left as the header made
    // it.
    if (!counter.isEmpty()) {
        const QString text = BuyHouseKeeperVCModel::countText(UserDefaults::readInteger(counter));
        header->label_count->setText(text);
        header->label_count->setHidden(text.isEmpty());
    }
    return header;
}

double BuyHouseKeeperVC::heightForHeaderInSection(kit::TableView&, int section)
{
    // Uses the same section lookup as viewForHeaderInSection, so that a header and its height
    // describe the same kind.
    return model_.headerHeight(section);
}

double BuyHouseKeeperVC::heightForFooterInSection(kit::TableView&, int)
{
    // One constant for each section, whatever message it holds.
    return BuyHouseKeeperVCModel::kHiddenHeight;
}
