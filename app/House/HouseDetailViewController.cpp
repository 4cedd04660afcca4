/*
 * Runs the page of one building project. It requests the detail and the basic facts, turns the
 * detail into the flags and counts of a section model, and lets the table derive its rows, heights
 * and headers from that model. houseDetail_ is the shared source for rows, headers and actions,
 * and an accepted reply replaces it whole. The site plan, chart and map are made once per page,
 * wait hidden in the page's view and move into their rows when these are built. The chart can
 * outlast the page: a loaded one is handed on to the next project.
 */
#include "HouseDetailViewController.h"

#include "AppShell/AppStyle.h"
#include "AppShell/BlackHUDHelper.h"
#include "AppShell/CellText.h"
#include "AppShell/CustomBarButtonItem.h"
#include "AppShell/CustomTool.h"
#include "AppShell/HouseListSQ.h"
#include "AppShell/PBPhoto.h"
#include "AppShell/PBPhotoBrowser.h"
#include "AppShell/QVImageUtil.h"
#include "AppShell/QuvanExtentionImgV.h"
#include "AppShell/UserDefaults.h"
#include "AppShell/AppConfig.h"
#include "Deal/BayNumViewController.h"
#include "Deal/FavorableDetailViewController.h"
#include "Deal/GroupDetailViewController.h"
#include "Deal/HouseRoomsubscribeVC.h"
#include "Deal/PreferentialInfoViewController.h"
#include "Deal/PreferentialViewController.h"
#include "House/DynamicInfoViewController.h"
#include "House/DynamicListViewController.h"
#include "House/FloorChooseHouseVC.h"
#include "House/HouseModelDetailViewController.h"
#include "House/HouseScoreCell.h"
#include "House/HouseStarRatingVC.h"
#include "House/HousingContrastViewController.h"
#include "House/CommentaryCell.h"
#include "House/MyCommentaryController.h"
#include "House/UIChartWebViewCell.h"
#include "House/UIHouseDetailCells.h"
#include "House/UIHouseDetailPreferentialCell.h"
#include "IMChat/ChatViewController.h"
#include "Map/SurroundViewController.h"
#include "Network/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Tools/FangDaiViewController.h"
#include "Wallet/RuleViewController.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Paths.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>
#include <utility>

using kit::Value;

// Indexed by section minus 1, because section 0 carries the photos: section 3 takes entry 2,
// "主力户型". The order therefore has to follow the section numbers. Section 5 uses a text of its own,
// but its entry must stay to keep the later ones in place.
const QStringList HouseDetailViewController::kTitleSource{
    QStringLiteral("独家优惠"),       QStringLiteral("排号"),        QStringLiteral("主力户型"),
    QStringLiteral("项目总平及楼栋"), QStringLiteral("我要评分"),    QStringLiteral("最新评论"),
    QStringLiteral("位置及周边配套"), QStringLiteral("均价走势"),    QStringLiteral("最新动态"),
    QStringLiteral("同区域楼盘"),     QStringLiteral("在线置业顾问")};
const QString HouseDetailViewController::kLoadFailureText = QStringLiteral("数据加载失败");
const QString HouseDetailViewController::kServiceHotline = QStringLiteral("4000281133");
const QString HouseDetailViewController::kSitePlanScheme = QStringLiteral("testapp");

// ---- the section model ----

int HouseDetailSectionModel::rows(int section) const
{
    // A section disappears by having no rows, since the table is told the same number of sections
    // whatever the project holds. The numbers used here are the ones cellForRowAtIndexPath,
    // createHeaderView and didSelectRowAtIndexPath test, so a moved section has to be moved in all
    // of them.
    switch (section) {
    case 0: return isShowExpandle ? 2 : 1;
    case 1: return isNewFavorable ? 2 : 0;
    case 2: return isContainRowNumber ? 1 : 0;
    case 3: return isContainHouseType ? 1 : 0;
    case 4: return residential() && issandmap ? 1 : 0;
    case 5: return residential() ? 1 : 0;
    // One row remains without comments, to hold the hint that invites the first one. Three
    // comments give three rows, none gives one.
    case 6: return residential() ? std::max(commentCount, 1) : 0;
    case 7: return 1;
    case 8: return isContatinChart ? 1 : 0;
    case 9: return isContainDynamic ? 2 : 0;
    case 10: return isContainOtherHouse ? 1 : 0;
    default: return 0;
    }
}

double HouseDetailSectionModel::rowHeight(int section, int row) const
{
    switch (section) {
    // Collapsed, the summary is 266 high; expanded, its expand button is hidden and the row loses
    // 26, while the second row of 359 with the basic facts appears below it.
    case 0: return row == 0 ? (isShowExpandle ? 240 : 266) : 359;
    case 1: return row == 0 ? 66 : 44;
    case 2: return 66;
    case 3: return isContainHouseType ? 178 : kHidden;
    case 4: return 180;
    // The 44 belongs to the one-line hint that stands in for a missing grade.
    // cellForRowAtIndexPath picks the cell by the same hasGrade flag, so height and content change
    // together; the comment row below does the same with commentCount.
    case 5: return hasGrade ? 105 : 44;
    case 6: return commentCount > 0 ? 80 : 44;
    case 7: return 250;
    case 8: return 178;
    case 9: return row == 0 ? 88 : 44;
    case 10: return 200;
    default: return isContainLineUser ? 144 : kHidden;
    }
}

double HouseDetailSectionModel::headerHeight(int section) const
{
    switch (section) {
    case 0: return kPhotoHeaderHeight;
    case 1: return isNewFavorable ? kHeaderHeight : kHidden;
    case 2: return isContainRowNumber ? kHeaderHeight : kHidden;
    case 3: return isContainHouseType ? kHeaderHeight : kHidden;
    // A residential project without a site plan gets the reduced height kHiddenSitePlan, although
    // hasHeaderView still answers true for it. A bar is therefore built here, and reusableHeader
    // has turned clipping on for it.
    case 4: return residential() && issandmap ? kHeaderHeight : kHiddenSitePlan;
    case 5: return residential() && hasGrade ? kHeaderHeight : kHidden;
    case 6: return residential() ? kHeaderHeight : kHidden;
    case 7: return kHeaderHeight;
    case 8: return isContatinChart ? kHeaderHeight : kHidden;
    case 9: return isContainDynamic ? kHeaderHeight : kHidden;
    case 10: return isContainOtherHouse ? kHeaderHeight : kHidden;
    default: return kHidden;
    }
}

double HouseDetailSectionModel::footerHeight(int section) const
{
    // The last section leaves room above the bottom bar.
    return section == kSections - 1 ? 44 : kHidden;
}

bool HouseDetailSectionModel::hasHeaderView(int section) const
{
    // Answers whether createHeaderView builds a bar, which is a separate question from its height.
    // Sections 5, 6 and 10 fall to the default and get a bar even when headerHeight gives them
    // kHidden, so a change of visibility has to be made in headerHeight as well.
    switch (section) {
    case 1: return isNewFavorable;
    case 2: return isContainRowNumber;
    case 3: return isContainHouseType;
    case 4: return residential();
    case 8: return isContatinChart;
    case 9: return isContainDynamic;
    case 11: return isContainLineUser;
    default: return true;
    }
}

// ---- replies ----

class HouseDetailViewController::Replies : public QVHttpClientDlegateOf<Replies> {
public:
    // Stands between the HTTP client and the page, so that the client never holds the page itself.
    // Each reply is passed on under the same name while the page exists.
    explicit Replies(HouseDetailViewController* page) : page_(page) {}

    void getHouseDetailWithStatus(bool status, const Value& result) override
    {
        if (page_)
            page_->getHouseDetailWithStatus(status, result);
    }
    void getGetHouseBasicInfo(bool status, const Value& result) override
    {
        if (page_)
            page_->getGetHouseBasicInfo(status, result);
    }
    void getFavoriteHouseWithStatus(bool status, const Value& result) override
    {
        if (page_)
            page_->getFavoriteHouseWithStatus(status, result);
    }
    void getCancelCollectHouseTypeWithStatus(bool status, const Value& result) override
    {
        if (page_)
            page_->getCancelCollectHouseTypeWithStatus(status, result);
    }

private:
    // Qt clears this pointer when the page is destroyed, which is what makes a late reply end in
    // the checks above instead of reaching a deleted page.
    QPointer<HouseDetailViewController> page_;
};

namespace {

double screenWidth()
{
    return kit::Window::screenSize().width();
}

// The server root without its final "/": picture paths of replies follow it directly.
QString root()
{
    QString text = ApiServerRoot();
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString text(const Value& value)
{
    return CellText::changeString(value);
}

// An absent key counts as present: only JSON null hides a section.
bool present(const Value& value)
{
    return !value.isNull();
}

kit::Label* label(kit::View* parent, const QRectF& frame, double size, const QColor& colour, const QString& value)
{
    auto* view = new kit::Label(frame);
    view->setFont(kit::Font::system(size));
    view->setTextColor(colour);
    view->setBackgroundColor(AppStyle::Colour::clear);
    view->setText(value);
    parent->addSubview(view);
    return view;
}

void clearSubviews(kit::View* view)
{
    // Removal takes effect at once, but deletion waits for the event loop. A tap on a button
    // inside the view can lead to a rebuild that clears that very button, and it has to exist
    // until its handler has returned.
    for (kit::View* child : view->subviews()) {
        child->removeFromSuperview();
        child->deleteLater();
    }
}

// The value's text as an integer, the way the rows read prices and flags.
int integer(const Value& value)
{
    // A missing or null value reads as 0, and the price rows take 0 as "not known yet" and show
    // "待定" in its place.
    return value.isNothing() ? 0 : value.intValue();
}

QString telephone(QString number)
{
    // Turns a printed number into one that can be dialled: "400 123 转 5" becomes "400123,5". The
    // comma is the usual dialling pause, after which the extension is sent.
    number.replace(QStringLiteral("转"), QStringLiteral(","));
    number.remove(u' ');
    return number;
}

}  // namespace

// ---- entry ----

HouseDetailViewController::HouseDetailViewController() = default;

HouseDetailViewController::~HouseDetailViewController()
{
    // The web views go (or the chart back to be kept) first, while the page is whole: a chart
    // script still running answers its callback when its view goes, and that callback must find
    // the page as it was, not half gone (the views would otherwise go with the page's view, after
    // the page's own members).
    closing_ = true;
    // The delegate goes before the view, so that the end of a load caused by the deletion below
    // does not call back into this page.
    if (profileWebView_)
        profileWebView_->setDelegate(nullptr);
    releaseChart();
    delete profileWebView_.data();
    if (mapView_)
        mapView_->setDelegate(nullptr);
    // The table and the photo strip belong to the page's view, which goes after this body has run.
    // They must not ask a half-destroyed page for rows or report scrolling to it in the meantime.
    if (detailTable_) {
        detailTable_->setDataSource(nullptr);
        detailTable_->setDelegate(nullptr);
    }
    if (photoScroll_)
        photoScroll_->setDelegate(nullptr);
}

void HouseDetailViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    auto* rootView = new kit::View(QRectF(QPointF(0, 0), screen));
    rootView->setBackgroundColor(AppStyle::Colour::white);
    // The height leaves out the navigation bar above and 45 for the bottom bar. On a screen 568
    // high with navigationBarBottom at 64, the table gets 568 - 64 - 45 = 459.
    auto* table = new kit::TableView(QRectF(0, AppStyle::Metric::navigationBarBottom, screen.width(),
                                            screen.height() - AppStyle::Metric::navigationBarBottom - 45));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    rootView->addSubview(table);
    setView(rootView);
    detailTable_ = table;
}

void HouseDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // initView comes before initData so that the table has its data source and the loading notice
    // is up before any request goes out. takeChart then fetches a chart kept by an earlier page;
    // when it finds one, the makeChart of the detail reply has nothing left to do.
    initView();
    initData();
    takeChart();
}

void HouseDetailViewController::initView()
{
    navigationItem().titleView = AppStyle::titleLabel(QString());
    navigationItem().setLeftBarButtonItem(CustomBarButtonItem::backButton(this, [this](kit::Button&) {
        if (kit::NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    }));
    // A page opened for an activity offers that activity's rules in the place of the share button,
    // so shareButton_ is not set in that case.
    if (!activityID_.isEmpty()) {
        auto rules = CustomBarButtonItem::initBarButtonWithTarget(
            this, QStringLiteral("规则"), QStringLiteral("house_detail_top_activity_rule"), QString(),
            QRectF(0, 0, 40, 30), [this](kit::Button&) { openRules(); }, AppStyle::Colour::black,
            kit::Font::system(13));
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

    detailTable_->setBackgroundColor(AppStyle::Colour::white);
    detailTable_->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 10});
    detailTable_->setDataSource(this);
    detailTable_->setDelegate(this);

    // Project kinds count from 1 and bar kinds from 0. Kind 1 gives bar 0 with the compare button,
    // kinds 2 and 3 give the bar with three buttons, and any other value gives a bar without
    // buttons.
    createBottomView(htype_ - 1);
    BlackHUDHelper::showBlackHUDAtView(view(), QStringLiteral("努力加载中..."));
}

void HouseDetailViewController::initData()
{
    // This also runs again after a login, so it brings the page back to the collapsed state and
    // sets the kind anew before the next detail arrives.
    model_.isShowExpandle = false;
    model_.htype = htype_;
    // The page keeps both the reply object and the client in members, because the answers come
    // long after this method has returned. A repeated run replaces the pair.
    replies_ = std::make_shared<Replies>(this);
    http_ = Client::make();
    http_->setDelegate(replies_);
    requestDetail();
    http_->postHouseBasicInfoWithHid(hid_, htype_);
}

void HouseDetailViewController::requestDetail()
{
    if (!http_)
        return;
    // Sends the stored login along with the project, and the reply's "iscollect" then sets the
    // follow button. It is sent again after a login, a rating or a comment, so the reply handler
    // has to be able to run several times on the same page.
    http_->postHouseDetailWithUserName(
        CustomTool::getNotNullString(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username)),
        CustomTool::getNotNullString(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password)), hid_,
        QString(),
        CustomTool::getNotNullString(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod)), htype_);
}

void HouseDetailViewController::finishLoginAndBack()
{
    // Called through the login screen that collect opens. The detail is asked for anew with the
    // login now stored, which brings the follow state of this user; the tap that led to the login
    // is not repeated.
    initData();
}

// ---- replies ----

void HouseDetailViewController::getHouseDetailWithStatus(bool status, const Value& result)
{
    // Done before any check, since a failed or refused request has to take the loading notice away
    // too.
    BlackHUDHelper::hideBlackHUD();
    // A refusal is a failure too: its `data`, if any, is not the project.
    const Value data =
        status && result[QStringLiteral("result")].boolValue() ? result[QStringLiteral("data")] : Value();
    // A failed request, a refusal and data of another shape all end here. The page then keeps what
    // it showed: nothing on the first try, or the earlier detail when a refresh fails.
    if (!data.isDictionary()) {
        kit::StatusHUD::showErrorWithStatus(kLoadFailureText);
        return;
    }
    // From here on the new detail is in force, and each flag of the model has to be set from it
    // before reloadData at the end. A flag left over from the earlier detail would give rows
    // without data or hide rows that have some.
    houseDetail_ = data.mutableDeepCopy();
    if (auto* title = qobject_cast<kit::Label*>(navigationItem().titleView.data()))
        title->setText(text(houseDetail_[QStringLiteral("title")]));

    model_.htype = htype_;
    model_.isNewFavorable = present(houseDetail_[QStringLiteral("newfavorable")]);
    model_.isContainRowNumber = present(houseDetail_[QStringLiteral("rownumber")]);
    model_.isContainHouseType = present(houseDetail_[QStringLiteral("housetype")]);
    model_.isContainLineUser = present(houseDetail_[QStringLiteral("lineuser")]);
    const Value grade = houseDetail_[QStringLiteral("grade")];
    gradeMutalDic_ = grade.isDictionary() ? grade.mutableDeepCopy() : Value();
    // An empty grade object counts as no grade, so the row shows the hint instead of a score cell
    // with nothing in it.
    model_.hasGrade = gradeMutalDic_.isDictionary() && !gradeMutalDic_.isEmpty();
    const Value comment = houseDetail_[QStringLiteral("comment")];
    commentArray_ = comment.isArray() ? comment.mutableDeepCopy() : Value();
    model_.commentCount = commentArray_.isArray() ? static_cast<int>(commentArray_.count()) : 0;
    model_.issandmap = houseDetail_[QStringLiteral("issandmap")].boolValue();
    model_.isContainDynamic = present(houseDetail_[QStringLiteral("stnew")]);
    const Value chart = houseDetail_[QStringLiteral("averagepricechats")];
    // Stricter than the sections tested with present: a missing key, a null and an empty list all
    // hide the chart, because there would be no point to draw.
    model_.isContatinChart = chart.isArray() && chart.count() > 0;
    isCollect_ = houseDetail_[QStringLiteral("iscollect")].boolValue();
    model_.isContainOtherHouse = present(houseDetail_[QStringLiteral("equalhouse")]);
    if (attentionBtn_)
        attentionBtn_->setSelected(isCollect_);
    // Has to follow the flags above, as it reads isContatinChart to decide whether the site plan
    // loads at once or waits. The chart and the map follow, all before reloadData, because the
    // rows take these views over while they are being built.
    makeSitePlan();
    if (model_.isContatinChart) {
        // On a refresh the chart view exists already and this does nothing. drawChart then puts
        // the new series in, or returns when the page is still loading, in which case
        // webViewDidFinishLoad draws it later.
        makeChart();
        drawChart();
    } else {
        // A project without prices gives back the chart that takeChart may have fetched, so that
        // it is free for the next page.
        releaseChart();
    }
    makeMap();
    detailTable_->reloadData();
}

void HouseDetailViewController::getGetHouseBasicInfo(bool status, const Value& result)
{
    // The basic facts fill just the second row of the summary, so a failure passes without a
    // notice and leaves the rest of the page as it is.
    if (!status || !result[QStringLiteral("result")].boolValue())
        return;
    const Value data = result[QStringLiteral("data")];
    if (!data.isDictionary())
        return;
    houseBase_ = data;
    // This reply and the detail may arrive in either order. Each one stores its own part and
    // reloads, so the later one completes the page.
    detailTable_->reloadData();
}

void HouseDetailViewController::getFavoriteHouseWithStatus(bool status, const Value& result)
{
    // The answers to following and unfollowing look alike, so each handler passes on the state
    // that its own request leads to: true here, false in the one below.
    if (status)
        favouriteAnswered(result, true);
}

void HouseDetailViewController::getCancelCollectHouseTypeWithStatus(bool status, const Value& result)
{
    if (status)
        favouriteAnswered(result, false);
}

void HouseDetailViewController::favouriteAnswered(const Value& result, bool collected)
{
    const QString message = text(result[QStringLiteral("message")]);
    // A refusal changes nothing and says so as an error.
    if (!result[QStringLiteral("result")].boolValue()) {
        kit::StatusHUD::showErrorWithStatus(message);
        return;
    }
    // The flag changes on the server's consent and not on the tap. collect reads it to choose
    // between following and unfollowing, so it has to hold the last confirmed state.
    isCollect_ = collected;
    if (attentionBtn_)
        attentionBtn_->setSelected(collected);
    detailTable_->reloadData();
    kit::StatusHUD::showSuccessWithStatus(message);
}

// ---- the views made once ----

bool HouseDetailViewController::webViewsAvailable()
{
    // The engine is prepared before the application exists (WebView::registerSchemes, in main);
    // a process that did not prepare it shows the page without its two web views.
    static const bool available = QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
    // Found out once and kept. Qt wants this attribute set before the application object is made,
    // so the answer does not change while the process runs.
    return available;
}

void HouseDetailViewController::makeSitePlan()
{
    // Made once per page: a refreshed detail finds the view in place and leaves its loaded page
    // alone.
    if (profileWebView_ || !webViewsAvailable())
        return;
    auto* web = new kit::WebView(QRectF(0, 0, screenWidth(), 180));
    // The page is the delegate of both web views, and this tag is how the callbacks tell the site
    // plan from the chart.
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
    // Called from several places: when there is no chart, after the chart has answered and when
    // the chart fails to load. A view that has an address or is loading is therefore left alone,
    // so that a second call does not restart it.
    if (!profileWebView_ || !profileWebView_->requestURL().isEmpty() || profileWebView_->isLoading())
        return;
    // The project id is percent-encoded because it becomes part of a query: an id "a&b" goes out
    // as "a%26b" and cannot be read as a further parameter.
    profileWebView_->loadRequest(
        kit::stringWithFormat(QStringLiteral("%@app/html/sand-map.html?hid=%@&htype=%d&ios=1"),
                              {ApiServerRoot(), QString::fromUtf8(QUrl::toPercentEncoding(hid_)), htype_}));
}

namespace {

QString chartPage()
{
    return QUrl::fromLocalFile(kit::Paths::resources() + QStringLiteral("/sales_bb_chat.html")).toString();
}

// One loaded chart page kept between project pages, hidden in the window: the next project's
// page hands it a series instead of starting a web page and its renderer again, which is most of
// the time a page takes to open. It goes with the window.
QPointer<kit::WebView>& spareChart()
{
    static QPointer<kit::WebView> spare;
    // A reference is returned so that callers can both take the view and put one back. The pointer
    // turns null by itself when the window deletes the view, which readers see as "none kept".
    return spare;
}

}  // namespace

void HouseDetailViewController::takeChart()
{
    if (chartWebView_ || !webViewsAvailable())
        return;
    // Taking the view and emptying the slot are one step, so a second project page opened from
    // this one finds nothing there and makes its own chart.
    kit::WebView* web = std::exchange(spareChart(), nullptr);
    if (!web)
        return;
    web->removeFromSuperview();
    web->setDelegate(this);
    view()->addSubview(web);
    chartWebView_ = web;
    // Set by hand, because a kept page has finished loading already and webViewDidFinishLoad will
    // not come for it. Left false, drawChart would return each time and the series would not be
    // drawn.
    chartReady_ = true;
    // Gives this page its own single reload, in case the kept view turns out not to draw any more.
    chartReloaded_ = false;
}

void HouseDetailViewController::makeChart()
{
    if (chartWebView_ || !webViewsAvailable())
        return;
    auto* web = new kit::WebView(QRectF(0, 0, screenWidth(), 134));
    web->setDelegate(this);
    web->setHidden(true);
    view()->addSubview(web);
    // Stored before the load starts, since the load callbacks recognise the chart by comparing
    // with this pointer.
    chartWebView_ = web;
    // Until the page has loaded there is no script to call. drawChart checks this flag and leaves
    // the drawing to webViewDidFinishLoad.
    chartReady_ = false;
    chartReloaded_ = false;
    web->loadRequest(chartPage());
}

