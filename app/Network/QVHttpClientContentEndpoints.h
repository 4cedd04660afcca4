#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The content, feedback and application-list endpoints of QVHttpClient: the user's feedback,
// the operator's other applications, and the older content lists (buying guides, offers,
// reviews, policies), the news favourite, the news search and the offer-list favourite. Every
// operation takes the credentials, the site code and the session code from its caller and reads
// nothing stored; the session code travels in the cookie.
class QVHttpClientContentEndpoints : protected virtual QVEndpointFamily {
public:
    void postGuideListWithUserName(const kit::Value& userName, const kit::Value& password,
                                   const kit::Value& currentpage, const kit::Value& pagesize,
                                   const kit::Value& webSiteCode, const kit::Value& usercode);
    void postFavorableListWithUserName(const kit::Value& userName, const kit::Value& password,
                                       const kit::Value& currentpage, const kit::Value& pagesize,
                                       const kit::Value& webSiteCode, const kit::Value& usercode);
    void postCommentListWithUserName(const kit::Value& userName, const kit::Value& password,
                                     const kit::Value& currentpage, const kit::Value& pagesize,
                                     const kit::Value& webSiteCode, const kit::Value& usercode);
    void postPolicyListWithUserName(const kit::Value& userName, const kit::Value& password,
                                    const kit::Value& currentpage, const kit::Value& pagesize,
                                    const kit::Value& webSiteCode, const kit::Value& usercode);
    void postNewsMarkWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& nid,
                                  const kit::Value& webSiteCode, const kit::Value& usercode);
    void postNSearchWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& searchkey,
                                 const kit::Value& currentpage, const kit::Value& pagesize,
                                 const kit::Value& webSiteCode, const kit::Value& usercode);
    // `userid` goes out as the `usercode` parameter; the session code only in the cookie.
    void postFeedbackWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                  const kit::Value& content, const kit::Value& webSiteCode, const kit::Value& usercode,
                                  const kit::Value& contactway);
    void postAppListWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& websitecode,
                                 const kit::Value& usercode);
    void postFavorablelistMarkWithUserName(const kit::Value& userName, const kit::Value& password,
                                           const kit::Value& userid, const kit::Value& fid,
                                           const kit::Value& webSiteCode, const kit::Value& usercode);
    // "new/list", the older news list; the site code is the caller's or the chosen city's (no
    // caller).
    void postNewsListWithUserName(const kit::Value& userName, const kit::Value& password, int currentpage, int pagesize,
                                  const kit::Value& webSiteCode, const kit::Value& usercode);
};
