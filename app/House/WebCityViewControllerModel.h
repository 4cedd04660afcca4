#pragma once

#include "AppShell/Stores/Website.h"
#include "AppShell/Stores/Websitemanagement.h"
#include "kit/foundation/Value.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The city page apart from its widgets: the city lists by section, the located-city row, the
// search over the names, what a tap on a row chooses and which city and site a choice binds.
//
// Sections: 0 the located city (one row), 1 the hot cities, 2.. one per sort letter, in letter
// order. A section or row past the lists' end names no city.
class WebCityViewControllerModel {
public:
    static const QString kLocating;  // "正在定位中..."
    static const QString kGeocodeFailed;  // "定位失败，请重新定位"
    static const QString kLocationOff;  // "您未开启定位,请选择所在地"
    static const QString kStillLocatingText;  // "正在定位中请稍后选择"
    static constexpr int kFirstLetterSection = 2;
    static constexpr double kRowHeight = 44;

    // The lists as the city database gives them: every city with a site, the hot ones, the sites.
    void setLists(std::vector<Websitemanagement> cities, std::vector<Websitemanagement> hot,
                  const std::vector<Website>& sites);
    bool hasLoadedCities() const { return loaded_; }
    const std::vector<Websitemanagement>& cityArr() const { return cities_; }
    const std::vector<Websitemanagement>& hotcityArr() const { return hot_; }
    const QStringList& letterArr() const { return letters_; }

    int numberOfSections() const { return static_cast<int>(letters_.size()) + kFirstLetterSection; }
    int numberOfRows(int section) const;
    // The city name of a hot or lettered row; empty for the located row or past the lists.
    QString cityName(int section, int row) const;
    // Without hot cities the lettered cities are marked, and the located row offers to locate again.
    bool marksListedCities() const { return hot_.empty(); }

    // A section header: its caption and the letter block under or instead of it (each may be
    // empty), where they sit in the header, and its height.
    struct Header {
        QString caption;
        QRectF captionFrame;
        QString letter;
        QRectF letterFrame;
        double height = 46;
    };
    Header header(int section) const;
    // The table section a tap on the side index's `index`-th letter shows.
    static int sectionForIndex(int index) { return index + kFirstLetterSection; }

    // The located-city row.
    void startLocating();
    void located(const QString& city);
    void geocodeFailed();
    void locationFailed();
    QString positioningText() const { return positioning_; }
    QString locatedRowText() const;
    bool isLocationOff() const { return locationOff_; }
    double locatedRowFontSize() const { return locationOff_ ? 14 : 16; }
    bool showsLocateButton() const { return loaded_ && hot_.empty(); }

    // What a tap on a row does: choose a city, say that the location is still coming, or nothing.
    struct Tap {
        enum class Kind { Choose, StillLocating, Nothing };
        Kind kind = Kind::Nothing;
        QString name;
    };
    Tap tapAt(int section, int row) const;

    // The listed cities whose name holds `typed`, by letter; none for an empty text.
    QStringList matches(const QString& typed) const;
    // A single blank typed into the search box is refused.
    static bool acceptsTyped(const QString& replacement) { return replacement != QStringLiteral(" "); }

    // The area id of the listed city a stored region names (the last one matching), and its site.
    std::optional<QString> areaIdFor(const QString& region) const;
    std::optional<Website> siteFor(const QString& areaid) const;
    // The located name ("成都市") matches the listed city its stem begins ("成都").
    static bool sameCity(const QString& listed, const QString& chosen);

    // The rows of a districts reply (`aname` under the city `cityid`) and of a business-circle
    // reply (`name` of circle `id` in district `areaid`), as the city database keeps them.
    static std::vector<Websitemanagement> districts(const kit::Value& data);
    static std::vector<Websitemanagement> circles(const kit::Value& data);

private:
    const std::vector<Websitemanagement>* letterCities(int section) const;

    std::vector<Websitemanagement> cities_;
    std::vector<Websitemanagement> hot_;
    QStringList letters_;
    std::map<QString, std::vector<Websitemanagement>> byLetter_;
    std::map<QString, Website> sites_;
    bool loaded_ = false;
    QString positioning_ = kLocating;
    bool locationOff_ = false;
};
