#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The application and city endpoints of QVHttpClient, the district list of the city-data chain,
// the home tab's base data, the activation statistics and the unread-message poll.
class QVHttpClientAppEndpoints : protected virtual QVEndpointFamily {
public:
    // Application and city lists.
    void postSysVersionWithUsername(const kit::Value& username, const kit::Value& password, const kit::Value& apptype,
                                    const kit::Value& websitecode, const kit::Value& usercode);
    void postWebsiteListWithUsername(const kit::Value& username, const kit::Value& password,
                                     const kit::Value& websitecode, const kit::Value& usercode);
    // The home tab's news rows ("index/new", reported to getRecomNewsWithStatus) and site list
    // ("app/website/list", to getWebsiteListWithStatus): bare posts with the session cookie,
    // without `i` or `k`; every answer is reported with a true status (not JSON: nothing).
    void postHomeNews();
    void postHomeWebsiteList();
    void postCityListWithUsername(const kit::Value& username, const kit::Value& password, const kit::Value& websitecode,
                                  const kit::Value& usercode);
    void postUserLoginpWithUsername(const kit::Value& username, const kit::Value& password,
                                    const kit::Value& websitecode, const kit::Value& usercode);
    void postBusinessListWithUsername(const kit::Value& username, const kit::Value& password,
                                      const kit::Value& websitecode, const kit::Value& usercode);
    void postWebsitevestinListWithUsername(const kit::Value& username, const kit::Value& password,
                                           const kit::Value& websitecode, const kit::Value& usercode);
    // The districts of a city: sends the city's area id as `cityid` (when there is one).
    void postGetRegion(const kit::Value& regionId);

    // Activation statistics and the unread-message poll of the housekeeper.
    void postMyFirstOpenApp();
    void postMyUnreadMessageWithBeginTime(const kit::Value& beginTime);
};
