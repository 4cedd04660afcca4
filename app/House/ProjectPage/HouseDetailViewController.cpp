#include "House/ProjectPage/HouseDetailViewController.h"

#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Style/Hud.h"
#include "House/ProjectPage/ProjectPageText.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Helpers/QVImageUtil.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Shell/Screens.h"
#include "House/ProjectPage/DynamicInfoViewController.h"
#include "House/ProjectPage/DynamicListViewController.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "House/ProjectComments/HouseScoreCell.h"
#include "House/ProjectComments/HouseStarRatingVC.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "House/ProjectComments/CommentaryCell.h"
#include "House/ProjectComments/MyCommentaryController.h"
#include "House/ProjectPage/UIChartWebViewCell.h"
#include "House/ProjectPage/ChartHost.h"
#include "House/ProjectPage/UIHouseDetailCells.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "Map/SurroundViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/FangDaiViewController.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>
#include <utility>

using kit::Value;
using Section = HouseDetailSection;

const QStringList HouseDetailViewController::kTitleSource{
    QStringLiteral("独家优惠"),       QStringLiteral("排号"),        QStringLiteral("主力户型"),
    QStringLiteral("项目总平及楼栋"), QStringLiteral("我要评分"),    QStringLiteral("最新评论"),
    QStringLiteral("位置及周边配套"), QStringLiteral("均价走势"),    QStringLiteral("最新动态"),
    QStringLiteral("同区域楼盘"),     QStringLiteral("在线置业顾问")};
const QString HouseDetailViewController::kLoadFailureText = QStringLiteral("数据加载失败");
const QString HouseDetailViewController::kSitePlanScheme = QStringLiteral("testapp");

namespace {

QString telephone(QString number)
{
    number.replace(QStringLiteral("转"), QStringLiteral(","));
    number.remove(u' ');
    return number;
}

using Callback = QVHttpClientDlegate::Callback;
using Client = QVHttpClientWith<QVHttpClientProjectEndpoints, QVHttpClientRoomAndCommentEndpoints>;

// Sends one request (`post` on a new client) whose reply reaches `reply` of the page while the
// page lives; the request holds its client and reply block until it has answered.
template <class Post>
void send(HouseDetailViewController* page, Callback callback,
          void (HouseDetailViewController::*reply)(bool, const Value&), Post post)
{
    auto client = Client::make();
    const auto delegate = QVReplyBlock::make(
        callback, page, [page, reply](bool status, const Value& result) { (page->*reply)(status, result); });
    client->setDelegate(delegate);
    post(*client);
}

// A reused row of `Cell`, or a new one.
template <class Cell>
Cell* dequeue(kit::TableView& table)
{
    auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
    return cell ? cell : Cell::loadFromNib(Cell::kReuseIdentifier);
}

// A row of `Cell` showing what its configure() is given.
template <class Cell, class... Args>
kit::TableViewCell* configured(kit::TableView& table, Args&&... args)
{
    Cell* cell = dequeue<Cell>(table);
    cell->configure(std::forward<Args>(args)...);
    return cell;
}

kit::TableViewCell* offerCell(kit::TableView& table, const Value& offer)
{
    auto* cell = dequeue<UIHouseDetailPreferentialCell>(table);
    cell->configureOffer(offer);
    return cell;
}

// A queue that counts down to its start shows the countdown; one under way, its places.
kit::TableViewCell* queueCell(kit::TableView& table, const Value& queue)
{
    if (!UIHouseDetailPreferentialCell::queueCountsDown(queue))
        return configured<UIHouseDetailArrangeCell>(table, queue);
    auto* cell = dequeue<UIHouseDetailPreferentialCell>(table);
    cell->configureQueue(queue);
    return cell;
}

kit::TableViewCell* scoreCell(kit::TableView& table, const Value& grade)
{
    auto* cell = dequeue<HouseScoreCell>(table);
    cell->imageView()->setImage(kit::Image());
    cell->loadDatas(grade);
    cell->setClipsToBounds(true);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

kit::TableViewCell* commentCell(kit::TableView& table, const Value& comment)
{
    auto* cell = dequeue<CommentaryCell>(table);
    cell->imageView()->setImage(kit::Image());
    cell->loadDatas(comment);
    cell->contentView()->setClipsToBounds(true);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

}  // namespace

// ---- entry ----

const QString HouseDetailViewController::kChartPage = QStringLiteral("sales_bb_chat.html");

HouseDetailViewController::HouseDetailViewController()
    : chart_(std::make_unique<ChartHost>(kChartPage, QStringLiteral("clearChart();")))
{
    // A chart that cannot load holds nothing back; one that loads draws once the detail is here.
    chart_->onLoadEnded = kit::guarded(this, [this](bool loaded) {
        if (!loaded)
            loadSitePlan();
    });
}

HouseDetailViewController::~HouseDetailViewController()
{
    // The web views go (or the chart back to be kept) first, while the page is whole: a chart
    // script still running answers its callback when its view goes, and that callback must find
    // the page as it was, not half gone (the views would otherwise go with the page's view, after
    // the page's own members).
    closing_ = true;
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    chart_.reset();
    delete profileWebView_.data();
}

void HouseDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    initView();
    initData();
    chart_->take(view());
    // A paid order's result page that comes back (a queue place booked from this page) changes
    // what the detail counts: it is asked for again.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_PAY_STATE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification&) { requestDetail(); }));
}

void HouseDetailViewController::initView()
{
    // The title is the project's name, once the detail has come.
    AppStyle::dressPushedScreen(this, QString());
    if (!activityID_.isEmpty()) {
        auto rules = CustomBarButtonItem::initBarButtonWithTarget(
            this, QStringLiteral("规则"), QString(), QString(), QRectF(0, 0, 40, 30),
            [this](kit::Button&) { openRules(); }, AppStyle::Colour::black, AppStyle::Font::button(13));
        // The picture is the button's ground, under its title.
        rules->buttonView()->setBackgroundImage(kit::Image::named(QStringLiteral("house_detail_top_activity_rule")),
                                                kit::Control::Normal);
        navigationItem().setRightBarButtonItem(rules);
    } else {
        auto shareItem = CustomBarButtonItem::initBarButtonWithTarget(this, QString(), QStringLiteral("share_icon"),
                                                                      QString(), QSizeF(20, 40),
                                                                      [this](kit::Button& sender) { share(&sender); });
        shareButton_ = shareItem->buttonView();
        navigationItem().setRightBarButtonItem(shareItem);
    }
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);

