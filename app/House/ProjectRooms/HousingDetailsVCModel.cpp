/*
 * Turns the room reply and the place the page was opened from into texts, addresses and button
 * states. The opener's flag, floor, index and location must be set first, because roomId() and the
 * title depend on them; roomAsked() then starts a request that ends in roomArrived() or
 * roomFailed(). roomArrived() replaces data_, which the member texts read anew on each call. The
 * static functions work on a reply passed in and need no model. sitePlanToLoad() and
 * takeFavouriteOnLoad() change state as they answer, so a second call can give a different result.
 */
#include "House/ProjectRooms/HousingDetailsVCModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"

#include <cmath>
#include <optional>

using kit::Money;
using kit::Value;

const QString HousingDetailsVCModel::kFailureText = QStringLiteral("请求超时");
const QString HousingDetailsVCModel::kFavouriteText = QStringLiteral("收藏...");
const QString HousingDetailsVCModel::kCancelFavouriteText = QStringLiteral("取消收藏...");

namespace {

// The fixed plan of the estimate: 70 % loan over 20 years at 6.15 % a year.
constexpr double kMonthlyRate = 0.005125;
// Stored as a literal, so it has to be worked out again whenever the rate or the 240 months
// change; the term of the loan enters the estimate nowhere else.
constexpr double kGrowth = 3.4104998109547293;  // (1 + r)^240
constexpr Money::Rate kLoanShare{7, 10};
constexpr int kShareTextLimit = 235;

QString text(const Value& value)
{
    return CellText::changeString(value);
}

QString planPart(const char* format, const Value& percent)
{
    // A zero percentage drops the whole part, its trailing blanks included, so the parts after it
    // close up. With 98 and the format "全款%@%@    " the result is "全款98%" and four blanks.
    if (percent.intValue() == 0)
        return QString();
    // The percent sign is passed as an argument, which keeps a bare % out of a format whose
    // placeholders begin with one.
    return kit::stringWithFormat(QString::fromUtf8(format), {text(percent), QStringLiteral("%")});
}

// The room of the grid the page was opened for, or nothing.
std::optional<Value> gridRoom(const Value& floor, int roomIndex)
{
    const Value rooms = floor[QStringLiteral("RoomsList")];
    // The index is set separately from the floor, so it is checked against the list here: three
    // rooms accept 0 to 2. An absent list or an index outside it gives nothing, and both callers
    // handle that.
    if (!rooms.isArray() || roomIndex < 0 || roomIndex >= rooms.count())
        return std::nullopt;
    return rooms.at(roomIndex);
}

// What a figure of the room shows in place of an amount its reply does not give.
const QString kNoAmount = QStringLiteral("--");

}  // namespace

// The id is taken from where the page was opened and not from the reply, so it is known before the
// first request. A grid index that finds no room gives an empty Value.
Value HousingDetailsVCModel::roomId() const
{
    if (flag_ == 1)
        return roomDic_[QStringLiteral("rid")];
    const std::optional<Value> room = gridRoom(roomDic_, roomIndex_);
    return room ? (*room)[QStringLiteral("HouseSourceId")] : Value();
}

bool HousingDetailsVCModel::roomSold() const
{
    if (data_[QStringLiteral("sold")].boolValue())
        return true;
    // For a favourite, roomDic_ is the favourite's own row and not a floor with a RoomsList, so
    // there is no grid room to fall back on.
    if (flag_ == 1)
        return false;
    const std::optional<Value> room = gridRoom(roomDic_, roomIndex_);
    return room && (*room)[QStringLiteral("RentalStatus")].boolValue();
}

void HousingDetailsVCModel::roomArrived(const Value& data)
{
    loading_ = false;
    data_ = data;
    // Read from the new data_, so it must follow the assignment above; it overrides whatever
    // favouriteChanged() set before.
    iscollect_ = data_[QStringLiteral("iscollect")].boolValue();
}

