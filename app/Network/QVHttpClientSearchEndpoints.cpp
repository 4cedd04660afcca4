/*
 * Sends three kinds of search: a paged list by house type, a search with keyword and filters, and
 * a keyword search on the "/subhouse/seach" path. The methods pass their arguments in declared
 * order to a row built on first use, and the row's sources read them by position. The first two
 * send the caller's name and password, the third the stored ones.
 */
#include "QVHttpClientSearchEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;

const QVEndpoint& searchListRow()
{
    // The session code is argument 6 and goes only into the row's session slot, not among the
    // keys. The site code goes through siteCodeOrChosen, unlike the plain arguments around it.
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
    // Eleven arguments are read by position, 0 to 10, with the session code last. A new filter
    // placed before `websitecode` moves both index 9 and index 10, so those two sources have to be
    // raised with it.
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
    // The name and password arguments, 0 and 1, are never read. The session slot uses the caller's
    // code (5), while the key `usercod` carries the stored one, so the two can differ in one
    // request. Page 2 of 10 arrives as positions 2 and 3 and leaves as `currentpage` 2 and
    // `pagesize` 10.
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

}  // namespace

void QVHttpClientSearchEndpoints::postSearchListWithUserName(const Value& userName, const Value& password,
                                                             int housetype, int currentpage, int pagesize,
                                                             const Value& websitecode, const Value& usercode)
{
    sendRow(searchListRow(), {userName, password, housetype, currentpage, pagesize, websitecode, usercode});
}

void QVHttpClientSearchEndpoints::postSearchWithUserName(const Value& userName, const Value& password, int housetype,
                                                         int currentpage, int pagesize, const Value& searchkey,
                                                         const Value& areakey, const Value& pricekey,
                                                         const Value& featurekey, const Value& websitecode,
                                                         const Value& usercode)
{
    // The order here has to follow the indexes in searchRow: the values are untyped by name once
    // packed, so two swapped filters would still compile and be sent under each other's key.
    sendRow(searchRow(),
            {userName, password, housetype, currentpage, pagesize, searchkey, areakey, pricekey, featurekey,
             websitecode, usercode});
}

void QVHttpClientSearchEndpoints::postSearch(const Value& userName, const Value& password, int pageIndex, int pageSize,
                                             const Value& webSiteCode, const Value& usercode, const Value& searchkey,
                                             int htype)
{
    sendRow(keywordSearchRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode, searchkey, htype});
}