    detailTable_->setDataSource(this);
    detailTable_->setDelegate(this);

    createBottomView(htype_ - 1);
    AppStyle::Hud::loading(view(), QStringLiteral("努力加载中..."));
}

void HouseDetailViewController::initData()
{
    model_.isShowExpandle = false;
    model_.htype = htype_;
    requestDetail();
    send(this, Callback::getGetHouseBasicInfo, &HouseDetailViewController::getGetHouseBasicInfo,
         [this](Client& client) { client.postHouseBasicInfoWithHid(hid_, htype_); });
}

void HouseDetailViewController::requestDetail()
{
    send(this, Callback::getHouseDetailWithStatus, &HouseDetailViewController::getHouseDetailWithStatus,
         [this](Client& client) {
             auto stored = [](const QString& key) {
                 return CustomTool::getNotNullString(UserDefaults::readUserDefaultObjectValueForKey(key));
             };
             client.postHouseDetailWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password),
                                                hid_, QString(), stored(UserDefaultKey::usercod), htype_);
         });
}

void HouseDetailViewController::finishLoginAndBack()
{
    initData();
}

// ---- replies ----

void HouseDetailViewController::getHouseDetailWithStatus(bool status, const Value& result)
{
    // A refusal is a failure too: its `data`, if any, is not the project.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kLoadFailureText, .overlay = QVReplyOverlay::Loading});
    if (!reply)
        return;
    houseDetail_ = reply.data().mutableDeepCopy();
    if (auto* title = qobject_cast<kit::Label*>(navigationItem().titleView.data()))
        title->setText(projectpage::text(houseDetail_[QStringLiteral("title")]));

    const bool expanded = model_.isShowExpandle;
    model_ = HouseDetailSectionModel::fromDetail(houseDetail_, htype_);
    model_.isShowExpandle = expanded;
    const Value grade = houseDetail_[QStringLiteral("grade")];
    gradeMutalDic_ = grade.isDictionary() ? grade.mutableDeepCopy() : Value();
    const Value comment = houseDetail_[QStringLiteral("comment")];
    commentArray_ = comment.isArray() ? comment.mutableDeepCopy() : Value();
    isCollect_ = houseDetail_[QStringLiteral("iscollect")].boolValue();
    if (attentionBtn_)
        attentionBtn_->setSelected(isCollect_);
    makeSitePlan();
    if (model_.isContatinChart) {
        chart_->takeOrMake(view(), QRectF(0, 0, projectpage::screenWidth(), 134));
        drawChart();
    } else {
        chart_->release();
    }
    makeMap();
    detailTable_->reloadData();
}

