#include "House/WebCityViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/ChosenCity.h"
#include "AppShell/Style/AppStyle.h"
#include "House/SearchBoxTitleView.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/ui/GestureRecognizer.h"

#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/WebsiteDao.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "Network/ApiConfig.h"
#include "Network/QVHttpClientAppEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <optional>

const QString WebCityViewController::kLocating = QStringLiteral("正在定位中...");
const QString WebCityViewController::kGeocodeFailed = QStringLiteral("定位失败，请重新定位");
const QString WebCityViewController::kLocationOff = QStringLiteral("您未开启定位,请选择所在地");

namespace {

constexpr int kLocatedRowTag = 501;
constexpr int kLocateButtonTag = 502;

// The located city comes as the geocoder names it ("成都市"), the list names it "成都": a
// located name matches the listed city its stem begins, as in the start-up city-data chain.
bool sameCity(const QString& listed, const QString& chosen)
{
    if (listed == chosen)
        return true;
    QString stem = chosen;
    for (const QString& suffix : {QStringLiteral("市"), QStringLiteral("自治区"), QStringLiteral("区")})
        stem.remove(suffix);
    return !stem.isEmpty() && stem != chosen && listed.startsWith(stem);
}

}  // namespace

WebCityViewController::WebCityViewController() = default;

void WebCityViewController::loadView()
{
    buildWebCityViewController(this);
}

void WebCityViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The located row reads "locating" from its first drawing on.
    positioning_ = kLocating;
    const double width = kit::Window::screenSize().width();
    view()->setBackgroundColor(AppStyle::Colour::page);
    if (mainTable)
        mainTable->setBackgroundColor(AppStyle::Colour::page);

    auto* box = new kit::View(QRectF(10, 74, width - 20, 40));
    box->setBackgroundColor(AppStyle::Colour::white);
    box->setCornerRadius(5);
    SearchBoxLook look{QRectF(), QRectF(0, 0, width - 20, 40), QStringLiteral(" 请输入搜索关键字"),
                       QStringLiteral("home_tab2_n")};
    look.iconFrame = QRectF(5, 3, 15, 15);
    look.cornerRadius = 2;
    kit::TextField* search = makeSearchField(look, this);
    box->addSubview(search);
    view()->addSubview(box);
    searchField_ = search;

    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) { close(); };
    AppStyle::dressPushedScreen(this, QStringLiteral("选择城市"), bar);

    // A tap on the page ends the search box's editing, and the keyboard goes.
    auto endSearch = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer& tap) {
        if (tap.state() == kit::GestureRecognizer::State::Ended && searchField_)
            searchField_->endEditing(true);
    });
    view()->addGestureRecognizer(endSearch);

    loadDataFromDB();
    if (mainTable)
        mainTable->reloadData();

    locService_ = kit::PositionSource::make();
    locService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
    startLocating();
}

void WebCityViewController::loadDataFromDB()
{
    struct Lists {
        std::vector<Websitemanagement> cities;
        std::vector<Websitemanagement> hot;
        std::vector<Website> sites;
    };
    // Read on the city database's queue, after the writes asked for before (the home tab's site
    // list); the table fills when the lists arrive.
    CityDatabase::queue().read(
        [] {
            WebsitemanagementDao dao;
            return Lists{dao.selectSitysWithSite(), dao.selectHotSitysWithSite(), WebsiteDao().selectWebsiteAll()};
        },
        kit::guarded(this, [this](Lists lists) {
            cityArr_ = std::move(lists.cities);
            hotcityArr_ = std::move(lists.hot);
            letterArr_.clear();
            citysDict_.clear();
            for (const Websitemanagement& city : cityArr_) {
                if (!letterArr_.contains(city.citysort))
                    letterArr_ << city.citysort;
                citysDict_[city.citysort].push_back(city);
            }
            std::sort(letterArr_.begin(), letterArr_.end());
            // The last row of an area id wins, as a lookup by area id finds it.
            sites_.clear();
            for (const Website& site : lists.sites)
                sites_.insert_or_assign(site.areaid, site);
            citiesLoaded_ = true;
            if (mainTable)
                mainTable->reloadData();
        }));
}

QString WebCityViewController::locatedRowText() const
{
    return locationFailed_ ? kLocationOff : positioning_;
}

// --- Location -------------------------------------------------------------------------------

void WebCityViewController::startLocating()
{
    positioning_ = kLocating;
    locationFailed_ = false;
    if (locService_) {
        locService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
        locService_->startUpdatingLocation();
    }
}

void WebCityViewController::positioning(kit::Control*)
{
    positioning_ = kLocating;
    locationFailed_ = false;
    if (mainTable)
        mainTable->reloadData();
    startLocating();
}

