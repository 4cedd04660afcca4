/*
 * Describes the map finder, map search and radar requests as rows and sends them through sendRow.
 * The public methods pass their arguments in declaration order, and the rows pick them out by
 * position, either as keys or as the cookie. Two rows take the session code from the caller and
 * two use the stored one, so the position of the last argument matters only for the first pair.
 * Rows are built once, at the first call, and then shared.
 */
#include "QVHttpClientMapEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;
// The stored session code as the cookie; with none stored, an empty code.
using QVSource::storedCode;

// Only arguments 2 to 5 are named here: kind, new-or-remaining flag, site code and, as the cookie,
// the session code. With housetype 1 and isNew 0 the request carries `htype` 1 and `ispoop` 0. The
// user name and password at 0 and 1 still have to be passed so that these positions hold.
const QVEndpoint& mapFinderRow()
{
    static const QVEndpoint r =
        row("postMapFinderWithUserName:Password:Housetype:IsNew:Websitecode:Usercode:", "newhouse/map",
            Callback::getMapFinderWithStatus, S::arg(5), QVEndpoint::CommonParameters,
            // The chosen city's projects, as the lists have them: the map centres on that city.
            {{key("htype"), S::arg(2)}, {key("ispoop"), S::arg(3)}, {key("websitecode"), S::siteCodeOrChosen(4)}});
    return r;
}

// Shares its path with the map finder but reports to another callback, sends no site code key of
// its own, and lets the delegate see the parsed reply on a mismatch.
const QVEndpoint& mapFindHouseRow()
{
    static const QVEndpoint r =
        row("postMapFindHouseInfoWithData:ispoop:", "newhouse/map", Callback::getMapFindHouseInfoWithStatus,
            storedCode(), QVEndpoint::ReplyOnMismatch, {{key("htype"), S::arg(0)}, {key("ispoop"), S::arg(1)}});
    return r;
}

// The keys are arguments 0 to 5 in order. Argument 6, the session code, is used as the cookie and
// does not appear among the keys.
const QVEndpoint& radarHouseRow()
{
    static const QVEndpoint r =
        row("postRadarHouseWithUserName:Password:address:housetype:price:Websitecode:Usercode:", "radarhouse",
            Callback::getRadarHouseWithStatus, S::arg(6), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("address"), S::arg(2)},
             {key("housetype"), S::arg(3)},
             {key("price"), S::arg(4)},
             {key("websitecode"), S::arg(5)}});
    return r;
}

// The credentials come from the stored settings, so the caller's five arguments start at position
// 0 with the address and end at 4 with the price.
const QVEndpoint& radarRow()
{
    static const QVEndpoint r = row("postRadarFindHouseAddress:housetype:area:mappoint:price:", "radar/add",
                                    Callback::getRadarFindHouseWithStatus, storedCode(), QVEndpoint::ReplyOnMismatch,
                                    {{key("username"), S::stored(UserDefaultKey::username)},
                                     {key("password"), S::stored(UserDefaultKey::password)},
                                     {key("address"), S::arg(0)},
                                     {key("housetype"), S::arg(1)},
                                     {key("area"), S::arg(2)},
                                     {key("mappoint"), S::arg(3)},
                                     {key("price"), S::arg(4)}});
    return r;
}

}  // namespace

void QVHttpClientMapEndpoints::postMapFinderWithUserName(const Value& userName, const Value& password, int housetype,
                                                         int isNew, const Value& websitecode, const Value& usercode)
{
    // Six values, and the order is the contract with mapFinderRow: the session code has to stay at
    // position 5.
    sendRow(mapFinderRow(), {userName, password, housetype, isNew, websitecode, usercode});
}

void QVHttpClientMapEndpoints::postMapFindHouseInfoWithData(int htype, int ispoop)
{
    sendRow(mapFindHouseRow(), {htype, ispoop});
}

void QVHttpClientMapEndpoints::postRadarHouseWithUserName(const Value& userName, const Value& password,
                                                          const Value& address, const Value& housetype,
                                                          const Value& price, const Value& websitecode,
                                                          const Value& usercode)
{
    // Seven values in the order radarHouseRow expects, the session code last at position 6.
    sendRow(radarHouseRow(), {userName, password, address, housetype, price, websitecode, usercode});
}

void QVHttpClientMapEndpoints::postRadarFindHouseAddress(const Value& address, const Value& housetype,
                                                         const Value& area, const Value& mappoint, const Value& price)
{
    sendRow(radarRow(), {address, housetype, area, mappoint, price});
}
