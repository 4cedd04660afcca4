/*
 * Lists projects a page at a time, filtered by district and kind, and opens a project's page or
 * its referral form. The pager asks for rows through load, whose reply goes back to it with the
 * request's ticket; the table reads its rows from the pager. The filter buttons share one panel,
 * whose choice comes back as a notification, changes a key and reloads the list. The list type has
 * to be set before the view loads.
 */
#include "Wallet/Referral/RecommendViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Referral/AddRecommendViewController.h"
#include "Wallet/Referral/MyCreconnendViewController.h"
#include "Wallet/Referral/ReferralModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/net/Reachability.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString RecommendViewController::kNoNetworkText = QStringLiteral("网络不佳");

RecommendViewController::RecommendViewController() = default;

void RecommendViewController::loadView()
{
    buildRecommendViewController(this);
}

void RecommendViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    kit::onTap(regionBtn, this, &RecommendViewController::regionBtntype);
    kit::onTap(typeBtn, this, &RecommendViewController::touchtype);
    // The user code is read before the first page is asked for, because load sends it with each
    // request.
    usercode_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    AppStyle::dressPushedScreen(this, ReferralModel::title(type_), 120);
    kit::onTap(myRecommendBtn, this, &RecommendViewController::rightButtonPressed);
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(myRecommendBtn));
    // The pager gets its table and its loader before loadFirstPage, which relies on both.
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { load(request); }));
    pager_.setEmptyText(QStringLiteral("暂无可推荐的楼盘"));
    pager_.loadFirstPage();
    // The panel's choices arrive here as notifications, with the chosen value as their object.
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, QVPickerViewController::kRegionNotification,
                       [this](const kit::Notification& n) { selectRegion(n.object); });
    center.addObserver(this, QVPickerViewController::kTypeNotification,
                       [this](const kit::Notification& n) { selectType(n.object); });
}

void RecommendViewController::headerRereshing()
{
    pager_.reload();
}

void RecommendViewController::footerRereshing()
{
    pager_.loadMore();
}

void RecommendViewController::load(const PagedList::Request& request)
{
    // No network: nothing is asked, and the page stays where it was.
    if (!kit::Reachability::isReachable()) {
        // The ticket is reported as failed although nothing was sent, so the pager can end this
        // request.
        pager_.failed(request.ticket);
        AppStyle::Hud::failure(kNoNetworkText);
        return;
    }
    // The ticket is copied into the reply handler, because the reply arrives after this call has
    // ended and the request reference may be gone by then.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getCustrecommendkWithStatus, this,
        [this, ticket](bool status, const Value& result) { getCustrecommend(ticket, status, result); });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    // A filter that is not set has an empty key and is sent as "0". With a district chosen and no
    // kind, the district's key goes out with "0" for the kind.
    const auto orZero = [](const QString& key) { return key.isEmpty() ? QStringLiteral("0") : key; };
    client->postCustrecommend(QString(), QString(), request.page, request.pageSize, QString(), usercode_,
                              QString::number(type_), orZero(areaKey_), orZero(kindKey_));
}

// Handing the ticket on lets the pager match this answer to its request, which matters when a
// filter change reloads the list while an older request is still open.
void RecommendViewController::getCustrecommend(quint64 ticket, bool status, const Value& result)
{
    QVReplyCheck::takePage(pager_, ticket, status, result, {.data = QVReplyShape::dictionary()});
}

// --- The filter panel

void RecommendViewController::togglePanel(unsigned pickerType)
{
    if (qvPickerViewCtrl && qvPickerViewCtrl->qvPickerType == pickerType) {
        closePanel();
        return;
    }
    if (!qvPickerViewCtrl) {
        const QRectF page = AppStyle::Page::frame();
        const double top = pickerType == 1 ? 109 : 115;
        qvPickerViewCtrl = std::make_shared<QVPickerViewController>();
        qvPickerViewCtrl->setDelegate(this);
        // The panel reaches from its top edge to the bottom of the page: with a page bottom of 568
        // and a top of 109 it is 459 high. The frame is set at creation and not on a switch.
        qvPickerViewCtrl->view()->setFrame(QRectF(0, top, page.width(), page.bottom() - top));
        view()->addSubview(qvPickerViewCtrl->view());
    }
    qvPickerViewCtrl->setQvPickerType(pickerType);
    if (pickerType == 1)
        qvPickerViewCtrl->createAddPublicRegion(QRectF());
    else
        qvPickerViewCtrl->createAddPublicType(
            QRectF(), {QStringLiteral("住宅"), QStringLiteral("商铺"), QStringLiteral("写字楼")});
    qvPickerViewCtrl->setChooseType(2);
}