void WebCityViewController::locationManagerDidUpdateToLocation(kit::PositionSource& manager,
                                                               const kit::Location& newLocation, const kit::Location&)
{
    kit::log(kit::stringWithFormat(QStringLiteral("didUpdateUserLocation lat %f,long %f"),
                                   {newLocation.latitude, newLocation.longitude}));
    UserDefaults::writeUserDefaultObjectValue(
        kit::Value::dictionary(
            {{QStringLiteral("lat"), kit::stringWithFormat(QStringLiteral("%f"), {newLocation.latitude})},
             {QStringLiteral("long"), kit::stringWithFormat(QStringLiteral("%f"), {newLocation.longitude})}}),
        UserDefaultKey::location);
    if (!geocoder_)
        geocoder_ = kit::Geocoder::make(ApiServerRoot());
    geocoder_->reverseGeocodeLocation(
        newLocation,
        kit::guarded(this, [this](const std::vector<kit::Placemark>& places, const std::optional<kit::Error>& error) {
            if (error || places.empty()) {
                positioning_ = kGeocodeFailed;
            } else {
                const kit::Value address = places.front().addressDictionary;
                kit::log(
                    QStringLiteral("定位成功-地址:%1").arg(CellText::changeString(address[QStringLiteral("City")])));
                positioning_ = CellText::changeString(address[QStringLiteral("City")]);
                UserDefaults::writeUserDefaultObjectValue(address, UserDefaultKey::Positioning);
                UserDefaults::writeUserDefaultObjectValue(address, UserDefaultKey::CURR_ADDRESSDIC);
            }
            if (mainTable)
                mainTable->reloadData();
        }));
    // One fix per locating.
    manager.stopUpdatingLocation();
}

void WebCityViewController::locationManagerDidFailWithError(kit::PositionSource& manager, const QString&)
{
    manager.stopUpdatingLocation();
    locationFailed_ = true;
    if (mainTable)
        mainTable->reloadData();
}

// --- Choosing -------------------------------------------------------------------------------

void WebCityViewController::selectedQryView(kit::Button* sender)
{
    if (sender)
        choose(sender->titleForState(kit::Control::Normal));
}

void WebCityViewController::choose(const QString& name)
{
    UserDefaults::writeUserDefaultObjectValue(name, UserDefaultKey::region);
    // Every way of choosing binds the region: a name stored without its id and districts would
    // leave the lists filtering by the old city.
    bindRegionID();
    close();
}

void WebCityViewController::bindRegionID()
{
    if (mainTable)
        mainTable->reloadData();
    const QString region = UserDefaults::readText(UserDefaultKey::region);
    std::optional<QString> chosen;
    for (const QString& letter : letterArr_) {
        for (const Websitemanagement& city : citysDict_[letter]) {
            if (sameCity(city.cityname, region))
                chosen = city.areaid;
        }
    }
    if (chosen) {
        const auto site = sites_.find(*chosen);
        ChosenCity::bind(*chosen, site == sites_.end() ? std::nullopt : std::optional<Website>(site->second));
    }
    initReionData();
    if (auto listener = delegate_.lock())
        listener->chooseWebCityWithCityname(region, QString());
}

// A choice closes the page at once, and its districts and circles must still be stored: each
// block holds the page until its reply has been handled.
void WebCityViewController::initReionData()
{
    auto client = QVHttpClientWith<QVHttpClientAppEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getGetRegion,
                                             [screen = kit::sharedFrom(this)](bool status, const kit::Value& result) {
                                                 screen->getGetRegion(status, result);
                                             });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    pendingBinding_ = 2;
    client->postGetRegion(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_id));
}

void WebCityViewController::initBusinessCircleData()
{
    auto client = QVHttpClientWith<QVHttpClientAppEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getBusinessListWithStatus,
                                             [screen = kit::sharedFrom(this)](bool status, const kit::Value& result) {
                                                 screen->getBusinessListWithStatus(status, result);
                                             });
    client->setDelegate(delegate);
    client->postBusinessListWithUsername(
        QString(), QString(), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_id), QString());
}

void WebCityViewController::getGetRegion(bool status, const kit::Value& result)
{
    --pendingBinding_;
    // Only a list replaces the districts; a failure keeps the old ones and says why.
    if (const QVReplyCheck reply =
            QVReplyCheck::take(status, result, {.data = QVReplyShape::array(), .overlay = QVReplyOverlay::None})) {
        std::vector<Websitemanagement> districts;
        for (const kit::Value& row : reply.data().elements()) {
            districts.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
                CellText::changeString(row[QStringLiteral("areaid")]),
                CellText::changeString(row[QStringLiteral("cityid")]),
                CellText::changeString(row[QStringLiteral("aname")]), QString()));
        }
        storeInBackground(false, std::move(districts));
    }
    // The circles are fetched whatever became of the districts.
    initBusinessCircleData();
}

