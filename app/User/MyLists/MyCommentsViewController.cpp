/*
 * Shows the user's comments in two tabs, loading the chosen tab's list from the server and opening
 * the page of the project or unit type that was commented on. Choosing a tab switches the model's
 * type, redraws with the list that tab already holds and sends a new request. The reply comes back
 * with the ticket and type of its request, and the model uses these to reject stale answers and to
 * fill the right list. The table methods read the model's shown list, one section per comment.
 */
#include "User/MyLists/MyCommentsViewController.h"

#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectComments/CommentaryCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "User/MyLists/houseTypeCell.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/NavigationController.h"

const QString MyCommentsViewController::kTitle = QStringLiteral("我的点评");
const QString MyCommentsViewController::kLoadingText = QStringLiteral("加载中...");
const QString MyCommentsViewController::kFailureText = QStringLiteral("加载失败");

MyCommentsViewController::MyCommentsViewController() = default;

void MyCommentsViewController::loadView()
{
    buildMyCommentsViewController(this);
}

void MyCommentsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);
    // The layout must have set heardView by now. The strip reports the index of the chosen tab, 0
    // for projects and 1 for unit types.
    heardView->onChoose(
        this, [this](int tab) { tab == 0 ? houseClick(heardView->tab(0)) : houseTypeClick(heardView->tab(1)); });
    model_.setType(MyCommentsModel::Projects);
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    loadHttpDatas();
}

void MyCommentsViewController::houseClick(kit::Button*)
{
    // Marks the tab here too, so that calling this handler directly also moves the strip.
    heardView->choose(0);
    // The type has to change first, because both the reload and the request take it from the
    // model.
    model_.setType(MyCommentsModel::Projects);
    if (mainTable)
        mainTable->reloadData();
    loadHttpDatas();
}

void MyCommentsViewController::houseTypeClick(kit::Button*)
{
    heardView->choose(1);
    model_.setType(MyCommentsModel::UnitTypes);
    // Shows what this tab received earlier while the new request runs; before its first reply that
    // is an empty list.
    if (mainTable)
        mainTable->reloadData();
    loadHttpDatas();
}

void MyCommentsViewController::loadHttpDatas()
{
    // Type and ticket are fixed now and captured by the callback, since the user may have switched
    // tabs by the time the reply arrives.
    const MyCommentsModel::Type type = model_.type();
    const quint64 ticket = model_.begin(type);
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getMyComentsWithStatus, this,
                                             [this, ticket, type](bool status, const kit::Value& result) {
                                                 getMyComentsWithStatus(ticket, type, status, result);
                                             });
    // The delegate is set before the request goes out, so that the reply has a receiver.
    client->setDelegate(delegate);
    AppStyle::Hud::progress(kLoadingText);
    // The enum's own number goes out as the request's type, so renumbering Type would change what
    // is asked for. The page is fixed at 1, and each accepted reply replaces the tab's list.
    client->postMyComentsWithType(type, 1, MyCommentsModel::kPageSize);
}

// The ticket is tested first, so a stale reply returns before its status or content is looked at.
void MyCommentsViewController::getMyComentsWithStatus(quint64 ticket, MyCommentsModel::Type type, bool status,
                                                      const kit::Value& result)
{
    // An older request for the tab than the last one changes nothing.
    if (!model_.isNewest(ticket, type))
        return;
    // A failed reply returns before arrived(), so the tab keeps the list it had.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kFailureText});
    if (!reply)
        return;
    // The comments go to the tab they were asked for, whichever tab shows now.
    model_.arrived(ticket, type, reply.data()["list"]);
    // If the reply was for the hidden tab, this only redraws the shown tab's unchanged list.
    if (mainTable)
        mainTable->reloadData();
}

int MyCommentsViewController::numberOfSections(kit::TableView&)
{
    return model_.count();
}

int MyCommentsViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 2;
}

kit::TableViewCell* MyCommentsViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                    const kit::IndexPath& indexPath)
{
    const kit::Value entry = model_.shown().at(indexPath.section);
    if (indexPath.row == 1) {
        const QString identifier = QStringLiteral("commintCll");
        // Three cell classes share this table, each under its own identifier. The unchecked casts
        // hold only while no identifier serves two classes.
        auto* comment = static_cast<CommentaryCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!comment)
            comment = CommentaryCell::loadFromNib(identifier);
        // The comment cell gets the reduced dictionary with its blank picture, not the raw entry.
        comment->loadDatas(MyCommentsModel::commentOf(entry));
        return comment;
    }
    if (model_.type() == MyCommentsModel::Projects) {
        const QString identifier = QStringLiteral("houseCell");
        auto* house = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
        if (!house)
            house = HouseCell::loadFromNib(identifier);
        house->loadDatas(entry["house"], ProjectKindResidential);
        return house;
    }
    auto* type =
        static_cast<houseTypeCell*>(tableView.dequeueReusableCellWithIdentifier(houseTypeCell::kReuseIdentifier));
    if (!type)
        type = houseTypeCell::loadFromNib();
    type->loadDatas(entry["apartment"]);
    return type;
}

double MyCommentsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Row 1 is the comment in both tabs, so only row 0 depends on the type.
    if (indexPath.row != 0)
        return CommentaryCell::kRowHeight;
    // The commented project takes the project row's own height, which its picture, name, address,
    // price and tags need; the unit type's content ends above 96.
    return model_.type() == MyCommentsModel::Projects ? HouseCell::kRowHeight : kUnitTypeRowHeight;
}

double MyCommentsViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // The first section starts 20 below the tabs. Between later ones the gap is 10.1, the header's
    // 10 and the 0.1 footer before it.
    return section == 0 ? 20 : 10;
}

double MyCommentsViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

// Only the section is used, so a tap on either of its rows opens the same page.
void MyCommentsViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section >= model_.count())
        return;
    const MyCommentsModel::Destination to = model_.destination(indexPath.section);
    // An entry without its project or unit type opens nothing.
    if (to.hid.isEmpty())
        return;
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // destination() chose its id and dictionary by this same type, so the page made here matches
    // them.
    if (model_.type() == MyCommentsModel::Projects) {
        auto detail = std::make_shared<HouseDetailViewController>();
        detail->setHid(to.hid);
        detail->setBuildingDic(to.dic);
        detail->setHtype(to.htype);
        navigation->pushViewController(detail, true);
        return;
    }
    auto unitType = std::make_shared<HouseModelDetailViewController>();
    unitType->setHid(to.hid);
    unitType->setHtype(to.htype);
    unitType->setGetDic(to.dic);
    navigation->pushViewController(unitType, true);
}
