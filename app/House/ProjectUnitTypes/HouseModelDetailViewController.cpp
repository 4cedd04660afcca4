#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"

#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Style/Hud.h"
#include "House/ProjectUnitTypes/ApartmentPicCell.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectUnitTypes/HouseTypeAnalyzeAndNowChooseTC.h"
#include "House/ProjectUnitTypes/RecommendHousesCell.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Helpers/QVImageUtil.h"
#include "AppShell/Stores/UserDefaults.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/CallSaleViewController.h"
#include "Tools/FangDaiViewController.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <QRegularExpression>
#include <QUrl>

const QString HouseModelDetailViewController::kLoadingTitle = QStringLiteral("努力加载中...");
const QString HouseModelDetailViewController::kLoadFailure = QStringLiteral("加载失败");
const QString HouseModelDetailViewController::kToggleFailure = QStringLiteral("加载失败！");
const QString HouseModelDetailViewController::kNoPhone = QStringLiteral("电话热线维护中...");
const QString HouseModelDetailViewController::kNoConsultant = QStringLiteral("当前没有置业顾问在线");
const QString HouseModelDetailViewController::kOtherTypesTitle = QStringLiteral("同楼盘其他户型");
const QString HouseModelDetailViewController::kSameAreaTitle = QStringLiteral("同区域其他楼盘");

namespace {

bool hasRows(const kit::Value& list)
{
    return list.isArray() && !list.isEmpty();
}

}  // namespace

HouseModelDetailViewController::HouseModelDetailViewController() = default;

void HouseModelDetailViewController::loadView()
{
    buildHouseModelDetailViewController(this);
}

void HouseModelDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    buildNavigationBar();
    clearDetail();
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        mainTable->setHidden(true);
    }
    if (view_bottom)
        view_bottom->setHidden(true);

    kit::onTap(btn_collect, this, &HouseModelDetailViewController::markbtnAction);
    kit::onTap(btn_consult, this, &HouseModelDetailViewController::callSaleHouse);
    kit::onTap(btn_sallHouse, this, &HouseModelDetailViewController::callPhone);

    initLoadHttpData();
}

// Built once: the bar never shows the favourite state (the bottom bar does), so nothing on it changes.
void HouseModelDetailViewController::buildNavigationBar()
{
    AppStyle::dressPushedScreen(this, CellText::changeString(getDic_["name"]));
    kit::NavigationItem& item = navigationItem();
    auto share = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("share_icon"), QString(), QSizeF(20, 22),
        kit::guarded(this, [this](kit::Button& sender) { sharedbtnAction(&sender); }));
    shareButton_ = share->buttonView();
    // Nothing to share until the unit type has arrived.
    if (shareButton_)
        shareButton_->setEnabled(!houseTypeDetailDic_.isEmpty());
    item.rightBarButtonItems = {kit::BarButtonItem::fixedSpace(10), share};
    if (kit::NavigationController* navigation = navigationController()) {
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&item, nullptr);
    }
}

void HouseModelDetailViewController::showFavouriteState()
{
    if (btn_collect)
        btn_collect->setTitle(iscollect_ ? QStringLiteral("已收藏") : QStringLiteral("收藏"));
}

void HouseModelDetailViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Loading.

void HouseModelDetailViewController::clearDetail()
{
    houseTypeDetailDic_ = kit::Value::dictionary();
    ot_housetype_ = kit::Value::array();
    equalhouse_ = kit::Value::array();
    lineuse_ = kit::Value::array();
    description_.reset();
}

