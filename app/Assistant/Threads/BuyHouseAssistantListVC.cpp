/*
 * Adds adviser choice and unread handling to the shared thread screen. Each page shown decides
 * between two states: advisers on offer, with the header in the table and no person button, or
 * none on offer, with the button and no header. Choosing an adviser sends the id to the server and
 * reloads page 1, and that reply moves the screen to the other state. Follow taps are applied to
 * the rows held, without a reload from the server.
 */
#include "Assistant/Threads/BuyHouseAssistantListVC.h"

#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "Network/BlackGlobalRequest.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString BuyHouseAssistantListVC::kTitle = QStringLiteral("买房助手");

BuyHouseAssistantListVC::BuyHouseAssistantListVC() : AssistantThreadScreen(0) {}

void BuyHouseAssistantListVC::loadView()
{
    buildBuyHouseAssistantListVC(this);
}

void BuyHouseAssistantListVC::viewDidLoad()
{
    // Posted by the question thread as it is left, so a fresh page 1 is on its way when this
    // thread shows again.
    kit::NotificationCenter::defaultCenter().addObserver(this, QVNotification::ConsultListVCHasSentMessage,
                                                         [this](const kit::Notification&) { refreshTableView(); });
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) { goBack(); };
    AppStyle::dressPushedScreen(this, kTitle, bar);
    if (consultButton)
        kit::onTap(consultButton, this, &BuyHouseAssistantListVC::consultBtnTouched);
    // Comes last because it starts the loading: the bar is dressed by then, and pageShown() can
    // set the right-hand button on it.
    AssistantThreadScreen::viewDidLoad();
}

// Null while advisers are on offer or before any page has been shown, as pageShown() is what puts
// the item there.
kit::Button* BuyHouseAssistantListVC::personButton()
{
    const auto item = std::dynamic_pointer_cast<CustomBarButtonItem>(navigationItem().rightBarButtonItem());
    return item ? item->buttonView() : nullptr;
}

void BuyHouseAssistantListVC::pageShown(bool firstPage)
{
    // Skipped for the cached reply and for older pages: opening the thread offline must not zero
    // the unread count. The count is written before the notification, so listeners that read it
    // find the new value.
    if (firstPage) {
        UserDefaults::writeUserDefaultObjectValue(0, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY);
        kit::NotificationCenter::defaultCenter().post(
            QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
            Value::dictionary({{QVNotification::FROM, static_cast<int>(QVNotification::FromCountersChanged)}}));
    }
    // Stays null while advisers are on offer, and setting it below then removes the button.
    std::shared_ptr<CustomBarButtonItem> person;
    if (thread_.choosesAdviser()) {
        // The header is built once, with the first advisers offered.
        if (!headerView_ && myTableView) {
            headerView_ = new BAHeaderView(myTableView->frame().width());
            headerView_->setModel(Value::dictionary({{QStringLiteral("myadviser"), thread_.advisers()}}));
            myTableView->setTableHeaderView(headerView_);
        }
    } else {
        if (headerView_ && myTableView) {
            // The table lets go of the header before it is deleted. Clearing the pointer at once,
            // ahead of the deferred deletion, lets a later offer build a new header.
            myTableView->setTableHeaderView(nullptr);
            headerView_->deleteLater();
            headerView_ = nullptr;
        }
        person = CustomBarButtonItem::initBarButtonWithTarget(
            this, QString(), QStringLiteral("search_house_delegation_person_n"),
            QStringLiteral("search_house_delegation_person_p"), QSizeF(23, 23),
            [this](kit::Button&) { push(std::make_shared<MyHuntAdviserTVC>()); });
    }
    navigationItem().setRightBarButtonItem(person);
    if (kit::NavigationController* navigation = navigationController()) {
        // A page can land while another screen lies on top; redrawing the bar then would put this
        // screen's item over that one's.
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
}

void BuyHouseAssistantListVC::consultBtnTouched(kit::Button*)
{
    // Without an adviser the header is what there is to do first.
    if (thread_.choosesAdviser()) {
        if (myTableView)
            myTableView->setContentOffset(QPointF(0, 0), true);
        return;
    }
    push(std::make_shared<ConsultListVC>());
}

// The id arrives as an integer from the header and is sent as text. After a failure nothing is
// reloaded, so the header stays and the buyer can tap again.
void BuyHouseAssistantListVC::selectAdviser(const Value& adviserId)
{
    BlackGlobalRequest::postSelectAdviserId(
        Value(adviserId.description()),
        kit::guarded(this, [this](const Value&, const std::optional<kit::Error>& error) {
            // Page 1 again: it holds the thread as the chosen adviser left it, without the header.
            if (!error)
                requestPage(PagedList::Load::Refresh);
        }));
}

void BuyHouseAssistantListVC::routerEventWithName(const QString& name, const Value& userInfo)
{
    if (name == QVRouterEvent::SelectAdviser) {
        selectAdviser(userInfo[QVRouterEvent::kMODELKEY]);
        return;
    }
    // Handled here and not passed on. The table is reloaded whether or not the project was found.
    if (name == QVRouterEvent::AttentionSuccessOrNot) {
        thread_.flipFollow(userInfo[QVRouterEvent::kMODELKEY]);
        if (myTableView)
            myTableView->reloadData();
        return;
    }
    AssistantThreadScreen::routerEventWithName(name, userInfo);
}
