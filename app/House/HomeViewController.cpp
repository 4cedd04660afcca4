/*
 * Runs the home tab: a bar with the city, a search box and the logo, a grid of entries to other
 * screens, and a news table inside a scroll view. The model holds the news; replies go through it,
 * and the accepted rows are stored in the user defaults, from which the next start fills the model
 * again. A first start fetches the news and the site list together, later starts refresh the news
 * alone. The entries share push(), and the bar is rebuilt from the stored city whenever that
 * changes here.
 */
#include "House/HomeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/HouseStyle.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Stores/WebsiteDao.h"
#include "AppShell/Shell/Screens.h"
#include "House/CommercialHouse.h"
#include "House/HomeOtherCell.h"
#include "House/HouseNewToListVC.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchBoxTitleView.h"
#include "House/SearchVC.h"
#include "Map/MapFindHouseViewController.h"
#include "Network/AppBaseInfo.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientAppEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/FangDaiViewController.h"
#include "Tools/FreeCarViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/services/Push.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"

#include <utility>

namespace {

const QString kRefreshRegionName = QStringLiteral("refreshRegionName");

}  // namespace

HomeViewController::HomeViewController()
    : model_(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::HOME_NEWS_INFO_LIST))
{
    // The shared look of the tab titles.
    kit::TabBar::Appearance& look = kit::TabBar::appearance();
    look.titleFont = AppStyle::Font::tabItem();
    look.titleColor = AppStyle::Colour::secondary;
    look.selectedTitleColor = AppStyle::Colour::red;

    kit::TabBarItem item;
    item.title = QStringLiteral("Quvan");
    item.image = kit::Image::named(QStringLiteral("home_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("home_press"));
    item.tag = 1;
    setTabBarItem(item);

    // These observers are set up in the constructor, so push events are heard before the view has
    // loaded. The destructor takes them away again.
    kit::NotificationCenter& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, kit::Push::kNetworkDidSetup,
                       [](const kit::Notification&) { kit::log(QStringLiteral("已连接")); });
    center.addObserver(this, kit::Push::kNetworkDidClose,
                       [](const kit::Notification&) { kit::log(QStringLiteral("未连接")); });
    center.addObserver(this, kit::Push::kNetworkDidRegister, [](const kit::Notification& note) {
        kit::log(note.userInfo.description());
        kit::log(QStringLiteral("已注册"));
    });
    center.addObserver(this, kit::Push::kNetworkDidLogin, [this](const kit::Notification&) { networkDidLogin(); });
    center.addObserver(this, kit::Push::kNetworkDidReceiveMessage, [](const kit::Notification& note) {
        const kit::Value info = note.userInfo;
        kit::log(QStringLiteral("收到自定义消息:%1\ntitle:%2\ncontent:%3\nextra:%4\n")
                     .arg(kit::dates::format(kit::Date::now(), QStringLiteral("HH:mm")),
                          info[QStringLiteral("title")].description(), info[QStringLiteral("content")].description(),
                          QString::fromUtf8(info[QStringLiteral("extras")].toJson())));
    });
}

HomeViewController::~HomeViewController()
{
    // Covers the push observers of the constructor and the region observer of viewDidLoad; several
    // of their callbacks use `this` and must not run after it is gone.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void HomeViewController::loadView()
{
    buildHomeViewController(this);
}

void HomeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_xinfang"));
    initCustomNavgationBar();
    requestDataWithGCD();
    // The notification carries nothing that is read here: the rebuilt bar takes the city from the
    // user defaults, so a sender has to store the city before posting.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, kRefreshRegionName, [this](const kit::Notification&) { initCustomNavgationBar(); });
    // The chat connects once the app's first frame is on screen (and the delegate has taken the
    // engine's messages).
    if (!UserDefaults::readText(UserDefaultKey::username).isEmpty()) {
        kit::Application::shared().afterFirstFrame([] { Screens::opener().connectChat(); });
    }
    if (mainScrollView)
        mainScrollView->setBackgroundColor(AppStyle::Colour::page);
    // Both steps work on the outlets that loadView has built. The grid is adjusted before the news
    // table is sized.
    adjustGrid();
    layoutNewsTable();

    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getNewVersionWithStatus, this,
                           [this](bool status, const kit::Value& result) { getNewVersionWithStatus(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postNewVersionWithType(0);
}

// --- The bar --------------------------------------------------------------------------------

QString HomeViewController::cityText()
{
    return HomeViewControllerModel::cityText(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC));
}

void HomeViewController::initCustomNavgationBar()
{
    const double width = AppStyle::Page::frame().width();
    // The old title view is remembered before titleView_ is overwritten and is dealt with at the
    // end, when the bar has the new one. As a QPointer it turns null if the view is deleted in
    // between.
    const QPointer<kit::View> previous = titleView_;

    // The bar centres the title view: narrower than the bar by its edge inset on each side, it
    // keeps the city clear of the screen's left edge and the logo of its right.
    auto* title = new kit::View(QRectF(0, 0, width - 2 * AppStyle::Metric::barEdgeInset, 30));
    title->setCornerRadius(5);
    titleView_ = title;

    const QString city = cityText();
    // The button is as wide as the model reckons for the city's name, and the arrow follows 2
    // points after its right edge.
    auto* cityButton = new kit::Button(QRectF(0, 0, HomeViewControllerModel::cityButtonWidth(city), 30));
    cityButton->setTitle(city, kit::Control::Normal);
    AppStyle::buttonTitle(cityButton, HouseStyle::cityButton().font, HouseStyle::cityButton().colour);
    kit::onTap(cityButton, this, &HomeViewController::leftBarBtnAction);
    title->addSubview(cityButton);
    cityButton_ = cityButton;

    auto* arrow = new kit::ImageView(QRectF(cityButton->frame().right() + 2, 11, 13, 8));
    arrow->setImage(kit::Image::named(QStringLiteral("down_icon")));
    title->addSubview(arrow);

    // The box keeps its place whatever the city's name. On a page 375 wide it runs from 60 to 305,
    // and the logo from 311 to 355.
    SearchBoxLook look{QRectF(), QRectF(60, 0, width - 130, 30), QStringLiteral(" 请输入楼盘名称"),
                       QStringLiteral("home_tab2_n")};
    look.iconFrame = QRectF(5, 3, 15, 15);
    kit::TextField* search = makeSearchField(look, this);
    title->addSubview(search);
    searchField_ = search;

    auto* logo = new kit::ImageView(QRectF(width - 64, 3, 44, 24));
    logo->setImage(kit::Image::named(QStringLiteral("home_logo")));
    title->addSubview(logo);

    navigationItem().titleView = title;
    if (kit::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(AppStyle::barPicture());
        // The bar is redrawn only while this screen is on top. When another one covers it, as the
        // city page may, showing this item would put the home title over that screen.
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
    // A title view the bar has let go of (or never showed) has no one else to delete it.
    if (previous && previous != title && !previous->parentWidget())
        delete previous.data();
}

bool HomeViewController::textFieldShouldBeginEditing(kit::TextField&)
{
    // Touching the box opens the search screen; returning false keeps the field itself from being
    // edited.
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_search"));
    auto search = std::make_shared<SearchVC>();
    search->setHtype(1);
    push(search);
    return false;
}

void HomeViewController::leftBarBtnAction(kit::Control*)
{
    auto city = std::make_shared<WebCityViewController>();
    // The city page gets a weak reference, so it does not keep this screen alive. sharedFrom needs
    // the screen to be owned by a shared pointer.
    city->setDelegate(std::weak_ptr<chooseWebCityDelegate>(kit::sharedFrom(this)));
    push(city);
}

void HomeViewController::chooseWebCityWithCityname(const QString& cityname, const QString&)
{
    // The city must be stored first, because initCustomNavgationBar reads it back through
    // cityText().
    UserDefaults::writeUserDefaultObjectValue(kit::Value::dictionary({{QStringLiteral("City"), cityname}}),
                                              UserDefaultKey::CURR_ADDRESSDIC);
    initCustomNavgationBar();
    // The city page has bound the chosen city's site code: the news follow it now.
    refreshNews(true);
}

// --- Entries --------------------------------------------------------------------------------

void HomeViewController::push(const kit::Ref<kit::ViewController>& controller)
{
    // A null controller is passed over, so the entries can hand on what the opener returns without
    // a test of their own.
    if (!controller)
        return;
    // Set before the push, so that the flag is in place when the navigation controller takes the
    // screen.
    controller->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(controller, true);
}

void HomeViewController::searchNewHouse(kit::Control* sender)
{
    auto list = std::make_shared<ScreenHouesViewController>();
    // The button's tag selects the list; a call without a sender counts as 0.
    list->setIspoop(sender ? sender->tag() : 0);
    push(list);
}

void HomeViewController::CommercialHouse(kit::Control* sender)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_shangyedichan"));
    // The leading :: is needed because this method has the same name as the class and hides it
    // here.
    auto list = std::make_shared<::CommercialHouse>();
    list->setHtype(sender ? sender->tag() : 0);
    push(list);
}

void HomeViewController::findPreferential(kit::Control*)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_taoyouhui"));
    push(Screens::opener().offers(QString(), QString()));
}

void HomeViewController::SelectRoomSubscribePressed(kit::Control*)
{
    push(Screens::opener().roomSubscriptionEntry());
}

void HomeViewController::housingContrastAction(kit::Control*)
{
    push(Screens::opener().delegationForm(Screens::DelegationThen::ShowDelegations, {}));
}

void HomeViewController::casting(kit::Control*)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_kanfangche"));
    push(std::make_shared<FreeCarViewController>());
}

