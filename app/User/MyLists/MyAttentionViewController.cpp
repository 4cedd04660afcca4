/*
 * Loads the followed projects and keeps the table in step with them. loadView builds the table,
 * and viewDidLoad connects it and sends the request; the answer comes back through a reply block
 * to getMyAttentionBuildHouseListResult, which feeds model_. The table callbacks read their rows
 * and header from model_, so a change to it has to be followed by reloadData. An unfollow arrives
 * through recomHouseFollowChanged and takes that same path.
 */
#include "User/MyLists/MyAttentionViewController.h"

#include "AppShell/Style/Hud.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/NavigationController.h"

const QString MyAttentionViewController::kTitle = QStringLiteral("我的关注");
const QString MyAttentionViewController::kLoadingTitle = QStringLiteral("努力加载中...");
const QString MyAttentionViewController::kFailureText = QStringLiteral("加载失败！");

MyAttentionViewController::MyAttentionViewController() = default;

void MyAttentionViewController::loadView()
{
    buildMyAttentionViewController(this);
}

void MyAttentionViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);
    if (itemTableView) {
        itemTableView->setDataSource(this);
        itemTableView->setDelegate(this);
    }
    AppStyle::Hud::loading(view(), kLoadingTitle);
    loadHousesDatas();
}

void MyAttentionViewController::loadHousesDatas()
{
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getMyAttentionBuildHouseListResult, this,
        [this](bool status, const kit::Value& result) { getMyAttentionBuildHouseListResult(status, result); });
    // Set before the request is posted, so the answer has a receiver.
    client->setDelegate(delegate);
    // Hidden until the answer arrives; the result handler shows the table again whether the
    // request succeeded or not.
    if (itemTableView)
        itemTableView->setHidden(true);
    client->postMyAttentionBuildHouseList();
}

void MyAttentionViewController::getMyAttentionBuildHouseListResult(bool status, const kit::Value& result)
{
    // Set for a failed answer as well, so isAnswered says that the request has ended, not that the
    // list was loaded.
    answered_ = true;
    if (itemTableView)
        itemTableView->setHidden(false);
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::Loading});
    // Only an accepted reply reaches the model. After a failure the items stay as they were, and
    // the reload below then draws the header from the unchanged model.
    if (reply)
        model_.takeReply(reply.reply());
    if (itemTableView)
        itemTableView->reloadData();
}

void MyAttentionViewController::removeFollowed(const QString& hid)
{
    model_.remove(hid);
    if (itemTableView)
        itemTableView->reloadData();
}

void MyAttentionViewController::recomHouseFollowChanged(const kit::Value& project, bool following)
{
    // Only an unfollow matters here; a follow leaves the list as it is. The id is made into text
    // because the model compares it that way.
    if (!following)
        removeFollowed(CellText::changeString(project["hid"]));
}

int MyAttentionViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.count();
}

kit::TableViewCell* MyAttentionViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                     const kit::IndexPath& indexPath)
{
    // The cast relies on this identifier being used for RecomHouseCell alone in this table.
    auto* cell =
        static_cast<RecomHouseCell*>(tableView.dequeueReusableCellWithIdentifier(RecomHouseCell::kReuseIdentifier));
    // The selected background is the same for every project, so it is made once with the cell and
    // stays when the cell is reused.
    if (!cell) {
        cell = RecomHouseCell::loadFromNib();
        auto* selected = new kit::View(cell->bounds());
        selected->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(selected);
    }
    // Set on every call, new cell or reused, since a reused one still holds the project of another
    // row.
    cell->setModel(model_.itemArr().at(indexPath.row));
    cell->setIsFromFavorList(true);
    return cell;
}

double MyAttentionViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RecomHouseCell::kRowHeight;
}

double MyAttentionViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return kHeaderHeight;
}

double MyAttentionViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

kit::View* MyAttentionViewController::viewForHeaderInSection(kit::TableView& tableView, int)
{
    // Made again on every reload, so the count follows the rows that leave.
    return makeMyAttentionHeader(tableView.frame().width(), model_.headerText());
}

void MyAttentionViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The list can shrink while the screen is open, so an index past its end is ignored instead of
    // being looked up.
    if (indexPath.row >= model_.count())
        return;
    const kit::Value item = model_.itemArr().at(indexPath.row);
    auto detail = std::make_shared<HouseDetailViewController>();
    // The page gets its id, the whole item and the type before it is pushed, so they are in place
    // when it appears.
    detail->setHid(CellText::changeString(item["hid"]));
    detail->setBuildingDic(item);
    detail->setHtype(item["htype"].intValue());
    // Without a navigation controller nothing opens, and the page just made is released when
    // detail goes out of scope.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
