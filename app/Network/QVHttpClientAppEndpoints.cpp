// The application and city endpoints, and the district list of the city-data chain.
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
    return QVEndpoint{QString::fromLatin1(operation),
                      QString::fromLatin1(path),
                      callback,
                      S::arg(3),
                      QVEndpoint::Usual,
                      {{QStringLiteral("username"), S::arg(0)},
                       {QStringLiteral("password"), S::arg(1)},
                       {QStringLiteral("usercode"), S::arg(3)},
                       {QStringLiteral("websitecode"), S::arg(2)}}};
}

}  // namespace

void QVHttpClient::postSysVersionWithUsername(const kit::Value& username, const kit::Value& password,
                                              const kit::Value& apptype, const kit::Value& websitecode,
                                              const kit::Value& usercode)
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
    send(row, {username, password, apptype, websitecode, usercode});
}

void QVHttpClient::postWebsiteListWithUsername(const kit::Value& username, const kit::Value& password,
                                               const kit::Value& websitecode, const kit::Value& usercode)
{
    static const QVEndpoint row = listRow("postWebsiteListWithUsername:Password:Websitecode:Usercode:",
                                          "app/website/list", Callback::getWebsiteListWithStatus);
    send(row, {username, password, websitecode, usercode});
}

void QVHttpClient::postCityListWithUsername(const kit::Value& username, const kit::Value& password,
                                            const kit::Value& websitecode, const kit::Value& usercode)
{
    static const QVEndpoint row = listRow("postCityListWithUsername:Password:Websitecode:Usercode:", "app/city/list",
                                          Callback::getCityListWithStatus);
    send(row, {username, password, websitecode, usercode});
}

void QVHttpClient::postUserLoginpWithUsername(const kit::Value& username, const kit::Value& password,
                                              const kit::Value& websitecode, const kit::Value& usercode)
{
    // It has no callback of its own: it reports to the city list's.
    static const QVEndpoint row = listRow("postUserLoginpWithUsername:Password:Websitecode:Usercode:", "user/loginp",
                                          Callback::getCityListWithStatus);
    send(row, {username, password, websitecode, usercode});
}

void QVHttpClient::postBusinessListWithUsername(const kit::Value& username, const kit::Value& password,
                                                const kit::Value& websitecode, const kit::Value& usercode)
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
    send(row, {username, password, websitecode, usercode});
}

void QVHttpClient::postWebsitevestinListWithUsername(const kit::Value& username, const kit::Value& password,
                                                     const kit::Value& websitecode, const kit::Value& usercode)
{
    static const QVEndpoint row = listRow("postWebsitevestinListWithUsername:Password:Websitecode:Usercode:",
                                          "app/websitevestin/list", Callback::getWebsitevestinListWithStatus);
    send(row, {username, password, websitecode, usercode});
    // The client keeps no cookies of its own: requests carry only the session cookie they set.
    kit::log(QStringLiteral("Block cookie: (none kept)"));
}

void QVHttpClient::postGetRegion(const kit::Value& regionId)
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
         {QStringLiteral("cityid"), S::arg(0)}}};
    const bool hasCity = regionId.isString() ? !regionId.toString().isEmpty() : regionId.isNumber();
    if (hasCity) {
        send(row, {regionId});
        return;
    }
    QVEndpoint withoutCity = row;
    withoutCity.keys.pop_back();
    send(withoutCity, {regionId});
}

void QVHttpClient::postMyFirstOpenApp()
{
    static const QVEndpoint row{QStringLiteral("postMyFirstOpenApp"),
                                QStringLiteral("user/statistics"),
                                Callback::getMyFirstOpenAppResult,
                                S::storedOrEmpty(UserDefaultKey::usercod),
                                QVEndpoint::ReportEveryReply,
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
    send(row, {});
}

void QVHttpClient::postMyUnreadMessageWithBeginTime(const kit::Value& beginTime)
{
    static const QVEndpoint row{QStringLiteral("postMyUnreadMessageWithBeginTime:"),
                                QStringLiteral("housekeeper/statistics"),
                                Callback::getMyUnreadMessageResult,
                                S::storedOrEmpty(UserDefaultKey::usercod),
                                QVEndpoint::ReportEveryReply,
                                {{QStringLiteral("userid"), S::loginUserId(), &QVSource::isLoggedIn},
                                 {QStringLiteral("username"), S::storedOrEmpty(UserDefaultKey::username)},
                                 {QStringLiteral("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                                 {QStringLiteral("password"), S::storedOrEmpty(UserDefaultKey::password)},
                                 {QStringLiteral("websitecode"), S::literal(QStringLiteral(""))},
                                 {QStringLiteral("time"), S::arg(0)}},
                                {},
                                {},
                                QVEndpoint::Cache::Always};
    send(row, {beginTime});
}
