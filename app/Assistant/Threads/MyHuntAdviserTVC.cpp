/*
 * Shows the analyst's record from two sources that run side by side: a stored copy, found by the
 * user's id and the request's address, and a fresh reply from the server. Both go into model_ and
 * are followed by a table reload, but the stored copy is taken only while model_ is empty. Cells
 * and row heights are read from model_, so it must be set before the reload. The buttons and the
 * lower rows open other screens or the phone address and leave the record alone.
 */
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Widgets/CallPrompt.h"

#include "AppShell/Style/Hud.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/MyHuntAdviserCells.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/MyLists/MyAttentionViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <QUrl>

using kit::Value;

const QString MyHuntAdviserTVC::kTitle = QStringLiteral("我的楼盘分析师");
const QString MyHuntAdviserTVC::kFailureText = QStringLiteral("网络出错");

namespace {

// Must equal the height of the title label in buildHADetailCell, which is not resized to the row.
constexpr double kDetailRowHeight = 46;

// Shared by the consult button and the two lower rows. Outside a navigation controller nothing is
// pushed, and the new screen goes away with the caller's pointer.
void pushOver(kit::ViewController* screen, const std::shared_ptr<kit::ViewController>& next)
{
    // Set before the push, because the navigation controller reads it while pushing.
    next->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = screen->navigationController())
        navigation->pushViewController(next, true);
}

}  // namespace

MyHuntAdviserTVC::MyHuntAdviserTVC() = default;

void MyHuntAdviserTVC::loadView()
{
    buildMyHuntAdviserTVC(this);
}

// Wires the outlets that loadView made, then starts the stored lookup and the server request. The
// table gets its data source before either can answer, so it can already draw the head row's
// placeholders and counts of 0 from the empty model.
void MyHuntAdviserTVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    CustomTool::analyticsEvent(QStringLiteral("my_findhouseconsultant"));
    AppStyle::dressPushedScreen(this, kTitle);
    if (tableView) {
        tableView->setDataSource(this);
        tableView->setDelegate(this);
    }
    if (consultButton)
        kit::onTap(consultButton, this, &MyHuntAdviserTVC::consultBtnTouched);
    if (callButton)
        kit::onTap(callButton, this, &MyHuntAdviserTVC::callBtnTouched);
    // The adviser fetched last time, until the server answers.
    ComUrlDicCoredataService::dicQueryByUserIdLater(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")],
        ApiBaseUrl() + QStringLiteral("buyingassistant/myassistant_info"),
        kit::guarded(this, [this](const Value& cached) {
            // A fetched adviser that came first stands.
            if (!cached[QStringLiteral("data")].isDictionary() || !model_.dataDic().isEmpty())
                return;
            // Reached only with a stored dictionary and a model still empty, so an older copy
            // cannot replace what the server has sent.
            model_.setDataDic(cached[QStringLiteral("data")]);
            if (tableView)
                tableView->reloadData();
        }));
    // Does not wait for the stored copy; if that one shows first, the reply simply replaces it.
    requestAdviser();
}

// Done at each appearance and not once in viewDidLoad, because the bar belongs to the navigation
// controller and another screen may have changed it while this one was covered.
void MyHuntAdviserTVC::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The housekeeper tab hides its bar.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void MyHuntAdviserTVC::refreshAdviser()
{
    requestAdviser();
}

// Used for the first load and for refreshAdviser. Each call makes its own client, and the reply
// comes back through the delegate block to getMyHuntHouseAdviserResult.
void MyHuntAdviserTVC::requestAdviser()
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getMyHuntHouseAdviserResult, this,
                           [this](bool status, const Value& result) { getMyHuntHouseAdviserResult(status, result); });
    // The delegate has to be in place before the request starts, or there is nobody to take the
    // answer.
    client->setDelegate(delegate);
    client->getMyHuntHouseAdviser();
}

void MyHuntAdviserTVC::getMyHuntHouseAdviserResult(bool status, const Value& result)
{
    // The check also asks for a dictionary as data, so a reply of another shape counts as failed
    // even when status is true.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary(), .failureText = kFailureText});
    // Must return before setDataDic, which turns anything but a dictionary into an empty record:
    // the explanation would vanish and the counts fall to 0.
    if (!reply)
        return;
    model_.setDataDic(reply.data());
    // Reloads the heights along with the cells, since a new explanation can change the head row's
    // height.
    if (tableView)
        tableView->reloadData();
}

void MyHuntAdviserTVC::consultBtnTouched(kit::Button*)
{
    auto consult = std::make_shared<ConsultListVC>();
    pushOver(this, consult);
}

void MyHuntAdviserTVC::callBtnTouched(kit::Button*)
{
    const QString address = model_.callAddress();
    // An empty address means the record has no phone, which is also the case before any record has
    // arrived.
    if (address.isEmpty()) {
        CallPrompt::cannotCall(QStringLiteral("暂无分析师电话"));
        return;
    }
    kit::UrlOpener::open(QUrl(address));
}

// Table.

int MyHuntAdviserTVC::numberOfSections(kit::TableView&)
{
    // Each row has a section to itself, so the section number alone tells the rows apart: 0 the
    // head, 1 the delegation, 2 the followed projects. Cells, heights and taps all rely on this
    // order.
    return 3;
}

int MyHuntAdviserTVC::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* MyHuntAdviserTVC::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto* head =
            dynamic_cast<MyHAHeadCell*>(table.dequeueReusableCellWithIdentifier(MyHAHeadCell::kReuseIdentifier));
        // The cast gives null both when there is no cell to reuse and when the cell is of another
        // class; either way a new one is made.
        if (!head)
            head = new MyHAHeadCell();
        head->setModel(model_.dataDic());
        return head;
    }
    auto* row = dynamic_cast<HADetailCell*>(table.dequeueReusableCellWithIdentifier(HADetailCell::kReuseIdentifier));
    if (!row)
        row = new HADetailCell();
    // A reused cell may come from the other detail row, so the title is written each time.
    if (row->titleLabel)
        row->titleLabel->setText(indexPath.section == 1 ? QStringLiteral("提交找房委托") : model_.followedRowTitle());
    return row;
}

double MyHuntAdviserTVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Converts the explanation just as MyHAHeadCell::setModel does, so the row and the label
    // inside it are sized from the same string.
    if (indexPath.section == 0)
        return MyHAHeadCell::cellHeightWithMutableLabelStr(
            CellText::changeString(model_.dataDic()[QStringLiteral("explain")]));
    return kDetailRowHeight;
}

double MyHuntAdviserTVC::heightForHeaderInSection(kit::TableView&, int section)
{
    // The lower sections are set 15 points apart; the head section gets next to no header.
    return section == 0 ? 0.01 : 15;
}

double MyHuntAdviserTVC::heightForFooterInSection(kit::TableView&, int)
{
    return 0.01;
}

// A tap on section 0 matches neither case and does nothing.
void MyHuntAdviserTVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.section == 1)
        pushOver(this, std::make_shared<CommitDelegationViewController>());
    else if (indexPath.section == 2)
        pushOver(this, std::make_shared<MyAttentionViewController>());
}
