/*
 * Sends the block layer's requests and turns each outcome into one call of the completion block.
 * An operation checks the values it can't do without, adds its own keys to the common parameters
 * and goes through send, which refuses absent values and completes the address.
 * postRequestWithPath then posts, and the reply is matched to its request by the code `i`. No
 * state is kept here between calls: what a reply needs is captured by its handler. The completion
 * block may be empty.
 */
#include "BlackGlobalRequest.h"

#include "AppShell/Shell/ApiConfig.h"
#include "AppShell/Stores/ChosenCity.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaults.h"
#include "BlackHTTPClient.h"
#include "QVHttpClient.h"
#include "QVReplyCheck.h"
#include "QVReplyPath.h"
#include "QVReplyPresenter.h"
#include "kit/foundation/Log.h"

namespace {

// The empty text matters: send refuses a request with an absent value, so a user who never signed
// in could otherwise call nothing.
kit::Value storedOrEmpty(const QString& key)
{
    const kit::Value v = UserDefaults::readUserDefaultObjectValueForKey(key);
    return v.isNothing() ? kit::Value(QStringLiteral("")) : v;
}

// Absent when no sign-in data is stored; the operations that need a user test for that before they
// build their parameters.
kit::Value loginUserId()
{
    return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")];
}

}  // namespace

// Each call draws a new `i`, and the reply is recognised by it. Build a fresh dictionary for each
// request: two requests sharing one would accept each other's replies.
kit::Value BlackGlobalRequest::generatePublicParameters()
{
    return kit::Value::dictionary({
        {QStringLiteral("username"), storedOrEmpty(UserDefaultKey::username)},
        {QStringLiteral("usercod"), storedOrEmpty(UserDefaultKey::usercod)},
        {QStringLiteral("password"), storedOrEmpty(UserDefaultKey::password)},
        {QStringLiteral("websitecode"), QStringLiteral("")},
        {QStringLiteral("i"), DataTypeManipulation::randomCode()},
        {QStringLiteral("k"), ClientKey()},
    });
}

// Judges in a fixed order: the reply must be a dictionary, then the server must not have refused,
// then `i` must equal `iCode`. Because refusal comes before the echo, a refusal with a wrong `i`
// still reaches the user in the server's own words. `error` may be null when only the verdict is
// wanted.
bool BlackGlobalRequest::isSuccessWithCommonResult(const kit::Value& reply, qint64 iCode,
                                                   std::optional<kit::Error>* error)
{
    const QString malformed = QStringLiteral("数据异常");
    // The layer puts no overlay up; its failure text replaces whatever shows.
    const QVReplyRule rule{.failureText = malformed, .overlay = QVReplyOverlay::None};
    // Fills in the error, if one was asked for, and returns false so that each check can report
    // and leave in a single statement.
    auto fail = [&](const QString& domain, const kit::Value& userInfo, const QVReplyCheck& check) {
        if (error)
            *error = kit::Error{domain, kErrorCode, check.failureText(malformed), userInfo};
        return false;
    };
    if (!reply.isDictionary())
        return fail(kJsonErrorDomain, kit::Value(), QVReplyCheck::take(false, reply, rule));
    // The server's refusal is told as it is, whichever request it answers.
    if (const QVReplyCheck check = QVReplyCheck::take(true, reply, rule); !check)
        return fail(kResultErrorDomain, reply, check);
    // Reached only by a reply the server did not refuse. If 4711 was sent and 4712 comes back, the
    // reply belongs to another request and fails with the general text, though its `result` was
    // fine.
    if (reply[QStringLiteral("i")].longLongValue() != iCode)
        return fail(kResultErrorDomain, reply, QVReplyCheck::take(false, reply, rule));
    // Clears what an earlier call may have left, so a variable used twice does not keep an old
    // failure.
    if (error)
        error->reset();
    return true;
}

// `what` goes to the log only; the user and the error get the general text. The block runs right
// here, before the operation that was called returns, so a caller must have its own state ready
// before it calls.
void BlackGlobalRequest::completeIncomplete(const QString& what, const CompleteBlock& completeBlock)
{
    kit::log(QStringLiteral("BlackGlobalRequest: %1; nothing sent").arg(what));
    const QString shown = QStringLiteral("请求参数不完整");
    // Without an installed presenter nothing is shown, but the block below is still called.
    if (const auto presenter = QVReplyPresenter::installed())
        presenter->showFailure(shown);
    if (completeBlock)
        completeBlock(kit::Value(), kit::Error{kIncompleteRequestDomain, kErrorCode, shown, kit::Value()});
}

