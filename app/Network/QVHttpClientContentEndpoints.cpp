/*
 * Posts the content, feedback and application-list forms of the client, each described by a table
 * row instead of by its own request code. A row ties an operation name, a path and a delegate
 * callback to a list of form keys, where S::arg(n) and number(n) refer to the n-th value of the
 * call, counted from 0. Each method hands sendRow its row and its arguments in exactly the order
 * the row counts them; QVHttpClientWith forwards both to QVHttpClientCore::send. The answer
 * arrives through the delegate callback named in the row, so the methods return nothing.
 */
#include "QVHttpClientContentEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;

using QVRow::key;
using QVSource::number;
// Every row sends its last argument, the session code, as the cookie.
using QVRow::row;

// The four paged lists: user name, password, page, size, site code, session code. The news
// lists without a site named read the chosen city's.
QVEndpoint pagedRow(const char* operation, const char* path, Callback callback, bool news = true)
{
    // The 5 is the position of the session code among the six values of the call, so no form key
    // below reads argument 5. The news flag affects websitecode alone: both branches read argument
    // 4, but only the news branch can fall back to the chosen city.
    return row(operation, path, callback, 5,
               {{key("username"), S::arg(0)},
                {key("password"), S::arg(1)},
                {key("currentpage"), number(2)},
                {key("pagesize"), number(3)},
                {key("websitecode"), news ? S::siteCodeOrChosen(4) : S::arg(4)}});
}

// Leaves news at its default of true, so a call without a site code still gets the chosen city's
// guides.
const QVEndpoint& guideListRow()
{
    // A local static is initialised on the first call, once even if threads race for it, and lives
    // until the program ends, so the returned reference stays valid. Keeping it inside the
    // function also makes it independent of the order in which other files initialise their
    // globals.
    static const QVEndpoint r =
        pagedRow("postGuideListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:", "guide/list",
                 Callback::getGuideListWithStatus);
    return r;
}

// Passes false for news: websitecode is argument 4 as the caller gave it, with no fallback to the
// chosen city.
const QVEndpoint& favorableListRow()
{
    static const QVEndpoint r =
        pagedRow("postFavorableListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:", "favorable/list",
                 Callback::getFavorableListWithStatus, false);
    return r;
}

const QVEndpoint& commentListRow()
{
    static const QVEndpoint r =
        pagedRow("postCommentListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:", "comment/list",
                 Callback::getCommentListWithStatus);
    return r;
}

// Differs from the guide and comment lists only in name, path and callback. A change to the keys
// or positions in pagedRow reaches all four lists that use it, so their methods must change with
// it.
const QVEndpoint& policyListRow()
{
    static const QVEndpoint r =
        pagedRow("postPolicyListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:", "policy/list",
                 Callback::getPolicyListWithStatus);
    return r;
}

// There is no paging here, so the site code moves up to position 3 and the session code to 4. The
// nid argument is sent under the key id.
const QVEndpoint& newsMarkRow()
{
    static const QVEndpoint r = row("postNewsMarkWithUserName:Password:Nid:WebSiteCode:Usercode:", "new/collect",
                                    Callback::getNewsMarkWithStatus, 4,
                                    {{key("username"), S::arg(0)},
                                     {key("password"), S::arg(1)},
                                     {key("id"), S::arg(2)},
                                     {key("websitecode"), S::arg(3)}});
    return r;
}

// The search key takes position 2 and pushes the later values one place on from the paged lists:
// page 3, size 4, site code 5 and session code 6. That shift is why pagedRow cannot be reused.
const QVEndpoint& nSearchRow()
{
    static const QVEndpoint r =
        row("postNSearchWithUserName:Password:Searchkey:Currentpage:Pagesize:WebSiteCode:Usercode:", "seach",
            Callback::getNSearchWithStatus, 6,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("searchkey"), S::arg(2)},
             {key("currentpage"), number(3)},
             {key("pagesize"), number(4)},
             {key("websitecode"), S::siteCodeOrChosen(5)}});
    return r;
}

// The session code is not the last value here: contactway follows it at position 6, so the cookie
// index is 5. Two different values are easily confused: the form key usercode reads argument 2,
// the user id, while argument 5 goes to the cookie. The order of the keys does not matter for
// this, because each key names its own position.
const QVEndpoint& feedbackRow()
{
    static const QVEndpoint r =
        row("postFeedbackWithUserName:Password:Userid:Content:WebSiteCode:Usercode:Contactway:", "feedback/add",
            Callback::getFeedbackWithStatus, 5,
            {{key("contactway"), S::arg(6)},
             {key("apptype"), S::literal(QStringLiteral("2"))},
             {key("usercode"), S::arg(2)},
             {key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("content"), S::arg(3)},
             {key("websitecode"), S::arg(4)}});
    return r;
}