void HouseDetailViewController::releaseChart()
{
    // The member is emptied first, so a callback set off by the steps below finds the page without
    // a chart. chartAnswered then skips its reload branch instead of loading into a view that is
    // being deleted or handed on.
    kit::WebView* web = std::exchange(chartWebView_, nullptr);
    if (!web)
        return;
    // The view may live on in the window after this page is gone, so it must not keep pointing at
    // it.
    web->setDelegate(nullptr);
    kit::Window* window = kit::Window::keyWindow();
    // Only a loaded page is kept (the engine mishandles a page closed while it loads, and the
    // next page would not hear its load end), and only one: a second page open at the same time
    // made its own.
    if (!chartReady_ || spareChart() || !window) {
        delete web;
        return;
    }
    // Blank until the next series, so that no page shows another project's prices.
    web->evaluateJavaScript(QStringLiteral("clearChart();"));
    web->removeFromSuperview();
    web->setHidden(true);
    // The window becomes the parent in place of this page's view, which is what lets the loaded
    // chart survive the page. It stays hidden there until makeChart's counterpart takeChart
    // fetches it.
    window->addSubview(web);
    spareChart() = web;
}

void HouseDetailViewController::drawChart()
{
    // Whatever was drawn before counts as outdated from here on; chartAnswered sets the flag again
    // when the script confirms the new series.
    chartDrawn_ = false;
    if (!chartWebView_ || !chartReady_ || !houseDetail_.isDictionary())
        return;
    QPointer<HouseDetailViewController> self(this);
    chartWebView_->evaluateJavaScript(chartScript(houseDetail_[QStringLiteral("averagepricechats")]),
                                      [self](const Value& drawn) {
                                          // Two guards for two moments. The weak pointer covers a
                                          // page that is gone, while closing_ covers the run of
                                          // the destructor, during which the pointer is still set
                                          // because Qt clears it later.
                                          if (self && !self->closing_)
                                              self->chartAnswered(drawn);
                                      });
}

void HouseDetailViewController::chartAnswered(const Value& drawn)
{
    // A number is taken as proof that the script drew. Anything else, such as the empty answer of
    // a dead renderer, leads to one reload: load end, drawChart and this method run a second time,
    // and if that fails too the branch is skipped and the page goes on without a drawn chart.
    if (drawn.isNumber()) {
        chartDrawn_ = true;
    } else if (chartWebView_ && !chartReloaded_) {
        // A kept page that no longer draws (its renderer went away): loaded afresh, once.
        chartReloaded_ = true;
        chartReady_ = false;
        chartWebView_->loadRequest(chartPage());
        return;
    }
    // Reached after a success as well as after the second failure, so the waiting site plan gets
    // its turn in both cases. The reload above returns early because its own answer will come
    // here.
    loadSitePlan();
}

QString HouseDetailViewController::chartScript(const Value& points)
{
    Value times = Value::array();
    Value prices = Value::array();
    // Both lists grow by one for each point, so index i of the one belongs to index i of the
    // other. Points "1月" at 8000 and "2月" at 8200 give the times ["1月", "2月"] and the prices
    // [8000, 8200]; a missing price goes in as 0 to keep the places aligned.
    for (const Value& point : points.elements()) {
        times.append(text(point[QStringLiteral("AdjustTime")]));
        prices.append(static_cast<long long>(integer(point[QStringLiteral("AveragePrice")])));
    }
    // Handed over as JSON, never spliced into the script as text: whatever the server's texts
    // hold stays data.
    const Value data = Value::dictionary({{QStringLiteral("times"), times}, {QStringLiteral("prices"), prices}});
    QString json = QString::fromUtf8(data.toJson());
    // JSON allows U+2028 and U+2029 unescaped in a string, but older JavaScript treats them as
    // line ends and would reject the script as broken. The escaped form means the same to both.
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    // A single replacement is made, so a "%1" that happens to stand in one of the server's texts
    // is not touched.
    return QStringLiteral("show(%1);").arg(json);
}

void HouseDetailViewController::makeMap()
{
    // The map and its point are made from the first accepted detail; later replies on the same
    // page leave both as they are.
    if (mapView_)
        return;
    coordinate_.reset();
    // "longitude,latitude"; anything else leaves the project without a point.
    const QStringList parts = text(houseDetail_[QStringLiteral("coordinate")]).split(u',');
    if (parts.size() >= 2) {
        bool lngOk = false;
        bool latOk = false;
        const double lng = parts.front().trimmed().toDouble(&lngOk);
        const double lat = parts.back().trimmed().toDouble(&latOk);
        // The text puts longitude first and the coordinate type takes latitude first, so the two
        // change places: "120.15,30.28" becomes latitude 30.28 and longitude 120.15.
        kit::Coordinate point{lat, lng};
        if (lngOk && latOk && std::isfinite(lat) && std::isfinite(lng) && std::abs(lat) <= 85 && std::abs(lng) <= 180 &&
            !(lat == 0 && lng == 0))
            coordinate_ = point;
    }
    auto* map = new kit::MapView(QRectF(0, 0, screenWidth() - 20, 167));
    map->setDelegate(this);
    // Like the web views, the map waits hidden in the page's view until its row takes it with
    // adopt. It is made even without a point, and then has neither a pin nor a set centre.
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
    // A pin out of use is taken again when there is one. It has its picture and offset already, so
    // just the annotation needs to be set, which is why that step stands after the branch.
    kit::AnnotationView* pin = map->dequeueReusableAnnotationView(identifier);
    if (!pin) {
        auto* view = new kit::AnnotationView(identifier);
        auto* picture = new kit::ImageView(QRectF(0, 0, 24, 32));
        picture->setImage(kit::Image::named(QStringLiteral("location2")));
        view->setFrame(QRectF(0, 0, 24, 32));
        view->addSubview(picture);
        // A pin view is placed by its centre. Lifting it by 16, half of the picture's height of
        // 32, puts the lower edge of the picture on the coordinate.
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
    // Decoding comes before the split, so a colon written as "%3A" separates too. "testapp:12"
    // gives "12" and "testapp:x:12" also gives "12", as the last part counts. "testapp:" names
    // nothing, "testapp:a&b" is refused for its "&", and a web address fails on the scheme.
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
    // A building link is an order to the app and not an address to visit: the page opens the
    // building's screen and answers false, which keeps the site plan where it is.
    if (const auto bid = sitePlanBuilding(url)) {
        buildingSelect(*bid);
        return false;
    }
    return true;
}

void HouseDetailViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    // Once true it stays true, whatever loads afterwards.
    sitePlanLoaded_ = sitePlanLoaded_ || webView.tag() == kSitePlanTag;
    // Goes on for the current chart alone. A load that ends in a view the page has given up does
    // not mark the present chart as ready.
    if (webView.tag() == kSitePlanTag || &webView != chartWebView_.data())
        return;
    chartReady_ = true;
    // The series goes in once the detail is here too, whichever came first.
    if (model_.isContatinChart)
        drawChart();
}

void HouseDetailViewController::didFailLoadWithError(kit::WebView& webView, const kit::Error&)
{
    // A chart that cannot load holds nothing back.
    if (&webView == chartWebView_.data())
        loadSitePlan();
}

// ---- the summary ----

Value HouseDetailViewController::buildingDic()
{
    // Made at the first request that finds a detail and kept from then on, so each screen that
    // receives the summary gets the same one.
    if (!buildingDic_.isNothing())
        return buildingDic_;
    // Made only from a detail that arrived: a summary of empty texts would stand for no project.
    if (!houseDetail_.isDictionary())
        return Value();
    auto notNull = [this](const char* key) {
        return CustomTool::getNotNullString(houseDetail_[QString::fromLatin1(key)]);
    };
    // Gives the project the key names its receivers read: the reply's "averageprive" goes in as
    // "averageprice", "title" as "name" and "featuresStr" as "features". The kind is stored as
    // text, and it comes from the page and not from the reply.
    buildingDic_ = Value::dictionary({
        {QStringLiteral("averageprice"), text(houseDetail_[QStringLiteral("averageprive")])},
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
    return model_.rows(section);
}

double HouseDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return model_.rowHeight(indexPath.section, indexPath.row);
}

double HouseDetailViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return model_.headerHeight(section);
}

double HouseDetailViewController::heightForFooterInSection(kit::TableView&, int section)
{
    return model_.footerHeight(section);
}

kit::View* HouseDetailViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    return createHeaderView(section);
}

QString HouseDetailViewController::favorableLine(const Value& detail)
{
    if (!detail.isDictionary())
        return QString();
    // Each discount adds its name, value and a percent sign, and an empty value adds nothing at
    // all. With allfund 98, mortgage 99 and no staging the line starts "全款98%    按揭99%    " and
    // ends with the free text of "favorable".
    auto part = [&](const char* key, const QString& name) {
        const QString value = CellText::changeString(detail[QString::fromLatin1(key)]);
        return value.isEmpty() ? QString() : name + value + QStringLiteral("%    ");
    };
    return part("allfund", QStringLiteral("全款")) + part("mortgage", QStringLiteral("按揭")) +
        part("staging", QStringLiteral("分期")) + text(detail[QStringLiteral("favorable")]);
}

kit::Value HouseDetailViewController::joinedUnitTypes() const
{
    // The reply groups the unit types, while the strip shows them in one row. The place in this
    // joined list is the tag of a tile's button, and selectHouse looks the tile up by it. Groups
    // of two and three tiles give places 0 to 4, so tag 3 is the second tile of the second group.
    Value tiles = Value::array();
    for (const Value& group : houseDetail_[QStringLiteral("housetype")].elements())
        for (const Value& type : group[QStringLiteral("data")].elements())
            tiles.append(type);
    return tiles;
}

void HouseDetailViewController::fillUnitTypes(kit::ScrollView* strip)
{
    // The strip belongs to a reused cell and may still hold tiles from an earlier fill, even those
    // of another section. Without this, the new tiles would lie on top of the old ones.
    clearSubviews(strip);
    const Value tiles = joinedUnitTypes();
    // A content height of 0 leaves nothing to scroll vertically, so the strip moves sideways
    // alone. Five tiles of 138 give a width of 690.
    strip->setContentSize(QSizeF(tiles.count() * 138.0, 0));
    QPointer<HouseDetailViewController> self(this);
    for (int i = 0; i < static_cast<int>(tiles.count()); ++i) {
        const Value tile = tiles.at(i);
        auto* view = new kit::View(QRectF(i * 138.0, 0, 138, 178));
        view->setBorder(0.5, AppStyle::Colour::hairline);
        auto* picture = new kit::ImageView(QRectF(10, 10, 118, 118));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, root() + text(tile[QStringLiteral("img")]), 4, 1,
                                                 QStringLiteral("default_img_166x136"));
        view->addSubview(picture);
        label(view, QRectF(10, 128, 118, 30), 18, AppStyle::Colour::ink, text(tile[QStringLiteral("name")]));
        label(view, QRectF(10, 148, 118, 30), 12, AppStyle::Colour::detail,
              kit::stringWithFormat(QStringLiteral("%@  %@平"),
                                    {text(tile[QStringLiteral("apartmenttype")]), text(tile[QStringLiteral("area")])}));
        // Only a residential project has a unit page to open, so the tiles of the other kinds get
        // no button and stay plain pictures.
        if (model_.residential()) {
            auto* tap = new kit::Button(QRectF(0, 0, 124, 144));
            tap->setTag(i);
            tap->addTarget(
                [self, tap](kit::Control&) {
                    // The page is held weakly because the button can exist a little longer than
                    // the page. The button itself needs no guard, as it is the one calling.
                    if (self)
                        self->selectHouse(tap);
                },
                kit::Control::TouchUpInside);
            view->addSubview(tap);
        }
        strip->addSubview(view);
    }
}