void HomeViewController::MortgageCalculator(kit::Control*)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_jisuanqi"));
    push(std::make_shared<FangDaiViewController>());
}

void HomeViewController::houseNews(kit::Control*)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_new"));
    auto news = std::make_shared<HouseNewToListVC>();
    news->setInformationType(1);
    push(news);
}

void HomeViewController::mapFindHousesAction(kit::Control*)
{
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_map"));
    push(std::make_shared<MapFindHouseViewController>());
}

void HomeViewController::myHuntAdviser(kit::Control*)
{
    using Adviser = HomeViewControllerModel::Adviser;
    // The stored login state and login data decide the screen. The first two cases push and
    // return; SignIn leaves the switch, and the sign-in screen below is told to go on to the
    // assistant thread.
    switch (HomeViewControllerModel::adviserEntry(
        UserDefaults::readBool(UserDefaultKey::islogin),
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData))) {
    case Adviser::Questions: push(Screens::opener().questionList(Screens::ThreadFrom::Screen)); return;
    case Adviser::Assistant: push(Screens::opener().assistantList(Screens::ThreadFrom::Screen)); return;
    case Adviser::SignIn: break;
    }
    // This screen is handed over weakly as the login delegate, so a sign-in that is still open
    // does not keep it alive.
    push(Screens::opener().signIn(Screens::SignInThen::OpenAssistantThread,
                                  std::weak_ptr<loginViewDelegate>(kit::sharedFrom(this))));
}

