// The application and city endpoints, the district list of the city-data chain, the activation
// statistics and the unread-message poll.
#include "QVHttpClientAppEndpoints.h"

#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Device.h"
#include "kit/foundation/Log.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;

// A row of the city data, which the start-up chain stores whole: the one family whose replies
// are larger than a page.
QVEndpoint cityDataRow(QVEndpoint row)
{
    row.replyBytes = QVEndpoint::kCityDataReplyBytes;
    return row;
}

// The four-argument lists of the city data: username, password, usercode, websitecode from the
// arguments.
QVEndpoint listRow(const char* operation, const char* path, Callback callback)
{
    return cityDataRow(QVRow::row(operation, path, callback, 3,
                                  {{QStringLiteral("username"), S::arg(0)},
                                   {QStringLiteral("password"), S::arg(1)},
                                   {QStringLiteral("usercode"), S::arg(3)},
                                   {QStringLiteral("websitecode"), S::arg(2)}}));
}

const QVEndpoint& sysVersionRow()
{
    static const QVEndpoint row{QStringLiteral("postSysVersionWithUsername:Password:Apptype:Websitecode:Usercode:"),
                                QStringLiteral("app/version"),
                                Callback::getSysVersionWithStatus,
                                S::arg(4),
                                QVEndpoint::Usual,
                                {{QStringLiteral("username"), S::arg(0)},
                                 {QStringLiteral("password"), S::arg(1)},
                                 {QStringLiteral("apptype"), S::arg(2)},
                                 {QStringLiteral("websitecode"), S::arg(3)}}};
    return row;
}

const QVEndpoint& websiteListRow()
{
    static const QVEndpoint row =
        listRow("postWebsiteListWithUsername:Password:Websitecode:Usercode:", "app/website/list",
                Callback::getWebsiteListWithStatus);
    return row;
}

// The home tab's base data: bare posts (no credentials and no code to echo) carrying the stored
// session code as cookie. Every answer reaches the callback; one that is not JSON as nothing.
QVEndpoint bareRow(const char* operation, const char* path, Callback callback, std::vector<QVEndpoint::Key> keys = {})
{
    return QVEndpoint{QString::fromLatin1(operation),
                      QString::fromLatin1(path),
                      callback,
                      S::storedCode(),
                      QVEndpoint::NoRandomCode | QVEndpoint::ReportEveryReply,
                      std::move(keys)};
}

const QVEndpoint& homeNewsRow()
{
    // The news are the chosen city's.
    static const QVEndpoint row = bareRow("postHomeNews", "index/new", Callback::getRecomNewsWithStatus,
                                          {{QStringLiteral("websitecode"), S::chosenSiteCode()}});
    return row;
}

const QVEndpoint& homeWebsiteListRow()
{
    static const QVEndpoint row =
        cityDataRow(bareRow("postHomeWebsiteList", "app/website/list", Callback::getWebsiteListWithStatus));
    return row;
}

const QVEndpoint& cityListRow()
{
    static const QVEndpoint row = listRow("postCityListWithUsername:Password:Websitecode:Usercode:", "app/city/list",
                                          Callback::getCityListWithStatus);
    return row;
}

const QVEndpoint& userLoginpRow()
{
    // It has no callback of its own: it reports to the city list's.
    static const QVEndpoint row = listRow("postUserLoginpWithUsername:Password:Websitecode:Usercode:", "user/loginp",
                                          Callback::getCityListWithStatus);
    return row;
}