HousingDetailsVCModel::SubscribeLook HousingDetailsVCModel::subscribeLook() const
{
    // Sold is tested before the loading state, so a room the grid already marks as sold shows that
    // at once instead of waiting for its reply.
    if (roomSold())
        return SubscribeLook::Sold;
    return loading_ || !loaded() ? SubscribeLook::Waiting : SubscribeLook::Open;
}

bool HousingDetailsVCModel::takeFavouriteOnLoad()
{
    // The exchange stands first so that the request is used up even when the room is already a
    // favourite; with the operands swapped it would stay pending and could fire on a later load.
    return std::exchange(favouriteOnReload_, false) && !iscollect_;
}

// Texts.

QString HousingDetailsVCModel::apartmentTypeText() const
{
    return kit::stringWithFormat(QStringLiteral("居室分布:  %@"), {text(data_[QStringLiteral("apartmenttype")])});
}

QString HousingDetailsVCModel::areaText() const
{
    return kit::stringWithFormat(QStringLiteral("面积:  %@㎡ 楼层 %@楼"),
                                 {text(data_[QStringLiteral("buildarea")]), text(data_[QStringLiteral("floor")])});
}

QString HousingDetailsVCModel::pictureAddress() const
{
    const kit::Value path = data_[QStringLiteral("timg")];
    if (GlobalMethods::changgeStr(path).description().isEmpty())
        return QString();
    // A path without its leading "/" still names a picture of the server.
    return GlobalMethods::imageUrlString(path);
}

QString HousingDetailsVCModel::largePictureAddress() const
{
    QString address = pictureAddress();
    // Replaces the word wherever it occurs in the address; an address without it, or an empty one,
    // comes back unchanged.
    address.replace(QStringLiteral("thumbnail"), QStringLiteral("bmiddle"));
    return address;
}

QString HousingDetailsVCModel::sitePlanAddress() const
{
    // Nothing is put between the root and "app/", so the root has to end with its own slash.
    return ApiServerRoot() +
        kit::stringWithFormat(QStringLiteral("app/html/sand-map.html?hid=%@&ios=1&id=%@"),
                              {text(data_[QStringLiteral("hid")]), text(data_[QStringLiteral("buildingid")])});
}

QString HousingDetailsVCModel::sitePlanToLoad()
{
    QString address = sitePlanAddress();
    if (address == sitePlanShown_)
        return QString();
    // Remembered as it is handed out, so asking again for the same hid and buildingid gives an
    // empty string, while a room of another building gives a new address.
    sitePlanShown_ = address;
    return address;
}

QUrl HousingDetailsVCModel::salesCall() const
{
    const QString phone = salesPhone(data_);
    if (phone.isEmpty())
        return QUrl();
    return QUrl(kit::stringWithFormat(QStringLiteral("telprompt:%@"), {phone}));
}

QUrl HousingDetailsVCModel::serviceLineCall()
{
    return QUrl(
        kit::stringWithFormat(QStringLiteral("telprompt:%@"), {AppConfig::kServiceHotline + QStringLiteral(",1")}));
}

Value HousingDetailsVCModel::purchaseData() const
{
    if (!loaded())
        return Value();
    Value d = Value::dictionary();
    for (const char* key : {"allfund", "mortgage", "buildarea", "area", "totalprice", "htype", "hid"})
        d.set(QString::fromLatin1(key), data_[QString::fromLatin1(key)]);
    // The id the page was opened with, the same one the requests send, and not a field of the
    // reply.
    d.set(QStringLiteral("rid"), roomId());
    // These four fields change both name and content: a building of 3 leaves as BuildingName "3栋",
    // whereas the fields copied above keep their key and value.
    const auto part = [this](const char* key, const char* suffix) {
        return text(data_[QString::fromLatin1(key)]) + QString::fromUtf8(suffix);
    };
    d.set(QStringLiteral("BuildingName"), part("building", "栋"));
    d.set(QStringLiteral("UnitName"), part("unit", "单元"));
    d.set(QStringLiteral("FloorName"), part("floor", "层"));
    d.set(QStringLiteral("RoomNumber"), part("roomnumber", "号"));
    d.set(QStringLiteral("HouseName"), data_[QStringLiteral("hname")]);
    return d;
}

