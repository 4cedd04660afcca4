/*
 * Turns a project's detail reply into what the page shows, dials, shares and passes on to other
 * screens, without touching a widget. The caller's project id and kind come first; detailArrived
 * then stores its own copy of the reply and derives the sections, ratings, comments, favourite
 * state and map point from it. Most other methods read that copy afresh on each call, so they
 * follow the latest reply. The summary is the exception: it is the caller's row, or is built once
 * from the reply and then kept. The static helpers work only on the value they are given.
 */
#include "House/ProjectPage/HouseDetailViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "House/ProjectPage/ProjectPageValues.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

using kit::Value;
using Section = HouseDetailSection;

// Held without a colon, because sitePlanBuilding splits the address at colons before it compares
// the first part.
const QString HouseDetailViewControllerModel::kSitePlanScheme = QStringLiteral("testapp");

namespace {

// Turns a phone number as displayed into one to dial: "0851-123 转 8" becomes "0851-123,8", where
// the comma makes the phone pause before the extension. It works on its own copy, so the text on
// screen keeps its spaces.
QString dialled(QString number)
{
    number.replace(QStringLiteral("转"), QStringLiteral(","));
    number.remove(u' ');
    return number;
}

}  // namespace

// The kind is held twice. The section model's copy takes effect at once, while htype_ is what
// detailArrived builds the next section model from, so setting just one would let them drift
// apart.
void HouseDetailViewControllerModel::setHtype(int value)
{
    htype_ = value;
    sections_.htype = value;
}

// Runs again on every reload. Whatever it does not carry over or guard is replaced by the new
// reply.
void HouseDetailViewControllerModel::detailArrived(const Value& data)
{
    detail_ = data.mutableDeepCopy();
    // The section model is replaced whole, so the expanded state is saved and put back; otherwise
    // a reload would fold the part the user had opened.
    const bool expanded = sections_.isShowExpandle;
    sections_ = HouseDetailSectionModel::fromDetail(detail_, htype_);
    sections_.isShowExpandle = expanded;
    const Value grade = detail_[QStringLiteral("grade")];
    // A reply without a proper rating dictionary clears the old ratings instead of leaving them on
    // show; the comments are handled the same way.
    grade_ = grade.isDictionary() ? grade.mutableDeepCopy() : Value();
    const Value comment = detail_[QStringLiteral("comment")];
    comments_ = comment.isArray() ? comment.mutableDeepCopy() : Value();
    isCollect_ = detail_[QStringLiteral("iscollect")].boolValue();
    // The point comes from the first detail alone, even if that one held no usable coordinate.
    // This matches the map, which is made once and does not move its pin on a reload.
    if (!pointRead_) {
        pointRead_ = true;
        coordinate_ = pointOf(projectpage::text(detail_[QStringLiteral("coordinate")]));
    }
}

