/*
 * Runs a project's page: it requests the project's data, feeds a twelve-section table from it and
 * opens the screens its rows and buttons lead to. Loading the view builds the bars and sends two
 * independent requests, and their replies go into `model_`, which the table callbacks, the actions
 * and the section sizes read back. The detail reply also prepares the site plan, the chart and the
 * map before the table reloads, because their rows are handed views the page holds. The chart and
 * the site plan run in turn: the chart's answer, or its failure to load, starts the site plan. The
 * project's id and kind must be set before the view loads.
 */
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "AppShell/Widgets/CallPrompt.h"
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

// Shown when the detail request fails, and again by addCompare() when the project is not yet
// loaded and so cannot be added.
const QString HouseDetailViewController::kLoadFailureText = QStringLiteral("数据加载失败");

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Client = QVHttpClientWith<QVHttpClientProjectEndpoints, QVHttpClientRoomAndCommentEndpoints>;

// Sends one request (`post` on a new client) whose reply reaches `reply` of the page while the
// page lives; the request holds its client and reply block until it has answered.
template <class Post>
void send(HouseDetailViewController* page, Callback callback,
          void (HouseDetailViewController::*reply)(bool, const Value&), Post post)
{
    // Each request gets a client of its own, since a client is given one delegate: initData()
    // sends two requests back to back, and on a shared client the second setDelegate() would take
    // the place of the first.
    auto client = Client::make();
    // `callback` names the reply this block waits for, and `reply` is the page's method that
    // receives it. The two are passed separately, so a new request must name a matching pair.
    const auto delegate = QVReplyBlock::make(
        callback, page, [page, reply](bool status, const Value& result) { (page->*reply)(status, result); });
    // The delegate is in place before the request goes out, so an answer has somewhere to arrive
    // however soon it comes.
    client->setDelegate(delegate);
    post(*client);
}

// A reused row of `Cell`, or a new one.
template <class Cell>
Cell* dequeue(kit::TableView& table)
{
    // The cast gives null both when the table has no spare row and when the spare one is of
    // another class; either way a fresh row is loaded under the same identifier, so that it can be
    // reused later.
    auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
    return cell ? cell : Cell::loadFromNib(Cell::kReuseIdentifier);
}

// A row of `Cell` showing what its configure() is given.
template <class Cell, class... Args>
kit::TableViewCell* configured(kit::TableView& table, Args&&... args)
{
    // A reused row still carries what it showed before, so configure() runs on each request for a
    // row, not just on new ones.
    Cell* cell = dequeue<Cell>(table);
    cell->configure(std::forward<Args>(args)...);
    return cell;
}

// The offer and the counting-down queue share one cell class and one reuse identifier. The class
// fills itself through a method for each use, which is why configured() does not serve here.
kit::TableViewCell* offerCell(kit::TableView& table, const Value& offer)
{
    auto* cell = dequeue<UIHouseDetailPreferentialCell>(table);
    cell->configureOffer(offer);
    return cell;
}

// A queue that counts down to its start shows the countdown; one under way, its places.
kit::TableViewCell* queueCell(kit::TableView& table, const Value& queue)
{
    // The choice is made anew for each row request, so a reload after the queue has started can
    // swap the countdown row for the places row.
    if (!UIHouseDetailPreferentialCell::queueCountsDown(queue))
        return configured<UIHouseDetailArrangeCell>(table, queue);
    auto* cell = dequeue<UIHouseDetailPreferentialCell>(table);
    // The row may last have shown an offer, since offerCell() draws from the same pool; this call
    // has to set it up for a queue.
    cell->configureQueue(queue);
    return cell;
}

