#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The endpoints that find projects by keyword: the keyword search of the search page and the
// older list searches (the map finder and the radar are the map family's).
//
// Integer arguments (kinds, pages, the new-or-remaining flag) travel as decimal numbers; every
// other argument is sent as the caller gives it.
class QVHttpClientSearchEndpoints : protected virtual QVEndpointFamily {
public:
    // "newhouse/seach/list" and "newhouse/seach" (no callers).
    void postSearchListWithUserName(const kit::Value& userName, const kit::Value& password, int housetype,
                                    int currentpage, int pagesize, const kit::Value& websitecode,
                                    const kit::Value& usercode);
    void postSearchWithUserName(const kit::Value& userName, const kit::Value& password, int housetype, int currentpage,
                                int pagesize, const kit::Value& searchkey, const kit::Value& areakey,
                                const kit::Value& pricekey, const kit::Value& featurekey, const kit::Value& websitecode,
                                const kit::Value& usercode);
    // "/subhouse/seach", the keyword search of the results page: the given user name and password
    // are not sent (the stored ones go, or empty texts), the session code goes as the cookie.
    void postSearch(const kit::Value& userName, const kit::Value& password, int pageIndex, int pageSize,
                    const kit::Value& webSiteCode, const kit::Value& usercode, const kit::Value& searchkey, int htype);
};