void HouseDetailViewController::getGetHouseBasicInfo(bool status, const Value& result)
{
    // The facts fail quietly: the more-information row shows its fallbacks.
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::dictionary());
    if (!reply)
        return;
    houseBase_ = reply.data();
    detailTable_->reloadData();
}

void HouseDetailViewController::getFavoriteHouseWithStatus(bool status, const Value& result)
{
    favouriteAnswered(status, result, true);
}

void HouseDetailViewController::getCancelCollectHouseTypeWithStatus(bool status, const Value& result)
{
    favouriteAnswered(status, result, false);
}

void HouseDetailViewController::favouriteAnswered(bool status, const Value& result, bool collected)
{
    // A failure changes nothing and says so as an error.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    isCollect_ = collected;
    if (attentionBtn_)
        attentionBtn_->setSelected(collected);
    detailTable_->reloadData();
    AppStyle::Hud::success(reply.message());
}

// ---- the views made once ----

bool HouseDetailViewController::webViewsAvailable()
{
    // A process that did not prepare the web engine shows the page without its two web views.
    return ChartHost::available();
}

void HouseDetailViewController::makeSitePlan()
{
    if (profileWebView_ || !webViewsAvailable())
        return;
    auto* web = new kit::WebView(QRectF(0, 0, projectpage::screenWidth(), 180));
    web->setTag(kSitePlanTag);
    web->setDelegate(this);
    // Kept in the page's view until its row takes it, so it loads whether or not the row shows.
    web->setHidden(true);
    view()->addSubview(web);
    profileWebView_ = web;
    // With a chart to draw, the site plan waits for it: both pages share the engine, and the
    // chart is what the page is waiting on.
    if (!model_.isContatinChart)
        loadSitePlan();
}

void HouseDetailViewController::loadSitePlan()
{
    if (!profileWebView_ || !profileWebView_->requestURL().isEmpty() || profileWebView_->isLoading())
        return;
    profileWebView_->loadRequest(
        kit::stringWithFormat(QStringLiteral("%@app/html/sand-map.html?hid=%@&htype=%d&ios=1"),
                              {ApiServerRoot(), QString::fromUtf8(QUrl::toPercentEncoding(hid_)), htype_}));
}

kit::WebView* HouseDetailViewController::chartWebView() const
{
    return chart_ ? chart_->view() : nullptr;
}

void HouseDetailViewController::drawChart()
{
    chartDrawn_ = false;
    if (!chart_->view() || !houseDetail_.isDictionary())
        return;
    chart_->draw(chartScript(houseDetail_[QStringLiteral("averagepricechats")]),
                 kit::guarded(this, [this](const Value& drawn) {
                     if (!closing_)
                         chartAnswered(drawn);
                 }));
}

void HouseDetailViewController::chartAnswered(const Value& drawn)
{
    chartDrawn_ = drawn.isNumber();
    // The site plan shares the engine and waits for the chart, drawn or not.
    loadSitePlan();
}

QString HouseDetailViewController::chartScript(const Value& points)
{
    Value times = Value::array();
    Value prices = Value::array();
    for (const Value& point : points.elements()) {
        times.append(projectpage::text(point[QStringLiteral("AdjustTime")]));
        prices.append(static_cast<long long>(projectpage::integer(point[QStringLiteral("AveragePrice")])));
    }
    // Handed over as JSON, never spliced into the script as text: whatever the server's texts
    // hold stays data.
    const Value data = Value::dictionary({{QStringLiteral("times"), times}, {QStringLiteral("prices"), prices}});
    QString json = QString::fromUtf8(data.toJson());
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return QStringLiteral("show(%1);").arg(json);
}

