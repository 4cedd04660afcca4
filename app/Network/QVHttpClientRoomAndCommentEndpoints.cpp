/*
 * Sends the requests about a project's comments, unit types, rooms and room grid. A request is
 * described by a QVEndpoint row, which holds the operation name, path, callback, source of the
 * session code, a mode, and a list of keys with the source of their values. The public methods
 * pack their arguments into a list and hand it with a row to sendRow; the sources read that list
 * by position, so S::arg(n) and the order in the method's braces must change together. Fixed rows
 * are built on first use and then shared, while comment rows for unusual paths are built for the
 * one call.
 */
#include "QVHttpClientRoomAndCommentEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Helpers/UIDeviceHardware.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Device.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;
using QVRow::standardRow;

// Holds a Source, the callable a row uses to get a value from the call's arguments, and not an id.
// Rows for adding a comment, basic facts, unit type detail and distribution share it; the comment
// list takes its user id from a different source.
const QVEndpoint::Source signedInUserId = S::loginUserIdOrEmptyWhileLoggedIn();

// The path a comment operation posts to, as text; nothing when the caller gave none.
QString pathOf(const Value& urlString)
{
    // A value that is not a string goes through its description, so the callers below always have
    // a QString to compare with the known paths and to place in a row.
    return urlString.isString() ? urlString.toString() : urlString.description();
}

const QString kCommentAddPath = QStringLiteral("newhouse/comment/add");
const QString kUnitTypeCommentPath = QStringLiteral("newhouse/housetype/add");
const QString kCommentListPath = QStringLiteral("newhouse/comment/list");

// The comment rows for a path: the path and the id's key name follow the caller's path. The id
// needs a path to go with, so without one the request cannot be built.
QVEndpoint commentAddRowFor(const QString& path)
{
    // The match is exact, so a differently written path falls to the other branch:
    // "newhouse/housetype/add" sends the id as `id`, but "/newhouse/housetype/add" with a leading
    // slash would send it as `hid`.
    const QString idKey = path == kUnitTypeCommentPath ? key("id") : key("hid");
    // The id's source looks at argument 3, the caller's own `urlString`, and yields an empty Value
    // when that is absent, even if an id was given. This is why the method passes the path along
    // in the argument list although it is already set in the row. The device text is read inside a
    // lambda, so it is fetched when the source runs and not when the row is built.
    QVEndpoint r{
        QStringLiteral("postHouseCommentAddWithHid:Content:Htype:UrlString:"),
        path,
        Callback::getHouseCommentAddWithStatus,
        S::storedWhileLoggedIn(UserDefaultKey::usercod),
        QVEndpoint::CommonParameters,
        {{idKey, [](const QVEndpoint::Args& args) { return S::arg(3)(args).isAbsent() ? Value() : S::arg(0)(args); }},
         {key("htype"), S::arg(2)},
         {key("content"), S::arg(1)},
         {key("userid"), signedInUserId},
         {key("equipment"), [](const QVEndpoint::Args&) { return Value(UIDeviceHardware().platformString()); }}}};
    return r;
}

QVEndpoint commentListRowFor(const QString& path)
{
    // The fallback is the reverse of the one for adding: here an unknown path sends the id as
    // `id`, there as `hid`. A new comment path therefore has to be checked against both functions.
    const QString idKey = path == kCommentListPath ? key("hid") : key("id");
    // Arguments arrive as id 0, kind 1, page 2, page size 3 and path 4, so the keys read them out
    // of order: page 3 of 20 for kind 1 gives `currentpage` 3, `pagesize` 20 and `htype` 1. The id
    // depends on argument 4 being present, as it does on argument 3 when adding.
    QVEndpoint r{
        QStringLiteral("postHouseCommentListWithHid:Htype:Currentpage:Pagesize:UrlString:"),
        path,
        Callback::getHouseCommentListWithStatus,
        S::stored(UserDefaultKey::usercod),
        QVEndpoint::Usual,
        {{idKey, [](const QVEndpoint::Args& args) { return S::arg(4)(args).isAbsent() ? Value() : S::arg(0)(args); }},
         {key("username"), S::storedOrEmpty(UserDefaultKey::username)},
         {key("password"), S::storedOrEmpty(UserDefaultKey::password)},
         {key("userid"), S::loginUserIdOrEmpty()},
         {key("usercode"), S::storedOrEmpty(UserDefaultKey::usercod)},
         {key("websitecode"), S::literal(QStringLiteral(""))},
         {key("currentpage"), S::arg(2)},
         {key("pagesize"), S::arg(3)},
         {key("htype"), S::arg(1)}}};
    return r;
}

const QVEndpoint& commentAddRow()
{
    // A function-local static is built once, on the first call, and stays shared until the program
    // ends. That suits this row because its path never changes; what varies per call must come
    // through the sources, never be stored in the row.
    static const QVEndpoint r = commentAddRowFor(kCommentAddPath);
    return r;
}

const QVEndpoint& commentListRow()
{
    static const QVEndpoint r = commentListRowFor(kCommentListPath);
    return r;
}

