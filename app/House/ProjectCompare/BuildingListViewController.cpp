#include "House/ProjectCompare/BuildingListViewController.h"

#include "House/ProjectCompare/ContrastRows.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectPage/ProjectPageText.h"
#include "House/SearchVC.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Shell/QVNotifications.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Animation.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <QUrl>

using kit::Value;

const QString ChooseListTableViewCell::kReuseIdentifier = QStringLiteral("cell");
const QString BuildingListViewController::kNoTickText = QStringLiteral("请选择楼盘进行对比");
const QString BuildingListViewController::kOneTickText = QStringLiteral("请选择两个楼盘进行对比");

namespace {

QString hidOf(const Value& row)
{
    return ContrastRows::text(row["hid"]);
}

// The index of the ticked row with the row's project id, or -1.
qsizetype tickedIndex(const Value& ticked, const Value& row)
{
    const QString hid = hidOf(row);
    for (qsizetype i = 0; i < ticked.count(); ++i) {
        if (hidOf(ticked.at(i)) == hid)
            return i;
    }
    return -1;
}

}  // namespace

// ---- ChooseListTableViewCell

ChooseListTableViewCell* ChooseListTableViewCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new ChooseListTableViewCell(reuseIdentifier);
    buildChooseListTableViewCell(cell);
    return cell;
}

ChooseListTableViewCell::ChooseListTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

void ChooseListTableViewCell::initViewWithDataDic(const Value& dataDic, const Value& contrast)
{
    // The same project may come as its stored row or as the search's row: the project id decides.
    ticked_ = tickedIndex(contrast, dataDic) >= 0;
    if (img_select)
        img_select->setImage(kit::Image::named(ticked_ ? QStringLiteral("choosed") : QStringLiteral("choose")));
    if (label_title)
        label_title->setText(ContrastRows::text(dataDic["name"]));
    if (label_price) {
        const Value price = dataDic["averageprice"];
        label_price->setText(projectpage::hasPrice(price) ? projectpage::price(price) + QStringLiteral("元/㎡")
                                                          : QStringLiteral("待定"));
    }
    if (label_address) {
        const Value area = dataDic.contains(QStringLiteral("area")) ? dataDic["area"] : dataDic["areaname"];
        const QString business =
            dataDic.contains(QStringLiteral("business")) ? ContrastRows::text(dataDic["business"]) : QString();
        label_address->setText(QStringLiteral("%1  %2").arg(ContrastRows::text(area), business));
    }
    if (label_type)
        label_type->setText(ContrastRows::text(dataDic["features"]));
    if (imgView_head) {
        const QString path = HouseCell::picturePath(dataDic);
        kit::setImageWithURL(imgView_head, path.isEmpty() ? QUrl() : QUrl(HouseCell::pictureAddress(path)),
                             kit::Image::named(QStringLiteral("default_img_166x136")));
    }
}

void buildChooseListTableViewCell(ChooseListTableViewCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, ChooseListTableViewCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();
    auto label = [&](const QRectF& frame, const QFont& font, const QColor& colour) {
        kit::Label* view = AppStyle::label(content, frame, {font, colour});
        view->setBackgroundColor(AppStyle::Colour::clear);
        return view;
    };
    cell->imgView_head = new kit::ImageView(QRectF(10, 11, 83, 68));
    cell->imgView_head->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    cell->imgView_head->setClipsToBounds(true);
    kit::setDecodesForShownSize(cell->imgView_head, true);
    content->addSubview(cell->imgView_head);
    cell->label_title = label(QRectF(103, 10, 175, 22), AppStyle::Font::body(16), AppStyle::Colour::title);
    cell->label_address = label(QRectF(103, 34, 175, 16), AppStyle::Font::caption(), AppStyle::Colour::detail);
    cell->label_type = label(QRectF(103, 52, 175, 16), AppStyle::Font::caption(), AppStyle::Colour::orange);
    cell->label_price = label(QRectF(103, 69, 175, 16), AppStyle::Font::price(13), AppStyle::Colour::price);
    cell->img_select = new kit::ImageView(QRectF(286, 34, 22, 22));
    content->addSubview(cell->img_select);
}

// ---- BuildingListViewController

BuildingListViewController::BuildingListViewController() = default;

void BuildingListViewController::loadView()
{
    buildBuildingListViewController(this);
}

void BuildingListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) { leftBarBtnAction(); };
    AppStyle::dressPushedScreen(this, QStringLiteral("选择楼盘"), bar);
    auto add = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("add"), QString(), QRectF(10, 0, 21, 21),
        kit::guarded(this, [this](kit::Button&) { addbtnAction(); }), AppStyle::Colour::red,
        AppStyle::Font::barButton());
    addButton = add->buttonView();
    navigationItem().rightBarButtonItems = {kit::BarButtonItem::fixedSpace(-5), add};

    if (_mainTab) {
        _mainTab->setDataSource(this);
        _mainTab->setDelegate(this);
    }
    if (btn_begin_contrast) {
        kit::onTap(btn_begin_contrast, this, &BuildingListViewController::beginContrast);
    }
    kit::dispatch::after(kLoadDelay, kit::guarded(this, [this]() { initDataSource(); }));
    contrastArr_ = hadContrastArr_.isArray() ? hadContrastArr_.mutableDeepCopy() : Value::array();
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_DATASOURCE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification& n) { updateDataSource(n.userInfo); }));
}