// --- Base data and news -----------------------------------------------------------------------

void HomeViewController::setRequest(HomeViewControllerModel::Request request, std::function<void(kit::Value rows)> done)
{
    // A client and a delegate for each request: the two start-up requests run side by side.
    using Callback = QVHttpClientDlegate::Callback;
    // One flag picks both the callback the delegate listens for and the request that is posted.
    // The two must match, or the reply would not reach `done`.
    const bool news = request == HomeViewControllerModel::Request::News;
    auto client = QVHttpClientWith<QVHttpClientAppEndpoints>::make();
    // The client holds its delegate weakly: this one lives here until the request has taken it.
    const auto delegate =
        QVReplyBlock::make(news ? Callback::getRecomNewsWithStatus : Callback::getWebsiteListWithStatus,
                           [done = std::move(done)](bool status, const kit::Value& reply) {
                               // Both run quietly under the page's own spinner: a failure hands on nothing.
                               done(QVReplyCheck::judge(status, reply, QVReplyShape::array()).data());
                           });
    client->setDelegate(delegate);
    if (news)
        client->postHomeNews();
    else
        client->postHomeWebsiteList();
}

void HomeViewController::requestDataWithGCD()
{
    // The mark is set by storeSiteList after a successful write. A missing mark reads as false, so
    // a new install takes the first-start path below.
    if (kit::SettingsFile::standard().boolForKey(UserDefaultKey::FIRSTRUN)) {
        if (activityIndicator)
            activityIndicator->stopAnimating();
        // On a later start the stored news stay visible while fresh ones are fetched.
        refreshNews(false);
        return;
    }

    // First start: the news rows and the site list, both before the page shows its news.
    if (newsTable)
        newsTable->setHidden(true);
    if (activityIndicator) {
        activityIndicator->setHidden(false);
        activityIndicator->startAnimating();
    }
    // The model has to be told before the requests go out, since it is the one that judges their
    // replies.
    model_.beginFirstRun();
    for (const auto request : {HomeViewControllerModel::Request::News, HomeViewControllerModel::Request::Sites}) {
        // The two replies may arrive in either order. Each is given to the model with the request
        // it belongs to, and the page is finished when the model reports that the first run is
        // complete. The guard drops replies that come after the screen is gone.
        setRequest(request, kit::guarded(this, [this, request](const kit::Value& rows) {
                       if (model_.firstRunReply(request, rows))
                           firstRunFinished();
                   }));
    }
}