void RecommendViewController::closePanel()
{
    QVPickerViewController::dismiss(qvPickerViewCtrl);
}

void RecommendViewController::regionBtntype(kit::Button*)
{
    togglePanel(1);
}

void RecommendViewController::touchtype(kit::Button*)
{
    togglePanel(2);
}

// The value is either the text for no limit or the district's position in the panel's list. For
// "3" the button takes the name of districts().at(3), or shows "3" if there is no name.
void RecommendViewController::selectRegion(const Value& chosen)
{
    const QString text = CellText::textOf(chosen);
    if (text == QStringLiteral("不限")) {
        // An empty key is what load turns into "0", so this removes the district filter.
        areaKey_.clear();
        regionBtn->setTitle(text);
    } else {
        // The district has to be looked up before closePanel, since the list belongs to the
        // panel's model. Without a panel the value stays empty and the title falls back to the
        // text.
        const Value district = qvPickerViewCtrl ? qvPickerViewCtrl->model().districts().at(text.toInt()) : Value();
        regionBtn->setTitle(CellText::changeString(district[QStringLiteral("district_name")], QString(), text));
        // The key sent to the server is the stored region id, not the position that was chosen.
        areaKey_ = CellText::changeString(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid));
    }
    closePanel();
    // The reload comes after the key is set, because load reads the keys when it builds its
    // request.
    pager_.reload();
}

void RecommendViewController::selectType(const Value& chosen)
{
    const QString text = CellText::textOf(chosen);
    // The request needs the model's key for the kind, while the button shows the chosen text
    // itself.
    kindKey_ = ReferralModel::kindKey(text);
    typeBtn->setTitle(text);
    closePanel();
    pager_.reload();
}

// --- Rows and buttons

void RecommendViewController::rightButtonPressed(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<MyCreconnendViewController>(), true);
}

// Called by a cell with its button's tag. The bounds are tested because the tag was set when the
// cell was filled and the list may have become shorter since: with 20 rows, 19 is accepted and 20
// ignored.
void RecommendViewController::selectRow(int row)
{
    if (row < 0 || row >= pager_.count())
        return;
    const Value project = pager_.rows().at(row);
    auto form = std::make_shared<AddRecommendViewController>();
    form->setBuildingname(CellText::changeString(project[QStringLiteral("buildingname")]));
    // The form gets the whole project as well as its name, so it does not depend on this list's
    // rows afterwards.
    form->setRecommdata(project);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(form, true);
}

int RecommendViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* RecommendViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast relies on this identifier being used for RecommendCell alone in this table.
    auto* cell = static_cast<RecommendCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = RecommendCell::loadFromNib(identifier);
    // New and reused cells alike get the delegate and the row's data. The delegate comes from
    // sharedFrom, so the page has to be owned by a shared_ptr, as it is when made with
    // make_shared; the cell keeps a weak reference, so the two do not hold each other alive.
    cell->setDelegate(kit::sharedFrom(this));
    cell->loadDatas(pager_.rows().at(indexPath.row), indexPath.row);
    return cell;
}

double RecommendViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return RecommendCell::kRowHeight;
}

double RecommendViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 2;
}

double RecommendViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

// A tap on the row opens the project's page, while the button inside it opens the form through
// selectRow. The row is deselected first, so it is not left highlighted when the user comes back.
void RecommendViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Value project = pager_.rows().at(indexPath.row);
    auto page = std::make_shared<HouseDetailViewController>();
    // Two ids are passed on: hid names the project, id goes in as the activity's.
    page->setHid(CellText::textOf(project[QStringLiteral("hid")]));
    page->setHtype(project[QStringLiteral("htype")].intValue());
    page->setActivityID(CellText::textOf(project[QStringLiteral("id")]));
    page->setBuildingDic(project);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}
