#include "CommercialHouse.h"

#include "FilterTabBar.h"
#include "HouseCell.h"
#include "ProjectListRefresh.h"
#include "SearchBoxTitleView.h"
#include "SearchVC.h"
#include "AppShell/AppStyle.h"
#include "AppShell/BlackHUDHelper.h"
#include "AppShell/CustomBarButtonItem.h"
#include "AppShell/UserDefaults.h"
#include "House/HouseDetailViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

const QString CommercialHouse::kLoadingTitle = QStringLiteral("努力加载中...");
const QString CommercialHouse::kFailureText = QStringLiteral("请求超时");

namespace {

const QString kListMarker = QStringLiteral("1");
const QString kArrowOpen = QStringLiteral("down_select_p.png");
const QString kArrowClosed = QStringLiteral("down_select_n.png");

QString text(const kit::Value& value)
{
    return value.isString() ? value.toString() : (value.isNothing() ? QString() : value.description());
}

kit::Value keyValue(const std::optional<QString>& key)
{
    return key ? kit::Value(*key) : kit::Value();
}

}  // namespace

CommercialHouse::CommercialHouse() = default;

CommercialHouse::~CommercialHouse()
{
    if (mainTable) {
        mainTable->setDataSource(nullptr);
        mainTable->setDelegate(nullptr);
    }
    if (searchField_)
        searchField_->setDelegate(nullptr);
    if (qvPickerViewCtrl_)
        qvPickerViewCtrl_->delegate = nullptr;
}

std::shared_ptr<CommercialHouse> CommercialHouse::self()
{
    return std::static_pointer_cast<CommercialHouse>(shared_from_this());
}

void CommercialHouse::loadView()
{
    buildCommercialHouse(this);
}

void CommercialHouse::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    pageIndex_ = 0;
    const double width = kit::Window::screenSize().width();
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        auto* header = new kit::Label(QRectF(0, 0, view()->frame().width(), 42));
        header->setBackgroundColor(AppStyle::Colour::page);
        header->setText(QStringLiteral("热门商业地产"));
        header->setTextColor(AppStyle::Colour::secondary);
        header->setFont(kit::Font::system(15));
        header->setTextAlignment(Qt::AlignCenter);
        mainTable->setTableHeaderView(header);
    }
    htypes_ = QStringLiteral("3");
    houseArray_ = kit::Value::array();
    // The list opens on the offices tab, so the feature tags and the search start with offices.
    featureType_ = ProjectKindOffice;
    showTabSelected();
    buildNavigationBar();

    // Started once the build is over.
    std::weak_ptr<CommercialHouse> weak = self();
    kit::dispatch::main([weak] {
        if (auto screen = weak.lock())
            screen->loadDataFromHttp();
    });
    observeFilterChoices();
    if (line)
        line->setFrame(QRectF(0, 40, width / 2, 1));

    QPointer<CommercialHouse> guard(this);
    kit::RefreshHeader::attach(mainTable, [guard] {
        if (guard)
            guard->headerRereshing();
    });
    kit::RefreshFooter::attach(mainTable, [guard] {
        if (guard)
            guard->footerRereshing();
    });
    if (!loadHead_ && !loadFoot_)
        BlackHUDHelper::showBlackHUDAtView(view(), kLoadingTitle);
}

void CommercialHouse::buildNavigationBar()
{
    const double width = kit::Window::screenSize().width();
    kit::TextField* field = nullptr;
    navigationItem().titleView = makeSearchBoxTitleView(
        {QRectF(10, 0, width, 30), QRectF(0, 0, width - kSearchBoxInset, 30), QStringLiteral(" 请输入搜索关键字"),
         QStringLiteral("home_tab2_n"), QSizeF(20, 20), QRectF(5, 3, 15, 15)},
        this, &field);
    searchField_ = field;
    QPointer<CommercialHouse> guard(this);
    navigationItem().setLeftBarButtonItem(CustomBarButtonItem::backButton(
        this, [guard](kit::Button& button) {
            if (guard)
                guard->leftBarBtnAction(&button);
        }));
    if (kit::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(AppStyle::barPicture());
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
}

void CommercialHouse::observeFilterChoices()
{
    // For the list's whole life: choices made after a return from a pushed screen still count.
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, QVPickerViewController::kAreaChoiceNotification,
                       [this](const kit::Notification& n) { selectorressChooseAction(n.object); });
    center.addObserver(this, QVPickerViewController::kPriceChoiceNotification,
                       [this](const kit::Notification& n) { selectorpriceChooseAction(n.object); });
    center.addObserver(this, QVPickerViewController::kFeatureChoiceNotification,
                       [this](const kit::Notification& n) { selectorfeatureChooseAction(n.object); });
}

void CommercialHouse::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Tabs.