void HomeViewController::refreshNews(bool cityChanged)
{
    // The ticket ties the reply to this refresh. If the city changes while an earlier refresh is
    // still running, the model can tell the two replies apart.
    const int ticket = model_.beginNewsRefresh(cityChanged);
    setRequest(HomeViewControllerModel::Request::News,
               kit::guarded(this, [this, ticket, cityChanged](const kit::Value& rows) {
                   // A reply that the model turns down leaves the stored news and the table as
                   // they are.
                   if (!model_.newsReply(ticket, cityChanged, rows))
                       return;
                   // The model's list is stored, not the raw reply, so the constructor reads back
                   // what was shown.
                   UserDefaults::writeUserDefaultObjectValue(model_.newsArr(), UserDefaultKey::HOME_NEWS_INFO_LIST);
                   showNews();
               }));
}

void HomeViewController::firstRunFinished()
{
    // The table and the spinner are restored whatever the replies held, so a first start without
    // network does not leave the page waiting.
    if (newsTable)
        newsTable->setHidden(false);
    if (activityIndicator)
        activityIndicator->stopAnimating();
    // With no sites nothing is written: the database keeps its list and the first-run mark stays
    // unset, so the next start asks again.
    if (!model_.sitesToStore().empty())
        storeSiteList(model_.sitesToStore());
    UserDefaults::writeUserDefaultObjectValue(model_.newsArr(), UserDefaultKey::HOME_NEWS_INFO_LIST);
    showNews();
}

void HomeViewController::showNews()
{
    // The number of rows may have changed, so the table gets its new height before it draws them.
    layoutNewsTable();
    if (newsTable)
        newsTable->reloadData();
}

void HomeViewController::storeSiteList(std::vector<Website> rows)
{
    // The first-run mark is set once the site list is in the city database, so a first start
    // without network tries again at the next start. The list replaces the old one whole, in one
    // transaction on the city database's queue.
    WebsiteDao::replaceWebsiteAllInBackground(std::move(rows), [](bool stored) {
        // The callback uses nothing of the screen, so it may arrive after the screen is gone.
        if (stored)
            kit::SettingsFile::standard().setBool(true, UserDefaultKey::FIRSTRUN);
        else
            kit::log(QStringLiteral("Home: the site list could not be stored; the first-run sync will run again"));
    });
}

