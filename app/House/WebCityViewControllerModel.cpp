/*
 * Groups the city lists into the table's sections and answers from them what a row or header
 * shows, what a tap chooses and which area id and site a region name leads to. The lookups read
 * what setLists stored, so before it runs there are no letters and no matches. The located row has
 * its own state, a text and a location-off flag, which the locating calls change and
 * locatedRowText and tapAt read. The functions at the end turn server replies into rows for the
 * city database.
 */
#include "House/WebCityViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"

#include <algorithm>

const QString WebCityViewControllerModel::kLocating = QStringLiteral("正在定位中...");
const QString WebCityViewControllerModel::kGeocodeFailed = QStringLiteral("定位失败，请重新定位");
const QString WebCityViewControllerModel::kLocationOff = QStringLiteral("您未开启定位,请选择所在地");
const QString WebCityViewControllerModel::kStillLocatingText = QStringLiteral("正在定位中请稍后选择");

void WebCityViewControllerModel::setLists(std::vector<Websitemanagement> cities, std::vector<Websitemanagement> hot,
                                          const std::vector<Website>& sites)
{
    cities_ = std::move(cities);
    hot_ = std::move(hot);
    letters_.clear();
    byLetter_.clear();
    for (const Websitemanagement& city : cities_) {
        // A letter is listed once, while its cities gather under the same key in their incoming
        // order. Every letter in letters_ therefore has an entry in byLetter_, which matches and
        // areaIdFor rely on, since at() throws for a missing key.
        if (!letters_.contains(city.citysort))
            letters_ << city.citysort;
        byLetter_[city.citysort].push_back(city);
    }
    std::sort(letters_.begin(), letters_.end());
    // The last row of an area id wins, as a lookup by area id finds it.
    sites_.clear();
    for (const Website& site : sites)
        sites_.insert_or_assign(site.areaid, site);
    loaded_ = true;
}

const std::vector<Websitemanagement>* WebCityViewControllerModel::letterCities(int section) const
{
    // Section 2 gives letter 0, while sections 0 and 1 come out negative and yield null. The
    // pointer returned leads into byLetter_, so it must not be kept across a setLists.
    const int letter = section - kFirstLetterSection;
    if (letter < 0 || letter >= letters_.size())
        return nullptr;
    const auto found = byLetter_.find(letters_[letter]);
    return found == byLetter_.end() ? nullptr : &found->second;
}

int WebCityViewControllerModel::numberOfRows(int section) const
{
    if (section == 0)
        return 1;
    if (section == 1)
        return static_cast<int>(hot_.size());
    const auto* cities = letterCities(section);
    return cities ? static_cast<int>(cities->size()) : 0;
}

QString WebCityViewControllerModel::cityName(int section, int row) const
{
    // Section 0 has no list, so the located row gives an empty name here; tapAt handles that row
    // itself.
    const auto* cities = section == 1 ? &hot_ : letterCities(section);
    if (!cities || row < 0 || static_cast<size_t>(row) >= cities->size())
        return QString();
    return (*cities)[static_cast<size_t>(row)].cityname;
}

WebCityViewControllerModel::Header WebCityViewControllerModel::header(int section) const
{
    if (section == 0)
        return {QStringLiteral("当前定位城市"), QRectF(10, 5, 260, 40), QString(), QRectF(), 46};
    if (section == 1)
        return {QStringLiteral("热门城市"), QRectF(10, 5, 200, 30), QString(), QRectF(), 46};
    // In section 2 the caption takes the top 30 and the letter block the 40 below it, hence the
    // height of 70.
    const int letter = section - kFirstLetterSection;
    const QString shown = letter >= 0 && letter < letters_.size() ? letters_[letter] : QString();
    // The first letter's block sits under the caption of every city.
    if (section == kFirstLetterSection)
        return {QStringLiteral("全部城市"), QRectF(10, 0, 200, 30), shown, QRectF(10, 30, 40, 40), 70};
    return {QString(), QRectF(), shown, QRectF(10, 5, 40, 40), 46};
}

