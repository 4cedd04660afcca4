/*
 * Lists the stored browsing history in a table and pushes a project page for a tapped row. Loading
 * the screen builds and connects the table, then starts one read; its callback hands the rows to
 * the model and reloads. The table's questions are answered from that model, so the list stays
 * empty until the read answers.
 */
#include "User/MyLists/MyBrowserHistoryViewController.h"

#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"

const QString MyBrowserHistoryViewController::kTitle = QStringLiteral("浏览历史");

MyBrowserHistoryViewController::MyBrowserHistoryViewController() = default;

void MyBrowserHistoryViewController::loadView()
{
    buildMyBrowserHistoryViewController(this);
}

void MyBrowserHistoryViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    // Read once, off the main thread; a history that cannot be read lists nothing.
    HouseListSQ().readHouseHistoryList(kit::guarded(this, [this](const kit::Value& rows) {
        // The model is filled before the reload, which makes the table ask for the count and the
        // cells again.
        model_.setRows(rows);
        read_ = true;
        if (mainTable)
            mainTable->reloadData();
    }));
}

void MyBrowserHistoryViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The bar is shared with the other screens of the navigation controller, so it is shown again
    // at each appearance.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

int MyBrowserHistoryViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.count();
}

kit::TableViewCell* MyBrowserHistoryViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast is unchecked, so within this table the identifier must stay with HouseCell alone.
    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = HouseCell::loadFromNib(identifier);
    // Every entry is drawn as a residential row, whatever its kind.
    cell->loadDatas(model_.rows().at(indexPath.row), ProjectKindResidential);
    return cell;
}

double MyBrowserHistoryViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double MyBrowserHistoryViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 0.0001;
}

double MyBrowserHistoryViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.0001;
}

void MyBrowserHistoryViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Comes before the checks, so the highlight clears even when the tap opens nothing.
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Past the count destination() returns an empty value, and a page without an id would be
    // pushed.
    if (indexPath.row >= model_.count())
        return;
    kit::log(QStringLiteral("cell点击选中"));
    const MyBrowserHistoryModel::Destination to = model_.destination(indexPath.row);
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(to.hid);
    detail->setBuildingDic(to.summary);
    detail->setHtype(to.htype);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