void CommercialHouse::switchTab(const QString& htypes, int featureType, double indicatorX)
{
    pageIndex_ = 0;
    htypes_ = htypes;
    featureType_ = featureType;
    showTabSelected();
    if (mainTable && kit::RefreshHeader::of(mainTable))
        kit::RefreshHeader::of(mainTable)->beginRefreshing();
    if (line) {
        QPointer<kit::Label> indicator = line;
        const double width = kit::Window::screenSize().width() / 2;
        kit::animate(0.2, [indicator, indicatorX, width] {
            if (indicator)
                indicator->setFrame(QRectF(indicatorX, 40, width, 1));
        });
    }
}

void CommercialHouse::showTabSelected()
{
    const QColor selected = AppStyle::Colour::accent;
    const QColor plain = AppStyle::Colour::listText;
    if (officebuildingsBtn)
        officebuildingsBtn->setTitleColor(htypes_ == QStringLiteral("3") ? selected : plain);
    if (shopsBtn)
        shopsBtn->setTitleColor(htypes_ == QStringLiteral("2") ? selected : plain);
}

void CommercialHouse::officebuildingsBtnTouch(kit::Button*)
{
    switchTab(QStringLiteral("3"), ProjectKindOffice, 0);
}

void CommercialHouse::shopsBtnTouch(kit::Button*)
{
    switchTab(QStringLiteral("2"), ProjectKindShop, kit::Window::screenSize().width() / 2);
}

// Pages.

void CommercialHouse::headerRereshing()
{
    pageIndex_ = 0;
    loadFoot_ = false;
    loadHead_ = true;
    loadDataFromHttp();
}

void CommercialHouse::footerRereshing()
{
    loadFoot_ = true;
    loadHead_ = false;
    loadDataFromHttp();
}

void CommercialHouse::loadDataFromHttp()
{
    if (!client_) {
        client_ = QVHttpClient::make();
        client_->setDelegate(self());
    }
    requestedPage_ = pageIndex_ + 1;
    client_->postGetBuildingScreening(keyValue(areakey_), keyValue(pricekey_), keyValue(featurekey_), requestedPage_,
                                      kPageSize, kit::Value(htypes_), kit::Value(kListMarker),
                                      kit::Value(QStringLiteral("0")));
}

void CommercialHouse::getGetBuildingScreening(bool status, const kit::Value& result)
{
    if (loadHead_) {
        endHeaderRefreshing(mainTable);
    } else if (loadFoot_) {
        if (mainTable && kit::RefreshFooter::of(mainTable))
            kit::RefreshFooter::of(mainTable)->endRefreshing();
    } else {
        BlackHUDHelper::hideBlackHUD();
    }
    kit::StatusHUD::dismiss();
    if (!status) {
        kit::StatusHUD::showErrorWithStatus(kFailureText);
        return;
    }
    UserDefaults::writeUserDefaultObjectValue(result["usercod"], UserDefaultKey::usercod);
    if (!result["result"].boolValue()) {
        kit::StatusHUD::showErrorWithStatus(text(result["message"]));
        return;
    }
    // The rows shown stay until a page arrives: a failed refresh keeps them, and only a page
    // that arrived moves the page number on.
    pageIndex_ = requestedPage_;
    const kit::Value list = result["data"]["list"].isArray() ? result["data"]["list"].copy() : kit::Value::array();
    if (pageIndex_ == 1) {
        houseArray_ = list;
    } else {
        for (const kit::Value& row : list.elements())
            houseArray_.append(row);
    }
    if (mainTable)
        mainTable->reloadData();
}

// Filters.

kit::ImageView* CommercialHouse::arrowFor(unsigned type) const
{
    switch (type) {
    case QVPickerViewController::AreaPicker:
        return addressSelectImg;
    case QVPickerViewController::PricePicker:
        return priceSelectImg;
    default:
        return featureSelectImg;
    }
}

void CommercialHouse::buildColumn(unsigned type)
{
    switch (type) {
    case QVPickerViewController::AreaPicker:
        qvPickerViewCtrl_->createAddressPicker();
        break;
    case QVPickerViewController::PricePicker:
        qvPickerViewCtrl_->createPricePicker();
        break;
    default:
        qvPickerViewCtrl_->setFeatureType(featureType_);
        qvPickerViewCtrl_->createFeaturePicker();
        break;
    }
}

void CommercialHouse::filterButtonTouched(unsigned type)
{
    if (!qvPickerViewCtrl_) {
        if (kit::ImageView* arrow = arrowFor(type))
            arrow->setImage(kit::Image::named(kArrowOpen));
        qvPickerViewCtrl_ = std::make_shared<QVPickerViewController>();
        qvPickerViewCtrl_->setDelegate(this);
        qvPickerViewCtrl_->setQvPickerType(type);
        qvPickerViewCtrl_->view()->setFrame(QRectF(0, 155, kit::Window::screenSize().width(),
                                                   type == QVPickerViewController::PricePicker ? 400 : 366));
        view()->addSubview(qvPickerViewCtrl_->view());
        buildColumn(type);
    } else if (qvPickerViewCtrl_->qvPickerType == type) {
        closePanel();
        return;
    } else {
        for (unsigned other : {1u, 2u, 3u}) {
            if (kit::ImageView* arrow = arrowFor(other))
                arrow->setImage(kit::Image::named(other == type ? kArrowOpen : kArrowClosed));
        }
        qvPickerViewCtrl_->setQvPickerType(type);
        buildColumn(type);
    }
    qvPickerViewCtrl_->setChooseType(1);
}

