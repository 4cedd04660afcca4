/*
 * Lets the user pick a city from a located row, a sectioned table or a typed search, and stores
 * the pick for the app. The model holds the state; the database read, the position source and the
 * geocoder feed it and then the table is reloaded. Table taps and search results meet in choose(),
 * which writes the region, binds it, starts the requests and closes the page. The districts are
 * requested first and the circles from their reply; rows that pass the check are written in the
 * background, possibly after the page has closed.
 */
#include "House/WebCityViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/ChosenCity.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/HouseStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Keyboard.h"

#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/WebsiteDao.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientAppEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <optional>

namespace {

constexpr int kLocatedRowTag = 501;
constexpr int kLocateButtonTag = 502;

}  // namespace

WebCityViewController::WebCityViewController() = default;

void WebCityViewController::loadView()
{
    buildWebCityViewController(this);
}

void WebCityViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    // Back goes through close(), so the search box stops editing before the page is popped.
    bar.back = [this](kit::Button*) { close(); };
    AppStyle::dressPushedScreen(this, QStringLiteral("选择城市"), bar);

    // A tap on the page ends the search box's editing, and the keyboard goes.
    kit::Keyboard::endEditingOnTap(view());

    // Only queues the read, so the reload below shows the model as it stands; the lists bring
    // their own reload.
    loadDataFromDB();
    if (mainTable)
        mainTable->reloadData();

    // Made before startLocating(), which starts nothing without a source. The delegate is weak, so
    // the source does not keep the page alive.
    locService_ = kit::PositionSource::make();
    locService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
    startLocating();
}

void WebCityViewController::loadDataFromDB()
{
    // Carries the three results together from the queue to the page, so the model gets them in one
    // step and the table is not drawn from half of them.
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
            model_.setLists(std::move(lists.cities), std::move(lists.hot), lists.sites);
            if (mainTable)
                mainTable->reloadData();
        }));
}

// --- Location -------------------------------------------------------------------------------

void WebCityViewController::startLocating()
{
    // The state changes before the source starts, so a fix or failure delivered during the start
    // is not overwritten by it.
    model_.startLocating();
    if (locService_) {
        locService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
        locService_->startUpdatingLocation();
    }
}

void WebCityViewController::positioning(kit::Control*)
{
    // startLocating() sets this state too but does not reload the table; setting it first lets the
    // row show the new attempt before the source starts.
    model_.startLocating();
    if (mainTable)
        mainTable->reloadData();
    startLocating();
}

void WebCityViewController::locationManagerDidUpdateToLocation(kit::PositionSource& manager,
                                                               const kit::Location& newLocation, const kit::Location&)
{
    kit::log(kit::stringWithFormat(QStringLiteral("didUpdateUserLocation lat %f,long %f"),
                                   {newLocation.latitude, newLocation.longitude}));
    // Stored before the address is looked up, so the coordinates stay even when the lookup fails.
    // They are kept as text with six decimals: 39.9042 becomes "39.904200".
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
            // An answer without places counts as a failure, which also keeps front() below from
            // being called on an empty vector.
            if (error || places.empty()) {
                model_.geocodeFailed();
            } else {
                const kit::Value address = places.front().addressDictionary;
                const QString city = CellText::changeString(address[QStringLiteral("City")]);
                kit::log(QStringLiteral("定位成功-地址:%1").arg(city));
                model_.located(city);
                // Both settings get the whole address dictionary, not only the city. A failed
                // lookup touches neither, so the last address found stays.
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
    // The source is stopped on failure too; another attempt needs startLocating() again, as the
    // locate button does.
    manager.stopUpdatingLocation();
    model_.locationFailed();
    if (mainTable)
        mainTable->reloadData();
}

// --- Choosing -------------------------------------------------------------------------------

void WebCityViewController::selectedQryView(kit::Button* sender)
{
    // The button's title is all that carries the choice, so the title of a search result has to
    // stay the exact city name.
    if (sender)
        choose(sender->titleForState(kit::Control::Normal));
}

void WebCityViewController::choose(const QString& name)
{
    // Written first because bindRegionID() takes no name and reads it back from this setting.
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
    if (const std::optional<QString> chosen = model_.areaIdFor(region))
        ChosenCity::bind(*chosen, model_.siteFor(*chosen));
    initReionData();
    // The listener is told once the binding is done and the district request is sent, without
    // waiting for the reply, so it may still find the old districts. It is held weakly and skipped
    // when gone.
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
    // Two replies are due, districts and circles; each handler takes one off, 2 to 1 to 0. Set
    // before the request goes out, so no reply can be counted before it.
    pendingBinding_ = 2;
    // Takes the id from the settings, so the city has to be bound before this is called.
    client->postGetRegion(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_id));
}

