#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The delegation, adviser, housekeeper-feed, followed-project and red-packet endpoints of
// QVHttpClient (the activation statistics and the unread poll are with the application
// endpoints).
//
// Each sends the stored session code as its cookie (an empty one when none is stored) and the
// stored user name, session code and password, empty texts standing in for missing ones. Where a
// comment says "for the user", the `userid` of the stored sign-in data goes along, and without one
// nothing is sent and the operation reports failure at once.
//
// A reply reports success only when it is JSON and echoes the request's code: a body that is
// not JSON or belongs to another request reports failure (nothing, or with the delegation tags
// and the submit, the reply as parsed) and is never cached. The replies of the tag list and the
// adviser are cached when a delegate hears them; the delegation list's first page likewise; the
// follow and red-packet replies always.
class QVHttpClientHousekeeperEndpoints : protected virtual QVEndpointFamily {
public:
    // "findhouse/gettags": the tags the delegation form offers.
    void postSearchHouseDelegationTags();
    // "findhouse/submit": `tags` (the chosen tags joined by ","), `otherneeds`.
    void postSubmitHouseDelegationTags(const kit::Value& tags, const kit::Value& otherNeed);
    // "buyingassistant/myassistant_info" with the common parameters: the user's adviser.
    void getMyHuntHouseAdviser();
    // "housekeeper/findhouse_details" with the common parameters, for the user: the delegation
    // list, `currentPage` and `pageSize` as numbers.
    void getHuntHouseDelegateListPageIndex(int pageIndex, int pageSize);
    // "housekeeper/index": the housekeeper feed; the user's id or the empty text.
    void postSearchHouseUnreadMessage();
    // "attenion/add" and "attenion/cancel" for the user: `hid`, `htype`, `attentionid` as given.
    void postAttentionBuildHouseByHid(const kit::Value& hid, const kit::Value& htype, const kit::Value& attentionid);
    void postCancelAttentionBuildHouseByHid(const kit::Value& hid, const kit::Value& htype,
                                            const kit::Value& attentionid);
    // "attenion/myassistanthouselist" for the user: the followed projects.
    void postMyAttentionBuildHouseList();
    // "redpackets/myredpackets" for the user: `currentPage` as decimal text, `pageSize` "10".
    void postMyRedPacket(int page);
    // "redpackets/applying" for the user: `position`, `id` (the red packet), `type` as a number;
    // the attention id is not sent.
    void postApplyMyRedPacket(int type, const kit::Value& redID, const kit::Value& attentionid,
                              const kit::Value& position);
    // "redpackets/exchange" for the user: `id` as a number.
    void postExchangeMyRedPacketWithID(int redID);
    // "redpackets/share" for the user: `id` and `type` as numbers.
    void postMyRedPacketShareSuccessWithID(int redID, int type);
};