// The ratings row when there are ratings; cellForRowAtIndexPath() uses an empty-text row
// otherwise, so `grade` is expected to hold something here.
kit::TableViewCell* scoreCell(kit::TableView& table, const Value& grade)
{
    auto* cell = dequeue<HouseScoreCell>(table);
    // Clears the row's built-in picture before the new data is loaded, so that nothing remains
    // from an earlier use.
    cell->imageView()->setImage(kit::Image());
    cell->loadDatas(grade);
    cell->setClipsToBounds(true);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

// One row for each comment. Unlike the ratings row, it clips its content view and not the whole
// cell.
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
        // Without a loaded chart page there is no drawing whose answer could start the site plan
        // through chartAnswered(), so it is started from here. If makeSitePlan() has not made the
        // view yet, loadSitePlan() returns at once.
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
    // The payment notification is dropped before the teardown goes on, so it cannot start another
    // detail request for a page that is closing.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    // The chart goes before the site plan's view. If its script answers now, the callback given by
    // drawChart() sees `closing_` and does not go on to load the site plan.
    chart_.reset();
    // The pointer is null if the view was never made, and deleting null does nothing.
    delete profileWebView_.data();
}

// The views are built before the requests are sent, because the replies write to the title, the
// favourite button and the table.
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

// Builds the parts that do not need the project's data. It reads `activityID_` and the project's
// kind once, so changing either after the view has loaded does not change the buttons made here.
void HouseDetailViewController::initView()
{
    // The title is the project's name, once the detail has come.
    AppStyle::dressPushedScreen(this, QString());
    // The right of the bar has room for one item: a page opened with an activity id offers that
    // activity's rules, any other page offers sharing.
    if (!activityID_.isEmpty()) {
        auto rules = CustomBarButtonItem::initBarButtonWithTarget(
            this, QStringLiteral("规则"), QString(), QString(), QRectF(0, 0, 40, 30),
            [this](kit::Button&) { openRules(); }, ProjectPageStyle::actionButton().colour,
            ProjectPageStyle::actionButton().font);
        // The picture is the button's ground, under its title.
        rules->buttonView()->setBackgroundImage(kit::Image::named(QStringLiteral("house_detail_top_activity_rule")),
                                                kit::Control::Normal);
        navigationItem().setRightBarButtonItem(rules);
    } else {
        auto shareItem = CustomBarButtonItem::initBarButtonWithTarget(this, QString(), QStringLiteral("share_icon"),
                                                                      QString(), QSizeF(20, 40),
                                                                      [this](kit::Button& sender) { share(&sender); });
        // Kept in this branch alone, so code that uses `shareButton_` must allow for a page that
        // shows the rules button instead.
        shareButton_ = shareItem->buttonView();
        navigationItem().setRightBarButtonItem(shareItem);
    }
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);

    detailTable_->setDataSource(this);
    detailTable_->setDelegate(this);

    // Kinds count from 1 and the bottom bar's variants from 0: a residential project (1) gives 0,
    // an office (3) gives 2.
    createBottomView(model_.htype() - 1);
    // Stays up for the detail request: that reply's check is the one that names the Loading
    // overlay, while the check of the basic facts names none.
    AppStyle::Hud::loading(view(), QStringLiteral("努力加载中..."));
}

// Starts the page from the beginning, both on first load and after a sign-in. The two requests do
// not wait for each other; whichever reply comes first fills its own part of the model and reloads
// the table.
void HouseDetailViewController::initData()
{
    // The second summary row is folded away before new data is asked for, so a page that reloads
    // after sign-in opens in its short form.
    model_.setExpanded(false);
    requestDetail();
    send(this, Callback::getGetHouseBasicInfo, &HouseDetailViewController::getGetHouseBasicInfo,
         [this](Client& client) { client.postHouseBasicInfoWithHid(model_.hid(), model_.htype()); });
}

// Asks for the detail alone, without the basic facts or the folding that initData() adds. It
// serves the changes that alter the detail: a payment result, a rating sent or a comment sent.
void HouseDetailViewController::requestDetail()
{
    send(this, Callback::getHouseDetailWithStatus, &HouseDetailViewController::getHouseDetailWithStatus,
         [this](Client& client) {
             // The account is read from the stored defaults when the request is sent, not kept by
             // the page, so a request made after sign-in carries the new account.
             // getNotNullString() stands between a missing entry and the request.
             auto stored = [](const QString& key) {
                 return CustomTool::getNotNullString(UserDefaults::readUserDefaultObjectValueForKey(key));
             };
             client.postHouseDetailWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password),
                                                model_.hid(), QString(), stored(UserDefaultKey::usercod),
                                                model_.htype());
         });
}