const QVEndpoint& businessListRow()
{
    // Only the site code comes from the arguments; the credentials are the stored ones.
    static const QVEndpoint row =
        cityDataRow({QStringLiteral("postBusinessListWithUsername:Password:Websitecode:Usercode:"),
                     QStringLiteral("app/business/list"),
                     Callback::getBusinessListWithStatus,
                     S::storedOrEmpty(UserDefaultKey::usercod),
                     QVEndpoint::Usual,
                     {{QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
                      {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                      {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
                      {QStringLiteral("websitecode"), S::arg(2)}}});
    return row;
}

const QVEndpoint& websitevestinListRow()
{
    static const QVEndpoint row =
        listRow("postWebsitevestinListWithUsername:Password:Websitecode:Usercode:", "app/websitevestin/list",
                Callback::getWebsitevestinListWithStatus);
    return row;
}

const QVEndpoint& getRegionRow()
{
    // The district list of the located (or chosen) city: the server answers the districts of the
    // city whose area id comes as `cityid`; without one it answers its default city's.
    static const QVEndpoint row =
        cityDataRow({QStringLiteral("postGetRegion:"),
                     QStringLiteral("app/cityarea/list"),
                     Callback::getGetRegion,
                     S::storedOrEmpty(UserDefaultKey::usercod),
                     QVEndpoint::MessageOnException,
                     {{QStringLiteral("apptype"), S::literal(QStringLiteral("2"))},
                      {QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
                      {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                      {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
                      {QStringLiteral("websitecode"), S::literal(QStringLiteral("cd"))},
                      {QStringLiteral("cityid"), S::arg(0), [] { return true; }}}});
    return row;
}

// The activation reports: an answer that is not JSON or belongs to another request is a
// failure, as for the housekeeper's other operations, so no counter moves on a stranger's reply.
const QVEndpoint& firstOpenAppRow()
{
    static const QVEndpoint row{
        QStringLiteral("postMyFirstOpenApp"),
        QStringLiteral("user/statistics"),
        Callback::getMyFirstOpenAppResult,
        S::storedOrEmpty(UserDefaultKey::usercod),
        QVEndpoint::Usual,
        {{QStringLiteral("userid"), S::loginUserIdOrEmpty()},
         {QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
         {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
         {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
         {QStringLiteral("websitecode"), S::literal(QStringLiteral(""))},
         {QStringLiteral("deviceid"),
          [](const QVEndpoint::Args&) { return kit::Value(kit::Device::identifierForVendor()); }}},
        {},
        {},
        QVEndpoint::Cache::Always};
    return row;
}

const QVEndpoint& unreadMessageRow()
{
    static const QVEndpoint row{QStringLiteral("postMyUnreadMessageWithBeginTime:"),
                                QStringLiteral("housekeeper/statistics"),
                                Callback::getMyUnreadMessageResult,
                                S::storedOrEmpty(UserDefaultKey::usercod),
                                QVEndpoint::Usual,
                                {{QStringLiteral("userid"), S::loginUserId(), &QVSource::isLoggedIn},
                                 {QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
                                 {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                                 {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
                                 {QStringLiteral("websitecode"), S::literal(QStringLiteral(""))},
                                 {QStringLiteral("time"), S::arg(0)}},
                                {},
                                {},
                                QVEndpoint::Cache::Always};
    return row;
}

}  // namespace

void QVHttpClientAppEndpoints::postSysVersionWithUsername(const kit::Value& username, const kit::Value& password,
                                                          const kit::Value& apptype, const kit::Value& websitecode,
                                                          const kit::Value& usercode)
{
    sendRow(sysVersionRow(), {username, password, apptype, websitecode, usercode});
}

void QVHttpClientAppEndpoints::postWebsiteListWithUsername(const kit::Value& username, const kit::Value& password,
                                                           const kit::Value& websitecode, const kit::Value& usercode)
{
    sendRow(websiteListRow(), {username, password, websitecode, usercode});
}

void QVHttpClientAppEndpoints::postHomeNews()
{
    sendRow(homeNewsRow(), {});
}

void QVHttpClientAppEndpoints::postHomeWebsiteList()
{
    sendRow(homeWebsiteListRow(), {});
}

void QVHttpClientAppEndpoints::postCityListWithUsername(const kit::Value& username, const kit::Value& password,
                                                        const kit::Value& websitecode, const kit::Value& usercode)
{
    sendRow(cityListRow(), {username, password, websitecode, usercode});
}

void QVHttpClientAppEndpoints::postUserLoginpWithUsername(const kit::Value& username, const kit::Value& password,
                                                          const kit::Value& websitecode, const kit::Value& usercode)
{
    sendRow(userLoginpRow(), {username, password, websitecode, usercode});
}

void QVHttpClientAppEndpoints::postBusinessListWithUsername(const kit::Value& username, const kit::Value& password,
                                                            const kit::Value& websitecode, const kit::Value& usercode)
{
    sendRow(businessListRow(), {username, password, websitecode, usercode});
}

void QVHttpClientAppEndpoints::postWebsitevestinListWithUsername(const kit::Value& username, const kit::Value& password,
                                                                 const kit::Value& websitecode,
                                                                 const kit::Value& usercode)
{
    sendRow(websitevestinListRow(), {username, password, websitecode, usercode});
    // The client keeps no cookies of its own: requests carry only the session cookie they set.
    kit::log(QStringLiteral("Block cookie: (none kept)"));
}

void QVHttpClientAppEndpoints::postGetRegion(const kit::Value& regionId)
{
    const bool hasCity = regionId.isString() ? !regionId.toString().isEmpty() : regionId.isNumber();
    if (hasCity) {
        sendRow(getRegionRow(), {regionId});
        return;
    }
    // No region bound yet: the request goes out without a city.
    QVEndpoint withoutCity = getRegionRow();
    withoutCity.keys.pop_back();
    sendRow(withoutCity, {regionId});
}

void QVHttpClientAppEndpoints::postMyFirstOpenApp()
{
    sendRow(firstOpenAppRow(), {});
}

void QVHttpClientAppEndpoints::postMyUnreadMessageWithBeginTime(const kit::Value& beginTime)
{
    sendRow(unreadMessageRow(), {beginTime});
}