void WebCityViewController::getBusinessListWithStatus(bool status, const kit::Value& result)
{
    --pendingBinding_;
    if (const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::array()})) {
        std::vector<Websitemanagement> circles;
        for (const kit::Value& row : reply.data().elements()) {
            circles.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
                CellText::changeString(row[QStringLiteral("areaid")]),
                CellText::changeString(row[QStringLiteral("id")]), CellText::changeString(row[QStringLiteral("name")]),
                QString()));
        }
        storeInBackground(true, std::move(circles));
    }
}

void WebCityViewController::storeInBackground(bool circles, std::vector<Websitemanagement> rows)
{
    // The database's worker keeps the order: the circles are written after the districts, and
    // whoever reads the city database afterwards waits for both.
    ++pendingWrites_;
    auto done = kit::guarded(this, [this](bool) { --pendingWrites_; });
    if (circles)
        WebsitemanagementDao::replaceBusinessCircleInBackground(std::move(rows), std::move(done));
    else
        WebsitemanagementDao::replaceRegionInBackground(std::move(rows), std::move(done));
}

void WebCityViewController::close()
{
    if (searchField_)
        searchField_->endEditing(true);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- Search ---------------------------------------------------------------------------------

bool WebCityViewController::shouldChangeCharactersInRange(kit::TextField&, kit::TextRange,
                                                          const QString& replacementString)
{
    return replacementString != QStringLiteral(" ");
}

bool WebCityViewController::textFieldShouldReturn(kit::TextField& textField)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* results = new kit::ScrollView(QRectF(0, 114, screen.width(), screen.height() - 216));
    results->setBackgroundColor(AppStyle::Colour::page);
    view()->addSubview(results);
    qryView_ = results;

    const QString typed = textField.text();
    int k = 0;
    if (!typed.isEmpty()) {
        for (const QString& letter : letterArr_) {
            for (const Websitemanagement& city : citysDict_[letter]) {
                if (!city.cityname.contains(typed))
                    continue;
                auto* button = new kit::Button(QRectF(5, 30.0 * k, screen.width() - 20, 30));
                button->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
                button->contentEdgeInsets = kit::EdgeInsets{0, 25, 0, 0};
                button->titleLabel()->setFont(kit::Font::system(15));
                button->setTitle(city.cityname, kit::Control::Normal);
                button->setTitleColor(AppStyle::Colour::muted, kit::Control::Normal);
                kit::onTap(button, this, &WebCityViewController::selectedQryView);
                results->addSubview(button);
                auto* line = new kit::View(QRectF(10, 30.0 * k + 30, screen.width() - 20, 0.5));
                line->setBackgroundColor(AppStyle::Colour::muted);
                results->addSubview(line);
                ++k;
            }
        }
    }
    results->setContentSize(QSizeF(screen.width(), 30.0 * k + 1));
    // The search is done: the keyboard goes, so the results are not hidden under it.
    textField.endEditing(true);
    return true;
}

// --- The city table -------------------------------------------------------------------------

int WebCityViewController::numberOfSections(kit::TableView&)
{
    return static_cast<int>(letterArr_.size()) + 2;
}

int WebCityViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    if (section == 0)
        return 1;
    if (section == 1)
        return static_cast<int>(hotcityArr_.size());
    const int letter = section - 2;
    if (letter >= letterArr_.size())
        return 0;
    return static_cast<int>(citysDict_[letterArr_[letter]].size());
}