// Loads everything again because the detail request carries the account, and parts of the reply,
// such as whether the project is a favourite, depend on it.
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
    // The check has already dealt with the failure text and the overlay. Leaving here keeps the
    // model and the table as they were, so a refresh that fails does not blank a page that has
    // already loaded.
    if (!reply)
        return;
    // Comes before everything below, since the title, the favourite state, the section flags and
    // the map's point are all read from the model.
    model_.detailArrived(reply.data());
    // The title view is used only if it really is a label; with any other view, or none, the title
    // is left alone.
    if (auto* title = qobject_cast<kit::Label*>(navigationItem().titleView.data()))
        title->setText(model_.title());
    if (attentionBtn_)
        attentionBtn_->setSelected(model_.isCollect());
    // The site plan's view is made before the chart is drawn, because the chart's answer calls
    // loadSitePlan(), which does nothing without that view.
    makeSitePlan();
    // The flag is worked out anew from each detail, so a refresh may bring the chart in or let it
    // go. The chart is as wide as the screen and 134 high.
    if (model_.sections().isContatinChart) {
        chart_->takeOrMake(view(), QRectF(0, 0, projectpage::screenWidth(), 134));
        drawChart();
    } else {
        chart_->release();
    }
    makeMap();
    // Reloading comes last: the rows of the site plan, the map and the chart are handed the views
    // prepared above, and an earlier reload would give them the old ones or none.
    detailTable_->reloadData();
}

void HouseDetailViewController::getGetHouseBasicInfo(bool status, const Value& result)
{
    // The facts fail quietly: the more-information row shows its fallbacks.
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::dictionary());
    if (!reply)
        return;
    // These facts fill the second summary row, which may already be open, hence the reload.
    model_.baseArrived(reply.data());
    detailTable_->reloadData();
}

// Answers the request that adds a favourite. It differs from the cancelling reply only in the
// state it hands on.
void HouseDetailViewController::getFavoriteHouseWithStatus(bool status, const Value& result)
{
    favouriteAnswered(status, result, true);
}

void HouseDetailViewController::getCancelCollectHouseTypeWithStatus(bool status, const Value& result)
{
    favouriteAnswered(status, result, false);
}

// Shared end of adding and cancelling a favourite. `collected` is the state that was asked for,
// and it is applied only once the server has agreed, so a refusal leaves the button and the model
// as they were.
void HouseDetailViewController::favouriteAnswered(bool status, const Value& result, bool collected)
{
    // A failure changes nothing and says so as an error.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // The model changes first, because collect() reads it to decide which way the next tap goes.
    model_.favouriteChanged(collected);
    if (attentionBtn_)
        attentionBtn_->setSelected(collected);
    detailTable_->reloadData();
    // The words shown are the server's own, so adding and cancelling need no separate texts here.
    AppStyle::Hud::success(reply.message());
}

// ---- the views made once ----

bool HouseDetailViewController::webViewsAvailable()
{
    // A process that did not prepare the web engine shows the page without its two web views.
    return ChartHost::available();
}

void HouseDetailViewController::loadSitePlan()
{
    // Makes the call repeatable: it does nothing when there is no view, when an address has
    // already been requested or when a load is running. Each redraw of the chart ends up here, and
    // without the check a detail refresh would load the site plan again.
    if (!profileWebView_ || !profileWebView_->requestURL().isEmpty() || profileWebView_->isLoading())
        return;
    profileWebView_->loadRequest(model_.sitePlanAddress());
}

kit::WebView* HouseDetailViewController::chartWebView() const
{
    // Null when the host is gone or holds no view; the chart row is then configured with a null
    // view.
    return chart_ ? chart_->view() : nullptr;
}

