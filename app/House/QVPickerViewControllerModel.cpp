/*
 * Turns a chosen row's text into the notification to post, and a posted text back into the key and
 * title a project list uses. Choosing a district stores its name, and a later "不限" among its
 * circles takes the tab's title from it, so the two calls depend on their order. The functions
 * that change the model here are setDistricts, chooseDistrict and chooseStreet; the rest work from
 * their arguments, the fixed tables and the choice mode. "不限" is compared as a whole text before a
 * choice is taken apart.
 */
#include "House/QVPickerViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"

#include <algorithm>

using kit::Value;

namespace {

struct Band {
    const char16_t* label;
    const char* key;
};
// The order is the column's order, and the labels must differ, since priceKeyForBand takes the
// first match. 万 is ten thousand, so "9千-1.1万" has the key 9000-11000. The last band has no real
// upper limit and sends a very large one.
constexpr Band kBands[] = {
    {u"5千以下", "0-5000"},          {u"5千-6千", "5000-6000"},         {u"6千-7千", "6000-7000"},
    {u"7千-8千", "7000-8000"},       {u"8千-9千", "8000-9000"},         {u"9千-1.1万", "9000-11000"},
    {u"1.1万-1.5万", "11000-15000"}, {u"1.5万以上", "15000-999999999"},
};

// A circle's choice is "<id>-<name>"; the name may hold a dash of its own.
QString circleId(const QString& choice)
{
    // Cuts at the first dash, so the id itself must hold none: "12-A-B" gives "12".
    return choice.section(QLatin1Char('-'), 0, 0);
}

QString circleName(const QString& choice)
{
    // Takes everything after the first dash, so "12-A-B" gives "A-B"; a text without a dash gives
    // an empty name.
    return choice.section(QLatin1Char('-'), 1);
}

}  // namespace

QStringList QVPickerViewControllerModel::priceBandLabels()
{
    QStringList labels;
    for (const Band& band : kBands)
        labels << QString::fromUtf16(band.label);
    return labels;
}

std::optional<QString> QVPickerViewControllerModel::priceKeyForBand(const QString& label)
{
    // An empty key is a valid answer here, apart from the nullopt below for a text that is no band
    // label.
    if (label == kAnyText)
        return QString();
    for (const Band& band : kBands) {
        if (label == QString::fromUtf16(band.label))
            return QString::fromLatin1(band.key);
    }
    return std::nullopt;
}

QStringList QVPickerViewControllerModel::featureTags(int featureType)
{
    // A tag's wording is also its key: chooseFeature posts it and featureKey passes it on
    // unchanged, so rewording one changes what is sent. "高回报率" stands in both the second and the
    // default list.
    switch (featureType) {
    case 1:
        return {QStringLiteral("品牌开发商"), QStringLiteral("小户型"),     QStringLiteral("LOFT"),
                QStringLiteral("旅游地产"),   QStringLiteral("低首付"),     QStringLiteral("刚需房"),
                QStringLiteral("学区房"),     QStringLiteral("拎包入住"),   QStringLiteral("地铁房"),
                QStringLiteral("花园洋房"),   QStringLiteral("酒店式公寓"), QStringLiteral("宜居生态")};
    case 2:
        return {QStringLiteral("高回报率"),     QStringLiteral("底层沿街"), QStringLiteral("近地铁口"),
                QStringLiteral("知名商户入驻"), QStringLiteral("繁华地带"), QStringLiteral("独栋"),
                QStringLiteral("可分割两层"),   QStringLiteral("地下商铺")};
    default:
        return {QStringLiteral("中心商务区"), QStringLiteral("繁华商圈"), QStringLiteral("创业首选"),
                QStringLiteral("名企入驻"),   QStringLiteral("高回报率"), QStringLiteral("交通便利"),
                QStringLiteral("地标建筑"),   QStringLiteral("总部独栋")};
    }
}

void QVPickerViewControllerModel::setDistricts(const Value& districts)
{
    // Anything but an array becomes an empty one, yet counts as loaded, so hasDistricts tells that
    // an answer came, not that it had entries.
    districts_ = districts.isArray() ? districts : Value::array();
    districtsLoaded_ = true;
}

