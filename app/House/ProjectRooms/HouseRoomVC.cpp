#include "House/ProjectRooms/HouseRoomVC.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectRooms/ProjectRoomsStyle.h"

#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/CallPrompt.h"
#include "AppShell/Shell/OfferTaken.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Format.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>

using kit::Value;

const QString HouseRoomVC::kNoPhoneText = QStringLiteral("暂无电话");
const QString HouseRoomVC::kConsultantOfflineText = QStringLiteral("当前置业顾问不在线！");

namespace {

constexpr int kToggleCap = 8;  // the toggle pictures' rounded ends, kept as they are
const QString kNoRoomsText = QStringLiteral("暂无可选房源");
const QString kNoBuildingsText = QStringLiteral("该户型暂无楼栋");
const QString kNoUnitsText = QStringLiteral("该楼栋暂无单元");

QString firstPresent(const Value& dictionary, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const Value value = dictionary[QString::fromLatin1(key)];
        if (!value.isAbsent())
            return CellText::changeString(value);
    }
    return QString();
}

}  // namespace

HouseRoomVC::HouseRoomVC() = default;

QString HouseRoomVC::screenTitle() const
{
    return firstPresent(houseDic_, {"title", "name", "hname"});
}

QString HouseRoomVC::projectName() const
{
    return firstPresent(houseDic_, {"name", "title", "hname"});
}

void HouseRoomVC::loadView()
{
    buildHouseRoomVC(this);
}

void HouseRoomVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    buildNavigationBar();
    houseTypeIndex_ = 0;
    houseBuildingIndex_ = 0;
    houseUnitIndex_ = 0;
    if (itemTableView) {
        itemTableView->setDataSource(this);
        itemTableView->setDelegate(this);
    }
    if (label_sale)
        label_sale->setBackgroundColor(AppStyle::Colour::roomSold);
    if (label_no_sale)
        label_no_sale->setBackgroundColor(AppStyle::Colour::roomForSale);
    if (btn_call_sale_house)
        kit::onTap(btn_call_sale_house, this, &HouseRoomVC::callPhone);
    if (btn_call_floor)
        kit::onTap(btn_call_floor, this, &HouseRoomVC::TheCallFloor);
    requestBuildings();
    // A room booked further on is sold here when the buyer steps back: the floors on show are
    // asked again while the booking covers the grid, and stay until the new reply replaces them.
    OfferTaken::askAgainWhenTaken(this, [this] { requestFloors(); });
}

void HouseRoomVC::buildNavigationBar()
{
    AppStyle::dressPushedScreen(this, screenTitle(), 120);
}