// The last guard before the network: one absent value stops the whole request, and the log names
// its key. An empty text is not absent, which is why `websitecode` "" passes.
void BlackGlobalRequest::send(const QString& path, const kit::Value& parameters, const CompleteBlock& completeBlock)
{
    for (const auto& [key, value] : parameters.entries()) {
        if (value.isAbsent()) {
            completeIncomplete(QStringLiteral("no value for %1 of %2").arg(key, path), completeBlock);
            return;
        }
    }
    // The two texts are simply joined, so paths are written without a leading slash.
    postRequestWithPath(ApiBaseUrl() + path, parameters, completeBlock);
}

// Takes the full address, unlike send, and does not look for absent values. `parameters` must hold
// the `i` that the server is to echo, as those from generatePublicParameters do.
void BlackGlobalRequest::postRequestWithPath(const QString& path, const kit::Value& parameters,
                                             const CompleteBlock& completeBlock)
{
    const qint64 code = parameters[QStringLiteral("i")].longLongValue();
    // Taken before the post, so that storeSessionCode is told the turn in which the request was
    // sent and not the one current when the reply arrives.
    const quint64 turn = QVReplyPath::sessionTurn();
    BlackHTTPClient::sharedClient()->post(
        path, parameters,
        [path, code, turn, completeBlock](const kit::HttpResponse& response) {
            const kit::Value reply = QVHttpClient::parseReply(response.body);
            // Only a reply that echoes the code reaches storeSessionCode; the other two cases are
            // just logged. This happens before `result` is judged, so a refusal with the right `i`
            // gets there too.
            if (reply.isAbsent())
                QVReplyPath::logFailure(path, QVReplyPath::notJsonReason());
            else if (reply[QStringLiteral("i")].longLongValue() != code)
                QVReplyPath::logFailure(path, QVReplyPath::echoReason(reply, code));
            else
                QVReplyPath::storeSessionCode(reply, turn);
            std::optional<kit::Error> error;
            isSuccessWithCommonResult(reply, code, &error);
            // A refused or mismatched reply is handed over together with its error, so the block
            // has to look at `error` and not at whether a reply is there.
            if (completeBlock)
                completeBlock(reply, error);
        },
        [path, completeBlock](const kit::Error& error) {
            QVReplyPath::logFailure(path, QVReplyPath::transportReason(error.code, error.localizedDescription));
            // Called for its effect; the returned check is not needed, because the block gets the
            // transport's own error.
            QVReplyCheck::take(false, kit::Value(),
                               {.failureText = QStringLiteral("网络出错"), .overlay = QVReplyOverlay::None});
            if (completeBlock)
                completeBlock(kit::Value(), error);
        },
        {{QStringLiteral("Cookie"), BlackHTTPClient::currentSessionCookie()}});
}

// Stores `buildingDishScreening` before anything else, so it stays stored even when the request is
// refused or fails. It is not among the parameters sent.
void BlackGlobalRequest::postGetBuildingScreeningWithAreakey(const kit::Value& areakey, const kit::Value& priceKey,
                                                             const kit::Value& featureKey, qint64 pageIndex,
                                                             qint64 pageSize, const kit::Value& hType,
                                                             const kit::Value& buildingDishScreening,
                                                             const kit::Value& isPoop,
                                                             const CompleteBlock& completeBlock)
{
    UserDefaults::writeUserDefaultObjectValue(buildingDishScreening, UserDefaultKey::BuildingDishScreening);
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("apptype"), QStringLiteral("2"));
    // Replaces the empty `websitecode` of the common parameters with the chosen city's code.
    params.set(QStringLiteral("websitecode"), ChosenCity::siteCode());
    params.set(QStringLiteral("htype"), hType);
    params.set(QStringLiteral("ispoop"), isPoop);
    params.set(QStringLiteral("areakey"), areakey.isNothing() ? kit::Value(QStringLiteral("0")) : areakey);
    params.set(QStringLiteral("pricekey"), priceKey.isNothing() ? kit::Value(QStringLiteral("")) : priceKey);
    params.set(QStringLiteral("featurekey"), featureKey.isNothing() ? kit::Value(QStringLiteral("")) : featureKey);
    params.set(QStringLiteral("currentpage"), pageIndex);
    params.set(QStringLiteral("pagesize"), pageSize);
    // These two have no default, so without either of them the request ends here.
    if (hType.isAbsent() || isPoop.isAbsent()) {
        completeIncomplete(QStringLiteral("no project kind or list kind for newhouse/list"), completeBlock);
        return;
    }
    send(QStringLiteral("newhouse/list"), params, completeBlock);
}