void HouseDetailViewController::makeMap()
{
    if (mapView_)
        return;
    coordinate_.reset();
    // "longitude,latitude"; anything else leaves the project without a point.
    const QStringList parts = projectpage::text(houseDetail_[QStringLiteral("coordinate")]).split(u',');
    if (parts.size() >= 2) {
        bool lngOk = false;
        bool latOk = false;
        const double lng = parts.front().trimmed().toDouble(&lngOk);
        const double lat = parts.back().trimmed().toDouble(&latOk);
        kit::Coordinate point{lat, lng};
        if (lngOk && latOk && std::isfinite(lat) && std::isfinite(lng) && std::abs(lat) <= 85 && std::abs(lng) <= 180 &&
            !(lat == 0 && lng == 0))
            coordinate_ = point;
    }
    auto* map = new kit::MapView(QRectF(0, 0, projectpage::screenWidth() - 20, 167));
    map->setDelegate(this);
    map->setHidden(true);
    view()->addSubview(map);
    mapView_ = map;
    if (coordinate_) {
        map->setZoomLevel(15);
        map->setCenterCoordinate(*coordinate_, true);
        pin_ = std::make_shared<kit::PointAnnotation>();
        pin_->setCoordinate(*coordinate_);
        map->addAnnotation(pin_);
    }
}

kit::AnnotationView* HouseDetailViewController::viewForAnnotation(kit::MapView* map,
                                                                  const std::shared_ptr<kit::Annotation>& annotation)
{
    static const QString identifier = QStringLiteral("annotation");
    kit::AnnotationView* pin = map->dequeueReusableAnnotationView(identifier);
    if (!pin) {
        auto* view = new kit::AnnotationView(identifier);
        auto* picture = new kit::ImageView(QRectF(0, 0, 24, 32));
        picture->setImage(kit::Image::named(QStringLiteral("location2")));
        view->setFrame(QRectF(0, 0, 24, 32));
        view->addSubview(picture);
        view->setCenterOffset(QPointF(0, -16));
        pin = view;
    }
    pin->setAnnotation(annotation);
    return pin;
}

void HouseDetailViewController::onClickedMapBlank(kit::MapView*, const kit::Coordinate&)
{
    openSurroundings();
}

// ---- web views ----

std::optional<QString> HouseDetailViewController::sitePlanBuilding(const QString& url)
{
    const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
    const QStringList parts = decoded.split(u':');
    // Only the site plan's own links name a building; every other address is an ordinary load.
    if (parts.size() < 2 || parts.front().compare(kSitePlanScheme, Qt::CaseInsensitive) != 0 ||
        parts.at(1).contains(u'&') || parts.back().trimmed().isEmpty())
        return std::nullopt;
    return parts.back().trimmed();
}

bool HouseDetailViewController::shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                                           kit::WebViewNavigationType)
{
    if (webView.tag() != kSitePlanTag)
        return true;
    if (const auto bid = sitePlanBuilding(url)) {
        buildingSelect(*bid);
        return false;
    }
    return true;
}

void HouseDetailViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    sitePlanLoaded_ = sitePlanLoaded_ || webView.tag() == kSitePlanTag;
}

void HouseDetailViewController::didFailLoadWithError(kit::WebView&, const kit::Error&) {}

// ---- the summary ----

Value HouseDetailViewController::buildingDic()
{
    if (!buildingDic_.isNothing())
        return buildingDic_;
    // Made only from a detail that arrived: a summary of empty texts would stand for no project.
    if (!houseDetail_.isDictionary())
        return Value();
    auto notNull = [this](const char* key) {
        return CustomTool::getNotNullString(houseDetail_[QString::fromLatin1(key)]);
    };
    buildingDic_ = Value::dictionary({
        {QStringLiteral("averageprice"), projectpage::price(houseDetail_[QStringLiteral("averageprive")])},
        {QStringLiteral("areaname"), notNull("areaname")},
        {QStringLiteral("business"), notNull("business")},
        {QStringLiteral("name"), notNull("title")},
        {QStringLiteral("features"), notNull("featuresStr")},
        {QStringLiteral("imgurl"), notNull("imgurl")},
        {QStringLiteral("hid"), notNull("hid")},
        {QStringLiteral("htype"), QString::number(htype_)},
    });
    return buildingDic_;
}

// ---- table ----

int HouseDetailViewController::numberOfSections(kit::TableView&)
{
    return HouseDetailSectionModel::kSections;
}

int HouseDetailViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    return model_.rows(HouseDetailSectionModel::at(section));
}

double HouseDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return model_.rowHeight(HouseDetailSectionModel::at(indexPath.section), indexPath.row);
}

double HouseDetailViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return model_.headerHeight(HouseDetailSectionModel::at(section));
}

double HouseDetailViewController::heightForFooterInSection(kit::TableView&, int section)
{
    return model_.footerHeight(HouseDetailSectionModel::at(section));
}

kit::View* HouseDetailViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    return createHeaderView(HouseDetailSectionModel::at(section));
}