Value HouseDetailViewControllerModel::buildingDic()
{
    // A summary from the caller wins, and one built below is kept too, so a later reply does not
    // refresh it. That caching is why this method, and those that call it, are not const.
    if (!buildingDic_.isNothing())
        return buildingDic_;
    // Made only from a detail that arrived: a summary of empty texts would stand for no project.
    if (!detail_.isDictionary())
        return Value();
    auto notNull = [this](const char* key) { return CustomTool::getNotNullString(detail_[QString::fromLatin1(key)]); };
    // The keys change on the way: the reply's `title` becomes `name` and `featuresStr` becomes
    // `features`. The reply spells its price `averageprive` while the summary uses `averageprice`,
    // so both spellings are needed.
    buildingDic_ = Value::dictionary({
        {QStringLiteral("averageprice"), projectpage::price(detail_[QStringLiteral("averageprive")])},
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

QString HouseDetailViewControllerModel::title() const
{
    return projectpage::text(detail_[QStringLiteral("title")]);
}

QString HouseDetailViewControllerModel::address() const
{
    return projectpage::text(detail_[QStringLiteral("address")]);
}

QString HouseDetailViewControllerModel::phone() const
{
    return projectpage::text(detail_[QStringLiteral("phone")]);
}

QString HouseDetailViewControllerModel::headerTitle(Section section)
{
    static const QStringList titles{
        QStringLiteral("独家优惠"),       QStringLiteral("排号"),        QStringLiteral("主力户型"),
        QStringLiteral("项目总平及楼栋"), QStringLiteral("我要评分"),    QStringLiteral("最新评论"),
        QStringLiteral("位置及周边配套"), QStringLiteral("均价走势"),    QStringLiteral("最新动态"),
        QStringLiteral("同区域楼盘"),     QStringLiteral("在线置业顾问")};
    // The rating section's header differs from its entry in the list. The entry must stay, because
    // the titles after it are found by position.
    if (section == Section::Rating)
        return QStringLiteral("网友打分情况");
    // The list starts at the section with index 1. The section with index 0 asks for position -1,
    // for which value() gives an empty string where at() would fail.
    return titles.value(HouseDetailSectionModel::index(section) - 1);
}

// Flattens the picture groups in reply order, so groups of 2 and 3 give five paths. A path's
// position is also its page and tap index in the photo header.
QStringList HouseDetailViewControllerModel::pictures() const
{
    QStringList list;
    for (const Value& group : detail_[QStringLiteral("picture")].elements())
        for (const Value& path : group[QStringLiteral("imgurl")].elements())
            list << projectpage::text(path);
    return list;
}

QString HouseDetailViewControllerModel::sitePlanAddress() const
{
    // The id is percent-encoded so that it cannot break the query: "a&b" is sent as "a%26b". The
    // server root is joined directly to "app/", so it has to end with a slash.
    return kit::stringWithFormat(QStringLiteral("%@app/html/sand-map.html?hid=%@&htype=%d&ios=1"),
                                 {ApiServerRoot(), QString::fromUtf8(QUrl::toPercentEncoding(hid_)), htype_});
}

// The index counts across all groups: with groups of 2 and 3, index 3 is the second type of the
// second group. An index out of range gives an empty value.
Value HouseDetailViewControllerModel::unitTypeAt(int index) const
{
    const Value tiles = joinedUnitTypes(detail_);
    return index >= 0 && index < static_cast<int>(tiles.count()) ? tiles.at(index) : Value();
}

QString HouseDetailViewControllerModel::sameAreaHidAt(int index) const
{
    const Value tiles = detail_[QStringLiteral("equalhouse")];
    return index >= 0 && index < static_cast<int>(tiles.count())
        ? projectpage::text(tiles.at(index)[QStringLiteral("hid")])
        : QString();
}

QString HouseDetailViewControllerModel::consultantAt(int index) const
{
    const Value tiles = detail_[QStringLiteral("lineuser")];
    return index >= 0 && index < static_cast<int>(tiles.count())
        ? projectpage::text(tiles.at(index)[QStringLiteral("username")])
        : QString();
}

// The number as the user reads it, with the extension after "转". callAddress builds the dialled
// form of the same number, so a change to the hotline's extension belongs in both.
QString HouseDetailViewControllerModel::callMessage(Call call) const
{
    return call == Call::FreeCar ? AppConfig::kServiceHotline + QStringLiteral(" 转 1") : phone();
}

QString HouseDetailViewControllerModel::callAddress(Call call) const
{
    const QString number = call == Call::Sale ? dialled(phone()) : AppConfig::kServiceHotline + QStringLiteral(",1");
    return QStringLiteral("tel:") + number;
}

bool HouseDetailViewControllerModel::canCall(Call call) const
{
    if (call == Call::FreeCar)
        return true;
    // Commas are dropped before the test because a phone text of just "转" dials as ",", which is
    // not empty but calls nobody. The hotline is a constant, so it needs no such check.
    return !detail_[QStringLiteral("phone")].isNothing() && !dialled(phone()).remove(u',').isEmpty();
}

QString HouseDetailViewControllerModel::routeQuery() const
{
    if (!coordinate_)
        return QString();
    // Latitude goes first here, the reverse of the reply's own "longitude,latitude" text. Fixed
    // notation with six decimals avoids exponents, and the address is filled in last so that a
    // "%1" inside it is not taken for a placeholder.
    return QStringLiteral("destination=latlng:%1,%2|name:%3&mode=driving&src=quvan")
        .arg(coordinate_->latitude, 0, 'f', 6)
        .arg(coordinate_->longitude, 0, 'f', 6)
        .arg(address());
}

// Reads the summary and not the detail, so the picture of the row the caller passed is the one
// shared. The call may build and keep the summary.
QString HouseDetailViewControllerModel::sharePicture()
{
    return projectpage::root() + projectpage::text(buildingDic()[QStringLiteral("imgurl")]);
}

QString HouseDetailViewControllerModel::shareLink() const
{
    const Value link = detail_[QStringLiteral("shareurl")];
    // Without a link of its own the project shares the general website, whereas shareText leaves
    // the link out altogether.
    return link.isNothing() ? AppConfig::kWebsite : projectpage::text(link);
}

QString HouseDetailViewControllerModel::newestDynamicId() const
{
    return projectpage::text(detail_[QStringLiteral("stnew")][QStringLiteral("id")]);
}

bool HouseDetailViewControllerModel::queueNotStarted() const
{
    return projectpage::integer(detail_[QStringLiteral("rownumber")][QStringLiteral("rtype")]) == 2;
}

HouseDetailViewControllerModel::OfferScreen HouseDetailViewControllerModel::offerScreen() const
{
    const Value ftype = detail_[QStringLiteral("newfavorable")][QStringLiteral("ftype")];
    // A JSON null is an offer without a kind; a missing `ftype` counts as 0 (a coupon).
    if (ftype.isNull())
        return OfferScreen::Untyped;
    const int kind = projectpage::integer(ftype);
    if (kind == 2)
        return OfferScreen::Group;
    // A flash sale running (3), to come (4) or sold (5) opens its page.
    if (kind >= 3 && kind <= 5)
        return OfferScreen::Discount;
    // Takes in 0, 1 and any number outside 2 to 5, so an offer kind not handled above also opens
    // the coupon screen.
    return OfferScreen::Coupon;
}

Value HouseDetailViewControllerModel::offerDetails() const
{
    const Value offer = detail_[QStringLiteral("newfavorable")];
    Value details = offer.isDictionary() ? offer.mutableDeepCopy() : Value::dictionary();
    // The offer's own id arrives as `fid` and is stored under `id`, replacing an `id` the offer
    // may already have. This is done on a copy, so detail_ keeps the reply as it came.
    details.set(QStringLiteral("id"), offer[QStringLiteral("fid")]);
    return details;
}

Value HouseDetailViewControllerModel::floorChoiceFor(const QString& bid) const
{
    return Value::dictionary({{QStringLiteral("htype"), QStringLiteral("1")},
                              {QStringLiteral("bid"), bid},
                              {QStringLiteral("hid"), hid_},
                              {QStringLiteral("phone"), phone()},
                              {QStringLiteral("title"), title()}});
}

// Brings the summary to one set of keys for the compare list, since a caller's row may name the
// same facts differently. It changes a deep copy, because the kept summary is also used elsewhere.
Value HouseDetailViewControllerModel::compareEntry()
{
    const Value summary = buildingDic();
    if (!summary.isDictionary())
        return Value();
    Value copy = summary.mutableDeepCopy();
    // Each pair is the key to read and the key to write, so a row's `area` is stored as
    // `areaname`. The old key stays in the copy, and a row without it keeps what it had.
    const std::pair<const char*, const char*> renames[] = {
        {"area", "areaname"}, {"pic", "imgurl"}, {"housename", "name"}, {"houseid", "hid"}};
    for (const auto& [from, to] : renames)
        if (summary.contains(QString::fromLatin1(from)))
            copy.set(QString::fromLatin1(to), summary[QString::fromLatin1(from)]);
    if (summary.contains(QStringLiteral("price"))) {
        QString price = kit::stringWithFormat(QStringLiteral("%@"), {summary[QStringLiteral("price")]});
        const QStringList parts = price.split(u'/');
        // A price of the form "x/8500" becomes "8500元/平" under both price keys. With no slash, or
        // more than one, the text goes to `averageprice` unchanged.
        if (parts.size() == 2) {
            price = kit::stringWithFormat(QStringLiteral("%@元/平"), {parts.at(1)});
            copy.set(QStringLiteral("price"), price);
        }
        copy.set(QStringLiteral("averageprice"), price);
    }
    // A row without an id falls back to the page's own, so the entry can still be matched to its
    // project.
    if (projectpage::text(copy[QStringLiteral("hid")]).isEmpty())
        copy.set(QStringLiteral("hid"), hid_);
    return copy;
}

int HouseDetailViewControllerModel::pictureIndex(int tag, int count)
{
    // With five pictures a tag of 7 gives 4. A count of 0 is treated as 1, which keeps the upper
    // bound from dropping below 0; the answer is then 0, so the caller must still check for an
    // empty list.
    return std::clamp(tag, 0, std::max(count, 1) - 1);
}

// Joins the discounts that have a value, then the free text: 98 for full payment and 99 for a
// mortgage give "全款98%    按揭99%    " followed by `favorable`. An empty value drops its label and
// percent sign too.
QString HouseDetailViewControllerModel::favorableLine(const Value& detail)
{
    if (!detail.isDictionary())
        return QString();
    auto part = [&](const char* key, const QString& name) {
        const QString value = CellText::changeString(detail[QString::fromLatin1(key)]);
        return value.isEmpty() ? QString() : name + value + QStringLiteral("%    ");
    };
    return part("allfund", QStringLiteral("全款")) + part("mortgage", QStringLiteral("按揭")) +
        part("staging", QStringLiteral("分期")) + projectpage::text(detail[QStringLiteral("favorable")]);
}

QString HouseDetailViewControllerModel::shareText(const Value& detail)
{
    const Value link = detail[QStringLiteral("shareurl")];
    const QString linkText =
        link.isNothing() ? QString() : kit::stringWithFormat(QStringLiteral("详情：%@"), {projectpage::text(link)});
    QString value = kit::stringWithFormat(QStringLiteral("%@，位于%@，均价:%@元/平方米 %@"),
                                          {projectpage::text(detail[QStringLiteral("title")]),
                                           projectpage::text(detail[QStringLiteral("areaname")]),
                                           projectpage::price(detail[QStringLiteral("averageprive")]), linkText});
    // The link stands last, so an overlong text loses the end of its link before anything else.
    // The limit counts UTF-16 units.
    if (value.size() > kShareLimit)
        value = value.left(kShareLimit);
    return value;
}

QString HouseDetailViewControllerModel::chartScript(const Value& points)
{
    Value times = Value::array();
    Value prices = Value::array();
    // Each point adds one entry to both lists, which keeps them the same length, so a time and its
    // price share an index. No points still gives a call to show, with two empty lists.
    for (const Value& point : points.elements()) {
        times.append(projectpage::text(point[QStringLiteral("AdjustTime")]));
        prices.append(static_cast<long long>(projectpage::integer(point[QStringLiteral("AveragePrice")])));
    }
    // Handed over as JSON, never spliced into the script as text: whatever the server's texts
    // hold stays data.
    const Value data = Value::dictionary({{QStringLiteral("times"), times}, {QStringLiteral("prices"), prices}});
    QString json = QString::fromUtf8(data.toJson());
    // JSON allows these two line separators raw inside a string, but older JavaScript engines
    // treat them as line ends and would reject the whole script.
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return QStringLiteral("show(%1);").arg(json);
}

std::optional<QString> HouseDetailViewControllerModel::sitePlanBuilding(const QString& url)
{
    // Decoding comes before the split, so an encoded colon separates parts as well. "testapp:12"
    // gives "12", while "testapp:" and "testapp:12&x" give nothing. With more than two parts the
    // last one is the building.
    const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
    const QStringList parts = decoded.split(u':');
    // Only the site plan's own links name a building; every other address is an ordinary load.
    if (parts.size() < 2 || parts.front().compare(kSitePlanScheme, Qt::CaseInsensitive) != 0 ||
        parts.at(1).contains(u'&') || parts.back().trimmed().isEmpty())
        return std::nullopt;
    return parts.back().trimmed();
}

// Removes the grouping but keeps the order; unitTypeAt relies on the same order to turn an index
// back into a unit type.
Value HouseDetailViewControllerModel::joinedUnitTypes(const Value& detail)
{
    Value tiles = Value::array();
    for (const Value& group : detail[QStringLiteral("housetype")].elements())
        for (const Value& type : group[QStringLiteral("data")].elements())
            tiles.append(type);
    return tiles;
}

std::optional<kit::Coordinate> HouseDetailViewControllerModel::pointOf(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() < 2)
        return std::nullopt;
    bool lngOk = false;
    bool latOk = false;
    const double lng = parts.front().trimmed().toDouble(&lngOk);
    const double lat = parts.back().trimmed().toDouble(&latOk);
    if (!lngOk || !latOk || !std::isfinite(lat) || !std::isfinite(lng) || std::abs(lat) > 85 || std::abs(lng) > 180 ||
        (lat == 0 && lng == 0))
        return std::nullopt;
    // The order is swapped: "106.5,26.5" holds the longitude first, while the coordinate takes
    // latitude 26.5 and then longitude 106.5.
    return kit::Coordinate{lat, lng};
}