void HouseDetailViewController::fillSameArea(kit::ScrollView* strip)
{
    strip->bounces = false;
    clearSubviews(strip);
    const Value tiles = houseDetail_[QStringLiteral("equalhouse")];
    strip->setContentSize(QSizeF(tiles.count() * 202.0, 0));
    QPointer<HouseDetailViewController> self(this);
    for (int i = 0; i < static_cast<int>(tiles.count()); ++i) {
        const Value tile = tiles.at(i);
        auto* view = new kit::View(QRectF(i * 202.0, 0, 202, 200));
        auto* picture = new kit::ImageView(QRectF(10, 12, 186, 120));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, root() + text(tile[QStringLiteral("img")]), 4, 1,
                                                 QStringLiteral("default_img_220x180"));
        view->addSubview(picture);
        label(view, QRectF(10, 130, 110, 40), 14, AppStyle::Colour::ink, text(tile[QStringLiteral("title")]));
        // Read as a number just to learn whether there is a price; the shown text comes from the
        // reply as it was sent. 0 or a missing price shows "待定".
        const int price = integer(tile[QStringLiteral("price")]);
        kit::Label* priceLabel =
            label(view, QRectF(110, 130, 86, 40), 12, AppStyle::Colour::price,
                  price != 0 ? kit::stringWithFormat(QStringLiteral("%@元/平"), {text(tile[QStringLiteral("price")])})
                             : QStringLiteral("待定"));
        priceLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(view, QRectF(10, 160, 186, 40), 13, AppStyle::Colour::detail, text(tile[QStringLiteral("address")]));
        auto* tap = new kit::Button(QRectF(0, 0, 124, 144));
        // The place in "equalhouse" is the tag, and sameAreaHouseClick reads the same list by it.
        // Leaving out a tile here would therefore shift each one after it to the wrong project.
        tap->setTag(i);
        tap->addTarget(
            [self, tap](kit::Control&) {
                if (self)
                    self->sameAreaHouseClick(tap);
            },
            kit::Control::TouchUpInside);
        view->addSubview(tap);
        strip->addSubview(view);
    }
}

void HouseDetailViewController::fillConsultants(kit::ScrollView* strip)
{
    // Follows the pattern of the two strips above: clear, set the width from the number of tiles,
    // then one tile and one tagged button for each entry. chat finds the consultant by that tag in
    // "lineuser".
    clearSubviews(strip);
    const Value tiles = houseDetail_[QStringLiteral("lineuser")];
    strip->setContentSize(QSizeF(tiles.count() * 124.0, 0));
    QPointer<HouseDetailViewController> self(this);
    for (int i = 0; i < static_cast<int>(tiles.count()); ++i) {
        const Value tile = tiles.at(i);
        auto* view = new kit::View(QRectF(i * 124.0, 0, 124, 144));
        auto* picture = new kit::ImageView(QRectF(10, 10, 104, 104));
        kit::setImageWithURL(picture, QUrl(root() + text(tile[QStringLiteral("headimg")])),
                             kit::Image::named(QStringLiteral("my_head_img")));
        view->addSubview(picture);
        kit::Label* name =
            label(view, QRectF(10, 109, 104, 35), 15, AppStyle::Colour::ink, text(tile[QStringLiteral("nickname")]));
        name->setTextAlignment(Qt::AlignCenter);
        auto* tap = new kit::Button(QRectF(10, 10, 104, 134));
        tap->setTag(i);
        tap->addTarget(
            [self, tap](kit::Control&) {
                if (self)
                    self->chat(tap);
            },
            kit::Control::TouchUpInside);
        view->addSubview(tap);
        strip->addSubview(view);
    }
}

namespace {

template <class Cell>
Cell* dequeue(kit::TableView& table, bool* made)
{
    // Gives a reused cell or a newly loaded one and reports which through made. Callers connect
    // their buttons for new cells alone; connecting on each use would pile up handlers on a reused
    // cell. The cast gives null both for no cell and for one of another class, and both cases load
    // a new cell.
    auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
    *made = !cell;
    return cell ? cell : Cell::loadFromNib(Cell::kReuseIdentifier);
}

kit::TableViewCell* plainRow(kit::TableView& table, const QString& value)
{
    static const QString identifier = QStringLiteral("simple_cell");
    kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, identifier);
    cell->textLabel()->setText(value);
    cell->textLabel()->setFont(kit::Font::system(13));
    cell->textLabel()->setTextColor(AppStyle::Colour::ink);
    cell->textLabel()->setTextAlignment(Qt::AlignCenter);
    return cell;
}

kit::TableViewCell* emptyRow(kit::TableView& table, const QString& value, double fontSize)
{
    // The grade hint and the comment hint share this identifier but differ in text and font size.
    // A cell may come back from the other section, so each property is set on each call and not
    // just when the cell is made.
    static const QString identifier = QStringLiteral("favourableIdentifier");
    kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
    cell->imageView()->setImage(kit::Image());
    cell->textLabel()->setText(value);
    cell->textLabel()->setFont(kit::Font::system(fontSize));
    cell->textLabel()->setTextColor(AppStyle::Colour::caption);
    cell->setClipsToBounds(true);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

// Takes a view the page made once out of wherever it was and puts it into a row's holder.
void adopt(kit::View* view, kit::View* holder, const QPointF& at = QPointF(0, 0))
{
    if (!view || !holder)
        return;
    // Read before the view moves, because the steps below change the frame and the last one has to
    // bring this size back.
    const QSizeF size = view->frame().size();
    if (view->superview() != holder) {
        view->removeFromSuperview();
        holder->addSubview(view);
        // A web page moved to another parent draws again only when its size changes.
        if (qobject_cast<kit::WebView*>(view))
            view->setFrame(QRectF(at, QSizeF(size.width(), size.height() - 1)));
    }
    // A site plan 180 high that has just moved goes to 179 and then back to 180 here, which gives
    // the web page the change of size it needs. A view that stays with its holder simply gets its
    // frame again, so building the same row repeatedly does no harm to it.
    view->setFrame(QRectF(at, size));
    view->setHidden(false);
}

}  // namespace