bool HouseDetailViewController::headerSticksInSection(kit::TableView&, int section)
{
    // The photo scrolls away with the name, price and facts under it; the bars of the later
    // sections stay over their rows.
    return HouseDetailSectionModel::at(section) != HouseDetailSection::Summary;
}

QString HouseDetailViewController::favorableLine(const Value& detail)
{
    if (!detail.isDictionary())
        return QString();
    auto part = [&](const char* key, const QString& name) {
        const QString value = CellText::changeString(detail[QString::fromLatin1(key)]);
        return value.isEmpty() ? QString() : name + value + QStringLiteral("%    ");
    };
    return part("allfund", QStringLiteral("全款")) + part("mortgage", QStringLiteral("按揭")) +
        part("staging", QStringLiteral("分期")) + projectpage::text(detail[QStringLiteral("favorable")]);
}

kit::Value HouseDetailViewController::joinedUnitTypes(const Value& detail)
{
    Value tiles = Value::array();
    for (const Value& group : detail[QStringLiteral("housetype")].elements())
        for (const Value& type : group[QStringLiteral("data")].elements())
            tiles.append(type);
    return tiles;
}

kit::TableViewCell* HouseDetailViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                     const kit::IndexPath& indexPath)
{
    const int row = indexPath.row;
    const Value& d = houseDetail_;
    switch (HouseDetailSectionModel::at(indexPath.section)) {
    case Section::Summary:
        if (row == 0)
            return configured<UIHouseDetailBaseCell>(table, d, htype_, model_.isShowExpandle, this);
        return configured<UIHouseDetailMoreCell>(table, houseBase_, htype_, this);
    case Section::Offer:
        if (row == 1)
            return configured<UIHouseDetailLinkCell>(table, QStringLiteral("查看优惠列表"));
        return offerCell(table, d[QStringLiteral("newfavorable")]);
    case Section::Queue: return queueCell(table, d[QStringLiteral("rownumber")]);
    case Section::UnitTypes:
        return configured<UIHouseDetailUnitTypesCell>(table, joinedUnitTypes(d), model_.residential(), this);
    case Section::SitePlan: return configured<UIHouseDetailWebViewCell>(table, profileWebView_.data());
    case Section::Rating:
        if (!model_.hasGrade)
            return configured<UIHouseDetailEmptyCell>(table, QStringLiteral("当前没有评分，去评个分吧！"), 15.0);
        return scoreCell(table, gradeMutalDic_);
    case Section::Comments:
        if (model_.commentCount == 0)
            return configured<UIHouseDetailEmptyCell>(table, QStringLiteral("当前没有评论，去评论吧！"), 14.0);
        return commentCell(table, commentArray_.at(row));
    case Section::Map:
        return configured<UIHouseDetailMapCell>(table, projectpage::text(d[QStringLiteral("address")]), mapView_.data(),
                                                coordinate_.has_value(), this);
    case Section::Chart:
        return configured<UIChartWebViewCell>(table, d[QStringLiteral("averageprive")],
                                              d[QStringLiteral("averagepricechats")], chartWebView());
    case Section::Dynamic:
        CustomTool::analyticsEvent(QStringLiteral("housedetails_dongtai"));
        if (row == 1)
            return configured<UIHouseDetailLinkCell>(table, QStringLiteral("查看更多楼盘动态"));
        return configured<UIHouseDetailDynamicCell>(table, d[QStringLiteral("stnew")]);
    case Section::SameArea: return configured<UIHouseDetailSameAreaCell>(table, d[QStringLiteral("equalhouse")], this);
    case Section::Consultants:
        return configured<UIHouseDetailConsultantsCell>(table, d[QStringLiteral("lineuser")], this);
    }
    return new kit::TableViewCell(kit::TableViewCell::Style::Default);
}

// ---- actions ----

void HouseDetailViewController::pushScreen(const kit::Ref<kit::ViewController>& screen, bool animated)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, animated);
}

void HouseDetailViewController::collect(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_collect"));
    if (signInFirst())
        return;
    if (isCollect_)
        send(this, Callback::getCancelCollectHouseTypeWithStatus,
             &HouseDetailViewController::getCancelCollectHouseTypeWithStatus,
             [this](Client& client) { client.posCancelCollectHouseTypeWithHid(hid_, htype_, 1); });
    else
        send(this, Callback::getFavoriteHouseWithStatus, &HouseDetailViewController::getFavoriteHouseWithStatus,
             [this](Client& client) { client.postFavoriteHouseWithHid(hid_, htype_, 1); });
}

