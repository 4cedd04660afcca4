#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The offer detail, news, search-term and region endpoints of QVHttpClient. (The district list
// of a city, `postGetRegion`, is with the application endpoints, where the start-up city-data
// chain found it first.)
//
// Every operation sends `apptype` "2", the stored user name, session code and password (the
// empty text for any that is missing), an empty site code and its own keys, with the stored
// session code as the cookie. A request that cannot be built reports at once with a reply that
// holds only a `message`.
class QVHttpClientDetailEndpoints : protected virtual QVEndpointFamily {
public:
    // The share report of a share activity.
    void postShareImmediately(const kit::Value& id);
    void postSeckillDetails(const kit::Value& id);
    void postGrouppurchaseDetails(const kit::Value& id);
    // Sends the stored credentials only while signed in, with the session code as `usercode`.
    void postCouponDetails(const kit::Value& id);

    // The four news tabs. Each takes the page size first and the page number second.
    void postReadTheDaily(const kit::Value& pageSize, const kit::Value& pageindex);
    void postShoppers(const kit::Value& pageSize, const kit::Value& pageindex);
    void postevaluation(const kit::Value& pageSize, const kit::Value& pageindex);
    void postInformation(const kit::Value& pageSize, const kit::Value& pageindex);

    // The hot search terms, at most `number` of them.
    void postSearchTerm(const kit::Value& number);
    // Records a search, with this device's address and model.
    void postAddSearchTerm(const kit::Value& keyword);

private:
    // The immediate report of a request that cannot be built, with a message of the operation's
    // own choosing.
    void reportUnbuilt(QVHttpClientDlegate::Callback callback, const QString& message);
};