kit::TableViewCell* HouseDetailViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                     const kit::IndexPath& indexPath)
{
    // Rows are built from the stored replies on each call, and cells are reused. A branch
    // therefore has to set whatever can differ between two uses, hidden states included, or the
    // previous content shows through. The section tests are tried in order and each match returns.
    const int section = indexPath.section;
    const int row = indexPath.row;
    const Value& d = houseDetail_;
    bool made = false;

    if (section == 0 && row == 0) {
        auto* cell = dequeue<UIHouseDetailBaseCell>(table, &made);
        if (made) {
            kit::onTap(cell->expandBtn, this, &HouseDetailViewController::showExpandle);
            kit::onTap(cell->caluateBtn, this, &HouseDetailViewController::calculate);
            kit::onTap(cell->compareBtn, this, &HouseDetailViewController::addCompare);
        }
        // showExpandle tells its two callers apart by this tag: 0 on this button opens the second
        // row, 1 on the arrow of that row closes it.
        cell->expandBtn->setTag(0);
        cell->expandBtn->setHidden(model_.isShowExpandle);
        cell->expandBtn->setUserInteractionEnabled(!model_.isShowExpandle);
        const int price = integer(d[QStringLiteral("averageprive")]);
        cell->nameLabel->setText(text(d[QStringLiteral("title")]));
        cell->priceLabel->setText(price != 0 ? text(d[QStringLiteral("averageprive")]) : QStringLiteral("待定"));
        cell->unitLabel->setText(price != 0 ? QStringLiteral("元/平") : QString());
        // Shops and offices show other facts in the same labels, so a label's name does not tell
        // its content here: addressLabel gets the shop or office type, and trafficLabel gets the
        // address. The compare button goes too, matching the bottom bar, which has one for kind 1
        // alone.
        if (htype_ == 2 || htype_ == 3) {
            cell->compareBtn->setHidden(true);
            cell->value1Label->setText(QStringLiteral("开间面积:"));
            cell->value2Label->setText(QStringLiteral("所属商圈:"));
            cell->value3Label->setText(QStringLiteral("类       型:"));
            cell->value4Label->setText(QStringLiteral("地       址:"));
            cell->startSellingLabel->setText(
                kit::stringWithFormat(QStringLiteral("%@m"), {text(d[QStringLiteral("bayarea")])}));
            cell->houseLabel->setText(text(d[QStringLiteral("district")]));
            cell->addressLabel->setText(
                text(d[htype_ == 2 ? QStringLiteral("shoptype") : QStringLiteral("officetype")]));
            cell->trafficLabel->setText(text(d[QStringLiteral("address")]));
        } else {
            cell->compareBtn->setHidden(false);
            cell->value1Label->setText(QStringLiteral("开盘时间:"));
            cell->value2Label->setText(QStringLiteral("交房时间:"));
            cell->value3Label->setText(QStringLiteral("楼盘地址:"));
            cell->value4Label->setText(QStringLiteral("交通状况:"));
            cell->startSellingLabel->setText(text(d[QStringLiteral("openingtime")]));
            cell->houseLabel->setText(text(d[QStringLiteral("submittime")]));
            cell->addressLabel->setText(text(d[QStringLiteral("address")]));
            cell->trafficLabel->setText(text(d[QStringLiteral("traffic")]));
        }
        cell->favorableLabel->setText(favorableLine(d));
        return cell;
    }
    if (section == 0) {
        auto* cell = dequeue<UIHouseDetailMoreCell>(table, &made);
        if (made)
            kit::onTap(cell->arrowBtn, this, &HouseDetailViewController::showExpandle);
        cell->arrowBtn->setTag(1);
        const Value& b = houseBase_;
        // Two shorthands for the tables below: v reads a basic fact as text, f puts it into a
        // format. With "parkingnum" at 300, the format "共%@个" gives "共300个".
        auto v = [&](const char* key) { return text(b[QString::fromLatin1(key)]); };
        auto f = [&](const QString& format, const char* key) { return kit::stringWithFormat(format, {v(key)}); };
        struct Pair {
            QString caption, value;
        };
        // The pairs are filled in the order in which they appear on the page, and a kind may have
        // fewer than eight but not more, since there are eight places to show them.
        std::vector<Pair> pairs;
        if (htype_ == 1) {
            pairs = {{QStringLiteral("物业类型:"), v("htype")},
                     {QStringLiteral("建筑类别:"), v("btype")},
                     {QStringLiteral("装修状况:"), v("decorationstate")},
                     {QStringLiteral("住 户 数:"), v("hnum")},
                     {QStringLiteral("容 积 率:"), v("volumerate")},
                     {QStringLiteral("绿 化 率:"), v("greenrate")},
                     {QStringLiteral("停 车 位:"), f(QStringLiteral("共%@个"), "parkingnum")},
                     {QStringLiteral("产权年限:"), v("propertyage")}};
        } else if (htype_ == 2) {
            pairs = {{QStringLiteral("区       域:"), v("areaname")},
                     {QStringLiteral("目标业态:"), v("targetproperty")},
                     {QStringLiteral("装修状况:"), v("decorationstate")},
                     {QStringLiteral("电梯配置:"), f(QStringLiteral("共%@部"), "elevatornum")},
                     {QStringLiteral("停 车 位:"), v("parkingnum")},
                     {QStringLiteral("配套设施:"), v("supporting")}};
        } else if (htype_ == 3) {
            pairs = {{QStringLiteral("写字楼等级:"), v("level")},
                     {QStringLiteral("装修状况:"), v("decorationstate")},
                     {QStringLiteral("电梯配置:"), f(QStringLiteral("共%@部"), "elevatornum")},
                     {QStringLiteral("是否可分割:"),
                      b[QStringLiteral("isdivisible")].boolValue() ? QStringLiteral("是") : QStringLiteral("否")},
                     {QStringLiteral("总 层 数:"), f(QStringLiteral("%@层"), "floors")},
                     {QStringLiteral("停 车 位:"), v("parkingnum")},
                     {QStringLiteral("产权年限:"), v("propertyage")}};
        }
        // Caption n and value n form one line, so the two arrays have to keep the same order. The
        // value labels are used by place and not by name: for kind 1, shopTypeLabel shows the
        // building category.
        kit::Label* captions[] = {cell->value1Label, cell->value2Label, cell->value3Label, cell->value4Label,
                                  cell->value5Label, cell->value6Label, cell->value7Label, cell->value8Label};
        kit::Label* values[] = {cell->quyuLabel,   cell->shopTypeLabel, cell->destinationHType, cell->decorationLable,
                                cell->squareLabel, cell->liftLabel,     cell->carLabel,         cell->settingLabel};
        if (htype_ >= 1 && htype_ <= 3) {
            // Runs over all eight places and not just over the pairs, so that unused ones are
            // emptied and hidden. Kind 2 has six pairs, which leaves places 6 and 7 without text.
            for (size_t n = 0; n < 8; ++n) {
                const bool shown = n < pairs.size();
                captions[n]->setHidden(!shown);
                values[n]->setHidden(!shown);
                captions[n]->setText(shown ? pairs[n].caption : QString());
                values[n]->setText(shown ? pairs[n].value : QString());
            }
        }
        cell->developLabel->setText(v("developers"));
        // The three fields from here on differ from the ones above in showing "待定" when the value
        // is missing. The test looks at the value before it is formatted; a missing cost would
        // otherwise leave a bare unit behind.
        const Value company = b[QStringLiteral("propertycompany")];
        cell->wuyeLabel->setText(company.isNothing() ? QStringLiteral("待定") : text(company));
        const Value costs = b[QStringLiteral("propertycosts")];
        cell->wuyeMoneyLabel->setText(costs.isNothing()
                                          ? QStringLiteral("待定")
                                          : kit::stringWithFormat(QStringLiteral("%@元/平方米"), {text(costs)}));
        const Value licence = b[QStringLiteral("prelicense")];
        cell->licenceLabel->setText(licence.isNothing() ? QStringLiteral("待定") : text(licence));
        return cell;
    }
    if (section == 1 && row == 1)
        return plainRow(table, QStringLiteral("查看优惠列表"));
    if (section == 9 && row == 1) {
        CustomTool::analyticsEvent(QStringLiteral("housedetails_dongtai"));
        return plainRow(table, QStringLiteral("查看更多楼盘动态"));
    }
    if (section == 1) {
        auto* cell = dequeue<UIHouseDetailPreferentialCell>(table, &made);
        const Value offer = d[QStringLiteral("newfavorable")];
        cell->iconLabel->setCornerRadius(2);
        cell->iconLabel->setClipsToBounds(true);
        cell->titleLabel->setText(text(offer[QStringLiteral("title")]));
        // Texts, type and seconds are reset first, because some kinds of offer set them and others
        // do not. The cell may also come back from the queue row, which uses the same class with a
        // countdown of its own.
        cell->timeLabel->setText(QString());
        cell->timeLabel->setTextColor(AppStyle::Colour::detail);
        cell->setType(UIHouseDetailPreferentialCell::kOffer);
        cell->setSeconds(0);
        kit::Label* boxes[] = {cell->hourLabel, cell->minuteLabel, cell->secondLabel};
        auto showCountdown = [&](bool shown) {
            for (kit::Label* box : boxes)
                box->setHidden(!shown);
            cell->dotLabel->setHidden(!shown);
        };
        auto styleBoxes = [&] {
            for (kit::Label* box : boxes) {
                box->setBackgroundColor(AppStyle::Colour::muted);
                box->setCornerRadius(4);
                box->setTextColor(AppStyle::Colour::white);
                box->setClipsToBounds(true);
            }
        };
        const Value ftype = offer[QStringLiteral("ftype")];
        // The countdown starts out visible and each kind that has none switches it off. Kind 4
        // alone leaves it on, so a new kind without a countdown must call showCountdown(false)
        // itself.
        showCountdown(true);
        if (ftype.isNothing()) {
            // An offer without a kind is described by a piece of HTML. Its paragraph marks are cut
            // out as text, so "<p>a</p>" shows as "a"; other marks would stay visible.
            QString info = text(offer[QStringLiteral("privilegeinfo")]);
            info.remove(QStringLiteral("<p>"));
            info.remove(QStringLiteral("</p>"));
            cell->timeLabel->setText(info);
            cell->iconLabel->setText(QStringLiteral("优"));
            cell->iconLabel->setBackgroundColor(AppStyle::Colour::offerCoupon);
            showCountdown(false);
        } else {
            switch (integer(ftype)) {
            case 1:
                cell->iconLabel->setText(QStringLiteral("惠"));
                cell->iconLabel->setBackgroundColor(AppStyle::Colour::offerCoupon);
                showCountdown(false);
                cell->timeLabel->setTextColor(AppStyle::Colour::price);
                // Two decimals are forced, so 500 shows as "￥500.00".
                cell->timeLabel->setText(
                    QStringLiteral("￥%1").arg(offer[QStringLiteral("price")].doubleValue(), 0, 'f', 2));
                break;
            case 2: {
                cell->iconLabel->setText(QStringLiteral("团"));
                cell->iconLabel->setBackgroundColor(AppStyle::Colour::offerGroup);
                showCountdown(false);
                QString end = text(offer[QStringLiteral("endtime")]);
                // The end time may have a "T" or a space between day and time. Making it a space
                // first lets one split serve both: from yyyy-MM-ddThh:mm the part before the space
                // is cut at its dashes into year, month and day.
                end.replace(u'T', u' ');
                const QStringList date = end.section(u' ', 0, 0).split(u'-');
                // Fewer than three parts means the date could not be read, and the line stays
                // empty as set above, which also keeps at(2) and its like within the list.
                if (date.size() >= 3)
                    cell->timeLabel->setText(kit::stringWithFormat(QStringLiteral("报名截止时间: %@年%@月%@日"),
                                                                   {date.at(0), date.at(1), date.back()}));
                break;
            }
            case 3:
                cell->iconLabel->setText(QStringLiteral("抢"));
                cell->iconLabel->setBackgroundColor(AppStyle::Colour::tagRush);
                styleBoxes();
                cell->timeLabel->setText(QStringLiteral("秒杀进行中..."));
                showCountdown(false);
                break;
            case 4: {
                cell->iconLabel->setText(QStringLiteral("抢"));
                cell->iconLabel->setBackgroundColor(AppStyle::Colour::tagRush);
                styleBoxes();
                // The server sends the time left and not a moment. The cell gets both that span
                // and the moment it ends by this device's clock, so 90 seconds left become "now
                // plus 90", and a device clock that is off does not shorten or lengthen the span.
                const qint64 seconds = integer(offer[QStringLiteral("surplustime")]);
                cell->setSeconds(seconds);
                cell->setDate(kit::Date::fromSeconds(kit::Clock::now() + static_cast<double>(seconds)));
                break;
            }
            default: showCountdown(false); break;
            }
        }
        return cell;
    }
    if (section == 2) {
        const Value queue = d[QStringLiteral("rownumber")];
        // Type 2 is a queue that has not opened yet: the row counts down to it, and
        // didSelectRowAtIndexPath answers a tap with a notice instead of the queue screen. Other
        // values take the cell further down with the number of people queued.
        if (integer(queue[QStringLiteral("rtype")]) == 2) {
            auto* cell = dequeue<UIHouseDetailPreferentialCell>(table, &made);
            cell->iconLabel->setCornerRadius(2);
            cell->iconLabel->setClipsToBounds(true);
            cell->titleLabel->setText(text(queue[QStringLiteral("title")]));
            cell->timeLabel->setText(QStringLiteral("排号倒计时"));
            cell->timeLabel->setTextColor(AppStyle::Colour::detail);
            cell->iconLabel->setText(QStringLiteral("号"));
            cell->setType(UIHouseDetailPreferentialCell::kQueue);
            // The offer row hides these boxes for most of its kinds and shares the cell class, so
            // they have to be shown again here and styled anew.
            for (kit::Label* box : {cell->hourLabel.data(), cell->minuteLabel.data(), cell->secondLabel.data()}) {
                box->setHidden(false);
                box->setBackgroundColor(AppStyle::Colour::muted);
                box->setTextColor(AppStyle::Colour::white);
                box->setCornerRadius(4);
                box->setClipsToBounds(true);
            }
            cell->dotLabel->setHidden(false);
            cell->iconLabel->setBackgroundColor(AppStyle::Colour::queueIcon);
            const qint64 seconds = integer(queue[QStringLiteral("surplustime")]);
            cell->setSeconds(seconds);
            cell->setDate(kit::Date::fromSeconds(kit::Clock::now() + static_cast<double>(seconds)));
            return cell;
        }
        auto* cell = dequeue<UIHouseDetailArrangeCell>(table, &made);
        cell->iconLabel->setCornerRadius(2);
        cell->iconLabel->setClipsToBounds(true);
        cell->titleLabel->setText(text(queue[QStringLiteral("title")]));
        const Value number = queue[QStringLiteral("number")];
        // A missing number shows as "0", because the text beside it, "人已排号", needs a number in
        // front.
        cell->numberLabel->setText(number.isNothing() ? QStringLiteral("0") : text(number));
        cell->startLabel->setText(queue[QStringLiteral("isstart")].boolValue() ? QStringLiteral("人已排号  立即抢号")
                                                                               : QStringLiteral("人已排号  已结束"));
        return cell;
    }
    // Three sections share one cell class with an empty strip, so a cell can wander from one to
    // another. Each fill method starts by clearing the strip for that reason.
    if (section == 3 || section == 10 || section == 11) {
        auto* cell = dequeue<UIHouseDetailScrollViewCell>(table, &made);
        if (section == 3)
            fillUnitTypes(cell->scrollView);
        else if (section == 10)
            fillSameArea(cell->scrollView);
        else
            fillConsultants(cell->scrollView);
        return cell;
    }
    if (section == 4) {
        auto* cell = dequeue<UIHouseDetailWebViewCell>(table, &made);
        // The cell lends its holder and the page keeps the view. Where web views are unavailable
        // the pointer is null, adopt returns at once and the row stays empty.
        adopt(profileWebView_, cell->webView);
        return cell;
    }
    if (section == 5) {
        if (!model_.hasGrade)
            return emptyRow(table, QStringLiteral("当前没有评分，去评个分吧！"), 15);
        auto* cell =
            qobject_cast<HouseScoreCell*>(table.dequeueReusableCellWithIdentifier(HouseScoreCell::kReuseIdentifier));
        // This class loads without an identifier argument, so the dequeue helper does not fit and
        // its two steps are written out; the comment cell below does the same.
        if (!cell)
            cell = HouseScoreCell::loadFromNib();
        cell->imageView()->setImage(kit::Image());
        cell->loadDatas(gradeMutalDic_);
        cell->setClipsToBounds(true);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        return cell;
    }
    if (section == 6) {
        if (model_.commentCount == 0)
            return emptyRow(table, QStringLiteral("当前没有评论，去评论吧！"), 14);
        auto* cell =
            qobject_cast<CommentaryCell*>(table.dequeueReusableCellWithIdentifier(CommentaryCell::kReuseIdentifier));
        if (!cell)
            cell = CommentaryCell::loadFromNib();
        cell->imageView()->setImage(kit::Image());
        // The row is within the list, because rows() gives exactly one row per comment when there
        // are any, and the case of none has returned above.
        cell->loadDatas(commentArray_.at(row));
        cell->contentView()->setClipsToBounds(true);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        return cell;
    }
    if (section == 7) {
        auto* cell = dequeue<UIHouseDetailMapCell>(table, &made);
        if (made)
            kit::onTap(cell->gpsBtn, this, &HouseDetailViewController::gps);
        cell->addressLabel->setText(text(d[QStringLiteral("address")]));
        cell->coordinateLabel->setText(QStringLiteral("交通、医院、学校、银行、餐饮、超市、公园、娱乐"));
        // The map goes into the cell's holder, which means it takes over the cell's area when the
        // row is built and has to be layered afterwards, as done below.
        adopt(mapView_, cell->loadMapView);
        cell->gpsBtn->setCornerRadius(4);
        cell->gpsBtn->setBackgroundColor(AppStyle::Colour::shade30);
        // Without a point there is nowhere to navigate to.
        cell->gpsBtn->setEnabled(coordinate_.has_value());
        cell->gpsBtn->setHidden(!coordinate_.has_value());
        // The order of the two raises counts: the holder with the map comes to the front first and
        // the navigation button after it, so the button ends up above the map and can be tapped.
        if (cell->loadMapView)
            cell->loadMapView->raise();
        cell->gpsBtn->raise();
        return cell;
    }
    if (section == 8) {
        auto* cell = dequeue<UIChartWebViewCell>(table, &made);
        cell->priceLabel->setText(
            kit::stringWithFormat(QStringLiteral("%@元平"), {text(d[QStringLiteral("averageprive")])}));
        cell->stateLabel->setText(QStringLiteral("  持平"));
        // Takes the one chart of the page into this row, drawn or not. The series reaches it
        // through drawChart, so the row need not be rebuilt when the script has finished.
        adopt(chartWebView_, cell->charWebView);
        return cell;
    }
    if (section == 9) {
        CustomTool::analyticsEvent(QStringLiteral("housedetails_dongtai"));
        auto* cell = dequeue<UIHouseDetailDynamicCell>(table, &made);
        const Value news = d[QStringLiteral("stnew")];
        kit::setImageWithURL(cell->dynamicIcon, QUrl(root() + text(news[QStringLiteral("img")])),
                             kit::Image::named(QStringLiteral("default_img_166x136")));
        cell->titleLabel->setText(text(news[QStringLiteral("title")]));
        cell->contentLabel->setText(text(news[QStringLiteral("content")]));
        return cell;
    }
    // The table needs a cell for each row it asks for, so a section without a branch above gets a
    // blank one and not a null pointer.
    return new kit::TableViewCell(kit::TableViewCell::Style::Default);
}