void HouseRoomVC::requestBuildings()
{
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getBuildingDistributionControl, this,
        [this](bool status, const Value& result) { getBuildingDistributionControl(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postGetBuildingDistributionControl(houseDic_[QStringLiteral("hid")]);
}

void HouseRoomVC::getBuildingDistributionControl(bool status, const Value& result)
{
    // On a failure the screen stays as it is, waiting: nothing of the project is known.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    for (const auto& [key, value] : reply.reply().entries())
        dataDic_.set(key, value);
    model_.setTypes(reply.data());
    buildTypeRow();
}

// Rows.

std::vector<kit::Button*> HouseRoomVC::toggles(kit::ScrollView* row)
{
    std::vector<kit::Button*> buttons;
    if (!row)
        return buttons;
    for (kit::View* view : row->subviews()) {
        if (view->tag() >= kFirstTag)
            if (auto* button = dynamic_cast<kit::Button*>(view))
                buttons.push_back(button);
    }
    std::sort(buttons.begin(), buttons.end(), [](kit::Button* a, kit::Button* b) { return a->tag() < b->tag(); });
    return buttons;
}

void HouseRoomVC::fillRow(kit::ScrollView* row, const QStringList& titles, void (HouseRoomVC::*action)(kit::Button*))
{
    if (!row)
        return;
    for (kit::Button* old : toggles(row)) {
        old->removeFromSuperview();
        old->deleteLater();
    }
    // The pictures keep their rounded ends on a toggle wider than they are.
    const kit::Image check = kit::Image::named(QStringLiteral("house_type_choose_check"))
                                 .stretchableImageWithLeftCapWidth(kToggleCap, kToggleCap);
    const kit::Image checked = kit::Image::named(QStringLiteral("house_type_choose_checked"))
                                   .stretchableImageWithLeftCapWidth(kToggleCap, kToggleCap);
    double x = 0;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const double width = toggleWidth(titles[i]);
        auto* button = new kit::Button(QRectF(x, 0, width, kToggleHeight));
        x += width;
        button->setTag(kFirstTag + static_cast<int>(i));
        AppStyle::buttonTitle(button, toggleFont(), AppStyle::Colour::detail);
        button->setTitle(titles[i]);
        button->setTitleColor(AppStyle::Colour::white, kit::Control::Selected);
        button->setTitleColor(AppStyle::Colour::white, kit::Control::Selected | kit::Control::Highlighted);
        button->setBackgroundImage(check);
        button->setBackgroundImage(checked, kit::Control::Highlighted);
        button->setBackgroundImage(checked, kit::Control::Selected);
        button->setBackgroundImage(checked, kit::Control::Selected | kit::Control::Highlighted);
        button->setSelected(i == 0);
        kit::onTap(button, this, action);
        row->addSubview(button);
    }
    row->setContentSize(QSizeF(x, kToggleHeight));
}

QFont HouseRoomVC::toggleFont()
{
    return ProjectRoomsStyle::gridButton().font;
}

double HouseRoomVC::toggleWidth(const QString& title)
{
    return std::max(kToggleWidth, std::ceil(kit::TextMeasurer::width(title, toggleFont())) + 2 * kTogglePadding);
}

void HouseRoomVC::buildTypeRow()
{
    if (!typeRowBuilt_) {
        typeRowBuilt_ = true;
        fillRow(scrollView_houseType, model_.typeTitles(), &HouseRoomVC::houseTypeClick);
    }
    buildBuildingRow();
    if (view_show)
        view_show->setHidden(false);
    if (btn_call_sale_house)
        btn_call_sale_house->setHidden(false);
    if (activityIndicator)
        activityIndicator->stopAnimating();
}

void HouseRoomVC::buildBuildingRow()
{
    if (model_.typeCount() == 0) {
        showEmpty(kNoRoomsText);
        return;
    }
    houseCurrBuildArr_ = model_.buildingsFor(houseTypeIndex_);
    const int chosen = model_.takeOpeningBuilding(houseCurrBuildArr_);
    fillRow(scrollView_houseNum, HouseRoomVCModel::buildingTitles(houseCurrBuildArr_),
            &HouseRoomVC::houseBuildingClick);
    houseBuildingIndex_ = chosen;
    if (chosen != 0) {
        const std::vector<kit::Button*> buttons = toggles(scrollView_houseNum);
        for (kit::Button* button : buttons)
            button->setSelected(button->tag() == kFirstTag + chosen);
        if (scrollView_houseNum) {
            const double maxX =
                std::max(0.0, scrollView_houseNum->contentSize().width() - scrollView_houseNum->frame().width());
            const double chosenX = buttons.at(static_cast<size_t>(chosen))->frame().x();
            scrollView_houseNum->setContentOffset(QPointF(std::min(maxX, chosenX), 0));
        }
    }
    buildUnitRow();
}

void HouseRoomVC::buildUnitRow()
{
    if (houseCurrBuildArr_.isEmpty()) {
        houseUnitArr_ = Value::array();
        fillRow(scrollView_houseUnit, {}, &HouseRoomVC::houseUnitClick);
        houseUnitIndex_ = 0;
        showEmpty(kNoBuildingsText);
        return;
    }
    houseUnitArr_ = model_.unitsFor(houseTypeIndex_, houseBuildingIndex_);
    fillRow(scrollView_houseUnit, HouseRoomVCModel::unitTitles(houseUnitArr_), &HouseRoomVC::houseUnitClick);
    houseUnitIndex_ = 0;
    if (houseUnitArr_.isEmpty()) {
        showEmpty(kNoUnitsText);
        return;
    }
    requestFloors();
}

void HouseRoomVC::showEmpty(const QString& text)
{
    // Floors of an earlier choice would be taken for this one's, and a late reply to that
    // choice must not bring them back.
    ++floorTicket_;
    houseFloorArr_ = Value::array();
    if (itemTableView)
        itemTableView->reloadData();
    if (label_empty) {
        label_empty->setText(text);
        label_empty->setHidden(false);
    }
}

void HouseRoomVC::select(kit::ScrollView* row, int& index, kit::Button* tapped)
{
    for (kit::Button* button : toggles(row)) {
        if (button->tag() == index + kFirstTag)
            button->setSelected(false);
    }
    index = tapped->tag() - kFirstTag;
    tapped->setSelected(true);
}

void HouseRoomVC::houseTypeClick(kit::Button* sender)
{
    select(scrollView_houseType, houseTypeIndex_, sender);
    buildBuildingRow();
    if (scrollView_houseNum)
        scrollView_houseNum->setContentOffset(QPointF(0, 0), true);
    if (scrollView_houseUnit)
        scrollView_houseUnit->setContentOffset(QPointF(0, 0), true);
}

void HouseRoomVC::houseBuildingClick(kit::Button* sender)
{
    select(scrollView_houseNum, houseBuildingIndex_, sender);
    buildUnitRow();
    if (scrollView_houseUnit)
        scrollView_houseUnit->setContentOffset(QPointF(0, 0), true);
}

void HouseRoomVC::houseUnitClick(kit::Button* sender)
{
    select(scrollView_houseUnit, houseUnitIndex_, sender);
    requestFloors();
}

// Floors.

void HouseRoomVC::requestFloors()
{
    if (houseBuildingIndex_ >= houseCurrBuildArr_.count() || houseUnitIndex_ >= houseUnitArr_.count())
        return;
    if (label_empty)
        label_empty->setHidden(true);
    const quint64 ticket = ++floorTicket_;
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getBuildingRoomControl, this,
        [this, ticket](bool status, const Value& result) { getBuildingRoomControl(ticket, status, result); });
    client->setDelegate(delegate);
    client->postGetBuildingRoomControl(Value(model_.apartmentIdFor(houseTypeIndex_)),
                                       houseCurrBuildArr_.at(houseBuildingIndex_)[QStringLiteral("BuildingsId")],
                                       houseUnitArr_.at(houseUnitIndex_)[QStringLiteral("UnitId")]);
}

