// The application and city endpoints, the district list of the city-data chain, the activation
// statistics and the unread-message poll.
#include "QVHttpClient.h"

#include "AppShell/UserDefaults.h"
#include "kit/foundation/Device.h"
#include "kit/foundation/Log.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;

// The four-argument lists: username, password, usercode, websitecode from the arguments.
QVEndpoint listRow(const char* operation, const char* path, Callback callback)
{
    return QVRow::row(operation, path, callback, 3,
                      {{QStringLiteral("username"), S::arg(0)},
                       {QStringLiteral("password"), S::arg(1)},
                       {QStringLiteral("usercode"), S::arg(3)},
                       {QStringLiteral("websitecode"), S::arg(2)}});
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
    static const QVEndpoint row = listRow("postWebsiteListWithUsername:Password:Websitecode:Usercode:",
                                          "app/website/list", Callback::getWebsiteListWithStatus);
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
    static const QVEndpoint row{QStringLiteral("postBusinessListWithUsername:Password:Websitecode:Usercode:"),
                                QStringLiteral("app/business/list"),
                                Callback::getBusinessListWithStatus,
                                S::storedOrEmpty(UserDefaultKey::usercod),
                                QVEndpoint::Usual,
                                {{QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
                                 {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                                 {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
                                 {QStringLiteral("websitecode"), S::arg(2)}}};
    return row;
}

const QVEndpoint& websitevestinListRow()
{
    static const QVEndpoint row = listRow("postWebsitevestinListWithUsername:Password:Websitecode:Usercode:",
                                          "app/websitevestin/list", Callback::getWebsitevestinListWithStatus);
    return row;
}

const QVEndpoint& getRegionRow()
{
    // The district list of the located (or chosen) city: the server answers the districts of the
    // city whose area id comes as `cityid`; without one it answers its default city's.
    static const QVEndpoint row{
        QStringLiteral("postGetRegion:"),
        QStringLiteral("app/cityarea/list"),
        Callback::getGetRegion,
        S::storedOrEmpty(UserDefaultKey::usercod),
        QVEndpoint::MessageOnException,
        {{QStringLiteral("apptype"), S::literal(QStringLiteral("2"))},
         {QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
         {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
         {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
         {QStringLiteral("websitecode"), S::literal(QStringLiteral("cd"))},
         {QStringLiteral("cityid"), S::arg(0), [] { return true; }}}};
    return row;
}

// The activation reports: an answer that is not JSON or belongs to another request is a
// failure, as for the housekeeper's other operations, so no counter moves on a stranger's reply.
const QVEndpoint& firstOpenAppRow()
{
    static const QVEndpoint row{QStringLiteral("postMyFirstOpenApp"),
                                QStringLiteral("user/statistics"),
                                Callback::getMyFirstOpenAppResult,
                                S::storedOrEmpty(UserDefaultKey::usercod),
                                QVEndpoint::Usual,
                                {{QStringLiteral("userid"), S::loginUserIdOrEmpty()},
                                 {QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
                                 {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                                 {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
                                 {QStringLiteral("websitecode"), S::literal(QStringLiteral(""))},
                                 {QStringLiteral("deviceid"), [](const QVEndpoint::Args&) {
                                      return kit::Value(kit::Device::identifierForVendor());
                                  }}},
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

void QVHttpClient::postSysVersionWithUsername(const kit::Value& username, const kit::Value& password,
                                              const kit::Value& apptype, const kit::Value& websitecode,
                                              const kit::Value& usercode)
{
    send(sysVersionRow(), {username, password, apptype, websitecode, usercode});
}

void QVHttpClient::postWebsiteListWithUsername(const kit::Value& username, const kit::Value& password,
                                               const kit::Value& websitecode, const kit::Value& usercode)
{
    send(websiteListRow(), {username, password, websitecode, usercode});
}

void QVHttpClient::postCityListWithUsername(const kit::Value& username, const kit::Value& password,
                                            const kit::Value& websitecode, const kit::Value& usercode)
{
    send(cityListRow(), {username, password, websitecode, usercode});
}

void QVHttpClient::postUserLoginpWithUsername(const kit::Value& username, const kit::Value& password,
                                              const kit::Value& websitecode, const kit::Value& usercode)
{
    send(userLoginpRow(), {username, password, websitecode, usercode});
}

void QVHttpClient::postBusinessListWithUsername(const kit::Value& username, const kit::Value& password,
                                                const kit::Value& websitecode, const kit::Value& usercode)
{
    send(businessListRow(), {username, password, websitecode, usercode});
}

void QVHttpClient::postWebsitevestinListWithUsername(const kit::Value& username, const kit::Value& password,
                                                     const kit::Value& websitecode, const kit::Value& usercode)
{
    send(websitevestinListRow(), {username, password, websitecode, usercode});
    // The client keeps no cookies of its own: requests carry only the session cookie they set.
    kit::log(QStringLiteral("Block cookie: (none kept)"));
}

void QVHttpClient::postGetRegion(const kit::Value& regionId)
{
    const bool hasCity = regionId.isString() ? !regionId.toString().isEmpty() : regionId.isNumber();
    if (hasCity) {
        send(getRegionRow(), {regionId});
        return;
    }
    // No region bound yet: the request goes out without a city.
    QVEndpoint withoutCity = getRegionRow();
    withoutCity.keys.pop_back();
    send(withoutCity, {regionId});
}

void QVHttpClient::postMyFirstOpenApp()
{
    send(firstOpenAppRow(), {});
}

void QVHttpClient::postMyUnreadMessageWithBeginTime(const kit::Value& beginTime)
{
    send(unreadMessageRow(), {beginTime});
}

std::vector<QVEndpointSample> QVHttpClient::allSamples()
{
    std::vector<QVEndpointSample> all = {
        {&sysVersionRow(), [](QVHttpClient& c) { c.postSysVersionWithUsername("", "", "2", "", ""); }},
        {&websiteListRow(), [](QVHttpClient& c) { c.postWebsiteListWithUsername("", "", "", ""); }},
        {&cityListRow(), [](QVHttpClient& c) { c.postCityListWithUsername("", "", "", ""); }},
        {&userLoginpRow(), [](QVHttpClient& c) { c.postUserLoginpWithUsername("demo", "", "", ""); }},
        {&businessListRow(), [](QVHttpClient& c) { c.postBusinessListWithUsername("", "", "510100", ""); }},
        {&websitevestinListRow(), [](QVHttpClient& c) { c.postWebsitevestinListWithUsername("", "", "", ""); }},
        {&getRegionRow(), [](QVHttpClient& c) { c.postGetRegion("510100"); }},
        {&firstOpenAppRow(), [](QVHttpClient& c) { c.postMyFirstOpenApp(); }},
        {&unreadMessageRow(), [](QVHttpClient& c) { c.postMyUnreadMessageWithBeginTime("2026-12-01 00:00:00"); }},
    };
    for (auto family : {&QVHttpClientAccountEndpoints::samples, &QVHttpClientProjectEndpoints::samples,
                        &QVHttpClientRoomAndCommentEndpoints::samples, &QVHttpClientOfferEndpoints::samples,
                        &QVHttpClientRecordsEndpoints::samples, &QVHttpClientOrderEndpoints::samples,
                        &QVHttpClientContentEndpoints::samples, &QVHttpClientReferralEndpoints::samples,
                        &QVHttpClientDetailEndpoints::samples, &QVHttpClientScreeningEndpoints::samples,
                        &QVHttpClientHousekeeperEndpoints::samples, &QVHttpClientBookingEndpoints::samples}) {
        for (QVEndpointSample& sample : family())
            all.push_back(std::move(sample));
    }
    return all;
}
