#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

// The filter panel apart from its widgets: what each column lists, what a chosen row means (the
// notification the panel posts, with its text), the title the area tab takes, the keys a project
// list sends for a posted choice, how high a column stands and which filter tab it opens from.
//
// - Every column starts with "不限". The area column lists the city's districts; a district opens
//   its business circles beside it, and "不限" closes them and posts at once.
// - In the lists' mode (choice mode 1) the panel posts the area, price and feature choices; in any
//   other mode (the referral list) the districts and circles post "selectRegion", the tags
//   "selectType", and a price posts nothing.
// - A circle is posted as "<its own id>-<name>" (its `areaid` is its district's).
class QVPickerViewControllerModel {
public:
    // Posted in choice mode 1, to the project lists.
    static inline const QString kAreaChoiceNotification = QStringLiteral("selectorressChooseAction");
    static inline const QString kPriceChoiceNotification = QStringLiteral("selectorpriceChooseAction");
    static inline const QString kFeatureChoiceNotification = QStringLiteral("selectorfeatureChooseAction");
    // Posted in the other choice modes, to the referral list.
    static inline const QString kRegionNotification = QStringLiteral("selectRegion");
    static inline const QString kTypeNotification = QStringLiteral("selectType");
    static inline const QString kAnyText = QStringLiteral("不限");

    // The panel's columns: the lists' three, and the referral list's two (half the width each).
    enum class Column { Area, Price, Feature, Region, Kind };
    static constexpr double kMaxListHeight = 300;
    static constexpr double kUncapped = 1e9;
    static constexpr double kRowHeight = 44;

    // A notification the panel posts: its name and the chosen text as its object.
    struct Post {
        QString name;
        QString text;
        bool operator==(const Post&) const = default;
    };

    // The eight band labels in column order, and the key a list sends for a label (nothing for
    // a text that is no band label; "不限" is the empty key).
    static QStringList priceBandLabels();
    static std::optional<QString> priceKeyForBand(const QString& label);
    // The tags of a feature type: 1 residential, 2 shop, any other value office.
    static QStringList featureTags(int featureType);

    // 1: post the list notifications; any other value: "selectRegion" and "selectType".
    void setChooseType(int value) { chooseType_ = value; }
    int chooseType() const { return chooseType_; }
    // The district column is the referral list's: a district is a choice in itself.
    void setRegionColumn(bool value) { regionColumn_ = value; }

    // The city database's district entries {areaid, district_name, street_dict}.
    void setDistricts(const kit::Value& districts);
    const kit::Value& districts() const { return districts_; }
    bool hasDistricts() const { return districtsLoaded_; }

    // A row of the district column ("不限", or the district's index as decimal text): what it
    // posts, whether the circles' column closes, and the circles to show beside the districts.
    struct DistrictChoice {
        std::optional<Post> post;
        bool closesStreets = false;
        std::optional<kit::Value> streets;
    };
    DistrictChoice chooseDistrict(const QString& text);
    // A row of the circles' column ("不限" or "<id>-<name>").
    Post chooseStreet(const QString& text);
    std::optional<Post> choosePrice(const QString& text) const;
    Post chooseFeature(const QString& text) const;

    // What the area tab reads after the last area choice: the circle's name, the district's name
    // for "不限" among its circles, or "不限" for the whole city.
    QString areaTitle() const { return areaTitle_; }

    // The text a circle's row posts, and the value a district's row stores as the chosen district.
    static QString streetChoiceText(const kit::Value& circle);
    static kit::Value regionPid(const kit::Value& district);

    // What a project list sends and shows for a posted area choice. "不限" filters by the district
    // still chosen (`district`, the stored one) or, with none, by `anyDistrictKey`, and is titled
    // as the panel titled it (`panelTitle`) or "不限"; a circle filters by its id, titled by its name.
    struct AreaFilter {
        QString key;
        QString title;
    };
    static AreaFilter areaFilter(const QString& choice, const kit::Value& district, const QString& anyDistrictKey,
                                 const std::optional<QString>& panelTitle);
    // The feature key of a posted tag: empty for "不限".
    static QString featureKey(const QString& choice);

    // A column's height: its rows ("不限" and `entries`), at most the column's cap, and never more
    // than `room`, so that a long column scrolls instead of losing its last rows below the screen.
    static double columnHeight(Column column, qsizetype entries, double room);
    // The filter tab a column opens from: its place among the tabs over the panel (the lists'
    // three, the referral list's two), under which the indicator line stands.
    struct TabPlace {
        int index = 0;
        int count = 0;
    };
    static TabPlace tabPlace(Column column);

private:
    Post areaPost(const QString& text) const;

    int chooseType_ = 0;
    bool regionColumn_ = false;
    kit::Value districts_ = kit::Value::array();
    bool districtsLoaded_ = false;
    QString chosenDistrict_;
    QString areaTitle_;
};
