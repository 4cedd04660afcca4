#include "SearchResultsVC.h"

#include "FloorChooseHouseVC.h"
#include "HouseCell.h"
#include "ProjectListRefresh.h"
#include "AppShell/AppStyle.h"
#include "AppShell/BlackHUDHelper.h"
#include "AppShell/CustomBarButtonItem.h"
#include "AppShell/HouseListSQ.h"
#include "AppShell/UserDefaults.h"
#include "House/HouseDetailViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

const QString SearchResultsVC::kUpdateDataSourceNotification = QStringLiteral("UPDATE_DATASOURCE_NOTIFICATION");
const QString SearchResultsVC::kNoReplyText = QStringLiteral("网络错误");

namespace {

QString text(const kit::Value& value)
{
    return value.isString() ? value.toString() : (value.isNothing() ? QString() : value.description());
}

}  // namespace

SearchResultsVC::SearchResultsVC() = default;

SearchResultsVC::~SearchResultsVC()
{
    if (mainTable) {
        mainTable->setDataSource(nullptr);
        mainTable->setDelegate(nullptr);
    }
}

std::shared_ptr<SearchResultsVC> SearchResultsVC::self()
{
    return std::static_pointer_cast<SearchResultsVC>(shared_from_this());
}

void SearchResultsVC::loadView()
{
    buildSearchResultsVC(this);
}

void SearchResultsVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    custData_ = kit::Value::array();
    usercode_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    pwd_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password);
    pageindex_ = 0;

    auto* title = AppStyle::titleLabel(QStringLiteral("查询结果"));
    navigationItem().titleView = title;
    QPointer<SearchResultsVC> guard(this);
    navigationItem().setLeftBarButtonItem(CustomBarButtonItem::backButton(
        this, [guard](kit::Button&) {
            if (guard && guard->navigationController())
                guard->navigationController()->popViewControllerAnimated(true);
        }));
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        kit::RefreshHeader::attach(mainTable, [guard] {
            if (guard)
                guard->headerRereshing();
        });
        kit::RefreshFooter::attach(mainTable, [guard] {
            if (guard)
                guard->footerRereshing();
        });
    }
    load(1);
}

void SearchResultsVC::headerRereshing()
{
    load(1);
}

void SearchResultsVC::footerRereshing()
{
    load(pageindex_ + 1);
}

void SearchResultsVC::initdata()
{
    load(requestedPage_ > 0 ? requestedPage_ : 1);
}

void SearchResultsVC::load(int page)
{
    requestedPage_ = page;
    if (!client_) {
        client_ = QVHttpClient::make();
        client_->setDelegate(self());
    }
    if (page == 1)
        BlackHUDHelper::showBlackHUDAtView(view(), QStringLiteral("努力加载中..."));
    client_->postSearch(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username), pwd_, page,
                        kPageSize, kit::Value(QStringLiteral("")), usercode_, kit::Value(conditions_), htype_);
}

void SearchResultsVC::getSearch(bool status, const kit::Value& result)
{
    BlackHUDHelper::hideBlackHUD();
    if (status)
        UserDefaults::writeUserDefaultObjectValue(result["usercod"], UserDefaultKey::usercod);
    if (!result.isDictionary()) {
        kit::StatusHUD::showErrorWithStatus(kNoReplyText);
    } else if (!result["result"].boolValue()) {
        kit::StatusHUD::showErrorWithStatus(text(result["message"]));
    } else {
        // Only a page that arrived counts: a failed load-more asks for the same page next time.
        pageindex_ = requestedPage_;
        const qint64 count = result["data"]["count"].integerValue();
        if (count != 0) {
            headStr_ = QStringLiteral("  以下是\"%1\"搜索结果，共计%2个楼盘").arg(conditions_).arg(count);
            if (pageindex_ == 1) {
                custData_ = result["data"]["list"].isArray() ? result["data"]["list"].mutableDeepCopy()
                                                             : kit::Value::array();
            } else {
                for (const kit::Value& row : result["data"]["list"].elements())
                    custData_.append(row);
            }
            if (auto* footer = mainTable ? kit::RefreshFooter::of(mainTable) : nullptr)
                footer->setHidden(custData_.count() >= count);
        } else {
            headStr_ = QStringLiteral("  无\"%1\"搜索结果，请重新搜索").arg(conditions_);
        }
        if (mainTable)
            mainTable->reloadData();
    }
    if (mainTable) {
        endHeaderRefreshing(mainTable);
        if (auto* footer = kit::RefreshFooter::of(mainTable))
            footer->endRefreshing();
    }
}

int SearchResultsVC::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(custData_.count());
}

kit::TableViewCell* SearchResultsVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cells");
    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = HouseCell::loadFromNib(identifier);
    cell->loadDatas(custData_.at(indexPath.row), ProjectKindResidential);
    return cell;
}

double SearchResultsVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 114;
}

double SearchResultsVC::heightForHeaderInSection(kit::TableView&, int)
{
    return 30;
}

double SearchResultsVC::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

kit::View* SearchResultsVC::viewForHeaderInSection(kit::TableView& tableView, int)
{
    auto* label = new kit::Label(QRectF(0, 0, tableView.frame().width(), 30));
    label->setText(headStr_.value_or(QString()));
    label->setBackgroundColor(AppStyle::Colour::footer);
    label->setFont(kit::Font::system(14));
    label->setTextColor(AppStyle::Colour::muted);
    return label;
}

void SearchResultsVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= custData_.count())
        return;
    const ProjectSummary row = custData_.at(indexPath.row);
    kit::NavigationController* navigation = navigationController();
    if (sourceFlag_ == 1) {
        HouseListSQ().saveHouseList(row, HouseListSQ::ContrastList);
        kit::NotificationCenter::defaultCenter().post(kUpdateDataSourceNotification, kit::Value(), row);
        if (navigation) {
            // Back to the compare list that opened the search page.
            const auto stack = navigation->viewControllers();
            if (stack.size() >= 3)
                navigation->popToViewController(stack.at(stack.size() - 3).get(), true);
        }
        return;
    }
    if (sourceFlag_ == 2) {
        auto choose = std::make_shared<FloorChooseHouseVC>();
        choose->setDataDic(row);
        if (navigation)
            navigation->pushViewController(choose, true);
        return;
    }
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(text(row["hid"]));
    detail->setHtype(row["htype"].intValue());
    detail->setBuildingDic(row);
    if (navigation)
        navigation->pushViewController(detail, true);
}

void buildSearchResultsVC(SearchResultsVC* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    auto* table = new kit::TableView(QRectF(0, 64, screen.width(), screen.height() - 64), kit::TableView::Style::Plain);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->setView(root);
    controller->mainTable = table;
}
