#include "QVHttpClientScreeningEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;

std::vector<Key> credentials()
{
    return QVRow::joined({{key("apptype"), S::literal(QStringLiteral("2"))}}, QVRow::storedCredentials());
}

// The standard parameters and then the operation's own keys. With no code stored the cookie
// carries an empty one: the server reads any other text as a code it does not know.
QVEndpoint row(const char* operation, const char* path, Callback callback, const std::vector<Key>& own,
               unsigned variants = QVEndpoint::MessageOnException)
{
    std::vector<Key> keys = credentials();
    keys.push_back({key("websitecode"), S::literal(QStringLiteral(""))});
    return QVRow::row(operation, path, callback, S::stored(UserDefaultKey::usercod), variants,
                      QVRow::joined(std::move(keys), own));
}

// An argument, or `fallback` when the caller has none.
QVEndpoint::Source argOr(int index, const QString& fallback)
{
    return [index, fallback](const QVEndpoint::Args& args) {
        const Value v = S::arg(index)(args);
        return v.isNothing() ? Value(fallback) : v;
    };
}

const QVEndpoint& screeningRow()
{
    static const QVEndpoint r{
        QStringLiteral(
            "postGetBuildingScreening:Pricekey:Featurekey:PageIndex:PageSize:htype:BuildingDishScreening:ispoop:"),
        QStringLiteral("newhouse/list"),
        Callback::getGetBuildingScreening,
        S::stored(UserDefaultKey::usercod),
        QVEndpoint::MessageOnException,
        {{key("apptype"), S::literal(QStringLiteral("2"))},
         {key("username"), S::requiredWhileLoggedIn(UserDefaultKey::username)},
         {key("usercod"), S::requiredWhileLoggedIn(UserDefaultKey::usercod)},
         {key("password"), S::requiredWhileLoggedIn(UserDefaultKey::password)},
         {key("htype"), S::arg(5)},
         {key("ispoop"), S::arg(7)},
         {key("websitecode"), S::chosenSiteCode()},
         {key("areakey"), argOr(0, QStringLiteral("0"))},
         {key("pricekey"), argOr(1, QStringLiteral(""))},
         {key("featurekey"), argOr(2, QStringLiteral(""))},
         {key("currentPage"), S::arg(3)},
         {key("pageSize"), S::arg(4)}}};
    return r;
}

const QVEndpoint& housingDistributionRow()
{
    static const QVEndpoint r =
        row("postGetHousingDistribution:htype:", "/newhouse/room/distribute", Callback::getHousingDistribution,
            {{key("htype"), S::arg(1)}, {key("hid"), S::arg(0)}});
    return r;
}

const QVEndpoint& buildingDistributionRow()
{
    static const QVEndpoint r =
        row("postGetBuildingDistributionControl:", "newhouse/dynamic/buildingdistributioncontrol",
            Callback::getBuildingDistributionControl, {{key("hid"), S::arg(0)}});
    return r;
}

const QVEndpoint& buildingRoomRow()
{
    // The unit type comes last so that "all types" can leave it out.
    static const QVEndpoint r =
        row("postGetBuildingRoomControl:floorbuildingsid:floorunitid:", "newhouse/dynamic/housesforsource",
            Callback::getBuildingRoomControl,
            {{key("floorbuildingsid"), S::arg(1)}, {key("floorunitid"), S::arg(2)}, {key("apartmentid"), S::arg(0)}});
    return r;
}

const QVEndpoint& doorModelRow()
{
    static const QVEndpoint r =
        row("postBuildingDoorModel:htype:hid:", "/newhouse/housetype/bydong", Callback::getBuildingDoorModel,
            {{key("id"), S::arg(0)}, {key("htype"), S::arg(1)}, {key("hid"), S::arg(2)}});
    return r;
}

QVEndpoint availableFavsRowFor(const char* path)
{
    QVEndpoint r = row("postAvailablefavs:hid:type:", path, Callback::getAvailablefavs,
                       {{key("htype"), S::arg(0)}, {key("hid"), S::arg(1)}});
    r.callbackTypeArgument = 2;
    return r;
}

const QVEndpoint& availableFavsRow()
{
    static const QVEndpoint r = availableFavsRowFor("/user/mycoupon/availablefavs");
    return r;
}

const QVEndpoint& groupFavsRow()
{
    static const QVEndpoint r = availableFavsRowFor("/user/mycoupon/group");
    return r;
}

QVEndpoint mergingRow(const char* operation, const char* path, Callback callback,
                      unsigned variants = QVEndpoint::MessageOnException)
{
    QVEndpoint r = row(operation, path, callback, {}, variants);
    r.mergeArgument = 0;
    return r;
}