void HomeViewController::layoutNewsTable()
{
    if (!newsTable || !mainScrollView)
        return;
    // The table is made as tall as the model says its rows need, and the outer scroll view's
    // content ends where the table does. With the table at 400 and 220 points of news, the content
    // is 620 high. Without this step, new rows would be cut off or leave a gap.
    const QRectF frame = newsTable->frame();
    newsTable->setFrame(QRectF(frame.x(), frame.y(), mainScrollView->frame().width(), model_.newsTableHeight()));
    mainScrollView->setContentSize(QSizeF(AppStyle::Page::frame().width(), frame.y() + model_.newsTableHeight()));
}

void HomeViewController::adjustGrid()
{
    // The changes are added to the present frame, so running adjustGrid twice would move and
    // enlarge the buttons twice. viewDidLoad calls it once. An outlet that the layout lacks is
    // skipped.
    const auto grow = [](kit::View* view, double dx, double dy, double dw, double dh) {
        if (!view)
            return;
        const QRectF f = view->frame();
        view->setFrame(QRectF(f.x() + dx, f.y() + dy, f.width() + dw, f.height() + dh));
    };
    // Half a point up and one point taller widens the button by half a point at the top and at the
    // bottom: 100 to 180 becomes 99.5 to 180.5.
    grow(btn_choose_house_buy, 0, -0.5, 0.5, 1);
    grow(btn_house_contrast, 0, -0.5, 0.5, 1);
    grow(btn_free_car, 0, -0.5, 0, 1);
    grow(btn_house_calculate, 0, 0, 0.5, 0.5);
    grow(btn_house_market_info, 0, 0, 0.5, 0.5);
    grow(btn_map_house, 0, 0, 0, 0.5);

    const auto hairline = [](kit::View* view, double dy, bool horizontal) {
        if (!view)
            return;
        const QRectF f = view->frame();
        // The thickness is forced to half a point: the height of a horizontal line, the width of a
        // vertical one. `dy` moves horizontal lines alone.
        view->setFrame(horizontal ? QRectF(f.x(), f.y() + dy, f.width(), 0.5) : QRectF(f.x(), f.y(), 0.5, f.height()));
    };
    hairline(imageView_line1, 0, true);
    hairline(imageView_line2, 0, true);
    hairline(imageView_line3, 1, true);
    hairline(imageView_line4, 0, false);
    hairline(imageView_line5, 0, false);

    // Four panels with a total width of 228 leave five equal gaps. On a page 320 wide the gap is
    // 92 / 5 = 18.4; with panels 57 wide they start at 18.4, 93.8, 169.2 and 244.6, and the last
    // ends 18.4 before the edge.
    const double gap = (AppStyle::Page::frame().width() - 228) / 5;
    double x = gap;
    for (kit::View* panel :
         {view_new_house.data(), view_last_house.data(), view_busniness.data(), view_preferential.data()}) {
        // A missing panel does not advance x, so the ones after it move up into its place.
        if (!panel)
            continue;
        const QRectF f = panel->frame();
        panel->setFrame(QRectF(x, f.y(), f.width(), f.height()));
        x = panel->frame().right() + gap;
    }
}

// --- Version check --------------------------------------------------------------------------

void HomeViewController::getNewVersionWithStatus(bool status, const kit::Value& result)
{
    // A check nobody asked for: a failure says nothing.
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::dictionary());
    // offeredVersion compares the reply with the running app's version. Its result goes straight
    // to checkUpdate, where an empty text means there is nothing to offer.
    if (reply)
        checkUpdate(HomeViewControllerModel::offeredVersion(reply.data(), AppBaseInfo::appVersion()));
}

