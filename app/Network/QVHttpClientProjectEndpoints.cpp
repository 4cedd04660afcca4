/*
 * Sends the requests about projects: lists, details, news, ratings, favourites, comparison and the
 * offers of one project. A public method lines up its arguments and hands them to sendRow with a
 * static row, whose S::arg(n) entries pick them out by position from 0; changing the order on one
 * side means changing the other. The rows differ mainly in where the identity comes from: the
 * caller's arguments, the stored login, or the stored login as far as the user is signed in. Some
 * methods therefore accept a user name and password that their row does not read.
 */
#include "QVHttpClientProjectEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;
using QVSource::argOrEmpty;

// The signed-in user's id, the empty text while signed out (or when none is stored).
const QVEndpoint::Source signedInUserId = S::loginUserIdOrEmptyWhileLoggedIn();

// username, password, userid and usercode of the signed-in test (all empty while signed out).
std::vector<Key> signedInCredentials()
{
    // These are sources, not texts. The rows that include them are built once and kept, so a value
    // fixed here would stay that of the first user; a source lets the login state count for the
    // request being sent. `websitecode` is not among them, so an operation that needs it lists it
    // itself.
    return {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
            {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
            {key("userid"), signedInUserId},
            {key("usercode"), S::storedWhileLoggedIn(UserDefaultKey::usercod)}};
}

// The rows of a project's offers: a list (hid, page) and a detail (id), with the caller's credentials.
QVEndpoint offerListRow(const char* operation, const char* path, Callback callback)
{
    // Expects seven arguments in the order user name, password, project, page, page size, site
    // code, session code. The last, S::arg(6), fills the session place and is not a parameter. The
    // row is returned by value; the coupon, flash-sale and group-purchase functions below each
    // keep their own in a static, with their own path and callback.
    return row(operation, path, callback, S::arg(6), QVEndpoint::Usual,
               {{key("username"), S::arg(0)},
                {key("password"), S::arg(1)},
                {key("hid"), S::arg(2)},
                {key("currentpage"), S::arg(3)},
                {key("pagesize"), S::arg(4)},
                {key("websitecode"), S::arg(5)}});
}

// A local name for the shared builder, to read as the partner of offerListRow. The three detail
// methods below pass the same five arguments in the same order: user name, password, offer id,
// site code, session code.
const auto offerDetailRow = QVRow::callerIdRow;

// Arguments 0 to 3 are parameters, and argument 4, the caller's session code, goes in the session
// place.
const QVEndpoint& marksCountRow()
{
    static const QVEndpoint r =
        row("postMyMarksCountWithUserName:Password:Userid:WebSiteCode:Usercode:", "user/favorable/count",
            Callback::getMyMarksCountWithStatus, S::arg(4), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("userid"), S::arg(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

// siteCodeOrChosen gets the index 2, where `webSiteCode` stands in the list, so it depends on the
// argument order just as the S::arg entries do.
const QVEndpoint& recomNewsRow()
{
    static const QVEndpoint r =
        row("postRecomNewsWithUserName:Password:WebSiteCode:Usercode:", "index/new", Callback::getRecomNewsWithStatus,
            S::arg(3), QVEndpoint::Usual,
            {{key("username"), S::arg(0)}, {key("password"), S::arg(1)}, {key("websitecode"), S::siteCodeOrChosen(2)}});
    return r;
}

// User name and password are read from the store; arguments 0 and 1 are not used but keep their
// places, so the page index stays S::arg(2) and the page size S::arg(3). The page keys are spelt
// `currentPage` and `pageSize` here, unlike the `currentpage` and `pagesize` of the other lists,
// so this row cannot be folded into offerListRow without changing what is sent.
const QVEndpoint& newHouseListRow()
{
    static const QVEndpoint r =
        row("postNewHouseListWithUserName:Password:PageIndex:PageSize:WebSiteCode:Usercode:htype:", "newhouse/list",
            Callback::getNewHouseListWithStatus, S::arg(5), QVEndpoint::Usual,
            {{key("username"), S::storedOrEmpty(UserDefaultKey::username)},
             {key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
             {key("password"), S::storedOrEmpty(UserDefaultKey::password)},
             {key("htype"), S::arg(6)},
             {key("currentPage"), S::arg(2)},
             {key("pageSize"), S::arg(3)},
             {key("websitecode"), S::arg(4)}});
    return r;
}

// Of the four arguments only number 3, the session code, is read, and it is used twice: in the
// session place and as the `usercode` parameter. The credentials come from the store and the site
// from chosenSiteCode(), not from argument 2. `htype` is fixed at 1, the residential kind.
const QVEndpoint& recommendsRow()
{
    static const QVEndpoint r =
        row("postNewHouseRecommendsWithUserName:Password:WebSiteCode:Usercode:", "newhouse/recommend",
            Callback::getNewHouseRecommendsWithStatus, S::arg(3), QVEndpoint::Usual,
            {{key("username"), S::storedOrEmpty(UserDefaultKey::username)},
             {key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
             {key("password"), S::storedOrEmpty(UserDefaultKey::password)},
             {key("htype"), S::literal(1)},
             {key("usercode"), S::arg(3)},
             {key("websitecode"), S::chosenSiteCode()}});
    return r;
}

// Argument 4 serves both as the session code and as the `usercode` parameter. User name and
// password pass through argOrEmpty, so a missing one goes as the empty text; the project, site and
// kind are taken as they come.
const QVEndpoint& houseDetailRow()
{
    static const QVEndpoint r =
        row("postHouseDetailWithUserName:Password:Hid:WebSiteCode:Usercode:Htype:", "newhouse/show",
            Callback::getHouseDetailWithStatus, S::arg(4), QVEndpoint::Usual,
            {{key("htype"), S::arg(5)},
             {key("usercode"), S::arg(4)},
             {key("username"), argOrEmpty(0)},
             {key("password"), argOrEmpty(1)},
             {key("hid"), S::arg(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

// Uses the CommonParameters mode, where the other rows spelled out in this file use Usual, and
// lists only the user id and the three arguments. Cancelling a favourite lists its credentials and
// site code itself, so the mode and the keys of these two rows belong together and should not be
// mixed.
const QVEndpoint& favoriteRow()
{
    static const QVEndpoint r =
        row("postFavoriteHouseWithHid:Htype:Type:", "collect/add", Callback::getFavoriteHouseWithStatus,
            S::stored(UserDefaultKey::usercod), QVEndpoint::CommonParameters,
            {{key("userid"), S::loginUserIdOrEmpty()},
             {key("id"), S::arg(0)},
             {key("htype"), S::arg(1)},
             {key("type"), S::arg(2)}});
    return r;
}

// Takes the same three arguments as adding a favourite, with the project again sent as `id`, but
// names user name, password, `usercode` and `websitecode` explicitly. The stored session code
// appears twice, in the session place and as a parameter.
const QVEndpoint& cancelCollectRow()
{
    static const QVEndpoint r =
        row("posCancelCollectHouseTypeWithHid:Htype:Type:", "collect/cancel",
            Callback::getCancelCollectHouseTypeWithStatus, S::stored(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::stored(UserDefaultKey::username)},
             {key("password"), S::stored(UserDefaultKey::password)},
             {key("userid"), S::loginUserId()},
             {key("id"), S::arg(0)},
             {key("htype"), S::arg(1)},
             {key("type"), S::arg(2)},
             {key("usercode"), S::stored(UserDefaultKey::usercod)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The signed-in credentials followed by an operation's own keys.
std::vector<Key> signedInKeys(const std::vector<Key>& own)
{
    // Credentials come first and the operation's own keys after them. The own keys must not be
    // expected to bring a user name, password, user id or `usercode`; those four are already
    // there.
    return QVRow::joined(signedInCredentials(), own);
}

// The session place and the `usercode` parameter from signedInKeys use the same signed-in source,
// so both follow the login state together. The two arguments are the project and the kind already
// adjusted by postHouseContrastWithHid.
const QVEndpoint& contrastRow()
{
    static const QVEndpoint r =
        row("postHouseContrastWithHid:Htype:", "/newhouse/contrast/show", Callback::getHouseContrastWithStatus,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            signedInKeys({{key("hid"), S::arg(0)},
                          {key("htype"), S::arg(1)},
                          {key("websitecode"), S::literal(QStringLiteral(""))}}));
    return r;
}

// Own arguments are numbered from 0 even though the joined credentials stand before them: S::arg
// counts entries of the call's list, not positions among the keys. So `currentpage` is S::arg(1)
// although it is the sixth key sent.
const QVEndpoint& dynamicListRow()
{
    static const QVEndpoint r =
        row("postDynamicListWithHid:CurrentPage:PageSize:Htype:", "newhouse/dynamic/list",
            Callback::getDynamicListWithStatus, S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            signedInKeys({{key("hid"), S::arg(0)},
                          {key("currentpage"), S::arg(1)},
                          {key("pagesize"), S::arg(2)},
                          {key("htype"), S::arg(3)},
                          {key("websitecode"), S::literal(QStringLiteral(""))}}));
    return r;
}

// Lists user name and password by hand because this request carries neither `userid` nor
// `usercode` as a parameter; signedInKeys would add both.
const QVEndpoint& dynamicDetailRow()
{
    static const QVEndpoint r =
        row("postDynamicDetailWithDId:", "newhouse/dynamic/show", Callback::getDynamicDetailWithStatus,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("id"), S::arg(0)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The order of the keys is not the order of the arguments. `htype`, the project kind, is argument
// 1, while `housetype` is argument 3 and travels under the key `planning`; the two are easily
// confused. The scores `total`, `mating`, `traffic` and `environment` are arguments 2, 4, 5 and 6.
const QVEndpoint& starRatingRow()
{
    static const QVEndpoint r =
        row("postStarRatingWithHid:Htype:Total:Housetype:Mating:Traffic:Environment:", "newhouse/mark",
            Callback::getStarRatingWithStatus, S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("hid"), S::arg(0)},
             {key("total"), S::arg(2)},
             {key("planning"), S::arg(3)},
             {key("mating"), S::arg(4)},
             {key("traffic"), S::arg(5)},
             {key("environment"), S::arg(6)},
             {key("htype"), S::arg(1)},
             {key("usercode"), S::storedWhileLoggedIn(UserDefaultKey::usercod)},
             {key("userid"), signedInUserId},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The numbering comes from offerListRow, so the argument order of postHouseCouponListWithUserName
// cannot be changed alone: the flash-sale and group-purchase lists share it.
const QVEndpoint& couponListRow()
{
    static const QVEndpoint r =
        offerListRow("postHouseCouponListWithUserName:Password:Hid:Currentpage:Pagesize:WebSiteCode:Usercode:",
                     "newhouse/coupon/list", Callback::getHouseCouponListWithStatus);
    return r;
}

// Only the operation, path and callback are set here; the parameters come from the shared detail
// builder, so a change there reaches the three offer details alike.
const QVEndpoint& couponDetailRow()
{
    static const QVEndpoint r =
        offerDetailRow("postHouseCouponDetailWithUserName:Password:CId:WebSiteCode:Usercode:", "newhouse/coupon/show",
                       Callback::getHouseCouponDetailWithStatus);
    return r;
}

const QVEndpoint& seckillListRow()
{
    static const QVEndpoint r =
        offerListRow("postHouseSeckillListWithUserName:Password:Hid:Currentpage:Pagesize:WebSiteCode:Usercode:",
                     "newhouse/seckill/list", Callback::getHouseSeckillListWithStatus);
    return r;
}

const QVEndpoint& seckillDetailRow()
{
    static const QVEndpoint r =
        offerDetailRow("postHouseSeckillDetailWithUserName:Password:SId:WebSiteCode:Usercode:", "newhouse/seckill/show",
                       Callback::getHouseSeckillDetailWithStatus);
    return r;
}

const QVEndpoint& grouppurchaseListRow()
{
    static const QVEndpoint r =
        offerListRow("postHouseGrouppurchaseListWithUserName:Password:Hid:Currentpage:Pagesize:WebSiteCode:Usercode:",
                     "newhouse/grouppurchase/list", Callback::getHouseGrouppurchaseListWithStatus);
    return r;
}

const QVEndpoint& grouppurchaseDetailRow()
{
    static const QVEndpoint r = offerDetailRow(
        "postHouseGrouppurchaseDetailWithUserName:Password:GId:WebSiteCode:Usercode:", "newhouse/grouppurchase/show",
        Callback::getHouseGrouppurchaseDetailWithStatus);
    return r;
}

}  // namespace

void QVHttpClientProjectEndpoints::postMyMarksCountWithUserName(const Value& userName, const Value& password,
                                                                const Value& userid, const Value& webSiteCode,
                                                                const Value& usercode)
{
    sendRow(marksCountRow(), {userName, password, userid, webSiteCode, usercode});
}

void QVHttpClientProjectEndpoints::postRecomNewsWithUserName(const Value& userName, const Value& password,
                                                             const Value& webSiteCode, const Value& usercode)
{
    sendRow(recomNewsRow(), {userName, password, webSiteCode, usercode});
}

// `userName` and `password` are passed on although newHouseListRow() does not read them. Leaving
// them out of the list would move the page index from 2 to 0 and give the row wrong values
// throughout.
void QVHttpClientProjectEndpoints::postNewHouseListWithUserName(const Value& userName, const Value& password,
                                                                int pageIndex, int pageSize, const Value& webSiteCode,
                                                                const Value& usercode, const Value& htype)
{
    sendRow(newHouseListRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode, htype});
}

// Here too the first three entries only hold their places, so that `usercode` is found at 3.
void QVHttpClientProjectEndpoints::postNewHouseRecommendsWithUserName(const Value& userName, const Value& password,
                                                                      const Value& webSiteCode, const Value& usercode)
{
    sendRow(recommendsRow(), {userName, password, webSiteCode, usercode});
}

// `htype` is last in the list and so S::arg(5), although the row names it as its first key.
void QVHttpClientProjectEndpoints::postHouseDetailWithUserName(const Value& userName, const Value& password,
                                                               const Value& hid, const Value& webSiteCode,
                                                               const Value& usercode, int htype)
{
    sendRow(houseDetailRow(), {userName, password, hid, webSiteCode, usercode, htype});
}

// The project id goes out under the key `id`, with `htype` telling the kind of project; `type` is
// a separate value sent under its own key.
void QVHttpClientProjectEndpoints::postFavoriteHouseWithHid(const Value& hid, int htype, int type)
{
    sendRow(favoriteRow(), {hid, htype, type});
}

void QVHttpClientProjectEndpoints::posCancelCollectHouseTypeWithHid(const Value& hid, int htype, int type)
{
    sendRow(cancelCollectRow(), {hid, htype, type});
}

// Adjusts the kind before the row sees it. The condition groups as (htype == 0 || htype > 3) ? 1 :
// htype, so 0 and 4 become 1, while 1, 2 and 3 stay as they are and -1 goes out as -1.
void QVHttpClientProjectEndpoints::postHouseContrastWithHid(const Value& hid, int htype)
{
    // Negative kinds go through as they are; only 0 and kinds past the last become residential.
    sendRow(contrastRow(), {hid, htype == 0 || htype > 3 ? 1 : htype});
}

void QVHttpClientProjectEndpoints::postDynamicListWithHid(const Value& hid, int currentPage, int pageSize, int htype)
{
    sendRow(dynamicListRow(), {hid, currentPage, pageSize, htype});
}

// The id is that of the news entry, not of a project, and it is the single argument; the identity
// is added by the row's signed-in sources.
void QVHttpClientProjectEndpoints::postDynamicDetailWithDId(const Value& dId)
{
    sendRow(dynamicDetailRow(), {dId});
}

// Seven arguments, 0 to 6, of which six are plain ints in a row. The compiler cannot notice two of
// them swapped, so their order has to be checked against starRatingRow() by hand.
void QVHttpClientProjectEndpoints::postStarRatingWithHid(const Value& hid, int htype, int total, int housetype,
                                                         int mating, int traffic, int environment)
{
    sendRow(starRatingRow(), {hid, htype, total, housetype, mating, traffic, environment});
}

// Page and page size stand between the project and the site code, at 3 and 4, as offerListRow
// expects.
void QVHttpClientProjectEndpoints::postHouseCouponListWithUserName(const Value& userName, const Value& password,
                                                                   const Value& hid, int currentpage, int pagesize,
                                                                   const Value& webSiteCode, const Value& usercode)
{
    sendRow(couponListRow(), {userName, password, hid, currentpage, pagesize, webSiteCode, usercode});
}

// The offer id takes the third place, where the list methods have the project id; no project id is
// sent along.
void QVHttpClientProjectEndpoints::postHouseCouponDetailWithUserName(const Value& userName, const Value& password,
                                                                     const Value& cId, const Value& webSiteCode,
                                                                     const Value& usercode)
{
    sendRow(couponDetailRow(), {userName, password, cId, webSiteCode, usercode});
}

void QVHttpClientProjectEndpoints::postHouseSeckillListWithUserName(const Value& userName, const Value& password,
                                                                    const Value& hid, int currentpage, int pagesize,
                                                                    const Value& webSiteCode, const Value& usercode)
{
    sendRow(seckillListRow(), {userName, password, hid, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientProjectEndpoints::postHouseSeckillDetailWithUserName(const Value& userName, const Value& password,
                                                                      const Value& sId, const Value& webSiteCode,
                                                                      const Value& usercode)
{
    sendRow(seckillDetailRow(), {userName, password, sId, webSiteCode, usercode});
}

// Keeps the seven-entry order of the coupon and flash-sale lists; `usercode` at the end becomes
// the session code.
void QVHttpClientProjectEndpoints::postHouseGrouppurchaseListWithUserName(const Value& userName, const Value& password,
                                                                          const Value& hid, int currentpage,
                                                                          int pagesize, const Value& webSiteCode,
                                                                          const Value& usercode)
{
    sendRow(grouppurchaseListRow(), {userName, password, hid, currentpage, pagesize, webSiteCode, usercode});
}

// Passes its five entries in the order of the coupon and flash-sale details, which the shared
// builder relies on.
void QVHttpClientProjectEndpoints::postHouseGrouppurchaseDetailWithUserName(const Value& userName,
                                                                            const Value& password, const Value& gId,
                                                                            const Value& webSiteCode,
                                                                            const Value& usercode)
{
    sendRow(grouppurchaseDetailRow(), {userName, password, gId, webSiteCode, usercode});
}