void HouseModelDetailViewController::initLoadHttpData()
{
    // The overlay goes up first: a request that cannot be built answers before the call returns.
    AppStyle::Hud::loading(view(), kLoadingTitle);
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getHousetypeDetailWithStatus, this,
        [this](bool status, const kit::Value& result) { getHousetypeDetailWithStatus(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postHousetypeDetailWithHid(kit::Value(hid_), htype_);
}

void HouseModelDetailViewController::getHousetypeDetailWithStatus(bool status, const kit::Value& result)
{
    // An accepted reply without a unit type has nothing to show.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kLoadFailure, .overlay = QVReplyOverlay::Loading});
    if (!reply)
        return;
    const kit::Value& data = reply.data();
    // A reload replaces what the page shows (its lists would otherwise be appended twice); a failed
    // one has left it as it was.
    clearDetail();
    for (const auto& [key, value] : data.entries())
        houseTypeDetailDic_.set(key, value);
    initViewWithData();
}

void HouseModelDetailViewController::initViewWithData()
{
    const kit::Value& dic = houseTypeDetailDic_;
    iscollect_ = dic["iscollect"].boolValue();
    showFavouriteState();

    const kit::Value description = dic["description"];
    if (description.isString() && !description.toString().isEmpty())
        description_ = description.toString();

    if (!dic.isEmpty()) {
        for (auto [key, list] : {std::pair{"equalhouse", &equalhouse_}, std::pair{"ot_housetype", &ot_housetype_},
                                 std::pair{"lineuse", &lineuse_}}) {
            const kit::Value rows = dic[key];
            if (hasRows(rows))
                for (const kit::Value& row : rows.elements())
                    list->append(row);
        }
    }

    if (mainTable)
        mainTable->setHidden(false);
    if (view_bottom)
        view_bottom->setHidden(false);
    if (shareButton_)
        shareButton_->setEnabled(true);

    // A reload shows its picture in the header the first reply made.
    kit::ImageView* header = headerImage_;
    if (!header) {
        const double width = kit::Window::screenSize().width();
        header = new kit::ImageView(QRectF(0, 0, width, width * 170 / 320));
        header->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        header->setClipsToBounds(true);
        header->setUserInteractionEnabled(true);
        header->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(this, [this](kit::GestureRecognizer&) { topImgTap(); })));
    }
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    const QString address = headerImageAddress();
    if (address.isEmpty())
        header->setImage(placeholder);
    else
        kit::setImageWithURL(header, QUrl(QVImageUtil::getActImageUrl(address, 12, 1)), placeholder);
    headerImage_ = header;
    if (mainTable) {
        mainTable->setTableHeaderView(header);
        mainTable->reloadData();
    }

    if (btn_sallHouse)
        btn_sallHouse->setEnabled(!phoneText().isEmpty());
}

QString HouseModelDetailViewController::phoneText() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString text = CellText::textOf(houseTypeDetailDic_["phone"]);
    text.replace(QStringLiteral("转"), QStringLiteral(","));
    text.remove(blanks);
    return text;
}

QString HouseModelDetailViewController::headerImageAddress() const
{
    return UnitTypeStrip::pictureAddress(houseTypeDetailDic_["timg"]);
}

// Sections.

HouseModelDetailViewController::Section HouseModelDetailViewController::sectionKind(int section) const
{
    const int d = description_ ? 1 : 0;
    // The strip shows the first group's unit types; a group without any has no section.
    const int o = hasRows(ot_housetype_) && hasRows(ot_housetype_.at(0)["data"]) ? 1 : 0;
    if (section == 0)
        return Section::Figures;
    if (d && section == 1)
        return Section::Analysis;
    if (section == 1 + d)
        return Section::ChooseNow;
    if (o && section == 2 + d)
        return Section::OtherTypes;
    return Section::SameArea;
}

int HouseModelDetailViewController::numberOfSections(kit::TableView&)
{
    if (houseTypeDetailDic_.isEmpty())
        return 0;
    const int d = description_ ? 1 : 0;
    const int o = hasRows(ot_housetype_) && hasRows(ot_housetype_.at(0)["data"]) ? 1 : 0;
    const int e = hasRows(equalhouse_) ? 1 : 0;
    return 2 + d + o + e;
}

int HouseModelDetailViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* HouseModelDetailViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath)
{
    switch (sectionKind(indexPath.section)) {
    case Section::Figures: {
        auto* cell = static_cast<ModeCell*>(tableView.dequeueReusableCellWithIdentifier(ModeCell::kReuseIdentifier));
        if (!cell)
            cell = ModeCell::loadFromNib();
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        cell->setDelegate(kit::sharedFrom(this));
        cell->loadDatas(houseTypeDetailDic_);
        return cell;
    }
    case Section::Analysis: {
        auto* cell = static_cast<HouseTypeAnalyzeAndNowChooseTC*>(
            tableView.dequeueReusableCellWithIdentifier(HouseTypeAnalyzeAndNowChooseTC::kReuseIdentifier));
        if (!cell)
            cell = HouseTypeAnalyzeAndNowChooseTC::loadFromNib();
        cell->initViewWithData(houseTypeDetailDic_);
        return cell;
    }
    case Section::ChooseNow: {
        auto* cell = static_cast<NowChooseTableViewCell*>(
            tableView.dequeueReusableCellWithIdentifier(NowChooseTableViewCell::kReuseIdentifier));
        if (!cell) {
            cell = NowChooseTableViewCell::loadFromNib();
            if (kit::Button* button = cell->instantSelect) {
                button->setCornerRadius(4);
                button->setBorder(1, AppStyle::Colour::action);
                button->setClipsToBounds(false);
                button->setBackgroundColor(AppStyle::Colour::white);
            }
        }
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        cell->setDelegate(kit::sharedFrom(this));
        return cell;
    }
    case Section::OtherTypes: {
        auto* cell = static_cast<ApartmentPicCell*>(
            tableView.dequeueReusableCellWithIdentifier(ApartmentPicCell::kReuseIdentifier));
        if (!cell)
            cell = ApartmentPicCell::loadFromNib();
        cell->setHousetypeData(ot_housetype_.at(0));
        cell->setPhotos();
        return cell;
    }
    case Section::SameArea: break;
    }
    auto* cell = static_cast<RecommendHousesCell*>(
        tableView.dequeueReusableCellWithIdentifier(RecommendHousesCell::kReuseIdentifier));
    if (!cell)
        cell = RecommendHousesCell::loadFromNib();
    cell->setEqualhouse(equalhouse_);
    cell->recommendHousesCellSetPhotos();
    return cell;
}

double HouseModelDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    switch (sectionKind(indexPath.section)) {
    case Section::Figures: return ModeCell::kRowHeight;
    case Section::Analysis: return HouseTypeAnalyzeAndNowChooseTC::rowHeight(description_.value_or(QString()));
    case Section::ChooseNow: return NowChooseTableViewCell::kRowHeight;
    case Section::OtherTypes: return ApartmentPicCell::kRowHeight;
    case Section::SameArea: break;
    }
    return RecommendHousesCell::kRowHeight;
}

double HouseModelDetailViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    const Section kind = sectionKind(section);
    return kind == Section::OtherTypes || kind == Section::SameArea ? kTitledHeader : kSectionGap;
}

double HouseModelDetailViewController::heightForFooterInSection(kit::TableView&, int)
{
    return kFooter;
}

kit::View* HouseModelDetailViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    const Section kind = sectionKind(section);
    if (kind != Section::OtherTypes && kind != Section::SameArea)
        return nullptr;
    const double width = kit::Window::screenSize().width();
    auto* header = new kit::View(QRectF(0, 0, width, kTitledHeader));
    header->setBackgroundColor(AppStyle::Colour::clear);
    AppStyle::label(header, QRectF(10, 0, width - 20, kTitledHeader), AppStyle::text(14, AppStyle::Colour::body),
                    kind == Section::OtherTypes ? kOtherTypesTitle : kSameAreaTitle)
        ->setBackgroundColor(AppStyle::Colour::clear);
    return header;
}

// Actions.

void HouseModelDetailViewController::markbtnAction(kit::Button*)
{
    if (Screens::opener().signInFirst(*this, kit::sharedFrom(this)))
        return;
    const bool cancel = iscollect_;
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto callback = cancel ? QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus
                                 : QVHttpClientDlegate::Callback::getFavoriteHouseWithStatus;
    const auto delegate = QVReplyBlock::make(callback, this, [this, cancel](bool status, const kit::Value& result) {
        if (cancel)
            getCancelCollectHouseTypeWithStatus(status, result);
        else
            getFavoriteHouseWithStatus(status, result);
    });
    client->setDelegate(delegate);
    if (cancel)
        client->posCancelCollectHouseTypeWithHid(kit::Value(hid_), htype_, kFavouriteTypeUnitType);
    else
        client->postFavoriteHouseWithHid(kit::Value(hid_), htype_, kFavouriteTypeUnitType);
}

void HouseModelDetailViewController::finishLoginAndBack()
{
    initLoadHttpData();
}