// Sent from the district reply and not together with the first request, so the district write is
// queued before any circles arrive.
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
    // Counted down before the check, so a failed reply is counted as well.
    --pendingBinding_;
    // Only a list replaces the districts; a failure keeps the old ones and says why.
    if (const QVReplyCheck reply =
            QVReplyCheck::take(status, result, {.data = QVReplyShape::array(), .overlay = QVReplyOverlay::None}))
        storeInBackground(false, WebCityViewControllerModel::districts(reply.data()));
    // The circles are fetched whatever became of the districts.
    initBusinessCircleData();
}

void WebCityViewController::getBusinessListWithStatus(bool status, const kit::Value& result)
{
    --pendingBinding_;
    if (const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::array()}))
        storeInBackground(true, WebCityViewControllerModel::circles(reply.data()));
}

void WebCityViewController::storeInBackground(bool circles, std::vector<Websitemanagement> rows)
{
    // The database's worker keeps the order: the circles are written after the districts, and
    // whoever reads the city database afterwards waits for both.
    ++pendingWrites_;
    // Whatever outcome is reported, one finished write takes one off. The callback is moved into
    // just one of the two calls below, together with the rows.
    auto done = kit::guarded(this, [this](bool) { --pendingWrites_; });
    if (circles)
        WebsitemanagementDao::replaceBusinessCircleInBackground(std::move(rows), std::move(done));
    else
        WebsitemanagementDao::replaceRegionInBackground(std::move(rows), std::move(done));
}

void WebCityViewController::close()
{
    if (searchBox)
        searchBox->endEditing(true);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- Search ---------------------------------------------------------------------------------

bool WebCityViewController::shouldChangeCharactersInRange(kit::TextField&, kit::TextRange,
                                                          const QString& replacementString)
{
    return WebCityViewControllerModel::acceptsTyped(replacementString);
}

bool WebCityViewController::textFieldShouldReturn(kit::TextField& textField)
{
    const QSizeF screen = kit::Window::screenSize();
    // Starts at 114 and ends 102 points above the screen's bottom: on a screen 568 high it is 352
    // tall and ends at 466.
    auto* results = new kit::ScrollView(QRectF(0, 114, screen.width(), screen.height() - 216));
    results->setBackgroundColor(AppStyle::Colour::page);
    view()->addSubview(results);
    qryView_ = results;

    // Counts the rows and places them 30 apart: for k = 2 the button covers 60 to 90 and its line
    // lies at 90.
    int k = 0;
    for (const QString& name : model_.matches(textField.text())) {
        auto* button = new kit::Button(QRectF(5, 30.0 * k, screen.width() - 20, 30));
        button->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
        button->contentEdgeInsets = kit::EdgeInsets{0, 25, 0, 0};
        button->setTitle(name, kit::Control::Normal);
        AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::muted);
        kit::onTap(button, this, &WebCityViewController::selectedQryView);
        results->addSubview(button);
        auto* line = new kit::View(QRectF(10, 30.0 * k + 30, screen.width() - 20, 0.5));
        line->setBackgroundColor(AppStyle::Colour::muted);
        results->addSubview(line);
        ++k;
    }
    // Three matches make 91: the extra point holds the last line, which starts at 90. With no
    // match the content is an empty area one point tall.
    results->setContentSize(QSizeF(screen.width(), 30.0 * k + 1));
    // The search is done: the keyboard goes, so the results are not hidden under it.
    textField.endEditing(true);
    return true;
}

// --- The city table -------------------------------------------------------------------------

int WebCityViewController::numberOfSections(kit::TableView&)
{
    return model_.numberOfSections();
}

int WebCityViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    return model_.numberOfRows(section);
}