// ---- headers ----

kit::View* HouseDetailViewController::reusableHeader(int section, double height)
{
    // Each section has one slot, and its bar is emptied and filled again on later calls instead of
    // being made anew. The slot turns null by itself if the bar is deleted elsewhere, and the next
    // call makes a new one. The height argument counts when the bar is made and not on reuse.
    QPointer<kit::View>& header = headers_[static_cast<size_t>(section)];
    if (header) {
        clearSubviews(header);
    } else {
        header = new kit::View(QRectF(0, 0, screenWidth(), height));
        header->setClipsToBounds(true);
    }
    return header;
}

kit::View* HouseDetailViewController::createHeaderView(int section)
{
    if (section == 0)
        return photoHeader();
    if (!model_.hasHeaderView(section))
        return nullptr;
    const double w = screenWidth();
    kit::View* bar = reusableHeader(section, HouseDetailSectionModel::kHeaderHeight);
    bar->setBackgroundColor(AppStyle::Colour::page);
    // value gives an empty text for an index outside the list, where an ordinary index would fail,
    // so a section number without a title still gets a bar.
    const QString title = section == 5 ? QStringLiteral("网友打分情况") : kTitleSource.value(section - 1);
    label(bar, QRectF(10, 0, w - 20, 42), 13, AppStyle::Colour::faint, title);
    // The handler type is left open because the handlers differ: houseStarRating takes no
    // argument, while selectHouse and myComment take the button.
    auto headerButton = [&](const QString& caption, auto action) {
        auto* button = new kit::Button(QRectF(w - 80, 5, 80, 34));
        button->setTitle(caption);
        button->setTitleColor(AppStyle::Colour::price);
        button->titleLabel()->setFont(kit::Font::system(13));
        button->titleLabel()->setTextAlignment(Qt::AlignCenter);
        kit::onTap(button, this, action);
        bar->addSubview(button);
        return button;
    };
    if (section == 3 && model_.residential()) {
        // selectHouse also serves the unit tiles, whose tags start at 0. The negative tag cannot
        // meet one of them and marks the choice for the whole project.
        headerButton(QStringLiteral("户型选房"), &HouseDetailViewController::selectHouse)->setTag(-101);
    } else if (section == 5) {
        headerButton(QStringLiteral("我要打分"), &HouseDetailViewController::houseStarRating);
    } else if (section == 6) {
        headerButton(QStringLiteral("我要点评"), &HouseDetailViewController::myComment);
    }
    return bar;
}

kit::View* HouseDetailViewController::photoHeader()
{
    const double w = screenWidth();
    // The old strip is removed by reusableHeader below but deleted later. Without its delegate it
    // cannot report scrolling in between, when the picture list already belongs to the new strip.
    if (photoScroll_)
        photoScroll_->setDelegate(nullptr);
    kit::View* header = reusableHeader(0, HouseDetailSectionModel::kPhotoHeaderHeight);
    header->setBackgroundColor(AppStyle::Colour::white);
    auto* scroll = new kit::ScrollView(QRectF(0, 0, w, 200));
    scroll->pagingEnabled = true;
    scroll->bounces = false;
    scroll->showsHorizontalScrollIndicator = false;
    scroll->showsVerticalScrollIndicator = false;
    scroll->setDelegate(this);
    header->addSubview(scroll);
    photoScroll_ = scroll;

    // The grouped pictures are joined into one list, and the place in it is at once the page of
    // the strip, the number in the counter and the index that showPicture hands to the browser.
    pictures_.clear();
    for (const Value& group : houseDetail_[QStringLiteral("picture")].elements())
        for (const Value& path : group[QStringLiteral("imgurl")].elements())
            pictures_ << text(path);
    // One flag per picture, all false, and rebuilt with the list. It keeps a picture from being
    // requested again each time its page is passed.
    pictureLoaded_.assign(static_cast<size_t>(pictures_.size()), false);
    scroll->setContentSize(QSizeF(w * pictures_.size(), 200));
    QPointer<HouseDetailViewController> self(this);
    for (int i = 0; i < pictures_.size(); ++i) {
        auto* picture = new kit::ImageView(QRectF(i * w, 0, w, 200));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        // The offset of 200 sets the pictures apart from the buttons above them, which carry the
        // plain index. The scroll handler can then ask for 203 and get the picture of page 3 and
        // not its button.
        picture->setTag(i + 200);
        scroll->addSubview(picture);
        // Just the first picture is loaded now. The others wait until their page is reached, in
        // scrollViewDidEndDecelerating, so opening a page with many pictures costs one download.
        if (i == 0) {
            QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, root() + pictures_.at(0), 12, 1,
                                                     QStringLiteral("default_img_640x320"));
            pictureLoaded_[0] = true;
        }
        auto* tap = new kit::Button(QRectF(i * w, 0, w, 200));
        tap->setTag(i);
        // The button is held weakly because a rebuilt header replaces it, and the handler passes
        // it on to showPicture.
        QPointer<kit::Button> sender(tap);
        tap->addTarget(
            [self, sender](kit::Control&) {
                if (self && sender)
                    self->showPicture(sender);
            },
            kit::Control::TouchUpInside);
        scroll->addSubview(tap);
    }
    auto* counter = new kit::Button(QRectF(w - 72, 154, 56, 28));
    counter->setCornerRadius(6);
    counter->setBackgroundColor(AppStyle::Colour::shade40);
    counter->titleLabel()->setFont(kit::Font::system(13));
    counter->setTitleColor(AppStyle::Colour::white);
    if (pictures_.isEmpty()) {
        auto* placeholder = new kit::ImageView(QRectF(0, 0, w, 200));
        placeholder->setImage(kit::Image::named(QStringLiteral("default_img_640x320")));
        // The placeholder stands in for the first page when there are no pictures. It has no
        // button, so there is nothing to tap, and the counter shows a text instead of "1/0".
        scroll->addSubview(placeholder);
        counter->setTitle(QStringLiteral("暂无图片"));
    } else {
        counter->setTitle(QStringLiteral("%1/%2").arg(1).arg(pictures_.size()));
    }
    // The counter is a child of the header and not of the strip, so it stays in its corner while
    // the pictures move under it.
    header->addSubview(counter);
    picNumBtn_ = counter;
    return header;
}

void HouseDetailViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // The table reports its scrolling to the same page, so other senders are turned away first.
    // The test for an empty list is needed for the line below: the upper bound would be -1, and
    // std::clamp must not be given bounds in the wrong order.
    if (&scrollView == detailTable_.data() || &scrollView != photoScroll_.data() || pictures_.isEmpty())
        return;
    const double w = screenWidth();
    // The offset divided by the page width gives the page: 640 on a screen 320 wide is page 2,
    // which the counter shows as 3. The clamp holds an offset beyond either end on the first or
    // last picture.
    const int page =
        std::clamp(static_cast<int>(scrollView.contentOffset().x() / w), 0, static_cast<int>(pictures_.size()) - 1);
    if (picNumBtn_)
        picNumBtn_->setTitle(QStringLiteral("%1/%2").arg(page + 1).arg(pictures_.size()));
    const auto at = static_cast<size_t>(page);
    // Page 0 was loaded when the header was made. The flag is set after the picture view has been
    // found, so a miss leaves the picture to be tried on the next visit.
    if (page != 0 && at < pictureLoaded_.size() && !pictureLoaded_[at]) {
        if (auto* picture = qobject_cast<kit::ImageView*>(scrollView.viewWithTag(page + 200))) {
            QuvanExtentionImgV::qv_setImgVWithUrlStr(picture, root() + pictures_.at(page), 12, 1,
                                                     QStringLiteral("default_img_640x320"));
            pictureLoaded_[at] = true;
        }
    }
}

// ---- bottom bar ----