QVPickerViewControllerModel::Post QVPickerViewControllerModel::areaPost(const QString& text) const
{
    return {chooseType_ == 1 ? kAreaChoiceNotification : kRegionNotification, text};
}

QVPickerViewControllerModel::DistrictChoice QVPickerViewControllerModel::chooseDistrict(const QString& text)
{
    // Leaves before the stored district and title are touched, so in this column "不限" and a
    // district are posted alike, with the text as it came.
    if (regionColumn_)
        return {Post{kRegionNotification, text}};
    if (text == kAnyText) {
        // Forgets the district, or a later "不限" from chooseStreet would still be titled with its
        // name.
        chosenDistrict_.clear();
        areaTitle_ = text;
        return {Post{kAreaChoiceNotification, text}, true};
    }
    // The index counts entries, not rows: "0" is the first district, below "不限". toInt gives 0 for
    // text that is no number, so the column must pass a real index.
    const Value district = districts_.at(text.toInt());
    chosenDistrict_ = district["district_name"].toString();
    const Value circles = district["street_dict"];
    // A district alone posts nothing and leaves the title as it was until a circle is chosen. A
    // district without circles gives an empty array, which differs from the nullopt of the other
    // branches.
    return {std::nullopt, false, circles.isArray() ? circles : Value::array()};
}

QVPickerViewControllerModel::Post QVPickerViewControllerModel::chooseStreet(const QString& text)
{
    if (text == kAnyText)
        areaTitle_ = chosenDistrict_.isEmpty() ? text : chosenDistrict_;
    else
        areaTitle_ = circleName(text);
    return areaPost(text);
}

std::optional<QVPickerViewControllerModel::Post> QVPickerViewControllerModel::choosePrice(const QString& text) const
{
    if (chooseType_ != 1)
        return std::nullopt;
    return Post{kPriceChoiceNotification, text};
}

QVPickerViewControllerModel::Post QVPickerViewControllerModel::chooseFeature(const QString& text) const
{
    return {chooseType_ == 1 ? kFeatureChoiceNotification : kTypeNotification, text};
}

QString QVPickerViewControllerModel::streetChoiceText(const Value& circle)
{
    // The circle's own id: its `areaid` is the district's, and filtering by that would list every
    // project of the district under any of its circles.
    const Value id = circle["sid"].isNothing() ? circle["areaid"] : circle["sid"];
    // Both values go into one arg call, so a percent sign in the id or name is not taken for a
    // placeholder.
    return QStringLiteral("%1-%2").arg(id.isString() ? id.toString() : id.description(), circle["name"].toString());
}

Value QVPickerViewControllerModel::regionPid(const Value& district)
{
    const Value areaid = district["areaid"];
    return areaid.isString() ? areaid : Value(areaid.description());
}

QVPickerViewControllerModel::AreaFilter QVPickerViewControllerModel::areaFilter(
    const QString& choice, const Value& district, const QString& anyDistrictKey,
    const std::optional<QString>& panelTitle)
{
    // The stored district decides the key and the panel's title only the text shown, so the caller
    // must keep the two in step. A circle ignores both: "57-A" gives key "57" and title "A".
    if (choice == kAnyText)
        return {district.isNothing() ? anyDistrictKey : CellText::changeString(district), panelTitle.value_or(choice)};
    return {circleId(choice), circleName(choice)};
}

QString QVPickerViewControllerModel::featureKey(const QString& choice)
{
    return choice == kAnyText ? QString() : choice;
}

double QVPickerViewControllerModel::columnHeight(Column column, qsizetype entries, double room)
{
    // The extra row is "不限". Eight price bands need 9 x 44 = 396 and get it if the room allows;
    // eight districts need the same but stop at 300, while five take 264.
    const double cap = column == Column::Price || column == Column::Feature ? kUncapped : kMaxListHeight;
    return std::min({kRowHeight * static_cast<double>(entries + 1), cap, room});
}

QVPickerViewControllerModel::TabPlace QVPickerViewControllerModel::tabPlace(Column column)
{
    // Without a default label, a compiler can warn when a new column has no place here.
    switch (column) {
    case Column::Area: return {0, 3};
    case Column::Price: return {1, 3};
    case Column::Feature: return {2, 3};
    case Column::Region: return {0, 2};
    case Column::Kind: return {1, 2};
    }
    return {};
}
