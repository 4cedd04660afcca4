/*
 * Requests one page of the project list narrowed by area, price and feature. The method first
 * records in the user defaults which list is asking, then sends its arguments through a single
 * shared row whose sources pick them by position. Credentials and site code do not come from the
 * caller.
 */
#include "QVHttpClientScreeningEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;
using kit::Value;

using QVRow::key;

// An argument, or `fallback` when the caller has none.
QVEndpoint::Source argOr(int index, const QString& fallback)
{
    // The index and fallback are captured by value because the returned source lives on in a
    // static row, long after this call has ended. With fallback "0", a missing area key gives "0"
    // and a given "12" stays "12".
    return [index, fallback](const QVEndpoint::Args& args) {
        const Value v = S::arg(index)(args);
        return v.isNothing() ? Value(fallback) : v;
    };
}

const QVEndpoint& screeningRow()
{
    // Argument 6, the list choice, has no key: it is only written to the user defaults by the
    // method and is not sent. That is why `htype` reads position 5 and `ispoop` position 7.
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
