#include "QVHttpClientRoomAndCommentEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/UIDeviceHardware.h"
#include "AppShell/UserDefaults.h"
#include "kit/foundation/Device.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;

const QVEndpoint::Source signedInUserId = S::loginUserIdOrEmptyWhileLoggedIn();

// The path a comment operation posts to, as text; nothing when the caller gave none.
QString pathOf(const Value& urlString)
{
    return urlString.isString() ? urlString.toString() : urlString.description();
}

const QString kCommentAddPath = QStringLiteral("newhouse/comment/add");
const QString kUnitTypeCommentPath = QStringLiteral("newhouse/housetype/add");
const QString kCommentListPath = QStringLiteral("newhouse/comment/list");

// The comment rows for a path: the path and the id's key name follow the caller's path. The id
// needs a path to go with, so without one the request cannot be built.
QVEndpoint commentAddRowFor(const QString& path)
{
    const QString idKey = path == kUnitTypeCommentPath ? key("id") : key("hid");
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
    const QString idKey = path == kCommentListPath ? key("hid") : key("id");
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

const QVEndpoint& housebusListRow()
{
    static const QVEndpoint r = row(
        "postHousebusListWithUserName:Password:Currentpage:Pagesize:Websitecode:Usercode:", "newhouse/housebus/list",
        Callback::getHousebusListWithStatus, S::arg(5), QVEndpoint::Usual,
        {{key("username"), S::arg(0)},
         {key("password"), S::arg(1)},
         {key("currentpage"), S::arg(2)},
         {key("pagesize"), S::arg(3)},
         {key("websitecode"), S::arg(4)}});
    return r;
}

const QVEndpoint& housebusApplyRow()
{
    static const QVEndpoint r =
        row("postHousebusApplyWithCastid:Name:Tel:Number:", "newhouse/housebus/apply",
            Callback::getHousebusApplyWithStatus, S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("usercode"), S::storedWhileLoggedIn(UserDefaultKey::usercod)},
             {key("userid"), signedInUserId},
             // Like the platform's intValue: leading blanks, a sign, digits; 0 otherwise.
             {key("number"), [](const QVEndpoint::Args& args) { return Value(S::arg(3)(args).intValue()); }},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("castid"), S::arg(0)},
             {key("name"), S::arg(1)},
             {key("tel"), S::arg(2)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

const QVEndpoint& housebusAddRow()
{
    static const QVEndpoint r =
        row("postHousebusAddWithUserName:Tel:", "newhouse/housebus/apply", Callback::getHousebusAddWithStatus,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("name"), S::arg(0)},
             {key("tel"), S::arg(1)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

const QVEndpoint& searchListRow()
{
    static const QVEndpoint r =
        row("postSearchListWithUserName:Password:Housetype:Currentpage:Pagesize:Websitecode:Usercode:",
            "newhouse/seach/list", Callback::getSearchListWithStatus, S::arg(6), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("housetype"), S::arg(2)},
             {key("currentpage"), S::arg(3)},
             {key("pagesize"), S::arg(4)},
             {key("websitecode"), S::siteCodeOrChosen(5)}});
    return r;
}

const QVEndpoint& searchRow()
{
    static const QVEndpoint r =
        row("postSearchWithUserName:Password:Housetype:Currentpage:Pagesize:Searchkey:Areakey:Pricekey:Featurekey:"
            "Websitecode:Usercode:",
            "newhouse/seach", Callback::getSearchWithStatus, S::arg(10), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("housetype"), S::arg(2)},
             {key("currentpage"), S::arg(3)},
             {key("pagesize"), S::arg(4)},
             {key("searchkey"), S::arg(5)},
             {key("areakey"), S::arg(6)},
             {key("pricekey"), S::arg(7)},
             {key("featurekey"), S::arg(8)},
             {key("websitecode"), S::siteCodeOrChosen(9)}});
    return r;
}