void WebCityViewControllerModel::startLocating()
{
    positioning_ = kLocating;
    locationOff_ = false;
}

void WebCityViewControllerModel::located(const QString& city)
{
    positioning_ = city;
}

void WebCityViewControllerModel::geocodeFailed()
{
    positioning_ = kGeocodeFailed;
}

void WebCityViewControllerModel::locationFailed()
{
    // The text in positioning_ stays as it was; the flag hides it until startLocating clears the
    // flag.
    locationOff_ = true;
}

QString WebCityViewControllerModel::locatedRowText() const
{
    return locationOff_ ? kLocationOff : positioning_;
}

WebCityViewControllerModel::Tap WebCityViewControllerModel::tapAt(int section, int row) const
{
    if (section != 0) {
        const QString name = cityName(section, row);
        return name.isEmpty() ? Tap{} : Tap{Tap::Kind::Choose, name};
    }
    // The flag is tested before the text, because after a failure positioning_ may still hold
    // kLocating or an earlier city name.
    if (locationOff_ || positioning_ == kGeocodeFailed)
        return {};
    if (positioning_ == kLocating)
        return {Tap::Kind::StillLocating, QString()};
    return {Tap::Kind::Choose, positioning_};
}

QStringList WebCityViewControllerModel::matches(const QString& typed) const
{
    QStringList found;
    if (typed.isEmpty())
        return found;
    for (const QString& letter : letters_) {
        for (const Websitemanagement& city : byLetter_.at(letter)) {
            if (city.cityname.contains(typed))
                found << city.cityname;
        }
    }
    return found;
}

bool WebCityViewControllerModel::sameCity(const QString& listed, const QString& chosen)
{
    if (listed == chosen)
        return true;
    // Each suffix is removed wherever it occurs, "自治区" before "区" so that no "自治" is left behind.
    // "成都市" becomes "成都", which a listed "成都" starts with.
    QString stem = chosen;
    for (const QString& suffix : {QStringLiteral("市"), QStringLiteral("自治区"), QStringLiteral("区")})
        stem.remove(suffix);
    // An empty stem would be a prefix of every name, so it matches nothing. A name without a
    // suffix leaves the stem unchanged, and then only the equality above counts.
    return !stem.isEmpty() && stem != chosen && listed.startsWith(stem);
}

std::optional<QString> WebCityViewControllerModel::areaIdFor(const QString& region) const
{
    std::optional<QString> chosen;
    for (const QString& letter : letters_) {
        for (const Websitemanagement& city : byLetter_.at(letter)) {
            // The loop does not stop at a match, so a later one in letter order replaces it.
            if (sameCity(city.cityname, region))
                chosen = city.areaid;
        }
    }
    return chosen;
}

std::optional<Website> WebCityViewControllerModel::siteFor(const QString& areaid) const
{
    const auto site = sites_.find(areaid);
    return site == sites_.end() ? std::nullopt : std::optional<Website>(site->second);
}

namespace {

std::vector<Websitemanagement> cityDatabaseRows(const kit::Value& data, const char* pid, const char* name)
{
    std::vector<Websitemanagement> rows;
    for (const kit::Value& row : data.elements()) {
        rows.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            CellText::changeString(row[QStringLiteral("areaid")]), CellText::changeString(row[pid]),
            CellText::changeString(row[name]), QString()));
    }
    return rows;
}

}  // namespace

std::vector<Websitemanagement> WebCityViewControllerModel::districts(const kit::Value& data)
{
    return cityDatabaseRows(data, "cityid", "aname");
}

std::vector<Websitemanagement> WebCityViewControllerModel::circles(const kit::Value& data)
{
    // Here the second column takes the circle's own id, where districts puts the city's.
    return cityDatabaseRows(data, "id", "name");
}