void HouseModelDetailViewController::getFavoriteHouseWithStatus(bool status, const kit::Value& result)
{
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kToggleFailure, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    iscollect_ = true;
    showFavouriteState();
    AppStyle::Hud::success(reply.message());
}

void HouseModelDetailViewController::getCancelCollectHouseTypeWithStatus(bool status, const kit::Value& result)
{
    // On a failure the mark stays; the user learns why.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kToggleFailure, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    iscollect_ = false;
    showFavouriteState();
    AppStyle::Hud::success(reply.message());
}

void HouseModelDetailViewController::sharedbtnAction(kit::Button*)
{
    shareAllButtonClickHandler(nullptr);
}

QString HouseModelDetailViewController::shareTextFor(const kit::Value& dic)
{
    // A unit type without its total says so rather than offering it for nothing.
    const auto total = kit::Money::fromValue(dic["totalprice"]);
    QString summary = kit::stringWithFormat(QStringLiteral("%@%@，位于%@，总价为：%@"),
                                            {CellText::changeString(dic["hname"]), CellText::changeString(dic["tname"]),
                                             CellText::changeString(dic["areaname"]),
                                             total ? total->fixed(2) + QStringLiteral("元") : QStringLiteral("--")});
    if (summary.size() > kShareSummaryLimit)
        summary = summary.left(kShareSummaryLimit);
    const QString link = CellText::changeString(dic["shareurl"]);
    return link.isEmpty() ? summary : kit::stringWithFormat(QStringLiteral("%@ %@"), {summary, link});
}

void HouseModelDetailViewController::shareAllButtonClickHandler(kit::View* anchor)
{
    ShareHandOff::show(anchor ? anchor : view(),
                       ShareHandOff::content(shareText(), QUrl(headerImageAddress()), QStringLiteral("户型推荐"),
                                             CellText::changeString(houseTypeDetailDic_["shareurl"])));
}

void HouseModelDetailViewController::topImgTap()
{
    const QString address = headerImageAddress();
    if (!address.isEmpty())
        tapImage({address});
}

void HouseModelDetailViewController::tapImage(const QStringList& addresses)
{
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    for (const QString& address : addresses) {
        // The source view belongs to the page, hidden: the browser grows the picture out of it.
        auto* source = new kit::ImageView(headerImage_ ? headerImage_->frame() : QRectF());
        source->setHidden(true);
        view()->addSubview(source);
        photos.push_back(PBPhoto::loading(QUrl(QVImageUtil::getActImageUrl(address, 12, 1)), placeholder, source));
    }
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    browser->setCurrentPhotoIndex(0);
    browser->show();
    photoBrowser_ = browser;
}

void HouseModelDetailViewController::callPhone(kit::Button*)
{
    const QString text = phoneText();
    if (houseTypeDetailDic_["phone"].isNothing() || text.isEmpty()) {
        AppStyle::Hud::failure(kNoPhone);
        return;
    }
    toCallPhone(text);
}

void HouseModelDetailViewController::toCallPhone(const QString& number)
{
    kit::UrlOpener::open(QUrl(QStringLiteral("telprompt:") + number));
}

void HouseModelDetailViewController::callSaleHouse(kit::Button*)
{
    const kit::Value consultants = houseTypeDetailDic_["lineuse"];
    if (!hasRows(consultants)) {
        AppStyle::Hud::failure(kNoConsultant);
        return;
    }
    auto list = std::make_shared<CallSaleViewController>();
    list->setDatas(consultants);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(list, true);
}

void HouseModelDetailViewController::toLookHouseCasting(kit::Button*)
{
    toCallPhone(AppConfig::kServiceHotline + QStringLiteral(",1"));
}

void HouseModelDetailViewController::calculatorHandle()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<FangDaiViewController>(), true);
}

void HouseModelDetailViewController::nowChooseAction()
{
    auto grid = std::make_shared<HouseRoomVC>();
    grid->setHtype(htype_);
    grid->setHouseDic(houseTypeDetailDic_);
    grid->setPhoneNum(phoneText());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(grid, true);
}

void HouseModelDetailViewController::counselorsSelectPersonUsername(const QString& username)
{
    auto chat = std::make_shared<ChatViewController>();
    chat->setToUser(username);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(chat, true);
}