// `type` 1 asks for sendmessagelist and 0 for messagelist; any other number, such as 2, completes
// as incomplete. The path is settled before the user is checked so that the log can name it.
void BlackGlobalRequest::postGetBuyHouseAssitantListWithCurrentPage(qint64 currentPage, qint64 pageSize, qint64 type,
                                                                    const CompleteBlock& completeBlock)
{
    QString path;
    if (type == 1)
        path = QStringLiteral("buyingassistant/sendmessagelist");
    else if (type == 0)
        path = QStringLiteral("buyingassistant/messagelist");
    else {
        completeIncomplete(QStringLiteral("unknown assistant list type %1").arg(type), completeBlock);
        return;
    }
    const kit::Value userId = loginUserId();
    if (userId.isAbsent()) {
        completeIncomplete(QStringLiteral("no signed-in user for %1").arg(path), completeBlock);
        return;
    }
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("userid"), userId);
    // Spelt with capitals here and in the red packet list, but `currentpage` and `pagesize` in
    // newhouse/list; keep each spelling with its path.
    params.set(QStringLiteral("currentPage"), currentPage);
    params.set(QStringLiteral("pageSize"), pageSize);
    send(path, params, completeBlock);
}

// Needs a signed-in user but no paging keys, unlike the list operation above.
void BlackGlobalRequest::postGetBuyHouseAssitantWithCompleteBlock(const CompleteBlock& completeBlock)
{
    const kit::Value userId = loginUserId();
    if (userId.isAbsent()) {
        completeIncomplete(QStringLiteral("no signed-in user for buyingassistant/messagelistfirst"), completeBlock);
        return;
    }
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("userid"), userId);
    send(QStringLiteral("buyingassistant/messagelistfirst"), params, completeBlock);
}

// Only an absent `content` is stopped; an empty text goes out as it is.
void BlackGlobalRequest::postSendBAMessageContent(const kit::Value& content, const CompleteBlock& completeBlock)
{
    const kit::Value userId = loginUserId();
    if (userId.isAbsent() || content.isAbsent()) {
        completeIncomplete(QStringLiteral("no user or no content for buyingassistant/sendmessage"), completeBlock);
        return;
    }
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("userid"), userId);
    params.set(QStringLiteral("content"), content);
    send(QStringLiteral("buyingassistant/sendmessage"), params, completeBlock);
}

// Needs no `userid`: the stored credentials among the common parameters are all that tells the
// server who asks.
void BlackGlobalRequest::postRedPacketMessageListWithPageIndex(qint64 pageIndex, qint64 pageSize,
                                                               const CompleteBlock& completeBlock)
{
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("currentPage"), pageIndex);
    params.set(QStringLiteral("pageSize"), pageSize);
    send(QStringLiteral("redpackets/messagelist"), params, completeBlock);
}

// The packet's id is required, while `type` is passed on without a check of its range.
void BlackGlobalRequest::postApplyRedPacketWithType(qint64 type, const kit::Value& packetId,
                                                    const CompleteBlock& completeBlock)
{
    if (packetId.isAbsent()) {
        completeIncomplete(QStringLiteral("no red packet id for redpackets/applying"), completeBlock);
        return;
    }
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("id"), packetId);
    params.set(QStringLiteral("type"), type);
    send(QStringLiteral("redpackets/applying"), params, completeBlock);
}

// The adviser's id travels under the plain key `id`.
void BlackGlobalRequest::postSelectAdviserId(const kit::Value& adviserId, const CompleteBlock& completeBlock)
{
    if (adviserId.isAbsent()) {
        completeIncomplete(QStringLiteral("no adviser id for buyingassistant/select"), completeBlock);
        return;
    }
    kit::Value params = generatePublicParameters();
    params.set(QStringLiteral("id"), adviserId);
    send(QStringLiteral("buyingassistant/select"), params, completeBlock);
}

// Has nothing of its own to add or check, so the common parameters go straight to send.
void BlackGlobalRequest::postGetRecommendNewHouseCompleteBlock(const CompleteBlock& completeBlock)
{
    send(QStringLiteral("buyingassistant/recommendnewhouse"), generatePublicParameters(), completeBlock);
}