// apptype is a constant of the row and takes up no argument position, so the four values still
// count from the user name at 0 to the session code at 3.
const QVEndpoint& appListRow()
{
    static const QVEndpoint r =
        row("postAppListWithUserName:Password:Websitecode:Usercode:", "app/list", Callback::getAppListWithStatus, 3,
            {{key("apptype"), S::literal(QStringLiteral("2"))},
             {key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("websitecode"), S::arg(2)}});
    return r;
}

// Unlike in the feedback row, the user id keeps its own key, and fid is sent as id. A call with
// userid 7 and fid 42 therefore posts userid=7 and id=42.
const QVEndpoint& favorablelistMarkRow()
{
    static const QVEndpoint r =
        row("postFavorablelistMarkWithUserName:Password:Userid:Fid:WebSiteCode:Usercode:", "favorablelist/add",
            Callback::getFavorablelistMarkWithStatus, 5,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("userid"), S::arg(2)},
             {key("id"), S::arg(3)},
             {key("websitecode"), S::arg(4)}});
    return r;
}

// Has the same six positions as the paged lists but is written out in full: page and size are read
// with S::arg instead of number, since its method already takes them as int. The cookie is given
// as a source, S::arg(5), together with the variant flags, instead of as a bare position.
const QVEndpoint& newsListRow()
{
    static const QVEndpoint r =
        row("postNewsListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:", "new/list",
            Callback::getNewsListWithStatus, S::arg(5), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("currentpage"), S::arg(2)},
             {key("pagesize"), S::arg(3)},
             {key("websitecode"), S::siteCodeOrChosen(4)}});
    return r;
}

}  // namespace

void QVHttpClientContentEndpoints::postGuideListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                             const kit::Value& currentpage, const kit::Value& pagesize,
                                                             const kit::Value& webSiteCode, const kit::Value& usercode)
{
    // The order of this list is the contract with the row: swapping two values still compiles,
    // because they share one type, but would post them under each other's keys.
    sendRow(guideListRow(), {userName, password, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postFavorableListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                                 const kit::Value& currentpage,
                                                                 const kit::Value& pagesize,
                                                                 const kit::Value& webSiteCode,
                                                                 const kit::Value& usercode)
{
    sendRow(favorableListRow(), {userName, password, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postCommentListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                               const kit::Value& currentpage,
                                                               const kit::Value& pagesize,
                                                               const kit::Value& webSiteCode,
                                                               const kit::Value& usercode)
{
    sendRow(commentListRow(), {userName, password, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postPolicyListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                              const kit::Value& currentpage, const kit::Value& pagesize,
                                                              const kit::Value& webSiteCode, const kit::Value& usercode)
{
    sendRow(policyListRow(), {userName, password, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postNewsMarkWithUserName(const kit::Value& userName, const kit::Value& password,
                                                            const kit::Value& nid, const kit::Value& webSiteCode,
                                                            const kit::Value& usercode)
{
    // Five values, matching positions 0 to 4 of the row, with the session code last for the
    // cookie.
    sendRow(newsMarkRow(), {userName, password, nid, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postNSearchWithUserName(const kit::Value& userName, const kit::Value& password,
                                                           const kit::Value& searchkey, const kit::Value& currentpage,
                                                           const kit::Value& pagesize, const kit::Value& webSiteCode,
                                                           const kit::Value& usercode)
{
    sendRow(nSearchRow(), {userName, password, searchkey, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postFeedbackWithUserName(const kit::Value& userName, const kit::Value& password,
                                                            const kit::Value& userid, const kit::Value& content,
                                                            const kit::Value& webSiteCode, const kit::Value& usercode,
                                                            const kit::Value& contactway)
{
    // contactway must stay behind usercode, because the row takes the cookie from position 5 and
    // the contact from position 6.
    sendRow(feedbackRow(), {userName, password, userid, content, webSiteCode, usercode, contactway});
}

void QVHttpClientContentEndpoints::postAppListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                           const kit::Value& websitecode, const kit::Value& usercode)
{
    sendRow(appListRow(), {userName, password, websitecode, usercode});
}

void QVHttpClientContentEndpoints::postFavorablelistMarkWithUserName(const kit::Value& userName,
                                                                     const kit::Value& password,
                                                                     const kit::Value& userid, const kit::Value& fid,
                                                                     const kit::Value& webSiteCode,
                                                                     const kit::Value& usercode)
{
    // userid and fid sit at positions 2 and 3, which the row maps to the keys userid and id.
    sendRow(favorablelistMarkRow(), {userName, password, userid, fid, webSiteCode, usercode});
}

void QVHttpClientContentEndpoints::postNewsListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                            int currentpage, int pagesize,
                                                            const kit::Value& webSiteCode, const kit::Value& usercode)
{
    // The two int parameters convert to kit::Value inside the braces, so the row sees them like
    // the other arguments.
    sendRow(newsListRow(), {userName, password, currentpage, pagesize, webSiteCode, usercode});
}