void HomeViewController::checkUpdate(const QString& version)
{
    // An update alert that is still known keeps a second one from being stacked on it. The version
    // is tested for being empty but does not appear in the alert's text.
    if (version.isEmpty() || updateAlert_)
        return;
    // The alert may outlive the screen: its answer reaches the screen only while that lives.
    auto* alert = new kit::Alert(QString(), QStringLiteral("有新的版本可供更新"), nullptr, QStringLiteral("取消"),
                                 {QStringLiteral("更新")});
    alert->onClickedButton =
        kit::guarded(this, [this](kit::Alert& shown, int buttonIndex) { clickedButtonAtIndex(shown, buttonIndex); });
    // clickedButtonAtIndex checks this tag, so the alert must have it before it is shown.
    alert->setTag(kUpdateAlertTag);
    updateAlert_ = alert;
    alert->show();
}

void HomeViewController::clickedButtonAtIndex(kit::Alert& alert, int buttonIndex)
{
    // Index 1 is the update button; another button, or an alert with a different tag, changes
    // nothing.
    if (alert.tag() != kUpdateAlertTag || buttonIndex != 1)
        return;
    const QString address = installAddress(AppBaseInfo::systemVersion());
    // Over-the-air installs exist only where the platform offers them; elsewhere the opener
    // declines and the tap changes nothing.
    if (!kit::UrlOpener::open(QUrl(address)))
        kit::log(QStringLiteral("Home: this platform cannot open %1").arg(address));
}

// --- Push -------------------------------------------------------------------------------------

void HomeViewController::networkDidLogin()
{
    const QString id = kit::Push::registrationID();
    // An empty id is not written, so one stored earlier is kept.
    if (!id.isEmpty())
        UserDefaults::writeUserDefaultObjectValue(id, UserDefaultKey::PUSH_REGISTRATIONID);
}

// --- News table -------------------------------------------------------------------------------

int HomeViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.newsRowCount();
}

double HomeViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // The model's newsTableHeight() has to agree with this height, because the table's frame is
    // sized from it.
    return kNewsRowHeight;
}

double HomeViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 0.0001;
}

kit::TableViewCell* HomeViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath)
{
    // The same identifier is used for the lookup and for the new cell. The cast relies on the
    // table holding nothing but HomeOtherCells under it.
    auto* cell =
        static_cast<HomeOtherCell*>(tableView.dequeueReusableCellWithIdentifier(QStringLiteral("CellIdentifier")));
    if (!cell) {
        cell = new HomeOtherCell(QStringLiteral("CellIdentifier"));
        auto* selected = new kit::View();
        selected->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(selected);
    }
    const QString badge = model_.newsBadge(indexPath.row);
    // A reused cell still shows its former row, so the badge is written each time; a row without
    // one gets an empty image, which clears the old picture.
    cell->label_type->setImage(badge.isEmpty() ? kit::Image() : kit::Image::named(badge));
    cell->label_type->setCornerRadius(2);
    cell->label_type->setClipsToBounds(true);
    cell->label_title->setText(model_.newsTitle(indexPath.row));
    cell->label_title->setTextColor(AppStyle::Colour::title);
    const QRectF line = cell->img_line->frame();
    cell->img_line->setFrame(QRectF(line.x(), line.y(), line.width(), 0.5));
    cell->img_line->setBackgroundColor(AppStyle::Colour::hairline);
    // Written for each row as well, because a reused cell may come from a row whose line was
    // hidden, or the other way round.
    cell->img_line->setHidden(model_.hidesLineUnder(indexPath.row));
    return cell;
}

void HomeViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const kit::Value article = model_.newsRow(indexPath.row);
    // The model may no longer hold the tapped row. Leaving here opens no empty article, and the
    // tap is not counted as a news visit.
    if (article.isAbsent())
        return;
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_index_news"));
    auto page = std::make_shared<HouseNewsDetailsVC>();
    page->setInfoDic(article);
    push(page);
}
