/*
 * Describes the delegation, adviser, feed, follow and red-packet requests as rows and sends them.
 * A row joins a path, the callback that gets the outcome, the reply variants, the keys and a
 * caching rule; each public method hands one row and its own arguments to sendRow. Keys find those
 * arguments by position through S::arg(n), so the argument list in a method and the numbers in its
 * row must change together. Rows are function-local statics, built at the first call and reused,
 * and hold sources of values instead of the arguments of one call.
 */
#include "QVHttpClientHousekeeperEndpoints.h"

#include "QVHttpClientCore.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
using Cache = QVEndpoint::Cache;
namespace S = QVSource;
using kit::Value;

using QVRow::joined;
using QVRow::key;
// A short name for the shared source of the credential keys; it is called anew for each row being
// built.
const auto credentials = QVRow::storedCredentials;

// The user's id, the credentials and the empty site keys of the follow and red-packet operations.
std::vector<Key> forTheUser(const std::vector<Key>& own, bool withSiteId = false)
{
    // The user's id is a required source here: without a stored sign-in the operation fails before
    // sending. A request that must also work signed out cannot use this helper, which is why the
    // feed row builds its keys itself.
    std::vector<Key> keys = joined({{key("userid"), S::loginUserId()}}, credentials());
    keys.push_back({key("websitecode"), S::literal(QStringLiteral(""))});
    // The follow rows (add, cancel and list) ask for this second site key; the red-packet rows
    // leave it out.
    if (withSiteId)
        keys.push_back({key("Siteid"), S::literal(QStringLiteral(""))});
    // The local list is not used again, so it can be moved into the joined one.
    return joined(std::move(keys), own);
}

// Fixes the stored session code as the cookie for the rows of this family and adds the caching
// rule. A row that names no rule is not cached, as with the submit and the feed.
QVEndpoint row(const char* operation, const char* path, Callback callback, unsigned variants, std::vector<Key> keys,
               Cache cache = Cache::None)
{
    QVEndpoint r = QVRow::row(operation, path, callback, S::storedCode(), variants, std::move(keys));
    // The rule is set on the finished row because the shared builder is not given one.
    r.cache = cache;
    return r;
}

// The tag list sends `apptype` as its only key of its own, without credentials in the row.
// ReplyOnMismatch lets the delegate see the parsed reply even when the report is a failure.
const QVEndpoint& delegationTagsRow()
{
    static const QVEndpoint r =
        row("postSearchHouseDelegationTags", "findhouse/gettags", Callback::getSearchHouseDelegationTags,
            QVEndpoint::ReplyOnMismatch, {{key("apptype"), S::literal(QStringLiteral("2"))}}, Cache::WhenImplemented);
    return r;
}

// Argument 0 is the tags and argument 1 the other need, which travels under the key `otherneeds`.
// A submit changes data on the server, so its reply is left uncached.
const QVEndpoint& submitDelegationRow()
{
    static const QVEndpoint r = row("postSubmitHouseDelegationTags:otherNeed:", "findhouse/submit",
                                    Callback::getSubmitHouseDelegationTags, QVEndpoint::ReplyOnMismatch,
                                    joined({{key("apptype"), S::literal(QStringLiteral("2"))},
                                            {key("tags"), S::arg(0)},
                                            {key("otherneeds"), S::arg(1)}},
                                           credentials()));
    return r;
}

// The key list is empty because CommonParameters supplies what this request sends.
const QVEndpoint& adviserRow()
{
    static const QVEndpoint r =
        row("getMyHuntHouseAdviser", "buyingassistant/myassistant_info", Callback::getMyHuntHouseAdviserResult,
            QVEndpoint::CommonParameters, {}, Cache::WhenImplemented);
    return r;
}

// Built in a lambda so that the page argument can still be set before the row becomes const.
const QVEndpoint& delegateListRow()
{
    static const QVEndpoint r = [] {
        QVEndpoint list =
            row("getHuntHouseDelegateListPageIndex:pageSize:", "housekeeper/findhouse_details",
                Callback::getHuntHouseDelegateListResult, QVEndpoint::CommonParameters,
                {{key("currentPage"), S::arg(0)}, {key("pageSize"), S::arg(1)}, {key("userid"), S::loginUserId()}},
                Cache::FirstPageWhenImplemented);
        // Tells the first-page caching rule which argument is the page number: position 0,
        // `pageIndex`. If the arguments of getHuntHouseDelegateListPageIndex change places, this
        // index must follow.
        list.pageArgument = 0;
        return list;
    }();
    return r;
}

// Uses the id source that falls back to the empty text, so the feed is requested without a sign-in
// too. Both site keys are written out because forTheUser would demand an id.
const QVEndpoint& feedRow()
{
    static const QVEndpoint r = row("postSearchHouseUnreadMessage", "housekeeper/index",
                                    Callback::getSearchHouseUnreadMessageResult, QVEndpoint::Usual,
                                    joined(joined({{key("userid"), S::loginUserIdOrEmpty()}}, credentials()),
                                           {{key("websitecode"), S::literal(QStringLiteral(""))},
                                            {key("Siteid"), S::literal(QStringLiteral(""))}}));
    return r;
}

// Adding and cancelling differ only in operation name, path and callback, so their keys are kept
// in one place and cannot drift apart. The value true adds the second site key.
QVEndpoint followRow(const char* operation, const char* path, Callback callback)
{
    return row(operation, path, callback, QVEndpoint::Usual,
               forTheUser({{key("hid"), S::arg(0)}, {key("htype"), S::arg(1)}, {key("attentionid"), S::arg(2)}}, true),
               Cache::Always);
}