void CommercialHouse::closePanel()
{
    if (!qvPickerViewCtrl_)
        return;
    if (kit::ImageView* arrow = arrowFor(qvPickerViewCtrl_->qvPickerType))
        arrow->setImage(kit::Image::named(kArrowClosed));
    QVPickerViewController::dismiss(qvPickerViewCtrl_);
}

void CommercialHouse::RegionBtn(kit::Button*)
{
    filterButtonTouched(QVPickerViewController::AreaPicker);
}

void CommercialHouse::priceBtn_(kit::Button*)
{
    filterButtonTouched(QVPickerViewController::PricePicker);
}

void CommercialHouse::featuresBtn_(kit::Button*)
{
    filterButtonTouched(QVPickerViewController::FeaturePicker);
}

void CommercialHouse::touchRemoveQVCityPicker()
{
    // A touch beside the lists closes the panel, as in the residential list.
    closePanel();
}

bool CommercialHouse::beginFilterChoice()
{
    if (UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::BuildingDishScreening).toString() != kListMarker)
        return false;
    pageIndex_ = 0;
    UserDefaults::writeUserDefaultObjectValue(kListMarker, UserDefaultKey::BuildingDishScreening);
    // The rows of the old choice go at once, and the table with them, so that nothing can be
    // tapped that the list no longer holds.
    houseArray_ = kit::Value::array();
    if (mainTable)
        mainTable->reloadData();
    return true;
}

void CommercialHouse::finishFilterChoice()
{
    if (mainTable && kit::RefreshHeader::of(mainTable))
        kit::RefreshHeader::of(mainTable)->beginRefreshing();
}

void CommercialHouse::selectorressChooseAction(const kit::Value& object)
{
    if (!beginFilterChoice())
        return;
    const QString choice = text(object);
    if (choice == FilterColumnTable::kAnyText) {
        const kit::Value district = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid);
        areakey_ = district.isNothing() ? QString() : text(district);
        // "不限" among a district's streets still filters by that district: the tab names it.
        setFilterTabTitle(regionlabel, qvPickerViewCtrl_ ? qvPickerViewCtrl_->areaTitle() : choice);
    } else {
        const QStringList parts = choice.split(QLatin1Char('-'));
        areakey_ = parts.value(0);
        if (regionlabel) {
            regionlabel->setNumberOfLines(0);
            setFilterTabTitle(regionlabel, parts.value(1));
        }
    }
    RegionBtn(regionBtn);
    finishFilterChoice();
}

void CommercialHouse::selectorpriceChooseAction(const kit::Value& object)
{
    if (!beginFilterChoice())
        return;
    const QString choice = text(object);
    if (const auto key = QVPickerViewController::priceKeyForBand(choice))
        pricekey_ = *key;
    if (pricelanel) {
        pricelanel->setNumberOfLines(0);
        setFilterTabTitle(pricelanel, choice);
    }
    priceBtn_(priceBtn);
    finishFilterChoice();
}

void CommercialHouse::selectorfeatureChooseAction(const kit::Value& object)
{
    if (!beginFilterChoice())
        return;
    const QString choice = text(object);
    featurekey_ = choice == FilterColumnTable::kAnyText ? QString() : choice;
    if (featureslabel) {
        featureslabel->setNumberOfLines(0);
        setFilterTabTitle(featureslabel, choice);
    }
    featuresBtn_(featuresBtn);
    finishFilterChoice();
}

// Search.

bool CommercialHouse::textFieldShouldBeginEditing(kit::TextField&)
{
    auto search = std::make_shared<SearchVC>();
    search->hidesBottomBarWhenPushed = true;
    search->setHtype(featureType_);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
    return false;
}

bool CommercialHouse::isBlankString(const kit::Value& value)
{
    return value.isNothing() || text(value).trimmed().isEmpty();
}

// The table.

int CommercialHouse::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(houseArray_.count());
}

kit::TableViewCell* CommercialHouse::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(HouseCell::kReuseIdentifier));
    if (!cell) {
        cell = HouseCell::loadFromNib();
        auto* selected = new kit::View(cell->bounds());
        selected->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(selected);
    }
    cell->loadDatas(houseArray_.at(indexPath.row), ProjectKindShop);
    return cell;
}

double CommercialHouse::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 114;
}

double CommercialHouse::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

void CommercialHouse::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= houseArray_.count())
        return;
    const ProjectSummary row = houseArray_.at(indexPath.row);
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(text(row["hid"]));
    detail->setBuildingDic(row);
    detail->setHtype(row["htype"].intValue());
    ProjectSummaries::recordInHistoryIfAbsent(row);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