bool HouseDetailViewController::signInFirst()
{
    return Screens::opener().signInFirst(*this, kit::sharedFrom(this));
}

QString HouseDetailViewController::shareText(const Value& detail)
{
    const Value link = detail[QStringLiteral("shareurl")];
    const QString linkText =
        link.isNothing() ? QString() : kit::stringWithFormat(QStringLiteral("详情：%@"), {projectpage::text(link)});
    QString value = kit::stringWithFormat(QStringLiteral("%@，位于%@，均价:%@元/平方米 %@"),
                                          {projectpage::text(detail[QStringLiteral("title")]),
                                           projectpage::text(detail[QStringLiteral("areaname")]),
                                           projectpage::price(detail[QStringLiteral("averageprive")]), linkText});
    if (value.size() > 235)
        value = value.left(235);
    return value;
}

void HouseDetailViewController::share(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_share"));
    const QString content = shareText(houseDetail_);
    const Value link = houseDetail_[QStringLiteral("shareurl")];
    kit::ShareSheet::Content sheet = ShareHandOff::content(
        content, QUrl(projectpage::root() + projectpage::text(buildingDic()[QStringLiteral("imgurl")])),
        QStringLiteral("楼盘推荐"), QString());
    sheet.defaultContent = content;
    sheet.url = QUrl(link.isNothing() ? AppConfig::kWebsite : projectpage::text(link));
    ShareHandOff::show(view(), sheet, {QStringLiteral("分享成功！"), false});
}

void HouseDetailViewController::callAlert(const QString& message, int tag)
{
    auto* alert = new kit::Alert(QString(), message, nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(tag);
    const QString phone = projectpage::text(houseDetail_[QStringLiteral("phone")]);
    alert->onClickedButton = [tag, phone](kit::Alert&, int index) {
        if (index != 1)
            return;
        const QString number = tag == 1 ? telephone(phone) : AppConfig::kServiceHotline + QStringLiteral(",1");
        kit::UrlOpener::open(QUrl(QStringLiteral("tel:") + number));
    };
    alert->show();
}

void HouseDetailViewController::freeCar(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_call_car"));
    callAlert(AppConfig::kServiceHotline + QStringLiteral(" 转 1"), 0);
}

void HouseDetailViewController::sale(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_call_home"));
    callAlert(projectpage::text(houseDetail_[QStringLiteral("phone")]), 1);
}

void HouseDetailViewController::compare(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    auto screen = std::make_shared<HousingContrastViewController>();
    screen->setHid(hid_);
    screen->setHtype(htype_);
    screen->setFlag(1);
    pushScreen(screen, false);
}

void HouseDetailViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (QPointer<kit::Label> badge = contrastLabel_) {
        HouseListSQ().readHouseContrastList(kit::guarded(badge.data(), [badge](const Value& rows) {
            badge->setText(QString::number(rows.count()));
            badge->setHidden(rows.count() == 0);
        }));
    }
}

void HouseDetailViewController::addCompare(kit::Button*)
{
    if (contrastLabel_)
        contrastLabel_->setHidden(false);
    // Nothing to add before the project has loaded; the store still says whether it is listed.
    const Value summary = buildingDic();
    Value copy;
    if (summary.isDictionary()) {
        copy = summary.mutableDeepCopy();
        const std::pair<const char*, const char*> renames[] = {
            {"area", "areaname"}, {"pic", "imgurl"}, {"housename", "name"}, {"houseid", "hid"}};
        for (const auto& [from, to] : renames)
            if (summary.contains(QString::fromLatin1(from)))
                copy.set(QString::fromLatin1(to), summary[QString::fromLatin1(from)]);
        if (summary.contains(QStringLiteral("price"))) {
            QString price = kit::stringWithFormat(QStringLiteral("%@"), {summary[QStringLiteral("price")]});
            const QStringList parts = price.split(u'/');
            if (parts.size() == 2) {
                price = kit::stringWithFormat(QStringLiteral("%@元/平"), {parts.at(1)});
                copy.set(QStringLiteral("price"), price);
            }
            copy.set(QStringLiteral("averageprice"), price);
        }
        if (projectpage::text(copy[QStringLiteral("hid")]).isEmpty())
            copy.set(QStringLiteral("hid"), hid_);
    }
    // The check and the addition are one job of the compare list's store, so a second tap
    // before the first is written finds the project listed.
    const bool loaded = copy.isDictionary();
    auto added = kit::guarded(this, [this, loaded](const HouseListSQ::ContrastAddition& outcome) {
        if (outcome.listedBefore) {
            AppStyle::Hud::success(QStringLiteral("已添加"));
            return;
        }
        if (!loaded) {
            AppStyle::Hud::failure(kLoadFailureText);
            if (contrastLabel_)
                contrastLabel_->setHidden(outcome.count == 0);
            return;
        }
        AppStyle::Hud::success(QStringLiteral("成功添加"));
        if (contrastLabel_)
            contrastLabel_->setText(QString::number(outcome.count));
    });
    HouseListSQ().addToContrastList(hid_, copy, added);
}