void BuildingListViewController::initDataSource()
{
    // Read on the store's queue, after the changes asked for before (an addition from the search
    // page announces itself once it is asked for); the list shows when the rows arrive.
    HouseListSQ().readHouseContrastList(kit::guarded(this, [this](const Value& rows) { showDataSource(rows); }));
}

void BuildingListViewController::showDataSource(const Value& rows)
{
    dataSource_ = rows.isArray() ? rows : Value::array();
    const bool any = !dataSource_.isEmpty();
    if (_mainTab) {
        _mainTab->setHidden(!any);
        _mainTab->reloadData();
    }
    if (btn_begin_contrast)
        btn_begin_contrast->setHidden(!any);
    if (!label_nodata)
        return;
    label_nodata->setHidden(any);
    if (!any) {
        kit::Label* label = label_nodata;
        label->setAlpha(0);
        kit::animate(kEmptyFadeDuration, [label] {
            label->setFrame(label->frame().translated(0, -10));
            label->setAlpha(1);
        });
    }
}

void BuildingListViewController::toggleTick(const Value& row)
{
    const qsizetype at = tickedIndex(contrastArr_, row);
    if (at >= 0) {
        contrastArr_.removeAt(at);
    } else {
        if (contrastArr_.count() >= 2)
            contrastArr_.removeAt(0);
        contrastArr_.append(row);
    }
    if (_mainTab)
        _mainTab->reloadData();
}

void BuildingListViewController::updateDataSource(const Value& row)
{
    if (!row.isDictionary())
        return;
    if (tickedIndex(contrastArr_, row) < 0) {
        if (contrastArr_.count() >= 2)
            contrastArr_.removeAt(0);
        contrastArr_.append(row);
    }
    initDataSource();
}

void BuildingListViewController::stopObserving()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this, QVNotification::UPDATE_DATASOURCE_NOTIFICATION);
}

void BuildingListViewController::leftBarBtnAction()
{
    stopObserving();
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    if (flag_ == 1 && stack.size() >= 3)
        navigation->popToViewController(stack.at(stack.size() - 3).get(), true);
    else
        navigation->popViewControllerAnimated(true);
}

void BuildingListViewController::addbtnAction()
{
    auto search = std::make_shared<SearchVC>();
    search->setSourceFlag(1);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
}

void BuildingListViewController::alert(const QString& message)
{
    auto* box = new kit::Alert(QString(), message, nullptr, QStringLiteral("确定"));
    box->show();
}

void BuildingListViewController::beginContrast()
{
    if (contrastArr_.isEmpty()) {
        alert(kNoTickText);
        return;
    }
    if (contrastArr_.count() < 2) {
        alert(kOneTickText);
        return;
    }
    const Value chosen = contrastArr_.copy();
    stopObserving();
    if (const auto receiver = delegate_.lock())
        receiver->contrastHouseWithContrastArr(chosen);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int BuildingListViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(dataSource_.count());
}

kit::TableViewCell* BuildingListViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath)
{
    auto* cell = static_cast<ChooseListTableViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(ChooseListTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = ChooseListTableViewCell::loadFromNib();
    cell->initViewWithDataDic(dataSource_.at(indexPath.row), contrastArr_);
    return cell;
}

double BuildingListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return ChooseListTableViewCell::kRowHeight;
}

void BuildingListViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= dataSource_.count())
        return;
    toggleTick(dataSource_.at(indexPath.row));
}

void buildBuildingListViewController(BuildingListViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    constexpr double top = AppStyle::Metric::navigationBarBottom;
    constexpr double buttonArea = 56;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    auto* table = new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top - buttonArea));
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    table->setHidden(true);
    root->addSubview(table);
    controller->_mainTab = table;

    auto* empty = new kit::Label(QRectF(20, top + 150, screen.width() - 40, 44));
    empty->setText(QStringLiteral("对比列表还没有楼盘，点右上角的“+”添加"));
    empty->setTextColor(AppStyle::Colour::muted);
    empty->setFont(AppStyle::Font::body());
    empty->setTextAlignment(Qt::AlignCenter);
    empty->setNumberOfLines(0);
    empty->setHidden(true);
    root->addSubview(empty);
    controller->label_nodata = empty;

    auto* begin = new kit::Button(QRectF(15, screen.height() - buttonArea + 8, screen.width() - 30, 40));
    begin->setTitle(QStringLiteral("开始对比"));
    begin->setTitleColor(AppStyle::Colour::white);
    begin->setBackgroundColor(AppStyle::Colour::accent);
    begin->setCornerRadius(4);
    begin->setHidden(true);
    root->addSubview(begin);
    controller->btn_begin_contrast = begin;

    controller->setView(root);
}