QString HousingDetailsVCModel::roomTitle(int flag, const Value& data, const Value& location)
{
    // The page is titled with the project the room belongs to: a favourite room learns it from
    // the loaded room, a room of the grid brings it along from the grid.
    return flag == 1 ? text(data[QStringLiteral("hname")]) : text(location[QStringLiteral("HouseName")]);
}

QString HousingDetailsVCModel::priceText(const Value& data)
{
    const auto total = Money::fromValue(data[QStringLiteral("totalprice")]);
    return total ? total->tenThousands(2) : kNoAmount;
}

QString HousingDetailsVCModel::preferentialText(const Value& data)
{
    // Each percentage part brings its own four blanks as separator, so omitted parts leave no gap
    // before the free text at the end.
    return planPart("全款%@%@    ", data[QStringLiteral("allfund")]) +
        planPart("按揭%@%@    ", data[QStringLiteral("mortgage")]) +
        planPart("分期%@%@    ", data[QStringLiteral("staging")]) + text(data[QStringLiteral("favorable")]);
}

HousingDetailsVCModel::Estimate HousingDetailsVCModel::estimate(const Value& totalPrice)
{
    const auto given = Money::fromValue(totalPrice);
    if (!given)
        return {kNoAmount, kNoAmount, kNoAmount};
    const Money total = *given;
    // The loan is worked out in Money and the down payment is the total less this loan, so the two
    // amounts add up to the total before they are formatted.
    const Money loan = total.times(kLoanShare);
    // The month's payment is computed as a bank does, in double, and rounded up to the yuan.
    const double share = static_cast<double>(kLoanShare.numerator) / static_cast<double>(kLoanShare.denominator);
    // The amount is held in cents while the payment is rounded in yuan, hence the division by 100.
    const double totalYuan = static_cast<double>(total.cents()) / 100;
    // The level payment of an annuity: loan * r * g / (g - 1), g being kGrowth. For a total of
    // 1,000,000 yuan the loan is 700,000, the formula gives about 5075.78, and rounding up makes
    // it 5076, shown as "5076.0元".
    const double monthly = std::ceil(totalYuan * share * kMonthlyRate * kGrowth / (kGrowth - 1));
    return {Money::fromYuan(static_cast<qint64>(monthly)).fixed(1) + QStringLiteral("元"),
            (total - loan).tenThousands(2) + QStringLiteral("万元"), loan.tenThousands(2) + QStringLiteral("万元")};
}

QString HousingDetailsVCModel::salesPhone(const Value& data)
{
    QString phone = text(data[QStringLiteral("phone")]);
    // In a dialled number a comma is a pause, so the extension is dialled after the main number:
    // "12 转 3" becomes "12,3".
    phone.replace(QStringLiteral("转"), QStringLiteral(","));
    phone.remove(u' ');
    return phone;
}

QString HousingDetailsVCModel::shareText(const Value& data)
{
    const QString room =
        kit::stringWithFormat(QStringLiteral("%@栋%@单元%@层%@号"),
                              {text(data[QStringLiteral("building")]), text(data[QStringLiteral("unit")]),
                               text(data[QStringLiteral("floor")]), text(data[QStringLiteral("roomnumber")])});
    const auto total = Money::fromValue(data[QStringLiteral("totalprice")]);
    QString content =
        kit::stringWithFormat(QStringLiteral("%@%@，位于%@，总价为%@"),
                              {text(data[QStringLiteral("hname")]), room, text(data[QStringLiteral("areaname")]),
                               total ? total->decimal() + QStringLiteral("元") : kNoAmount});
    // The limit covers the description alone and is applied before the link is added, so a long
    // text can never cut the link short; the finished text may therefore exceed 235.
    if (content.size() > kShareTextLimit)
        content = content.left(kShareTextLimit);
    const QString link = text(data[QStringLiteral("shareurl")]);
    return link.isEmpty() ? content : kit::stringWithFormat(QStringLiteral("%@ %@"), {content, link});
}