// The located-city row is made anew at each reload: its text and button follow the state.
kit::TableViewCell* WebCityViewController::locatedCityCell()
{
    const double width = AppStyle::Page::frame().width();
    // Made without a reuse identifier, so it does not come back as a city row from the dequeue in
    // cellForRowAtIndexPath().
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Default);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Gray);
    cell->setBackgroundColor(AppStyle::Colour::clear);
    kit::Label* label = AppStyle::label(cell->contentView(), QRectF(10, 5, 200, 30),
                                        HouseStyle::locatedCity(model_.locatedRowFontSize()), model_.locatedRowText());
    label->setTag(kLocatedRowTag);
    // Cleared before the early return, so it does not go on pointing to the button of the row
    // being replaced.
    locateButton_ = nullptr;
    if (!model_.showsLocateButton())
        return cell;
    auto* locate = new kit::Button(QRectF(width - 60, 5, 25, 25));
    locate->setTag(kLocateButtonTag);
    locate->setImage(kit::Image::named(QStringLiteral("page_f5_btn_n")), kit::Control::Normal);
    locate->setImage(kit::Image::named(QStringLiteral("page_f5_btn_p")), kit::Control::Selected);
    // With location off the button stays as a sign only: disabled, with the error picture for the
    // disabled state as well as the normal one.
    if (model_.isLocationOff()) {
        locate->setEnabled(false);
        locate->setImage(kit::Image::named(QStringLiteral("error_icon")), kit::Control::Normal);
        locate->setImage(kit::Image::named(QStringLiteral("error_icon")), kit::Control::Disabled);
    }
    kit::onTap(locate, this, &WebCityViewController::positioning);
    cell->contentView()->addSubview(locate);
    locateButton_ = locate;
    return cell;
}

kit::TableViewCell* WebCityViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return locatedCityCell();
    auto* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("cellIdentifier"));
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("cellIdentifier"));
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Gray);
        cell->setBackgroundColor(AppStyle::Colour::clear);
        cell->textLabel()->setFont(HouseStyle::cityRow().font);
        cell->textLabel()->setTextColor(HouseStyle::cityRow().colour);
    }
    // From here on a reused cell still carries its last city's values, so text, accessory and
    // background are set each time, the clear background included.
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::None);
    cell->textLabel()->setText(model_.cityName(indexPath.section, indexPath.row));
    // Sections above the letters are left unmarked even when the model marks cities.
    const bool marked =
        indexPath.section >= WebCityViewControllerModel::kFirstLetterSection && model_.marksListedCities();
    cell->textLabel()->setBackgroundColor(marked ? AppStyle::Colour::red : AppStyle::Colour::clear);
    return cell;
}

QStringList WebCityViewController::sectionIndexTitles(kit::TableView&)
{
    return model_.letterArr();
}

int WebCityViewController::sectionForSectionIndexTitle(kit::TableView&, const QString& title, int index)
{
    // The title is only shown as a hint; the section comes from the index's position, so
    // letterArr() and sectionForIndex() have to agree on order.
    AppStyle::Hud::info(title);
    return WebCityViewControllerModel::sectionForIndex(index);
}

double WebCityViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return WebCityViewControllerModel::kRowHeight;
}

double WebCityViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // Taken from the same model header that viewForHeaderInSection() draws, so the space and the
    // view have one height.
    return model_.header(section).height;
}

double WebCityViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

kit::View* WebCityViewController::viewForHeaderInSection(kit::TableView& tableView, int section)
{
    const WebCityViewControllerModel::Header shown = model_.header(section);
    auto* header = new kit::View(QRectF(0, 0, tableView.frame().width(), shown.height));
    header->setBackgroundColor(AppStyle::Colour::page);
    // Caption and letter are tested separately, so a header is drawn with whichever of them the
    // model supplies.
    if (!shown.caption.isEmpty()) {
        auto* caption = new kit::Label(shown.captionFrame);
        caption->setText(shown.caption);
        caption->setFont(AppStyle::Font::heading());
        caption->setTextColor(AppStyle::Colour::sectionText);
        header->addSubview(caption);
    }
    if (!shown.letter.isEmpty()) {
        auto* letter = new kit::Button(shown.letterFrame);
        letter->setBackgroundColor(AppStyle::Colour::white);
        letter->setTitle(shown.letter, kit::Control::Normal);
        letter->setTitleColor(AppStyle::Colour::indexText, kit::Control::Normal);
        header->addSubview(letter);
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
    // Deselected at once, since a tap that chooses nothing leaves the page open with its
    // highlight.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (searchBox)
        searchBox->endEditing(true);
    // A tap while locating only reports that; a kind other than the two handled here does nothing.
    const WebCityViewControllerModel::Tap tap = model_.tapAt(indexPath.section, indexPath.row);
    if (tap.kind == WebCityViewControllerModel::Tap::Kind::StillLocating)
        AppStyle::Hud::failure(WebCityViewControllerModel::kStillLocatingText);
    else if (tap.kind == WebCityViewControllerModel::Tap::Kind::Choose)
        choose(tap.name);
}

void WebCityViewController::scrollViewWillBeginDragging(kit::ScrollView&)
{
    // Scrolling puts the keyboard away, which would otherwise cover part of the cities.
    if (searchBox)
        searchBox->endEditing(true);
}