void HouseDetailViewController::createBottomView(int kind)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* bar = new kit::View(QRectF(0, screen.height() - 44, screen.width(), 45));
    bar->setBorder(0.5, AppStyle::Colour::hairline);
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    view()->addSubview(bar);
    bottomView_ = bar;
    // Four equal buttons with five gaps of 10: on a screen 320 wide each is (320 - 50) / 4 = 67.5.
    // They start at 10, w + 20, 2w + 30 and 3w + 40, as used below.
    const double w = (screen.width() - 50) / 4;
    // Each button of the bar is made here and noted in bottomButtons_ in the order of creation.
    // bottomButton(index) relies on that order, so moving a call below changes the indexes.
    auto make = [&](const QRectF& frame, void (HouseDetailViewController::*action)(kit::Button*)) {
        auto* button = new kit::Button(frame);
        button->titleLabel()->setFont(kit::Font::system(13));
        kit::onTap(button, this, action);
        bar->addSubview(button);
        bottomButtons_.emplace_back(button);
        return button;
    };
    auto favourite = [&](const QRectF& frame) {
        kit::Button* button = make(frame, &HouseDetailViewController::collect);
        button->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_n")));
        // Both looks are set up at once, for the normal and the selected state. Later code just
        // calls setSelected, and the title and star change with it.
        button->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_n")), kit::Control::Selected);
        button->setTitle(QStringLiteral(" 关注"));
        button->setTitle(QStringLiteral("已关注"), kit::Control::Selected);
        button->setImage(kit::Image::named(QStringLiteral("Favorites_n")));
        button->setImage(kit::Image::named(QStringLiteral("Favorites_p")), kit::Control::Selected);
        button->setTitleColor(AppStyle::Colour::projectBarTitle);
        button->setTitleColor(AppStyle::Colour::projectBarTitle, kit::Control::Selected);
        attentionBtn_ = button;
        return button;
    };
    // The background is named by its stem: "btn2" loads "btn2_n" for the normal and "btn2_p" for
    // the selected state. A negative inset pulls the icon to the left, away from the title.
    auto call = [&](const QRectF& frame, const QString& background, const QString& title, double inset,
                    void (HouseDetailViewController::*action)(kit::Button*)) {
        kit::Button* button = make(frame, action);
        button->setBackgroundImage(kit::Image::named(background + QStringLiteral("_n")));
        button->setBackgroundImage(kit::Image::named(background + QStringLiteral("_p")), kit::Control::Selected);
        button->setTitle(title);
        button->setTitleColor(AppStyle::Colour::white);
        button->setImage(kit::Image::named(QStringLiteral("call")));
        button->imageEdgeInsets = kit::EdgeInsets{0, inset, 0, 0};
        return button;
    };
    if (kind == 0) {
        favourite(QRectF(10, 5, w, 34));
        kit::Button* compareButton = make(QRectF(w + 20, 5, w, 34), &HouseDetailViewController::compare);
        compareButton->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_n")));
        compareButton->setBackgroundImage(kit::Image::named(QStringLiteral("btn1_p")), kit::Control::Selected);
        compareButton->setTitle(QStringLiteral("  对比"));
        compareButton->setImage(kit::Image::named(QStringLiteral("lou")));
        compareButton->setTitleColor(AppStyle::Colour::projectBarTitle);
        // Placed over the upper right corner of the compare button: with w at 67.5 the badge runs
        // from x 138 to 153, while the button ends at 155. Its corner radius of 7.5 is half of its
        // side, which makes it a circle.
        auto* badge = new kit::Label(QRectF(w + 20 + w - 17, 7, 15, 15));
        badge->setCornerRadius(7.5);
        badge->setClipsToBounds(true);
        badge->setBackgroundColor(AppStyle::Colour::compareBadge);
        badge->setTextColor(AppStyle::Colour::white);
        badge->setFont(kit::Font::system(13));
        badge->setTextAlignment(Qt::AlignCenter);
        // Hidden until the compare list's length arrives from its store.
        badge->setHidden(true);
        bar->addSubview(badge);
        contrastLabel_ = badge;
        // The list is read from a store that answers through a callback, possibly after the page
        // has closed, so the badge is held weakly and the page is not needed at all.
        QPointer<kit::Label> shown(badge);
        HouseListSQ().readHouseContrastList([shown](const Value& rows) {
            if (!shown)
                return;
            shown->setText(QString::number(rows.count()));
            shown->setHidden(rows.count() == 0);
        });
        call(QRectF(2 * w + 30, 5, w, 34), QStringLiteral("btn2"), QStringLiteral("看房车"), -8,
             &HouseDetailViewController::freeCar);
        call(QRectF(3 * w + 40, 5, w, 34), QStringLiteral("btn3"), QStringLiteral("售楼处"), -8,
             &HouseDetailViewController::sale);
    } else if (kind == 1 || kind == 2) {
        favourite(QRectF(10, 5, w, 34));
        // Without the compare button the two call buttons share what the first one leaves. On a
        // screen 320 wide that is (320 - 67.5 - 40) / 2 = 106.25 each, starting at x 87.5.
        const double rest = (screen.width() - w - 40) / 2;
        const double x = 10 + w + 10;
        call(QRectF(x, 5, rest, 34), QStringLiteral("btn2"), QStringLiteral("看房车"), -10,
             &HouseDetailViewController::freeCar);
        call(QRectF(x + rest + 10, 5, rest, 34), QStringLiteral("btn3"), QStringLiteral("售楼处"), -10,
             &HouseDetailViewController::sale);
    }
}

kit::Button* HouseDetailViewController::bottomButton(int index) const
{
    // An index outside the bar gives null. How many buttons there are depends on the kind of
    // project: four, three or none.
    return index >= 0 && index < static_cast<int>(bottomButtons_.size()) ? bottomButtons_[static_cast<size_t>(index)]
                                                                         : nullptr;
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
    const QString name = text(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username));
    // A stored user name is what counts as signed in. Without one nothing is sent to the server
    // and the login screen opens instead.
    if (!name.isEmpty()) {
        if (!http_)
            return;
        // The button's look is not changed here. The reply to either request sets it through
        // favouriteAnswered, so a refusal leaves it as it was.
        if (isCollect_)
            http_->posCancelCollectHouseTypeWithHid(hid_, htype_, 1);
        else
            http_->postFavoriteHouseWithHid(hid_, htype_, 1);
        return;
    }
    auto login = std::make_shared<LoginViewController>();
    login->setFromFlag(4);
    // The login screen gets an owning pointer to this page as its delegate. shared_from_this works
    // only while a shared pointer holds the page, so a project page has to be created with
    // make_shared, as sameAreaHouseClick does.
    login->setDelegate(std::dynamic_pointer_cast<HouseDetailViewController>(shared_from_this()));
    login->hidesBottomBarWhenPushed = true;
    pushScreen(login);
}

QString HouseDetailViewController::shareText(const Value& detail)
{
    const Value link = detail[QStringLiteral("shareurl")];
    // The link has its own caption and the two go together, so a project without a link ends after
    // the price and not with an empty "详情：".
    const QString linkText =
        link.isNothing() ? QString() : kit::stringWithFormat(QStringLiteral("详情：%@"), {text(link)});
    QString value =
        kit::stringWithFormat(QStringLiteral("%@，位于%@，均价:%@元/平方米 %@"),
                              {text(detail[QStringLiteral("title")]), text(detail[QStringLiteral("areaname")]),
                               text(detail[QStringLiteral("averageprive")]), linkText});
    // The limit counts UTF-16 units, in which a common Chinese character is one. A text of 240
    // loses its last five.
    if (value.size() > 235)
        value = value.left(235);
    return value;
}

void HouseDetailViewController::share(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_share"));
    const QString content = shareText(houseDetail_);
    const Value link = houseDetail_[QStringLiteral("shareurl")];
    kit::ShareSheet::Content sheet;
    sheet.content = content;
    sheet.defaultContent = content;
    sheet.image = QUrl(root() + text(buildingDic()[QStringLiteral("imgurl")]));
    sheet.title = QStringLiteral("楼盘推荐");
    // Without a link of its own the project is shared with the general website address, so the
    // shared entry still leads somewhere.
    sheet.url = QUrl(link.isNothing() ? AppConfig::kWebsite : text(link));
    sheet.description = content;
    sheet.mediaType = 2;
    kit::ShareSheet::Options options;
    options.title = QStringLiteral("Quvan分享");
    options.qqButtonHidden = true;
    options.weChatSessionButtonHidden = true;
    options.weChatTimelineButtonHidden = true;
    options.autoShowKeyboard = false;
    options.statusBarTips = true;
    using S = kit::ShareSheet::Service;
    // The result handler captures nothing, so it works whether or not the page still exists. It
    // reports success and failure; other states, such as a cancelled share, pass without a
    // message.
    kit::ShareSheet::show(view(), sheet, {S::SinaWeibo, S::TencentWeibo, S::QZone, S::WeChatSession, S::WeChatTimeline},
                          options, [](S, kit::ShareSheet::State state, int, const QString& description) {
                              if (state == kit::ShareSheet::State::Success) {
                                  kit::StatusHUD::showSuccessWithStatus(QStringLiteral("分享成功！"));
                              } else if (state == kit::ShareSheet::State::Fail) {
                                  auto* alert = new kit::Alert(QString(), description, nullptr, QStringLiteral("确定"));
                                  alert->show();
                              }
                          });
}