void HouseRoomVC::getBuildingRoomControl(quint64 ticket, bool status, const Value& result)
{
    // Only the reply to the newest choice fills the table: an earlier one arriving late would
    // show another unit's floors under this one's buttons.
    if (ticket != floorTicket_)
        return;
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    const Value& data = reply.data();
    houseFloorArr_ = data.isArray() ? data : Value::array();
    if (itemTableView)
        itemTableView->reloadData();
    if (label_empty && houseFloorArr_.isEmpty()) {
        label_empty->setText(kNoRoomsText);
        label_empty->setHidden(false);
    }
}

int HouseRoomVC::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(houseFloorArr_.count());
}

kit::TableViewCell* HouseRoomVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto* cell = dynamic_cast<HouseRoomTableViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(HouseRoomTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = HouseRoomTableViewCell::loadFromNib();
    cell->delegate = this;
    cell->initCellView(houseFloorArr_.at(indexPath.row));
    return cell;
}

double HouseRoomVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    const Value rooms = houseFloorArr_.at(indexPath.row)[QStringLiteral("RoomsList")];
    return HouseRoomVCModel::floorRowHeight(rooms.isArray() ? static_cast<int>(rooms.count()) : 0,
                                            AppStyle::Page::frame().width());
}

void HouseRoomVC::roomDetailWithRoomDic(const Value& floorDic, int roomIndex)
{
    const Value building = houseBuildingIndex_ < houseCurrBuildArr_.count() ? houseCurrBuildArr_.at(houseBuildingIndex_)
                                                                            : Value::dictionary();
    const Value unit =
        houseUnitIndex_ < houseUnitArr_.count() ? houseUnitArr_.at(houseUnitIndex_) : Value::dictionary();
    auto page = std::make_shared<HousingDetailsVC>();
    page->setRoomDic(floorDic);
    page->setRoomIndex(roomIndex);
    page->setRoomLocationDic(
        Value::dictionary({{QStringLiteral("BuildingName"), building[QStringLiteral("BuildingName")]},
                           {QStringLiteral("UnitName"), unit[QStringLiteral("UnitName")]},
                           {QStringLiteral("HouseName"), projectName()}}));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}

// Calls.

void HouseRoomVC::callPhone(kit::Button*)
{
    // A project without a number (none, null or blank) says so rather than leave the tap unanswered.
    const QString phone = phoneNum_.isString() ? phoneNum_.toString()
        : phoneNum_.isNothing()                ? QString()
                                               : phoneNum_.description();
    if (phone.trimmed().isEmpty() || phone == u"<null>") {
        CallPrompt::cannotCall(kNoPhoneText);
        return;
    }
    CallPrompt::call(phone);
}

void HouseRoomVC::TheCallFloor(kit::Button*)
{
    const QString phone =
        GlobalMethods::changgeStr(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::consultantPhone))
            .description();
    if (phone.isEmpty()) {
        CallPrompt::cannotCall(kConsultantOfflineText);
        return;
    }
    CallPrompt::call(phone);
}