const QVEndpoint& housetypeListRow()
{
    // The session code is argument 4 and fills the row's own slot for it, so it is not repeated
    // among the keys. The other four arguments map to the keys in order.
    static const QVEndpoint r =
        row("postHousetypeListWithUserName:Password:Hid:WebSiteCode:Usercode:", "newhouse/housetype/list",
            Callback::getHousetypeListWithStatus, S::arg(4), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("hid"), S::arg(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

const QVEndpoint& basicInfoRow()
{
    // Only the project id and kind come from the caller; name, password, session code and user id
    // are looked up through sources. The device text here is from kit::Device::model(), whereas
    // adding a comment uses UIDeviceHardware, so the two requests need not report the same text.
    static const QVEndpoint r =
        row("postHouseBasicInfoWithHid:Htype:", "newhouse/baseinfo", Callback::getGetHouseBasicInfo,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("hid"), S::arg(0)},
             {key("htype"), S::arg(1)},
             {key("userid"), signedInUserId},
             {key("equipment"), [](const QVEndpoint::Args&) { return Value(kit::Device::model()); }},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

const QVEndpoint& housetypeDetailRow()
{
    // The method's `hid` argument travels under the key `id` here, while the basic facts request
    // sends its own under `hid`.
    static const QVEndpoint r =
        row("postHousetypeDetailWithHid:Htype:", "newhouse/housetype/show", Callback::getHousetypeDetailWithStatus,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("userid"), signedInUserId},
             {key("id"), S::arg(0)},
             {key("htype"), S::arg(1)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

const QVEndpoint& distributeRow()
{
    static const QVEndpoint r =
        row("postHouseDistributeWithHid:", "newhouse/housetype/distribute", Callback::getHouseDistributeWithStatus,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("userid"), signedInUserId},
             {key("id"), S::arg(0)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

const QVEndpoint& housetypeCommentAddRow()
{
    // Posts to the same path as a unit type comment sent through commentAddRowFor, but with
    // another callback, the id under `tid`, and the user, device and credentials all supplied by
    // the caller.
    static const QVEndpoint r =
        row("postHousetypeCommentAddWithUserName:Password:Tid:Content:Userid:Equipment:WebSiteCode:Usercode:",
            "newhouse/housetype/add", Callback::getHousetypeCommentAddWithStatus, S::arg(7), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("tid"), S::arg(2)},
             {key("content"), S::arg(3)},
             {key("userid"), S::arg(4)},
             {key("equipment"), S::arg(5)},
             {key("websitecode"), S::arg(6)}});
    return r;
}

const QVEndpoint& roomDetailRow()
{
    // Arguments 0, 1 and 4 are accepted but never read; only the room id (2) and the site code (3)
    // are taken from the caller. The stored session code is used twice, in the row's session slot
    // and under the key `usercod`. NetworkErrorReply, in place of Usual, goes with the failure
    // message the header promises for this request.
    static const QVEndpoint r =
        row("postRoomDetailWithUserName:Password:Rid:WebSiteCode:Usercode:", "newhouse/room/show",
            Callback::getRoomDetailWithStatus, S::storedOrEmpty(UserDefaultKey::usercod), QVEndpoint::NetworkErrorReply,
            {{key("username"), S::storedOrEmpty(UserDefaultKey::username)},
             {key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
             {key("password"), S::storedOrEmpty(UserDefaultKey::password)},
             {key("id"), S::arg(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

const QVEndpoint& roomCollectRow()
{
    // The session code is the last argument, 5, and the room id goes under the key `id`.
    static const QVEndpoint r =
        row("postRoomCollectWithUserName:Password:Rid:Userid:WebSiteCode:Usercode:", "newhouse/room/collect",
            Callback::getRoomCollectWithStatus, S::arg(5), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("id"), S::arg(2)},
             {key("userid"), S::arg(3)},
             {key("websitecode"), S::arg(4)}});
    return r;
}

const QVEndpoint& housingDistributionRow()
{
    // The keys are listed in the opposite order to the arguments: `htype` reads position 1 and
    // `hid` position 0. Swapping the method's arguments without the indexes would exchange the two
    // values.
    static const QVEndpoint r =
        standardRow("postGetHousingDistribution:htype:", "/newhouse/room/distribute", Callback::getHousingDistribution,
                    {{key("htype"), S::arg(1)}, {key("hid"), S::arg(0)}});
    return r;
}

const QVEndpoint& buildingDistributionRow()
{
    static const QVEndpoint r =
        standardRow("postGetBuildingDistributionControl:", "newhouse/dynamic/buildingdistributioncontrol",
                    Callback::getBuildingDistributionControl, {{key("hid"), S::arg(0)}});
    return r;
}

const QVEndpoint& buildingRoomRow()
{
    // The unit type comes last so that "all types" can leave it out.
    static const QVEndpoint r = standardRow(
        "postGetBuildingRoomControl:floorbuildingsid:floorunitid:", "newhouse/dynamic/housesforsource",
        Callback::getBuildingRoomControl,
        {{key("floorbuildingsid"), S::arg(1)}, {key("floorunitid"), S::arg(2)}, {key("apartmentid"), S::arg(0)}});
    return r;
}

const QVEndpoint& doorModelRow()
{
    static const QVEndpoint r =
        standardRow("postBuildingDoorModel:htype:hid:", "/newhouse/housetype/bydong", Callback::getBuildingDoorModel,
                    {{key("id"), S::arg(0)}, {key("htype"), S::arg(1)}, {key("hid"), S::arg(2)}});
    return r;
}

}  // namespace

void QVHttpClientRoomAndCommentEndpoints::postHouseCommentAddWithHid(const Value& hid, const Value& content, int htype,
                                                                     const Value& urlString)
{
    const QString path = pathOf(urlString);
    // The usual path reuses the shared row. Any other path, the unit type one included, gets a
    // temporary row, because both the path and the id's key name are fixed when a row is built.
    if (path == kCommentAddPath)
        sendRow(commentAddRow(), {hid, content, htype, urlString});
    else
        sendRow(commentAddRowFor(path), {hid, content, htype, urlString});
}

void QVHttpClientRoomAndCommentEndpoints::postHouseCommentListWithHid(const Value& hid, int htype, int currentpage,
                                                                      int pagesize, const Value& urlString)
{
    const QString path = pathOf(urlString);
    // Here too only the usual path has a shared row; another path pays for building a row on each
    // call but cannot alter the shared one.
    if (path == kCommentListPath)
        sendRow(commentListRow(), {hid, htype, currentpage, pagesize, urlString});
    else
        sendRow(commentListRowFor(path), {hid, htype, currentpage, pagesize, urlString});
}

void QVHttpClientRoomAndCommentEndpoints::postHousetypeListWithUserName(const Value& userName, const Value& password,
                                                                        const Value& hid, const Value& webSiteCode,
                                                                        const Value& usercode)
{
    sendRow(housetypeListRow(), {userName, password, hid, webSiteCode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postHouseBasicInfoWithHid(const Value& hid, int htype)
{
    sendRow(basicInfoRow(), {hid, htype});
}

void QVHttpClientRoomAndCommentEndpoints::postHousetypeDetailWithHid(const Value& hid, int htype)
{
    sendRow(housetypeDetailRow(), {hid, htype});
}

void QVHttpClientRoomAndCommentEndpoints::postHouseDistributeWithHid(const Value& hid)
{
    sendRow(distributeRow(), {hid});
}

void QVHttpClientRoomAndCommentEndpoints::postHousetypeCommentAddWithUserName(
    const Value& userName, const Value& password, const Value& tid, const Value& content, const Value& userid,
    const Value& equipment, const Value& webSiteCode, const Value& usercode)
{
    sendRow(housetypeCommentAddRow(), {userName, password, tid, content, userid, equipment, webSiteCode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postRoomDetailWithUserName(const Value& userName, const Value& password,
                                                                     const Value& rid, const Value& webSiteCode,
                                                                     const Value& usercode)
{
    sendRow(roomDetailRow(), {userName, password, rid, webSiteCode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postRoomCollectWithUserName(const Value& userName, const Value& password,
                                                                      const Value& rid, const Value& userid,
                                                                      const Value& webSiteCode, const Value& usercode)
{
    sendRow(roomCollectRow(), {userName, password, rid, userid, webSiteCode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postGetHousingDistribution(const Value& hid, const Value& htype)
{
    sendRow(housingDistributionRow(), {hid, htype});
}

void QVHttpClientRoomAndCommentEndpoints::postGetBuildingDistributionControl(const Value& hid)
{
    sendRow(buildingDistributionRow(), {hid});
}

void QVHttpClientRoomAndCommentEndpoints::postGetBuildingRoomControl(const Value& apartmentId,
                                                                     const Value& floorbuildingsid,
                                                                     const Value& floorunitid)
{
    // Only the text "0" means all types. A numeric 0 fails isString() and is sent as an ordinary
    // `apartmentid`, so callers have to pass the text to drop the filter.
    if (apartmentId.isString() && apartmentId.toString() == u"0") {
        // Works on a copy, since the row is a const object shared by later calls; removing the key
        // there would lose the unit type for good.
        QVEndpoint allTypes = buildingRoomRow();
        // Removes whatever key is last, which is `apartmentid` only as long as the row keeps it
        // there. For "0", building "7" and unit "2", the request still carries `floorbuildingsid`
        // 7 and `floorunitid` 2.
        allTypes.keys.pop_back();
        // All three arguments are still passed, because the remaining keys read positions 1 and 2;
        // leaving out the unused first one would shift them.
        sendRow(allTypes, {apartmentId, floorbuildingsid, floorunitid});
        return;
    }
    sendRow(buildingRoomRow(), {apartmentId, floorbuildingsid, floorunitid});
}

void QVHttpClientRoomAndCommentEndpoints::postBuildingDoorModel(const Value& id, const Value& htype, const Value& hid)
{
    sendRow(doorModelRow(), {id, htype, hid});
}