const QVEndpoint& keywordSearchRow()
{
    static const QVEndpoint r =
        row("postSearch:Password:PageIndex:PageSize:WebSiteCode:Usercode:Searchkey:htype:", "/subhouse/seach",
            Callback::getSearch, S::arg(5), QVEndpoint::MessageOnException,
            {{key("apptype"), S::literal(QStringLiteral("2"))},
             {key("pagesize"), S::arg(3)},
             {key("currentpage"), S::arg(2)},
             {key("htype"), S::arg(7)},
             {key("username"), S::storedOrEmpty(UserDefaultKey::username)},
             {key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
             {key("password"), S::storedOrEmpty(UserDefaultKey::password)},
             {key("searchkey"), S::arg(6)},
             {key("websitecode"), S::siteCodeOrChosen(4)}});
    return r;
}

const QVEndpoint& mapFinderRow()
{
    static const QVEndpoint r =
        row("postMapFinderWithUserName:Password:Housetype:IsNew:Websitecode:Usercode:", "newhouse/map",
            Callback::getMapFinderWithStatus, S::arg(5), QVEndpoint::CommonParameters,
            {{key("htype"), S::arg(2)}, {key("ispoop"), S::arg(3)}});
    return r;
}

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

}  // namespace

void QVHttpClientRoomAndCommentEndpoints::postHouseCommentAddWithHid(const Value& hid, const Value& content, int htype,
                                                                     const Value& urlString)
{
    const QString path = pathOf(urlString);
    if (path == kCommentAddPath)
        sendRow(commentAddRow(), {hid, content, htype, urlString});
    else
        sendRow(commentAddRowFor(path), {hid, content, htype, urlString});
}

void QVHttpClientRoomAndCommentEndpoints::postHouseCommentListWithHid(const Value& hid, int htype, int currentpage,
                                                                      int pagesize, const Value& urlString)
{
    const QString path = pathOf(urlString);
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

void QVHttpClientRoomAndCommentEndpoints::postHousebusListWithUserName(const Value& userName, const Value& password,
                                                                       int currentpage, int pagesize,
                                                                       const Value& websitecode, const Value& usercode)
{
    sendRow(housebusListRow(), {userName, password, currentpage, pagesize, websitecode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postHousebusApplyWithCastid(const Value& castid, const Value& name,
                                                                      const Value& tel, const Value& number)
{
    sendRow(housebusApplyRow(), {castid, name, tel, number});
}

void QVHttpClientRoomAndCommentEndpoints::postHousebusAddWithUserName(const Value& userName, const Value& tel)
{
    sendRow(housebusAddRow(), {userName, tel});
}

void QVHttpClientRoomAndCommentEndpoints::postSearchListWithUserName(const Value& userName, const Value& password,
                                                                     int housetype, int currentpage, int pagesize,
                                                                     const Value& websitecode, const Value& usercode)
{
    sendRow(searchListRow(), {userName, password, housetype, currentpage, pagesize, websitecode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postSearchWithUserName(const Value& userName, const Value& password,
                                                                 int housetype, int currentpage, int pagesize,
                                                                 const Value& searchkey, const Value& areakey,
                                                                 const Value& pricekey, const Value& featurekey,
                                                                 const Value& websitecode, const Value& usercode)
{
    sendRow(searchRow(),
            {userName, password, housetype, currentpage, pagesize, searchkey, areakey, pricekey, featurekey,
             websitecode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postSearch(const Value& userName, const Value& password, int pageIndex,
                                                     int pageSize, const Value& webSiteCode, const Value& usercode,
                                                     const Value& searchkey, int htype)
{
    sendRow(keywordSearchRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode, searchkey, htype});
}

void QVHttpClientRoomAndCommentEndpoints::postMapFinderWithUserName(const Value& userName, const Value& password,
                                                                    int housetype, int isNew, const Value& websitecode,
                                                                    const Value& usercode)
{
    sendRow(mapFinderRow(), {userName, password, housetype, isNew, websitecode, usercode});
}

void QVHttpClientRoomAndCommentEndpoints::postRadarHouseWithUserName(const Value& userName, const Value& password,
                                                                     const Value& address, const Value& housetype,
                                                                     const Value& price, const Value& websitecode,
                                                                     const Value& usercode)
{
    sendRow(radarHouseRow(), {userName, password, address, housetype, price, websitecode, usercode});
}