void HouseDetailViewController::calculate(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_calculate"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    pushScreen(std::make_shared<FangDaiViewController>());
}

void HouseDetailViewController::showExpandle(kit::Button* sender)
{
    if (sender->tag() == 0)
        model_.isShowExpandle = true;
    else if (sender->tag() == 1)
        model_.isShowExpandle = false;
    detailTable_->reloadData();
}

void HouseDetailViewController::gps(kit::Button*)
{
    if (!coordinate_)
        return;
    const QUrl baiduMap(QStringLiteral("baidumap://map/"));
    if (!kit::UrlOpener::canOpen(baiduMap)) {
        auto* alert = new kit::Alert(QString(), QStringLiteral("您未安装百度地图，请先安装百度地图"), nullptr,
                                     QStringLiteral("确定"));
        alert->show();
        return;
    }
    QUrl route(QStringLiteral("baidumap://map/direction"));
    route.setQuery(QStringLiteral("destination=latlng:%1,%2|name:%3&mode=driving&src=quvan")
                       .arg(coordinate_->latitude, 0, 'f', 6)
                       .arg(coordinate_->longitude, 0, 'f', 6)
                       .arg(projectpage::text(houseDetail_[QStringLiteral("address")])));
    kit::UrlOpener::open(route);
}

void HouseDetailViewController::showPicture(kit::Button* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    for (const QString& path : pictures_)
        photos.push_back(
            PBPhoto::loading(QUrl(QVImageUtil::getActImageUrl(projectpage::root() + path, 12, 1)), placeholder));
    if (photos.empty())
        return;
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    browser->setPhotosTypes(houseDetail_[QStringLiteral("picture")]);
    browser->setCurrentPhotoIndex(static_cast<unsigned>(std::clamp(sender->tag(), 0, int(photos.size()) - 1)));
    browser->showWithToolBar();
    photoBrowser_ = browser;
}

void HouseDetailViewController::selectHouse(kit::Button* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    if (sender->tag() == -101) {
        pushScreen(Screens::opener().roomSubscription(hid_, htype_, houseDetail_));
        return;
    }
    const Value tiles = joinedUnitTypes(houseDetail_);
    if (sender->tag() < 0 || sender->tag() >= static_cast<int>(tiles.count()))
        return;
    const Value tile = tiles.at(sender->tag());
    auto screen = std::make_shared<HouseModelDetailViewController>();
    screen->setHid(projectpage::text(tile[QStringLiteral("aid")]));
    screen->setHtype(htype_);
    screen->setHouseDic(buildingDic());
    screen->setGetDic(tile);
    pushScreen(screen);
}

void HouseDetailViewController::sameAreaHouseClick(kit::Button* sender)
{
    const Value tiles = houseDetail_[QStringLiteral("equalhouse")];
    if (sender->tag() < 0 || sender->tag() >= static_cast<int>(tiles.count()))
        return;
    auto screen = std::make_shared<HouseDetailViewController>();
    screen->setHid(projectpage::text(tiles.at(sender->tag())[QStringLiteral("hid")]));
    screen->setHtype(htype_);
    pushScreen(screen);
}

void HouseDetailViewController::chat(kit::Button* sender)
{
    const Value tiles = houseDetail_[QStringLiteral("lineuser")];
    if (sender->tag() < 0 || sender->tag() >= static_cast<int>(tiles.count()))
        return;
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    auto screen = std::make_shared<ChatViewController>();
    screen->setToUser(projectpage::text(tiles.at(sender->tag())[QStringLiteral("username")]));
    pushScreen(screen);
}

