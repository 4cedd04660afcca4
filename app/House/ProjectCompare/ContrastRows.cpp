/*
 * Turns the data of two projects into what the comparison shows: row titles and heights for each
 * tab, the text of each cell, the unit types of both sides and the script that draws the price
 * chart. The functions keep no state; each takes a side's data and reads it through `object`,
 * `list` and `text`, which turn absent or wrongly typed parts into empty ones, so callers need no
 * checks. Rows are known by index only, so the titles and the key tables have to keep the same
 * order.
 */
#include "House/ProjectCompare/ContrastRows.h"

#include "House/ProjectPage/HouseDetailViewController.h"
#include "kit/foundation/Money.h"

#include <cmath>

using kit::Value;

namespace ContrastRows {

// The order here is the row order that `factText`, `scoreText` and `unitTypeText` count on: a
// title moved or added needs its key moved or added there too. An unknown type gives no titles,
// and so no rows.
QStringList titles(int contrastType)
{
    switch (contrastType) {
    case General:
        return {QStringLiteral("开发商"),   QStringLiteral("建筑类型"), QStringLiteral("项目特点"),
                QStringLiteral("产权年限"), QStringLiteral("容积率"),   QStringLiteral("绿化率"),
                QStringLiteral("户数")};
    case Price:
        return {QStringLiteral("价格区间"), QStringLiteral("物业费用"), QStringLiteral("优惠政策"),
                QStringLiteral("价格走势(半年)")};
    case Progress:
        return {QStringLiteral("开工时间"), QStringLiteral("完工时间"), QStringLiteral("开盘时间"),
                QStringLiteral("入住时间")};
    case Surroundings:
        return {QStringLiteral("所属区县"), QStringLiteral("项目地址"), QStringLiteral("医院"), QStringLiteral("学校"),
                QStringLiteral("公交"),     QStringLiteral("地铁"),     QStringLiteral("银行"), QStringLiteral("超市")};
    case Scores:
        return {QStringLiteral("交通"), QStringLiteral("环境"),   QStringLiteral("配套"),
                QStringLiteral("规划"), QStringLiteral("开发商"), QStringLiteral("总评")};
    case UnitTypes:
        return {QStringLiteral("总价区间"), QStringLiteral("建筑面积"), QStringLiteral("赠送面积"),
                QStringLiteral("开间大小")};
    default: return {};
    }
}

int rowsPerSection(int contrastType)
{
    // The unit-type tab has its picture row above the four titled rows.
    return contrastType == UnitTypes ? 5 : static_cast<int>(titles(contrastType).size());
}

double rowHeight(int contrastType, int row)
{
    switch (contrastType) {
    case General: return row == 2 ? kFeatureRowHeight : kPlainRowHeight;
    case Price: return row == kPriceChartRow ? kChartHeight : kPlainRowHeight;
    case Scores: return kScoreRowHeight;
    // Row 0 is the picture row; the titled rows follow it.
    case UnitTypes: return row == 0 ? kUnitPictureRowHeight : kUnitRowHeight;
    default: return kPlainRowHeight;
    }
}

bool isMissing(const Value& value)
{
    if (value.isNothing())
        return true;
    // A null value can also reach this code as the text "<null>", its printed form, and that must
    // not appear on the screen as a fact.
    QString t = value.isString() ? value.toString() : value.description();
    return t.isEmpty() || t == QLatin1String("<null>");
}

QString text(const Value& value)
{
    if (isMissing(value))
        return QString();
    return value.isString() ? value.toString() : value.description();
}

namespace {

// The object of a side's data under `key`; anything else (absent, null, a text) is empty.
Value object(const Value& side, const char* key)
{
    // Returning an empty dictionary lets callers look up a key straight away; the key is then
    // simply missing and its text empty.
    const Value v = side[key];
    return v.isDictionary() ? v : Value::dictionary();
}

Value list(const Value& value)
{
    return value.isArray() ? value : Value::array();
}

}  // namespace

// Two kinds of blank come out of here: an empty text when the data has no value, and "--" when it
// has one that amounts to zero.
QString factText(int contrastType, int row, const Value& side)
{
    switch (contrastType) {
    case General: {
        static const char* const keys[] = {"companyname", "buidingtype", "feature",        "propertyright",
                                           "volumerate",  "greenrate",   "householdnumber"};
        if (row < 0 || row >= 7)
            return QString();
        const Value v = object(side, "general")[keys[row]];
        QString t = text(v);
        // Checked before the zero tests, so a missing figure stays empty instead of turning into
        // "--".
        if (t.isEmpty())
            return t;
        // Compares the beginning only, because the rate may carry a unit: "0.00%" becomes "--",
        // "35.00%" stays.
        if (row == 5 && t.startsWith(QLatin1String("0.00")))
            return QStringLiteral("--");
        if (row == 6 && v.intValue() == 0)
            return QStringLiteral("--");
        return t;
    }
    case Price: {
        static const char* const keys[] = {"averageprice", "propertycharges", "favourable"};
        // Three keys for four titles: the fourth row of this tab is the chart, which has no text.
        if (row < 0 || row >= 3)
            return QString();
        if (row == 2) {
            // The offers as the project page words them: the payment plans, then the offer text.
            const Value price = object(side, "price");
            // The offer text is read as `favourable` but passed on under the key `favorable`; the
            // two spellings are separate keys and both matter.
            return HouseDetailViewController::favorableLine(
                       Value::dictionary({{QStringLiteral("allfund"), price["allfund"]},
                                          {QStringLiteral("mortgage"), price["mortgage"]},
                                          {QStringLiteral("staging"), price["staging"]},
                                          {QStringLiteral("favorable"), price["favourable"]}}))
                .trimmed();
        }
        QString t = text(object(side, "price")[keys[row]]);
        // Tests the first character, so "0" and "0.00" both show as "--".
        if (row == 0 && t.startsWith(QLatin1Char('0')))
            return QStringLiteral("--");
        return t;
    }
    case Progress: {
        static const char* const keys[] = {"construction", "completion", "opening", "occupancy"};
        if (row < 0 || row >= 4)
            return QString();
        return text(object(side, "progress")[keys[row]]);
    }
    case Surroundings: {
        static const char* const keys[] = {"areaname", "address", "hospital", "school",
                                           "bus",      "subway",  "bank",     "supermarkets"};
        if (row < 0 || row >= 8)
            return QString();
        return text(object(side, "periphery")[keys[row]]);
    }
    // Scores and unit types have functions of their own, `scoreText` and `unitTypeText`.
    default: return QString();
    }
}

QString scoreText(int row, const Value& side)
{
    // "规划" is the unit-type (planning) score that the rating page sends as `planning`; the server
    // keeps no developer score, so that row has none to show.
    static const char* const keys[] = {"traffic", "environment", "mating", "housetype", nullptr, "total"};
    // The null entry is caught here, before it could be used as a key.
    if (row < 0 || row >= 6 || !keys[row])
        return QStringLiteral("暂无!");
    const Value v = object(side, "score")[keys[row]];
    // Only a missing score counts as none: "4.5" gives "4.5分", and a score of "0" still shows as
    // "0分".
    return isMissing(v) ? QStringLiteral("暂无!") : text(v) + QStringLiteral("分");
}

QString ratingCountText(const Value& side)
{
    const Value number = object(side, "score")["number"];
    // With no ratings the line stays blank instead of announcing zero of them.
    if (number.intValue() == 0)
        return QString();
    return QStringLiteral("共计%1人评分").arg(text(number));
}

QString totalPriceText(const Value& totalprice)
{
    const auto total = kit::Money::fromValue(totalprice);
    // Strictly more than 10000 yuan switches to units of ten thousand: 1234500 yuan is 123.45 of
    // them, shown with "万元". Exactly 10000 still shows in yuan.
    if (total && *total > kit::Money::fromYuan(10000))
        return total->tenThousands(2) + QStringLiteral("万元");
    // Nothing, or less than a yuan, is no price; a text that is not an amount shows as it came.
    const QString t = total ? total->decimal() : text(totalprice);
    return t.isEmpty() || t.startsWith(QLatin1Char('0')) ? QStringLiteral("--") : t + QStringLiteral("元");
}

// Rows count from 1 here because row 0 holds the pictures, so row n belongs to title n - 1 of the
// unit-type tab.
QString unitTypeText(int row, const Value& item)
{
    auto area = [&](const char* key, const QString& unit) {
        const Value v = item[key];
        return v.intValue() == 0 ? QStringLiteral("--") : text(v) + unit;
    };
    switch (row) {
    case 1: return totalPriceText(item["totalprice"]);
    case 2: return area("builtupbrea", QStringLiteral("㎡"));
    case 3: return area("giftarea", QStringLiteral("㎡"));
    case 4: return area("roomsize", QStringLiteral("m"));
    default: return QString();
    }
}

// Gives one flat dictionary for each unit type, its own keys merged with those of the first
// element of its `data`. For example {tname: "A", data: [{totalprice: 900000}, ...]} becomes
// {tname: "A", totalprice: 900000}. Entries without `data` are left out.
Value flattenedUnitTypes(const Value& side)
{
    Value items = Value::array();
    for (const Value& entry : list(side["apartment"]).elements()) {
        if (!entry.isDictionary() || entry["data"].isNothing())
            continue;
        // Works on a copy, so that removing `data` leaves the side's own entry whole;
        // `pictureCountText` still counts that list.
        Value item = entry.copy();
        item.remove(QStringLiteral("data"));
        const Value first = list(entry["data"]).at(0);
        if (first.isDictionary()) {
            // On a key present in both, the value from `data` replaces the entry's own. If the
            // first element is not a dictionary, the entry goes in with its own keys alone.
            for (const QString& key : first.keys())
                item.set(key, first[key]);
        }
        items.append(item);
    }
    return items;
}

// Joins the names of both sides without repeats, the left side's order first: [A, B] and [B, C]
// give [A, B, C].
QStringList unitTypeNames(const Value& left, const Value& right)
{
    QStringList names;
    for (const Value* side : {&left, &right}) {
        for (const Value& entry : list((*side)["apartment"]).elements()) {
            const QString name = text(entry["tname"]);
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

// The first entry of that name wins. When there is none, the empty value returned can still be
// asked for a key, as `pictureCountText` does.
Value apartmentNamed(const Value& side, const QString& tname)
{
    for (const Value& entry : list(side["apartment"]).elements()) {
        if (text(entry["tname"]) == tname)
            return entry;
    }
    return Value();
}

Value itemNamed(const Value& items, const QString& tname)
{
    for (const Value& item : list(items).elements()) {
        if (text(item["tname"]) == tname)
            return item;
    }
    return Value();
}

QString pictureCountText(const Value& side, const QString& tname)
{
    // A side that lacks this unit type, or has no list under `data`, counts as 0 pictures.
    return QStringLiteral("共%1张").arg(list(apartmentNamed(side, tname)["data"]).count());
}

namespace {

// A trend point's price to one decimal; null for a price the point does not give (absent, null,
// a word), which the chart leaves as a gap in its line.
Value trendPrice(const Value& price)
{
    bool number = price.isInteger() || price.isDouble();
    double value = number ? price.doubleValue() : 0;
    // The conversion also sets `number`, so a text that is not a number ends up as null below and
    // not as a price of 0.
    if (price.isString())
        value = price.toString().trimmed().toDouble(&number);
    // A text such as "nan" or "inf" converts successfully, but JSON has no way to write such a
    // number.
    if (!number || !std::isfinite(value))
        return Value::null();
    // Rounds by way of tenths: 12345.67 becomes 123456.7, then 123457, then 12345.7.
    return std::round(value * 10) / 10;
}

}  // namespace

Value chartData(const Value& left, const Value& right)
{
    auto prices = [](const Value& side) {
        Value out = Value::array();
        // A point without a price still adds an entry, so the points after it keep their positions
        // on the chart.
        for (const Value& point : list(object(side, "price")["pricetrends"]).elements())
            out.append(trendPrice(point["price"]));
        return out;
    };
    Value times = Value::array();
    for (const Value& point : list(object(right, "price")["pricetrends"]).elements())
        times.append(text(point["time"]));
    return Value::dictionary({{QStringLiteral("left"), prices(left)},
                              {QStringLiteral("right"), prices(right)},
                              {QStringLiteral("times"), times},
                              {QStringLiteral("names"), Value::array({text(left["name"]), text(right["name"])})}});
}

QString chartScript(const Value& left, const Value& right)
{
    // JSON serves directly as the script's argument, so quotes and backslashes in project names
    // are already escaped.
    QString json = QString::fromUtf8(chartData(left, right).toJson());
    // Line and paragraph separators end a string literal in older script engines.
    json.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return QStringLiteral("show(%1);").arg(json);
}

}  // namespace ContrastRows