void HouseDetailViewController::drawChart()
{
    // Cleared before the early return, so a chart drawn from an older detail does not count as
    // drawn for the new one.
    chartDrawn_ = false;
    if (!chart_->view() || !model_.detail().isDictionary())
        return;
    // The script is built from the newest detail's price list. Its answer arrives later through
    // the callback, so `chartDrawn_` stays false in the meantime.
    chart_->draw(chartScript(model_.detail()[QStringLiteral("averagepricechats")]),
                 kit::guarded(this, [this](const Value& drawn) {
                     // The guard covers a page that no longer exists; `closing_` covers the time
                     // inside the destructor, when the page still exists but is taking its web
                     // views down.
                     if (!closing_)
                         chartAnswered(drawn);
                 }));
}

void HouseDetailViewController::chartAnswered(const Value& drawn)
{
    // A number is the script's sign that it has drawn; any other answer, an error or nothing at
    // all, leaves the flag false.
    chartDrawn_ = drawn.isNumber();
    // The site plan shares the engine and waits for the chart, drawn or not.
    loadSitePlan();
}

// A tap on the map view is caught by the map and not by the row, so it is led to the same screen
// that the row's own selection opens.
void HouseDetailViewController::onClickedMapBlank(kit::MapView*, const kit::Coordinate&)
{
    openSurroundings();
}

// ---- web views ----

bool HouseDetailViewController::shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                                           kit::WebViewNavigationType)
{
    // Other web views using this page as their delegate load whatever they ask for; only the site
    // plan's links are examined.
    if (webView.tag() != kSitePlanTag)
        return true;
    // A link that stands for a building is not followed: its id opens the floor-choosing screen,
    // and false keeps the plan in place behind it. Any other address, the plan's own page
    // included, loads as usual.
    if (const auto bid = sitePlanBuilding(url)) {
        buildingSelect(*bid);
        return false;
    }
    return true;
}

void HouseDetailViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    // Once true it stays true: another view finishing, or the plan finishing a second time, does
    // not clear it.
    sitePlanLoaded_ = sitePlanLoaded_ || webView.tag() == kSitePlanTag;
}

// A failed load changes none of the page's state; `sitePlanLoaded_` keeps the value it had.
void HouseDetailViewController::didFailLoadWithError(kit::WebView&, const kit::Error&) {}

// ---- the summary ----

// ---- table ----

int HouseDetailViewController::numberOfSections(kit::TableView&)
{
    // The count does not depend on the project: Consultants has index 11, so there are 12
    // sections. A section with nothing to show stays in the table without rows, which keeps a
    // table index equal to its enum value in the callbacks below.
    return HouseDetailSectionModel::kSections;
}

int HouseDetailViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    // This and the size callbacks below all ask the same section model, so the row counts and
    // heights agree as long as the table is reloaded after the model changes.
    return model_.sections().rows(HouseDetailSectionModel::at(section));
}

double HouseDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return model_.sections().rowHeight(HouseDetailSectionModel::at(indexPath.section), indexPath.row);
}

double HouseDetailViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return model_.sections().headerHeight(HouseDetailSectionModel::at(section));
}