void HouseDetailViewController::houseStarRating()
{
    // Rating and commenting open without asking for an account: what a signed-out buyer sends is
    // the server's to judge, and the screen shows its answer.
    auto screen = std::make_shared<HouseStarRatingVC>();
    screen->setHid(projectpage::text(houseDetail_[QStringLiteral("hid")]));
    screen->setHtype(htype_);
    screen->setCommitStarRatingSuccess(kit::guarded(this, [this] { requestDetail(); }));
    pushScreen(screen);
}

void HouseDetailViewController::myComment(kit::Button*)
{
    auto screen = std::make_shared<MyCommentaryController>();
    screen->setCommitNewCommentSuccess(kit::guarded(this, [this] { requestDetail(); }));
    screen->setHid(projectpage::text(houseDetail_[QStringLiteral("hid")]));
    screen->setHtype(htype_);
    screen->setTitleStr(projectpage::text(houseDetail_[QStringLiteral("title")]));
    screen->setUrlstring(QStringLiteral("newhouse/comment/list"));
    screen->setUrlCommit(QStringLiteral("newhouse/comment/add"));
    pushScreen(screen);
}

void HouseDetailViewController::openRules()
{
    pushScreen(Screens::opener().referralRules(activityID_));
}

void HouseDetailViewController::openSurroundings()
{
    // Without a point there are no surroundings to show.
    if (!coordinate_)
        return;
    auto screen = std::make_shared<SurroundViewController>();
    screen->setTitle(projectpage::text(houseDetail_[QStringLiteral("title")]));
    screen->setX(coordinate_->latitude);
    screen->setY(coordinate_->longitude);
    pushScreen(screen);
}

void HouseDetailViewController::buildingSelect(const QString& bid)
{
    auto screen = std::make_shared<FloorChooseHouseVC>();
    screen->setDataDic(
        Value::dictionary({{QStringLiteral("htype"), QStringLiteral("1")},
                           {QStringLiteral("bid"), bid},
                           {QStringLiteral("hid"), hid_},
                           {QStringLiteral("phone"), projectpage::text(houseDetail_[QStringLiteral("phone")])},
                           {QStringLiteral("title"), projectpage::text(houseDetail_[QStringLiteral("title")])}}));
    pushScreen(screen);
}

void HouseDetailViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Section section = HouseDetailSectionModel::at(indexPath.section);
    const int row = indexPath.row;
    const Value& d = houseDetail_;
    if (section == Section::Dynamic && model_.isContainDynamic) {
        if (row == 0) {
            auto screen = std::make_shared<DynamicInfoViewController>();
            screen->setHid(projectpage::text(d[QStringLiteral("stnew")][QStringLiteral("id")]));
            pushScreen(screen);
        } else {
            auto screen = std::make_shared<DynamicListViewController>();
            screen->setHid(hid_);
            screen->setTitle1(projectpage::text(d[QStringLiteral("title")]));
            screen->setPhone(projectpage::text(d[QStringLiteral("phone")]));
            pushScreen(screen);
        }
    }
    if (section == Section::Queue && model_.isContainRowNumber) {
        if (projectpage::integer(d[QStringLiteral("rownumber")][QStringLiteral("rtype")]) == 2) {
            AppStyle::Hud::success(QStringLiteral("排号暂未开始"));
        } else {
            pushScreen(Screens::opener().queueNumber(QString::number(htype_), d));
        }
    }
    if (section == Section::Offer && model_.isNewFavorable) {
        if (row == 1) {
            CustomTool::analyticsEvent(QStringLiteral("housedetails_taoyouhui"));
            pushScreen(Screens::opener().offers(hid_, QString::number(htype_)));
        } else {
            const Value offer = d[QStringLiteral("newfavorable")];
            Value details = offer.isDictionary() ? offer.mutableDeepCopy() : Value::dictionary();
            details.set(QStringLiteral("id"), offer[QStringLiteral("fid")]);
            const Value ftype = offer[QStringLiteral("ftype")];
            // A JSON null is an offer without a kind; a missing `ftype` counts as 0 (a coupon).
            if (ftype.isNull()) {
                pushScreen(Screens::opener().offerInfo(3, details));
            } else if (projectpage::integer(ftype) == 2) {
                pushScreen(Screens::opener().groupOffer(details));
            } else if (projectpage::integer(ftype) == 3 || projectpage::integer(ftype) == 4) {
                pushScreen(Screens::opener().offerInfo(2, details));
            } else {
                pushScreen(Screens::opener().couponOffer(details));
            }
        }
    }
    if (section == Section::Map) {
        CustomTool::analyticsEvent(QStringLiteral("housedetails_zhoubian"));
        openSurroundings();
    }
}