const QVEndpoint& submitOrdersRow()
{
    static const QVEndpoint r = mergingRow("postSubmitOrders:", "/user/mycoupon/house", Callback::getSubmitOrders);
    return r;
}

const QVEndpoint& applyForAsingleRow()
{
    static const QVEndpoint r = mergingRow("postApplyForAsingle:", "user/bill/apply", Callback::getApplyForAsingle);
    return r;
}

const QVEndpoint& toSignUpRow()
{
    static const QVEndpoint r = mergingRow("postToSignUp:", "newhouse/grouppurchase/enroll", Callback::getToSignUp);
    return r;
}

const QVEndpoint& addRecommendationsRow()
{
    static const QVEndpoint r = [] {
        QVEndpoint merging = mergingRow("postAddRecommendations:", "user/myrecommend/add",
                                        Callback::getAddRecommendations, QVEndpoint::ReplyOnMismatch);
        merging.cookie = S::storedOrEmpty(UserDefaultKey::usercod);
        return merging;
    }();
    return r;
}

const QVEndpoint& updateOrderStateRow()
{
    static const QVEndpoint r{
        QStringLiteral("postUpdateOrderState:"),
        QStringLiteral("alipay/update"),
        Callback::getUpdateOrderState,
        S::stored(UserDefaultKey::usercod),
        QVEndpoint::MessageOnException,
        {{key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)}, {key("keyword"), S::arg(0)}}};
    return r;
}

// The caller's entries without `websitecode`: the row's empty value must stand over the caller's.
Value withoutSiteCode(const Value& dictionary)
{
    if (!dictionary.isDictionary())
        return dictionary;
    Value copy = dictionary.copy();
    copy.remove(QStringLiteral("websitecode"));
    return copy;
}

}  // namespace

void QVHttpClientScreeningEndpoints::postGetBuildingScreening(const Value& areakey, const Value& pricekey,
                                                              const Value& featurekey, int pageIndex, int pageSize,
                                                              const Value& htype, const Value& buildingDishScreening,
                                                              const Value& ispoop)
{
    // Before anything can fail: the list that asked is the one the filter panel's choices go to.
    UserDefaults::writeUserDefaultObjectValue(buildingDishScreening, UserDefaultKey::BuildingDishScreening);
    sendRow(screeningRow(), {areakey, pricekey, featurekey, pageIndex, pageSize, htype, buildingDishScreening, ispoop});
}

void QVHttpClientScreeningEndpoints::postGetHousingDistribution(const Value& hid, const Value& htype)
{
    sendRow(housingDistributionRow(), {hid, htype});
}

void QVHttpClientScreeningEndpoints::postGetBuildingDistributionControl(const Value& hid)
{
    sendRow(buildingDistributionRow(), {hid});
}

void QVHttpClientScreeningEndpoints::postGetBuildingRoomControl(const Value& apartmentId, const Value& floorbuildingsid,
                                                                const Value& floorunitid)
{
    if (apartmentId.isString() && apartmentId.toString() == u"0") {
        QVEndpoint allTypes = buildingRoomRow();
        allTypes.keys.pop_back();
        sendRow(allTypes, {apartmentId, floorbuildingsid, floorunitid});
        return;
    }
    sendRow(buildingRoomRow(), {apartmentId, floorbuildingsid, floorunitid});
}

void QVHttpClientScreeningEndpoints::postBuildingDoorModel(const Value& id, const Value& htype, const Value& hid)
{
    sendRow(doorModelRow(), {id, htype, hid});
}

void QVHttpClientScreeningEndpoints::postAvailablefavs(const Value& htype, const Value& hid, const Value& type)
{
    const bool availableFavs = type.isString() && type.toString() == u"1";
    sendRow(availableFavs ? availableFavsRow() : groupFavsRow(), {htype, hid, type});
}

void QVHttpClientScreeningEndpoints::postSubmitOrders(const Value& dictionary)
{
    sendRow(submitOrdersRow(), {dictionary});
}

void QVHttpClientScreeningEndpoints::postApplyForAsingle(const Value& dictionary)
{
    sendRow(applyForAsingleRow(), {withoutSiteCode(dictionary)});
}

void QVHttpClientScreeningEndpoints::postUpdateOrderState(const Value& keyword)
{
    sendRow(updateOrderStateRow(), {keyword});
}

void QVHttpClientScreeningEndpoints::postToSignUp(const Value& dictionary)
{
    sendRow(toSignUpRow(), {withoutSiteCode(dictionary)});
}

void QVHttpClientScreeningEndpoints::postAddRecommendations(const Value& dictionary)
{
    sendRow(addRecommendationsRow(), {dictionary});
}