double HouseDetailViewController::heightForFooterInSection(kit::TableView&, int section)
{
    return model_.sections().footerHeight(HouseDetailSectionModel::at(section));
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

// Picks a row by section and then by row number. The flags tested here must agree with the counts
// from `rows()`: a section with a second row, such as the offers, treats row 1 as its link and any
// other row as its content.
kit::TableViewCell* HouseDetailViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                     const kit::IndexPath& indexPath)
{
    const int row = indexPath.row;
    // References into the model, not copies: they are good for this call and are not to be kept by
    // anything that lives longer.
    const Value& d = model_.detail();
    const HouseDetailSectionModel& sections = model_.sections();
    const int htype = model_.htype();
    switch (HouseDetailSectionModel::at(indexPath.section)) {
    case Section::Summary:
        // Row 0 comes from the detail. The row after it, present when the summary is expanded,
        // comes from the separate basic-facts reply and may be built before that reply is here.
        if (row == 0)
            return configured<UIHouseDetailBaseCell>(table, d, htype, sections.isShowExpandle, this);
        return configured<UIHouseDetailMoreCell>(table, model_.base(), htype, this);
    case Section::Offer:
        if (row == 1)
            return configured<UIHouseDetailLinkCell>(table, QStringLiteral("查看优惠列表"));
        return offerCell(table, d[QStringLiteral("newfavorable")]);
    case Section::Queue: return queueCell(table, d[QStringLiteral("rownumber")]);
    case Section::UnitTypes:
        return configured<UIHouseDetailUnitTypesCell>(table, joinedUnitTypes(d), sections.residential(), this);
    // The page makes and deletes this web view; the row is only lent it, so the loaded plan does
    // not depend on which row object the table reuses.
    case Section::SitePlan: return configured<UIHouseDetailWebViewCell>(table, profileWebView_.data());
    case Section::Rating:
        // A residential project without ratings still has the row, with an invitation to rate in
        // place of the scores.
        if (!sections.hasGrade)
            return configured<UIHouseDetailEmptyCell>(table, QStringLiteral("当前没有评分，去评个分吧！"), 15.0);
        return scoreCell(table, model_.grade());
    case Section::Comments:
        if (sections.commentCount == 0)
            return configured<UIHouseDetailEmptyCell>(table, QStringLiteral("当前没有评论，去评论吧！"), 14.0);
        // Here the row number is the comment's position in the list, so the section must not
        // report more rows than the model has comments. With none, the single row is the
        // invitation returned above.
        return commentCell(table, model_.comments().at(row));
    case Section::Map:
        // The map view and whether there is a point are passed separately, since the address can
        // be shown without a position.
        return configured<UIHouseDetailMapCell>(table, model_.address(), mapView_.data(),
                                                model_.coordinate().has_value(), this);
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
    // Each section above returns its own row. This plain one covers a value outside the enum, so
    // that the function has a result on every path.
    return new kit::TableViewCell(kit::TableViewCell::Style::Default);
}

// ---- actions ----

void HouseDetailViewController::pushScreen(const kit::Ref<kit::ViewController>& screen, bool animated)
{
    // A page outside a navigation controller opens nothing: the screen is simply let go.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, animated);
}

void HouseDetailViewController::collect(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_collect"));
    // The tap ends here when an account is needed. finishLoginAndBack() loads the page again but
    // sends no favourite, so the buyer taps once more after signing in.
    if (signInFirst() == Screens::SignInState::Needed)
        return;
    // The direction comes from the model, not from how the button looks. Neither is changed here;
    // that waits for favouriteAnswered().
    if (model_.isCollect())
        send(this, Callback::getCancelCollectHouseTypeWithStatus,
             &HouseDetailViewController::getCancelCollectHouseTypeWithStatus,
             [this](Client& client) { client.posCancelCollectHouseTypeWithHid(model_.hid(), model_.htype(), 1); });
    else
        send(this, Callback::getFavoriteHouseWithStatus, &HouseDetailViewController::getFavoriteHouseWithStatus,
             [this](Client& client) { client.postFavoriteHouseWithHid(model_.hid(), model_.htype(), 1); });
}

Screens::SignInState HouseDetailViewController::signInFirst()
{
    // Hands over shared ownership of the page along with the reference, so the page must itself be
    // held by a shared pointer when this is called.
    return Screens::opener().signInFirst(*this, kit::sharedFrom(this));
}

void HouseDetailViewController::share(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_share"));
    const QString content = shareText(model_.detail());
    kit::ShareSheet::Content sheet =
        ShareHandOff::content(content, QUrl(model_.sharePicture()), QStringLiteral("楼盘推荐"), QString());
    sheet.defaultContent = content;
    sheet.url = QUrl(model_.shareLink());
    ShareHandOff::show(view(), sheet, {QStringLiteral("分享成功！"), false});
}

void HouseDetailViewController::callAlert(HouseDetailViewControllerModel::Call call)
{
    auto* alert =
        new kit::Alert(QString(), model_.callMessage(call), nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    // The tag tells the two calls apart on the alert itself: 1 for the sales call, 0 for the car.
    alert->setTag(call == HouseDetailViewControllerModel::Call::Sale ? 1 : 0);
    // The address is copied into the handler when the alert is made, so the handler does not touch
    // the page and still works if the page has gone or its detail has changed.
    alert->onClickedButton = [address = model_.callAddress(call)](kit::Alert&, int index) {
        // Index 0 is the cancel button and the other buttons follow it, so 1 is the confirmation;
        // nothing is dialled on any other index.
        if (index == 1)
            kit::UrlOpener::open(QUrl(address));
    };
    alert->show();
}

void HouseDetailViewController::freeCar(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_call_car"));
    callAlert(HouseDetailViewControllerModel::Call::FreeCar);
}

void HouseDetailViewController::sale(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_call_home"));
    // Checked before the alert, so that the buyer is not asked to confirm a call for which there
    // is no number.
    if (!model_.canCall(HouseDetailViewControllerModel::Call::Sale)) {
        CallPrompt::cannotCall(QStringLiteral("暂无电话"));
        return;
    }
    callAlert(HouseDetailViewControllerModel::Call::Sale);
}

void HouseDetailViewController::compare(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    auto screen = std::make_shared<HousingContrastViewController>();
    screen->setHid(model_.hid());
    screen->setHtype(model_.htype());
    screen->setFlag(1);
    pushScreen(screen, false);
}

void HouseDetailViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The badge is read again on each appearance, because the compare list is stored outside this
    // page and may have changed while another screen was on top.
    if (QPointer<kit::Label> badge = contrastLabel_) {
        // The guard is on the badge and not on the page, since the label is the one thing the
        // answer touches.
        HouseListSQ().readHouseContrastList(kit::guarded(badge.data(), [badge](const Value& rows) {
            badge->setText(QString::number(rows.count()));
            badge->setHidden(rows.count() == 0);
        }));
    }
}

void HouseDetailViewController::addCompare(kit::Button*)
{
    // The badge is revealed before the store answers; the branch for a project that has not loaded
    // hides it again if the list proves empty.
    if (contrastLabel_)
        contrastLabel_->setHidden(false);
    // Nothing to add before the project has loaded; the store still says whether it is listed.
    const Value copy = model_.compareEntry();
    // The check and the addition are one job of the compare list's store, so a second tap
    // before the first is written finds the project listed.
    const bool loaded = copy.isDictionary();
    auto added = kit::guarded(this, [this, loaded](const HouseListSQ::ContrastAddition& outcome) {
        // Looked at before `loaded`: a project that is already in the list gets "already added"
        // even when its detail has not arrived, and not the load failure.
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
    // The id goes beside the entry, because before the detail arrives the entry is no dictionary
    // and the id alone can tell whether the project is listed.
    HouseListSQ().addToContrastList(model_.hid(), copy, added);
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
    // The button's tag carries the state it was drawn in: 0 asks to expand, 1 to fold. Any other
    // tag leaves the state alone and just reloads the table.
    if (sender->tag() == 0)
        model_.setExpanded(true);
    else if (sender->tag() == 1)
        model_.setExpanded(false);
    detailTable_->reloadData();
}

void HouseDetailViewController::gps(kit::Button*)
{
    // A route needs a destination, so without a point the tap does nothing.
    if (!model_.coordinate())
        return;
    const QUrl baiduMap(QStringLiteral("baidumap://map/"));
    // The bare scheme is tested first, so a phone without the map app gets an explanation instead
    // of a tap that seems to do nothing.
    if (!kit::UrlOpener::canOpen(baiduMap)) {
        auto* alert = new kit::Alert(QString(), QStringLiteral("您未安装百度地图，请先安装百度地图"), nullptr,
                                     QStringLiteral("确定"));
        alert->show();
        return;
    }
    QUrl route(QStringLiteral("baidumap://map/direction"));
    route.setQuery(model_.routeQuery());
    kit::UrlOpener::open(route);
}

void HouseDetailViewController::showPicture(kit::Button* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    // The photos are added in the order of `pictures_`, without skipping any, so that a position
    // means the same picture in both lists.
    for (const QString& path : pictures_)
        photos.push_back(
            PBPhoto::loading(QUrl(QVImageUtil::getActImageUrl(projectpage::root() + path, 12, 1)), placeholder));
    // Past this check there is at least one photo, so pictureIndex() below is given a count of 1
    // or more along with the tag.
    if (photos.empty())
        return;
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    browser->setPhotosTypes(model_.detail()[QStringLiteral("picture")]);
    browser->setCurrentPhotoIndex(static_cast<unsigned>(
        HouseDetailViewControllerModel::pictureIndex(sender->tag(), static_cast<int>(photos.size()))));
    browser->showWithToolBar();
    photoBrowser_ = browser;
}

void HouseDetailViewController::selectHouse(kit::Button* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("housedetails_photo"));
    // One tag in the strip is set aside for choosing a room. It has to be tested before the tag is
    // used as a position, because it stands for no unit type.
    if (sender->tag() == HouseDetailViewControllerModel::kRoomChoiceTag) {
        pushScreen(Screens::opener().roomSubscription(model_.hid(), model_.htype(), model_.detail()));
        return;
    }
    const Value tile = model_.unitTypeAt(sender->tag());
    // A tag with no unit type behind it opens nothing.
    if (tile.isAbsent())
        return;
    auto screen = std::make_shared<HouseModelDetailViewController>();
    // The id handed over is the unit type's own `aid`, not the project's; the project travels
    // beside it in the dictionary from buildingDic().
    screen->setHid(projectpage::text(tile[QStringLiteral("aid")]));
    screen->setHtype(model_.htype());
    screen->setHouseDic(buildingDic());
    screen->setGetDic(tile);
    pushScreen(screen);
}

void HouseDetailViewController::sameAreaHouseClick(kit::Button* sender)
{
    const int count = static_cast<int>(model_.detail()[QStringLiteral("equalhouse")].count());
    // Keeps the tag inside the present list: with 3 projects the tags 0 to 2 pass, and with an
    // empty or absent list none does.
    if (sender->tag() < 0 || sender->tag() >= count)
        return;
    // A neighbouring project opens as a second page of this same class with its own model and
    // requests, so going back finds this one unchanged. It is given this project's kind.
    auto screen = std::make_shared<HouseDetailViewController>();
    screen->setHid(model_.sameAreaHidAt(sender->tag()));
    screen->setHtype(model_.htype());
    pushScreen(screen);
}

void HouseDetailViewController::chat(kit::Button* sender)
{
    const int count = static_cast<int>(model_.detail()[QStringLiteral("lineuser")].count());
    // The same range check as for the neighbouring projects, against the consultants of the newest
    // detail.
    if (sender->tag() < 0 || sender->tag() >= count)
        return;
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    auto screen = std::make_shared<ChatViewController>();
    screen->setToUser(model_.consultantAt(sender->tag()));
    pushScreen(screen);
}

void HouseDetailViewController::houseStarRating()
{
    // Rating and commenting open without asking for an account: what a signed-out buyer sends is
    // the server's to judge, and the screen shows its answer.
    auto screen = std::make_shared<HouseStarRatingVC>();
    screen->setHid(projectpage::text(model_.detail()[QStringLiteral("hid")]));
    screen->setHtype(model_.htype());
    // A rating that was accepted changes what the detail holds, so the page asks for it again. The
    // guard lets the rating screen outlive this page.
    screen->setCommitStarRatingSuccess(kit::guarded(this, [this] { requestDetail(); }));
    pushScreen(screen);
}

void HouseDetailViewController::myComment(kit::Button*)
{
    auto screen = std::make_shared<MyCommentaryController>();
    // The new comment is not inserted by hand: the detail is fetched again, and its comment list
    // and count then drive the section.
    screen->setCommitNewCommentSuccess(kit::guarded(this, [this] { requestDetail(); }));
    screen->setHid(projectpage::text(model_.detail()[QStringLiteral("hid")]));
    screen->setHtype(model_.htype());
    screen->setTitleStr(model_.title());
    // The comment screen is told which addresses to read from and send to, so a caller for
    // something other than a project can pass its own pair.
    screen->setUrlstring(QStringLiteral("newhouse/comment/list"));
    screen->setUrlCommit(QStringLiteral("newhouse/comment/add"));
    pushScreen(screen);
}

void HouseDetailViewController::openRules()
{
    // Reached from the rules button, which is made only when `activityID_` is not empty, so there
    // is an id to pass.
    pushScreen(Screens::opener().referralRules(activityID_));
}

void HouseDetailViewController::openSurroundings()
{
    // Without a point there are no surroundings to show.
    const std::optional<kit::Coordinate> point = model_.coordinate();
    if (!point)
        return;
    auto screen = std::make_shared<SurroundViewController>();
    screen->setTitle(model_.title());
    // Here X is the latitude and Y the longitude, the reverse of the usual map axes; swapping them
    // would place the project elsewhere.
    screen->setX(point->latitude);
    screen->setY(point->longitude);
    pushScreen(screen);
}

// Follows a tap on a building in the site plan. `bid` is the id taken from the link, and the model
// turns it into the data the floor screen works from.
void HouseDetailViewController::buildingSelect(const QString& bid)
{
    auto screen = std::make_shared<FloorChooseHouseVC>();
    screen->setDataDic(model_.floorChoiceFor(bid));
    pushScreen(screen);
}

void HouseDetailViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The highlight is taken off first, so the row is not still marked when the buyer returns from
    // the screen opened below.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Section section = HouseDetailSectionModel::at(indexPath.section);
    const int row = indexPath.row;
    const HouseDetailSectionModel& sections = model_.sections();
    // Each section's flag is tested along with the section, so a tap left over from before a
    // reload does not open a screen for data that is no longer there. A tap matches at most one of
    // these blocks.
    if (section == Section::Dynamic && sections.isContainDynamic) {
        if (row == 0) {
            auto screen = std::make_shared<DynamicInfoViewController>();
            screen->setHid(model_.newestDynamicId());
            pushScreen(screen);
        } else {
            auto screen = std::make_shared<DynamicListViewController>();
            screen->setHid(model_.hid());
            screen->setTitle1(model_.title());
            screen->setPhone(model_.phone());
            pushScreen(screen);
        }
    }
    if (section == Section::Queue && sections.isContainRowNumber) {
        // A queue that has not opened yet answers with a message and stays on the page.
        if (model_.queueNotStarted()) {
            AppStyle::Hud::success(QStringLiteral("排号暂未开始"));
        } else {
            pushScreen(Screens::opener().queueNumber(QString::number(model_.htype()), model_.detail()));
        }
    }
    if (section == Section::Offer && sections.isNewFavorable) {
        if (row == 1) {
            CustomTool::analyticsEvent(QStringLiteral("housedetails_taoyouhui"));
            pushScreen(Screens::opener().offers(model_.hid(), QString::number(model_.htype())));
        } else {
            openOffer();
        }
    }
    // The map needs no flag, since its row does not depend on one; openSurroundings() itself
    // checks for a point.
    if (section == Section::Map) {
        CustomTool::analyticsEvent(QStringLiteral("housedetails_zhoubian"));
        openSurroundings();
    }
}

// Opens the screen that fits the kind of offer on show. An offer without a type and a discount
// share one screen and differ in the kind passed to it; group offers and coupons have screens of
// their own.
void HouseDetailViewController::openOffer()
{
    const Value details = model_.offerDetails();
    switch (model_.offerScreen()) {
    case HouseDetailViewControllerModel::OfferScreen::Untyped:
        pushScreen(Screens::opener().offerInfo(Screens::OfferKind::Coupon, details));
        return;
    case HouseDetailViewControllerModel::OfferScreen::Group: pushScreen(Screens::opener().groupOffer(details)); return;
    case HouseDetailViewControllerModel::OfferScreen::Discount:
        pushScreen(Screens::opener().offerInfo(Screens::OfferKind::FlashSale, details));
        return;
    // Leaves the switch for the coupon screen below, which therefore also takes any value the
    // switch does not name.
    case HouseDetailViewControllerModel::OfferScreen::Coupon: break;
    }
    pushScreen(Screens::opener().couponOffer(details));
}