const QVEndpoint& attentionAddRow()
{
    static const QVEndpoint r = followRow("postAttentionBuildHouseByHid:htype:attentionid:", "attenion/add",
                                          Callback::getAttentionBuildHouseResult);
    return r;
}

const QVEndpoint& attentionCancelRow()
{
    static const QVEndpoint r = followRow("postCancelAttentionBuildHouseByHid:htype:attentionid:", "attenion/cancel",
                                          Callback::getCancelAttentionBuildHouseResult);
    return r;
}

// There are no keys of its own, so forTheUser gets an empty list and only the user's id, the
// credentials and the two site keys are sent.
const QVEndpoint& attentionListRow()
{
    static const QVEndpoint r =
        row("postMyAttentionBuildHouseList", "attenion/myassistanthouselist",
            Callback::getMyAttentionBuildHouseListResult, QVEndpoint::Usual, forTheUser({}, true), Cache::Always);
    return r;
}

// The page is turned into decimal text by a source of its own: postMyRedPacket(3) passes the
// number 3, and `currentPage` goes out as "3". The delegation list, by contrast, sends its page as
// a number.
const QVEndpoint& myRedPacketRow()
{
    static const QVEndpoint r =
        row("postMyRedPacket:", "redpackets/myredpackets", Callback::getMyRedPacketResult, QVEndpoint::Usual,
            forTheUser(
                {{key("currentPage"),
                  [](const QVEndpoint::Args& args) { return Value(QString::number(S::arg(0)(args).longLongValue())); }},
                 {key("pageSize"), S::literal(QStringLiteral("10"))}}),
            Cache::Always);
    return r;
}

// The key order differs from the argument order: `type` is argument 0, `id` argument 1 and
// `position` argument 3. Position 2 is the attention id, which no key reads.
const QVEndpoint& applyRedPacketRow()
{
    static const QVEndpoint r = row(
        "postApplyMyRedPacket:redID:attentionid:position:", "redpackets/applying", Callback::getApplyMyRedPacketResult,
        QVEndpoint::Usual, forTheUser({{key("position"), S::arg(3)}, {key("id"), S::arg(1)}, {key("type"), S::arg(0)}}),
        Cache::Always);
    return r;
}

const QVEndpoint& exchangeRedPacketRow()
{
    static const QVEndpoint r =
        row("postExchangeMyRedPacketWithID:", "redpackets/exchange", Callback::getExchangeMyRedPacketResult,
            QVEndpoint::Usual, forTheUser({{key("id"), S::arg(0)}}), Cache::Always);
    return r;
}

// Both arguments are integers and stay numbers, unlike the page of the red-packet list.
const QVEndpoint& shareRedPacketRow()
{
    static const QVEndpoint r =
        row("postMyRedPacketShareSuccessWithID:type:", "redpackets/share", Callback::getMyRedPacketShareSuccessResult,
            QVEndpoint::Usual, forTheUser({{key("id"), S::arg(0)}, {key("type"), S::arg(1)}}), Cache::Always);
    return r;
}

}  // namespace

void QVHttpClientHousekeeperEndpoints::postSearchHouseDelegationTags()
{
    sendRow(delegationTagsRow(), {});
}

void QVHttpClientHousekeeperEndpoints::postSubmitHouseDelegationTags(const Value& tags, const Value& otherNeed)
{
    sendRow(submitDelegationRow(), {tags, otherNeed});
}

void QVHttpClientHousekeeperEndpoints::getMyHuntHouseAdviser()
{
    sendRow(adviserRow(), {});
}

void QVHttpClientHousekeeperEndpoints::getHuntHouseDelegateListPageIndex(int pageIndex, int pageSize)
{
    // The braces turn the two integers into values, at positions 0 and 1 of the row.
    sendRow(delegateListRow(), {pageIndex, pageSize});
}

void QVHttpClientHousekeeperEndpoints::postSearchHouseUnreadMessage()
{
    sendRow(feedRow(), {});
}

void QVHttpClientHousekeeperEndpoints::postAttentionBuildHouseByHid(const Value& hid, const Value& htype,
                                                                    const Value& attentionid)
{
    sendRow(attentionAddRow(), {hid, htype, attentionid});
}

void QVHttpClientHousekeeperEndpoints::postCancelAttentionBuildHouseByHid(const Value& hid, const Value& htype,
                                                                          const Value& attentionid)
{
    sendRow(attentionCancelRow(), {hid, htype, attentionid});
}

void QVHttpClientHousekeeperEndpoints::postMyAttentionBuildHouseList()
{
    sendRow(attentionListRow(), {});
}

void QVHttpClientHousekeeperEndpoints::postMyRedPacket(int page)
{
    sendRow(myRedPacketRow(), {page});
}

void QVHttpClientHousekeeperEndpoints::postApplyMyRedPacket(int type, const Value& redID, const Value& attentionid,
                                                            const Value& position)
{
    // The attention id stays in the list although it is not sent; dropping it would move
    // `position` from 3 to 2 and break the row's index.
    sendRow(applyRedPacketRow(), {type, redID, attentionid, position});
}

void QVHttpClientHousekeeperEndpoints::postExchangeMyRedPacketWithID(int redID)
{
    sendRow(exchangeRedPacketRow(), {redID});
}

void QVHttpClientHousekeeperEndpoints::postMyRedPacketShareSuccessWithID(int redID, int type)
{
    sendRow(shareRedPacketRow(), {redID, type});
}