void HouseDetailViewController::callAlert(const QString& message, int tag)
{
    auto* alert = new kit::Alert(QString(), message, nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(tag);
    // The number is copied into the handler as text. The answer may come when the page is gone or
    // has a newer detail, and the number dialled is then still the one the alert was opened with.
    const QString phone = text(houseDetail_[QStringLiteral("phone")]);
    alert->onClickedButton = [tag, phone](kit::Alert&, int index) {
        // Index 0 is the cancel button and 1 the confirming one.
        if (index != 1)
            return;
        // Tag 1 dials the project's own number after telephone has made it diallable; tag 0 dials
        // the hotline. The alert shows the hotline with "转 1", and the dialled form replaces that
        // with ",1", a pause and the extension.
        const QString number = tag == 1 ? telephone(phone) : kServiceHotline + QStringLiteral(",1");
        kit::UrlOpener::open(QUrl(QStringLiteral("tel:") + number));
    };
    alert->show();
}

void HouseDetailViewController::freeCar(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_call_car"));
    callAlert(kServiceHotline + QStringLiteral(" 转 1"), 0);
}

void HouseDetailViewController::sale(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_call_home"));
    callAlert(text(houseDetail_[QStringLiteral("phone")]), 1);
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

void HouseDetailViewController::addCompare(kit::Button*)
{
    // The badge appears at the tap, before the store has answered. The failure branch below hides
    // it again when the list turns out to be empty.
    if (contrastLabel_)
        contrastLabel_->setHidden(false);
    // Nothing to add before the project has loaded; the store still says whether it is listed.
    const Value summary = buildingDic();
    Value copy;
    if (summary.isDictionary()) {
        // Changed on a copy, because the summary is kept by the page and handed to other screens
        // too.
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
        // The store looks the project up by hid_, so an entry without an id gets that same one;
        // otherwise it could not be matched with its own project later.
        if (text(copy[QStringLiteral("hid")]).isEmpty())
            copy.set(QStringLiteral("hid"), hid_);
    }
    // The check and the addition are one job of the compare list's store, so a second tap
    // before the first is written finds the project listed.
    QPointer<HouseDetailViewController> guard(this);
    // Kept apart from the copy, because the handler runs later and has to know whether there was
    // anything to add. Without a loaded project the store is still asked and gets an empty value.
    const bool loaded = copy.isDictionary();
    HouseListSQ().addToContrastList(hid_, copy, [guard, loaded](const HouseListSQ::ContrastAddition& outcome) {
        if (!guard)
            return;
        // Tested first, so a project that is already listed is reported as such even when its
        // detail has not loaded. After that a missing detail is an error, and what remains is a
        // real addition with the new count for the badge.
        if (outcome.listedBefore) {
            kit::StatusHUD::showSuccessWithStatus(QStringLiteral("已添加"));
            return;
        }
        if (!loaded) {
            kit::StatusHUD::showErrorWithStatus(kLoadFailureText);
            if (guard->contrastLabel_)
                guard->contrastLabel_->setHidden(outcome.count == 0);
            return;
        }
        kit::StatusHUD::showSuccessWithStatus(QStringLiteral("成功添加"));
        if (guard->contrastLabel_)
            guard->contrastLabel_->setText(QString::number(outcome.count));
    });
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
    // Tag 0 comes from the summary's button and 1 from the arrow in the second row. Any other tag
    // leaves the state alone. The reload then gives section 0 two rows or one.
    if (sender->tag() == 0)
        model_.isShowExpandle = true;
    else if (sender->tag() == 1)
        model_.isShowExpandle = false;
    detailTable_->reloadData();
}

void HouseDetailViewController::gps(kit::Button*)
{
    // The button is hidden and disabled without a point; the check stands here as well because
    // coordinate_ is dereferenced below.
    if (!coordinate_)
        return;
    const QUrl baiduMap(QStringLiteral("baidumap://map/"));
    // Asked before the route is built, since opening an address that no app handles would do
    // nothing the user could see. The alert says which app is missing.
    if (!kit::UrlOpener::canOpen(baiduMap)) {
        auto* alert = new kit::Alert(QString(), QStringLiteral("您未安装百度地图，请先安装百度地图"), nullptr,
                                     QStringLiteral("确定"));
        alert->show();
        return;
    }
    QUrl route(QStringLiteral("baidumap://map/direction"));
    // Latitude comes first here, with six decimals and no exponent form. The address is put in
    // last, so a "%1" or "%2" inside it is not taken for a placeholder.
    route.setQuery(QStringLiteral("destination=latlng:%1,%2|name:%3&mode=driving&src=quvan")
                       .arg(coordinate_->latitude, 0, 'f', 6)
                       .arg(coordinate_->longitude, 0, 'f', 6)
                       .arg(text(houseDetail_[QStringLiteral("address")])));
    kit::UrlOpener::open(route);
}

void HouseDetailViewController::showPicture(kit::Button* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    for (const QString& path : pictures_) {
        auto photo = std::make_shared<PBPhoto>();
        // The browser's address is made with the same two size arguments, 12 and 1, that the
        // header passes for its own pictures.
        const QString address = QVImageUtil::getActImageUrl(root() + path, 12, 1);
        photo->setUrl(QUrl(address));
        auto* source = new kit::ImageView();
        kit::setImageWithURL(source, QUrl(address), placeholder);
        photo->setImage(source->image());
        photo->setSrcImageView(source);
        photos.push_back(photo);
    }
    // Has to come before the browser is filled: with no photos the upper bound in the clamp below
    // would be -1.
    if (photos.empty())
        return;
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    browser->setPhotosTypes(houseDetail_[QStringLiteral("picture")]);
    browser->setCurrentPhotoIndex(static_cast<unsigned>(std::clamp(sender->tag(), 0, int(photos.size()) - 1)));
    browser->showWithToolBar();
    // Keeps the browser alive after this method returns; the local pointer alone would let it go
    // at once. Opening the next one releases the one before.
    photoBrowser_ = browser;
}

void HouseDetailViewController::selectHouse(kit::Button* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    // The header's button leads to the choice of rooms for the whole project, with the full
    // detail. The tiles, tagged from 0, go on to a single unit type.
    if (sender->tag() == -101) {
        auto screen = std::make_shared<HouseRoomsubscribeVC>();
        screen->setHid(hid_);
        screen->setHtype(htype_);
        screen->setHouseDic(houseDetail_);
        pushScreen(screen);
        return;
    }
    const Value tiles = joinedUnitTypes();
    // The tag was given when the strip was filled, while the list is read now. A refresh in
    // between may have shortened it, so the tag is tested against the present count.
    if (sender->tag() < 0 || sender->tag() >= static_cast<int>(tiles.count()))
        return;
    const Value tile = tiles.at(sender->tag());
    auto screen = std::make_shared<HouseModelDetailViewController>();
    // The unit page's id is the tile's "aid" and not the project's id. The project itself travels
    // beside it as the summary from buildingDic.
    screen->setHid(text(tile[QStringLiteral("aid")]));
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
    // The neighbour opens as another page of this class on top of this one. It has its own client,
    // replies and views, and it takes over the kind of this project because the tile's kind is not
    // read.
    auto screen = std::make_shared<HouseDetailViewController>();
    screen->setHid(text(tiles.at(sender->tag())[QStringLiteral("hid")]));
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
    screen->setToUser(text(tiles.at(sender->tag())[QStringLiteral("username")]));
    pushScreen(screen);
}

void HouseDetailViewController::houseStarRating()
{
    auto screen = std::make_shared<HouseStarRatingVC>();
    screen->setHid(text(houseDetail_[QStringLiteral("hid")]));
    screen->setHtype(htype_);
    QPointer<HouseDetailViewController> self(this);
    // The rating screen reports success and the page asks for its detail again. The reply brings
    // the new grade, and with the first one hasGrade turns true and the hint gives way to the
    // score row. The page is held weakly, as the screen calls at a time of its own.
    screen->setCommitStarRatingSuccess([self] {
        if (self)
            self->requestDetail();
    });
    pushScreen(screen);
}

void HouseDetailViewController::myComment(kit::Button*)
{
    auto screen = std::make_shared<MyCommentaryController>();
    QPointer<HouseDetailViewController> self(this);
    // Works like the rating: a sent comment leads to a new detail, whose list sets commentCount
    // and so the number of rows in section 6.
    screen->setCommitNewCommentSuccess([self] {
        if (self)
            self->requestDetail();
    });
    screen->setHid(text(houseDetail_[QStringLiteral("hid")]));
    screen->setHtype(htype_);
    screen->setTitleStr(text(houseDetail_[QStringLiteral("title")]));
    // The comment screen is told both addresses, one for reading the list and one for adding to
    // it, so it does not have to derive them from the project's kind.
    screen->setUrlstring(QStringLiteral("newhouse/comment/list"));
    screen->setUrlCommit(QStringLiteral("newhouse/comment/add"));
    pushScreen(screen);
}

void HouseDetailViewController::openRules()
{
    auto screen = std::make_shared<RuleViewController>();
    screen->setActivityID(activityID_);
    pushScreen(screen);
}

void HouseDetailViewController::openSurroundings()
{
    // Without a point there are no surroundings to show.
    if (!coordinate_)
        return;
    auto screen = std::make_shared<SurroundViewController>();
    screen->setTitle(text(houseDetail_[QStringLiteral("title")]));
    // X receives the latitude and Y the longitude, the reverse of the usual reading of x and y.
    // Swapping them would move the place on the map.
    screen->setX(coordinate_->latitude);
    screen->setY(coordinate_->longitude);
    pushScreen(screen);
}

void HouseDetailViewController::buildingSelect(const QString& bid)
{
    auto screen = std::make_shared<FloorChooseHouseVC>();
    // The kind is fixed at "1" because the site plan has a row for residential projects alone. The
    // building comes from the tapped link, the rest from this page.
    screen->setDataDic(Value::dictionary({{QStringLiteral("htype"), QStringLiteral("1")},
                                          {QStringLiteral("bid"), bid},
                                          {QStringLiteral("hid"), hid_},
                                          {QStringLiteral("phone"), text(houseDetail_[QStringLiteral("phone")])},
                                          {QStringLiteral("title"), text(houseDetail_[QStringLiteral("title")])}}));
    pushScreen(screen);
}

void HouseDetailViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int section = indexPath.section;
    const int row = indexPath.row;
    const Value& d = houseDetail_;
    // The tests from here on are separate ifs, but the section has one value, so at most one of
    // them acts. The model's flags are tested again, in case a tap arrives for a row whose data is
    // gone.
    if (section == 9 && model_.isContainDynamic) {
        if (row == 0) {
            auto screen = std::make_shared<DynamicInfoViewController>();
            // The screen's setHid gets the id of the news entry here, while the list screen in the
            // other branch gets the id of the project.
            screen->setHid(text(d[QStringLiteral("stnew")][QStringLiteral("id")]));
            pushScreen(screen);
        } else {
            auto screen = std::make_shared<DynamicListViewController>();
            screen->setHid(hid_);
            screen->setTitle1(text(d[QStringLiteral("title")]));
            screen->setPhone(text(d[QStringLiteral("phone")]));
            pushScreen(screen);
        }
    }
    if (section == 2 && model_.isContainRowNumber) {
        // The same test chooses the cell in cellForRowAtIndexPath: the row that counts down
        // answers with a notice, the other one opens the queue screen.
        if (integer(d[QStringLiteral("rownumber")][QStringLiteral("rtype")]) == 2) {
            kit::StatusHUD::showSuccessWithStatus(QStringLiteral("排号暂未开始"));
        } else {
            auto screen = std::make_shared<BayNumViewController>();
            screen->setHtype(QString::number(htype_));
            screen->setHouseInfoDic(d);
            pushScreen(screen);
        }
    }
    if (section == 1 && model_.isNewFavorable) {
        if (row == 1) {
            CustomTool::analyticsEvent(QStringLiteral("housedetails_taoyouhui"));
            auto screen = std::make_shared<PreferentialViewController>();
            screen->setHid(hid_);
            screen->setHtype(QString::number(htype_));
            pushScreen(screen);
        } else {
            const Value offer = d[QStringLiteral("newfavorable")];
            // A copy is needed because "id" is overwritten with the offer's "fid" for the next
            // screen, and the page's own detail has to stay as the server sent it. An offer that
            // is no dictionary gives an otherwise empty one.
            Value details = offer.isDictionary() ? offer.mutableDeepCopy() : Value::dictionary();
            details.set(QStringLiteral("id"), offer[QStringLiteral("fid")]);
            const Value ftype = offer[QStringLiteral("ftype")];
            // Follows the kinds of the offer row: none opens the information screen as type 3, 2
            // the group purchase, 3 and 4 the information screen as type 2, and the rest, kind 1
            // among them, the coupon screen. A kind added to the row needs its place here too.
            if (ftype.isNothing()) {
                auto screen = std::make_shared<PreferentialInfoViewController>();
                screen->setType(3);
                screen->setDetailsData(details);
                pushScreen(screen);
            } else if (integer(ftype) == 2) {
                auto screen = std::make_shared<GroupDetailViewController>();
                screen->setDetailsData(details);
                pushScreen(screen);
            } else if (integer(ftype) == 3 || integer(ftype) == 4) {
                auto screen = std::make_shared<PreferentialInfoViewController>();
                screen->setType(2);
                screen->setDetailsData(details);
                pushScreen(screen);
            } else {
                auto screen = std::make_shared<FavorableDetailViewController>();
                screen->setDetailsData(details);
                pushScreen(screen);
            }
        }
    }
    if (section == 7) {
        CustomTool::analyticsEvent(QStringLiteral("housedetails_zhoubian"));
        // A tap on the row and a tap on the map itself, through onClickedMapBlank, end in the same
        // method, which does nothing for a project without a point.
        openSurroundings();
    }
}