kit::TableViewCell* WebCityViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath)
{
    const double width = kit::Window::screenSize().width();
    if (indexPath.section == 0) {
        // The located-city row is made anew at each reload: its text and button follow the state.
        auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Default);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Gray);
        cell->setBackgroundColor(AppStyle::Colour::clear);
        auto* label = new kit::Label(QRectF(10, 5, 200, 30));
        label->setTag(kLocatedRowTag);
        label->setText(locatedRowText());
        label->setFont(locationFailed_ ? kit::Font::system(14) : kit::Font::system(16));
        label->setTextColor(AppStyle::Colour::title);
        cell->contentView()->addSubview(label);
        // Without hot cities (known once the lists are read) the row offers to locate again.
        if (citiesLoaded_ && hotcityArr_.empty()) {
            auto* locate = new kit::Button(QRectF(width - 60, 5, 25, 25));
            locate->setTag(kLocateButtonTag);
            locate->setImage(kit::Image::named(QStringLiteral("page_f5_btn_n")), kit::Control::Normal);
            locate->setImage(kit::Image::named(QStringLiteral("page_f5_btn_p")), kit::Control::Selected);
            if (locationFailed_) {
                locate->setEnabled(false);
                locate->setImage(kit::Image::named(QStringLiteral("error_icon")), kit::Control::Normal);
                locate->setImage(kit::Image::named(QStringLiteral("error_icon")), kit::Control::Disabled);
            }
            kit::onTap(locate, this, &WebCityViewController::positioning);
            cell->contentView()->addSubview(locate);
            locateButton_ = locate;
        } else {
            locateButton_ = nullptr;
        }
        return cell;
    }

    auto* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("cellIdentifier"));
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("cellIdentifier"));
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Gray);
        cell->setBackgroundColor(AppStyle::Colour::clear);
        cell->textLabel()->setFont(kit::Font::system(16));
        cell->textLabel()->setTextColor(AppStyle::Colour::body);
    }
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::None);
    if (indexPath.section == 1) {
        cell->textLabel()->setText(hotcityArr_[static_cast<size_t>(indexPath.row)].cityname);
        cell->textLabel()->setBackgroundColor(AppStyle::Colour::clear);
    } else {
        const auto& cities = citysDict_[letterArr_[indexPath.section - 2]];
        cell->textLabel()->setText(cities[static_cast<size_t>(indexPath.row)].cityname);
        cell->textLabel()->setBackgroundColor(hotcityArr_.empty() ? AppStyle::Colour::red : AppStyle::Colour::clear);
    }
    return cell;
}

QStringList WebCityViewController::sectionIndexTitles(kit::TableView&)
{
    return letterArr_;
}

int WebCityViewController::sectionForSectionIndexTitle(kit::TableView&, const QString& title, int index)
{
    kit::StatusHUD::showInfoWithStatus(title);
    return index + 2;
}

double WebCityViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 44;
}

double WebCityViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 2 ? 70 : 46;
}

double WebCityViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

kit::View* WebCityViewController::viewForHeaderInSection(kit::TableView& tableView, int section)
{
    auto* header = new kit::View(QRectF(0, 0, tableView.frame().width(), heightForHeaderInSection(tableView, section)));
    header->setBackgroundColor(AppStyle::Colour::page);
    const auto label = [&](const QRectF& frame, const QString& caption) {
        auto* l = new kit::Label(frame);
        l->setText(caption);
        l->setFont(kit::Font::boldSystem(15));
        l->setTextColor(AppStyle::Colour::sectionText);
        header->addSubview(l);
    };
    const auto letterButton = [&](const QRectF& frame, const QString& letter) {
        auto* b = new kit::Button(frame);
        b->setBackgroundColor(AppStyle::Colour::white);
        b->setTitle(letter, kit::Control::Normal);
        b->setTitleColor(AppStyle::Colour::indexText, kit::Control::Normal);
        header->addSubview(b);
    };
    if (section == 0) {
        label(QRectF(10, 5, 260, 40), QStringLiteral("当前定位城市"));
    } else if (section == 1) {
        label(QRectF(10, 5, 200, 30), QStringLiteral("热门城市"));
    } else if (section == 2) {
        label(QRectF(10, 0, 200, 30), QStringLiteral("全部城市"));
        if (!letterArr_.isEmpty())
            letterButton(QRectF(10, 30, 40, 40), letterArr_.front());
    } else if (section - 2 < letterArr_.size()) {
        letterButton(QRectF(10, 5, 40, 40), letterArr_[section - 2]);
    }
    return header;
}

bool WebCityViewController::headerSticksInSection(kit::TableView&, int)
{
    // A letter's block is as tall as a row: pinned, it would hide the city passing under it. The
    // headers scroll with their cities, and the index down the side finds a letter.
    return false;
}

void WebCityViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (searchField_)
        searchField_->endEditing(true);
    QString name;
    if (indexPath.section == 0) {
        if (locationFailed_ || positioning_ == kGeocodeFailed)
            return;
        if (positioning_ == kLocating) {
            kit::StatusHUD::showErrorWithStatus(QStringLiteral("正在定位中请稍后选择"));
            return;
        }
        name = positioning_;
    } else if (indexPath.section == 1) {
        name = hotcityArr_[static_cast<size_t>(indexPath.row)].cityname;
    } else {
        name = citysDict_[letterArr_[indexPath.section - 2]][static_cast<size_t>(indexPath.row)].cityname;
    }
    choose(name);
}

void WebCityViewController::scrollViewWillBeginDragging(kit::ScrollView&)
{
    if (searchField_)
        searchField_->endEditing(true);
}
