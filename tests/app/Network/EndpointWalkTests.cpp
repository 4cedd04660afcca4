/*
 * Walks through the typed operations of the HTTP client, running each against the sample server
 * and holding the result against the endpoint row the client used. The sample functions build
 * lists of deferred calls, which allSamples() joins into one. For each of them the test makes a
 * new client and delegate, notes the row passed to sendRow(), waits for the report, and then
 * compares the request the server saw, the callback and the cache with that row. The sign-in at
 * the start has to come first, because many samples read the user's name, password, code and id
 * from the user defaults.
 */
#include "../AppTestSupport.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/FundHouseDeleCoredataService.h"
#include "AppShell/Helpers/UIDeviceHardware.h"
#include "Network/QVHttpClient.h"
#include "kit/testing/Pump.h"

#include <functional>
#include <set>

using kit::Value;
namespace kt = kit::testing;

namespace {

// A call of one typed operation with arguments that make a sound request (signed in as the
// sample server's demo user).
struct Sample {
    // Holds the call instead of making it. Helpers such as name() and code() run inside the stored
    // function, so a sample reads the user defaults when the walk invokes it, not when the list is
    // built.
    std::function<void(QVHttpClient&)> invoke;
};

// The client, noting the row each operation hands to the request builder.
class RowNotingClient : public QVHttpClient {
public:
    // Copies of the rows, in the order they were sent. The walk makes a new client for each
    // sample, so it expects exactly one entry here.
    std::vector<QVEndpoint> rows;

protected:
    // The client's operations come through this virtual call, which makes it the one place to
    // learn the path, keys and callback an operation promises. The base class must still be
    // called: without it no request would go out, and the walk would wait in vain for a report.
    void sendRow(const QVEndpoint& row, const QVEndpoint::Args& args) override
    {
        rows.push_back(row);
        QVHttpClient::sendRow(row, args);
    }
};

std::vector<Sample> accountSamples()
{
    // As the demo user, with the values the screens would pass. Samples that would change the
    // account leave it as it was (the same password or pay password set again), so the walk can
    // run any number of times; codes that were never sent are refused by the server, which is
    // still a sound exchange. Sign-out comes last, as it ends the session.
    const auto name = [] { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username); };
    // The stored value is handed on as it stands. Only the plain texts written out in this
    // function, "abc123" and "666666", go through myThreedMD5() first.
    const auto hash = [] { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password); };
    const auto code = [] { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod); };
    const auto login = [](const char* field) {
        // The lambda's return type is deduced without a reference, so the field comes back as a
        // value of its own and does not point into the temporary dictionary it was looked up in.
        return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QString::fromLatin1(field)];
    };
    // Worked out once and captured by value, unlike the stored values, which are read again at
    // each call. The same digest serves as both pay password arguments of
    // postUpdateSafePsdWithUserName.
    const QString pay = DataTypeManipulation::myThreedMD5(QStringLiteral("666666"));
    // The samples outlive this function, so the helpers are captured by value; a capture by
    // reference would dangle as soon as the list is returned. The captures also have to be
    // copyable, because std::function requires it and the vector copies its elements out of the
    // initializer list.
    return {
        {[code](QVHttpClient& c) {
            c.postRegistWithUserName("13900000000", DataTypeManipulation::myThreedMD5("abc123"), "000000", "", code());
        }},
        {[name, hash](QVHttpClient& c) { c.postLoginWithUserName(name(), hash(), "", ""); }},
        {[](QVHttpClient& c) { c.postEmailValitateWithUserName("", "", "13900000001", "", ""); }},
        {[name, hash, code, login](QVHttpClient& c) {
            c.postSafePasswordSendWithUserName(name(), hash(), login("tel"), "", code());
        }},
        {[name, hash, code, login](QVHttpClient& c) {
            c.postSafePasswordSendEmailCodeWithUserName(name(), hash(), login("email"), "", code());
        }},
        {[login](QVHttpClient& c) { c.postEmailValitateWithUserName_Type("", "", login("tel"), "", "", "pwd"); }},
        {[hash, code, login](QVHttpClient& c) {
            c.postBackPwdWithUserName(login("tel"), hash(), "", code(), "000000");
        }},
        {[hash, code, login](QVHttpClient& c) {
            c.postSendeMailCodeWithUserName(login("tel"), hash(), login("email"), code());
        }},
        {[name, hash, code, login, pay](QVHttpClient& c) {
            c.postBindingEmailWithUserName(name(), hash(), login("email"), "000000", code(), pay);
        }},
        {[name, hash, code, login, pay](QVHttpClient& c) {
            c.postSetCashAccountWithUserName(name(), hash(), login("cashaccount"), code(), pay);
        }},
        {[name, hash, code, pay](QVHttpClient& c) { c.postSafePasswordWithUserName(name(), hash(), pay, code()); }},
        {[name, hash, code, pay](QVHttpClient& c) {
            c.postSettingSafePasswordBindingEmailWithUserName(name(), hash(), pay, "000000", code());
        }},
        {[name, hash, code, pay](QVHttpClient& c) {
            c.postSafePasswordEmailUpdateWithUserName(name(), hash(), pay, "000000", code());
        }},
        {[name, hash, code, login](QVHttpClient& c) {
            c.postUserInfoWithUserName(name(), hash(), login("userid"), "", code());
        }},
        {[name, hash, code, login](QVHttpClient& c) {
            c.postUpdateUserInfoWithUserName(name(), hash(), login("nickname"), login("realname"), login("sex"),
                                             login("tel"), login("idnumber"), login("address"), "", code());
        }},
        {[name, hash, code](QVHttpClient& c) { c.postUpdatePsdWithUserName(name(), hash(), hash(), hash(), code()); }},
        {[name, hash, code, pay](QVHttpClient& c) {
            c.postUpdateSafePsdWithUserName(name(), hash(), pay, pay, code());
        }},
        {[login](QVHttpClient& c) {
            c.postUploadUserWithUserName("1a0018970a3b2c4d", login("userid"), 2, "", "", "2.0");
        }},
        {[login](QVHttpClient& c) { c.postInvitationCodeWithInviter(login("tel"), "10003"); }},
        {[](QVHttpClient& c) { c.postNewVersionWithType(0); }},
        {[name, hash, code](QVHttpClient& c) { c.postAdvertListWithUserName(name(), hash(), 1, "", code()); }},
        {[](QVHttpClient& c) { c.postLoginout(); }},
    };
}

std::vector<Sample> appSamples()
{
    // These calls carry literals only, down to the typed-out name "demo", so nothing is captured
    // and none of them depends on what is stored for the user.
    std::vector<Sample> all = {
        {[](QVHttpClient& c) { c.postSysVersionWithUsername("", "", "2", "", ""); }},
        {[](QVHttpClient& c) { c.postWebsiteListWithUsername("", "", "", ""); }},
        {[](QVHttpClient& c) { c.postHomeNews(); }},
        {[](QVHttpClient& c) { c.postHomeWebsiteList(); }},
        {[](QVHttpClient& c) { c.postCityListWithUsername("", "", "", ""); }},
        {[](QVHttpClient& c) { c.postUserLoginpWithUsername("demo", "", "", ""); }},
        {[](QVHttpClient& c) { c.postBusinessListWithUsername("", "", "510100", ""); }},
        {[](QVHttpClient& c) { c.postWebsitevestinListWithUsername("", "", "", ""); }},
        {[](QVHttpClient& c) { c.postGetRegion("510100"); }},
        {[](QVHttpClient& c) { c.postMyFirstOpenApp(); }},
        {[](QVHttpClient& c) { c.postMyUnreadMessageWithBeginTime("2026-12-01 00:00:00"); }},
    };
    return all;
}

std::vector<Sample> bookingSamples()
{
    return {};
}

std::vector<Sample> contentSamples()
{
    const auto name = [] { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username); };
    const auto hash = [] { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password); };
    const auto code = [] { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod); };
    // Reads the id out of the stored sign-in data at each call, so a sample that changes that data
    // is seen by the ones after it.
    const auto userid = [] {
        return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")];
    };
    return {
        {[name, hash, code](QVHttpClient& c) { c.postGuideListWithUserName(name(), hash(), 1, 10, "", code()); }},
        {[name, hash, code](QVHttpClient& c) { c.postFavorableListWithUserName(name(), hash(), 1, 10, "", code()); }},
        {[name, hash, code](QVHttpClient& c) { c.postCommentListWithUserName(name(), hash(), 1, 10, "", code()); }},
        {[name, hash, code](QVHttpClient& c) { c.postPolicyListWithUserName(name(), hash(), 1, 10, "", code()); }},
        {[name, hash, code](QVHttpClient& c) { c.postNewsMarkWithUserName(name(), hash(), 1, "", code()); }},
        {[name, hash, code](QVHttpClient& c) {
            // The search word lies outside ASCII, so this sample also takes such text through the
            // encoding of the request, as the names and addresses in the order samples do.
            c.postNSearchWithUserName(name(), hash(), QStringLiteral("成都"), 1, 10, "", code());
        }},
        {[name, hash, code, userid](QVHttpClient& c) {
            c.postFeedbackWithUserName(name(), hash(), userid(), QStringLiteral("楼盘详情页能否增加周边学校的信息？"),
                                       "", code(), "demo@example.com");
        }},
        {[name, hash, code](QVHttpClient& c) { c.postAppListWithUserName(name(), hash(), "", code()); }},
        {[name, hash, code, userid](QVHttpClient& c) {
            c.postFavorablelistMarkWithUserName(name(), hash(), userid(), 1, "", code());
        }},
    };
}

std::vector<Sample> detailSamples()
{
    // The offers are not served yet: their details are asked for by an id the server refuses.
    return {
        {[](QVHttpClient& c) { c.postShareImmediately(1); }},
        {[](QVHttpClient& c) { c.postSeckillDetails(1); }},
        {[](QVHttpClient& c) { c.postGrouppurchaseDetails(1); }},
        {[](QVHttpClient& c) { c.postCouponDetails(1); }},
        {[](QVHttpClient& c) { c.postReadTheDaily(10, 1); }},
        {[](QVHttpClient& c) { c.postShoppers(10, 1); }},
        {[](QVHttpClient& c) { c.postevaluation(10, 1); }},
        {[](QVHttpClient& c) { c.postInformation(10, 1); }},
        {[](QVHttpClient& c) { c.postSearchTerm("3"); }},
        {[](QVHttpClient& c) { c.postAddSearchTerm(QStringLiteral("天府新区")); }},
    };
}

std::vector<Sample> housekeeperSamples()
{
    // The two attention calls are given the same arguments, "1002", "1" and "0", and the
    // cancelling one comes second. Keep them in that order, so that the cancel has something to
    // undo and the pair leaves nothing behind.
    return {
        {[](QVHttpClient& c) { c.postSearchHouseDelegationTags(); }},
        {[](QVHttpClient& c) { c.postSubmitHouseDelegationTags("地铁沿线,三居室", "希望离学校近一些"); }},
        {[](QVHttpClient& c) { c.getMyHuntHouseAdviser(); }},
        {[](QVHttpClient& c) { c.getHuntHouseDelegateListPageIndex(1, 5); }},
        {[](QVHttpClient& c) { c.postSearchHouseUnreadMessage(); }},
        {[](QVHttpClient& c) { c.postAttentionBuildHouseByHid("1002", "1", "0"); }},
        {[](QVHttpClient& c) { c.postCancelAttentionBuildHouseByHid("1002", "1", "0"); }},
        {[](QVHttpClient& c) { c.postMyAttentionBuildHouseList(); }},
        {[](QVHttpClient& c) { c.postMyRedPacket(1); }},
        {[](QVHttpClient& c) { c.postApplyMyRedPacket(1, "1", "0", "1"); }},
        {[](QVHttpClient& c) { c.postExchangeMyRedPacketWithID(1); }},
        {[](QVHttpClient& c) { c.postMyRedPacketShareSuccessWithID(1, 1); }},
    };
}

std::vector<Sample> offerSamples()
{
    // One reader for all keys; the helpers below fix the key and keep a copy of this lambda, so
    // they stay valid after the function has returned.
    const auto stored = [](const QString& k) { return UserDefaults::readUserDefaultObjectValueForKey(k); };
    const auto code = [stored] { return stored(UserDefaultKey::usercod); };
    const auto userid = [stored] { return stored(UserDefaultKey::loginData)[QStringLiteral("userid")]; };
    // Apart from the share call, these samples leave the first two arguments empty and identify
    // the user by the stored code alone. The coupon list passes two absent Values where the
    // seckill and group purchase lists pass "1001" and "1", so the walk meets both an argument
    // left out and one filled in.
    return {
        {[=](QVHttpClient& c) { c.postCouponListWithUserName("", "", 1, 5, "", code(), Value(), Value()); }},
        {[=](QVHttpClient& c) { c.postSeckillListWithUserName("", "", 1, 5, "", code(), "1001", "1"); }},
        {[=](QVHttpClient& c) { c.postGrouppurchaseListWithUserName("", "", 1, 5, "", code(), "1001", "1"); }},
        {[=](QVHttpClient& c) { c.postCouponDetailWithUserName("", "", "1", "", code()); }},
        {[=](QVHttpClient& c) { c.postSeckillDetailWithUserName("", "", "1", "", code()); }},
        {[=](QVHttpClient& c) { c.postGrouppurchaseDetailWithUserName("", "", "1", "", code()); }},
        {[=](QVHttpClient& c) { c.postShareSuccessWithUserName("demo", "1", userid()); }},
        {[=](QVHttpClient& c) { c.postSubhouseListWithUserName("", "", "", code()); }},
        {[=](QVHttpClient& c) { c.postSubhouseSearchWithUserName("", "", "花园", "", code()); }},
    };
}

std::vector<Sample> orderSamples()
{
    const auto stored = [](const QString& k) { return UserDefaults::readUserDefaultObjectValueForKey(k); };
    const auto name = [stored] { return stored(UserDefaultKey::username); };
    const auto password = [stored] { return stored(UserDefaultKey::password); };
    const auto code = [stored] { return stored(UserDefaultKey::usercod); };
    const auto userid = [stored] { return stored(UserDefaultKey::loginData)[QStringLiteral("userid")]; };
    // Samples that need the stored user capture the helpers with [=], which copies just the ones
    // the body uses; those made of literals capture nothing. The id 1001011011 comes back in the
    // room and screening samples, so a change to it has to be made in all three lists.
    return {
        {[=](QVHttpClient& c) {
            c.postCouponBuyWithUserName(name(), password(), userid(), "张伟", "13812345678", 1, "510107198803150011",
                                        "1", 1, 0, 0, "", code());
        }},
        {[=](QVHttpClient& c) {
            c.postHousePayInfoWithUserName(name(), password(), userid(), "1001011011", "", code());
        }},
        {[=](QVHttpClient& c) {
            c.postHousePayWithUserName(name(), password(), userid(), "张伟", "1001011011", 1, 1, "510107198803150011",
                                       "13812345678", "成都市武侯区", 1, 30, "", 2, "", 0, "", code());
        }},
        {[=](QVHttpClient& c) { c.postNewsListWithUserName("", "", 1, 10, "", code()); }},
        {[](QVHttpClient& c) { c.postRadarFindHouseAddress("武侯区", "1", "80-100", "104.06,30.64", "10000-15000"); }},
        {[](QVHttpClient& c) {
            // This operation takes its fields as one dictionary, so the spelling of the keys is up
            // to the caller and the compiler can't check it. postSubmitOrders in the screening
            // samples is given the same four keys.
            c.postBayNumOrderWithBayId(Value::dictionary({{QStringLiteral("id"), QStringLiteral("1")},
                                                          {QStringLiteral("name"), QStringLiteral("张伟")},
                                                          {QStringLiteral("tel"), QStringLiteral("13812345678")},
                                                          {QStringLiteral("paytype"), QStringLiteral("2")}}));
        }},
        {[](QVHttpClient& c) {
            // The seventh argument is an absent Value here, while the sample below passes 1 in the
            // same place.
            c.postFavoriteOrderWithBayId("1", "273", "张伟", "13812345678", 1, "510107198803150011", Value(), "", "");
        }},
        {[](QVHttpClient& c) {
            c.postSecondKillOrderWithBayId("1", "273", "张伟", "13812345678", 1, "510107198803150011", 1, "", "", 2);
        }},
        {[](QVHttpClient& c) { c.postMapFindHouseInfoWithData(1, 0); }},
        {[](QVHttpClient& c) { c.postOrderDetaileWithData("1"); }},
        {[](QVHttpClient& c) { c.postAlipayOrderWithData("1"); }},
    };
}

std::vector<Sample> projectSamples()
{
    // The demo user's stored credentials, as the screens pass them.
    const auto stored = [](const QString& k) { return UserDefaults::readUserDefaultObjectValueForKey(k); };
    const auto name = [stored] { return stored(UserDefaultKey::username); };
    const auto password = [stored] { return stored(UserDefaultKey::password); };
    const auto code = [stored] { return stored(UserDefaultKey::usercod); };
    const auto userid = [stored] { return stored(UserDefaultKey::loginData)[QStringLiteral("userid")]; };
    // The favourite for "1002" is made before the call that cancels with the same three arguments,
    // so the order of these two entries matters. The other house calls mostly use "1001", which
    // keeps them apart from that pair.
    return {
        {[=](QVHttpClient& c) { c.postMyMarksCountWithUserName(name(), password(), userid(), "", code()); }},
        {[=](QVHttpClient& c) { c.postRecomNewsWithUserName(name(), password(), "", code()); }},
        {[=](QVHttpClient& c) { c.postNewHouseListWithUserName(name(), password(), 1, 10, "", code(), "1"); }},
        {[=](QVHttpClient& c) { c.postNewHouseRecommendsWithUserName(name(), password(), "", code()); }},
        {[=](QVHttpClient& c) { c.postHouseDetailWithUserName(name(), password(), "1001", "", code(), 1); }},
        {[](QVHttpClient& c) { c.postFavoriteHouseWithHid("1002", 1, 1); }},
        {[](QVHttpClient& c) { c.posCancelCollectHouseTypeWithHid("1002", 1, 1); }},
        {[](QVHttpClient& c) { c.postHouseContrastWithHid("1001", 1); }},
        {[](QVHttpClient& c) { c.postDynamicListWithHid("1001", 1, 5, 0); }},
        {[](QVHttpClient& c) { c.postDynamicDetailWithDId("900001"); }},
        {[](QVHttpClient& c) { c.postStarRatingWithHid("1001", 1, 4, 4, 3, 5, 4); }},
        {[=](QVHttpClient& c) { c.postHouseCouponListWithUserName(name(), password(), "1001", 1, 5, "", code()); }},
        {[=](QVHttpClient& c) { c.postHouseCouponDetailWithUserName(name(), password(), "1", "", code()); }},
        {[=](QVHttpClient& c) { c.postHouseSeckillListWithUserName(name(), password(), "1001", 1, 5, "", code()); }},
        {[=](QVHttpClient& c) { c.postHouseSeckillDetailWithUserName(name(), password(), "1", "", code()); }},
        {[=](QVHttpClient& c) {
            c.postHouseGrouppurchaseListWithUserName(name(), password(), "1001", 1, 5, "", code());
        }},
        {[=](QVHttpClient& c) { c.postHouseGrouppurchaseDetailWithUserName(name(), password(), "1", "", code()); }},
    };
}

std::vector<Sample> recordsSamples()
{
    const auto stored = [](const QString& k) { return UserDefaults::readUserDefaultObjectValueForKey(k); };
    const auto name = [stored] { return stored(UserDefaultKey::username); };
    const auto password = [stored] { return stored(UserDefaultKey::password); };
    const auto code = [stored] { return stored(UserDefaultKey::usercod); };
    const auto userid = [stored] { return stored(UserDefaultKey::loginData)[QStringLiteral("userid")]; };
    // Calls that take the credentials as arguments go through the captured helpers. The others are
    // given paging numbers, types or ids alone, and whatever they need of the user is left to the
    // client.
    return {
        {[](QVHttpClient& c) { c.postMyMarkHouseWithCurrentpage(1, 10, ""); }},
        {[](QVHttpClient& c) { c.postMyMarkHousetypeWithCurrentpage(1, 10, ""); }},
        {[](QVHttpClient& c) { c.postMyMarkRoomWithCurrentpage(1, 10, ""); }},
        {[=](QVHttpClient& c) { c.postMyMarkNewsWithUserName(name(), password(), userid(), 1, 10, "", code()); }},
        {[=](QVHttpClient& c) { c.postMyMarkActivityWithUserName(name(), password(), userid(), 1, 10, "", code()); }},
        {[=](QVHttpClient& c) { c.postMyMarkFavorableWithUserName(name(), password(), userid(), 1, 10, "", code()); }},
        {[=](QVHttpClient& c) { c.postMyWalletWithUserName(name(), password(), userid(), "", code()); }},
        {[=](QVHttpClient& c) { c.postMyInandoutWithUserName(name(), password(), userid(), "", code()); }},
        {[=](QVHttpClient& c) { c.postMyOdersWithUserName(name(), password(), "", 1, 10, "", code(), "0"); }},
        {[](QVHttpClient& c) { c.postMyHousebusWithCurrentpage(1, 5, "user/housebus/list"); }},
        {[](QVHttpClient& c) { c.postMyHousebusShowWithCastid("1"); }},
        {[](QVHttpClient& c) { c.postMyComentsWithType(1, 1, 10); }},
        {[](QVHttpClient& c) { c.postMyBillListWithCurrentpage(1, 10); }},
        {[](QVHttpClient& c) { c.postBillRecordWithCurrentpage(1, 20); }},
        {[](QVHttpClient& c) { c.postBillApplyWithCurrentpage(1, 10, 1); }},
    };
}

std::vector<Sample> referralSamples()
{
    const auto stored = [](const QString& k) { return UserDefaults::readUserDefaultObjectValueForKey(k); };
    const auto name = [stored] { return stored(UserDefaultKey::username); };
    const auto password = [stored] { return stored(UserDefaultKey::password); };
    const auto code = [stored] { return stored(UserDefaultKey::usercod); };
    // Apart from postBillPrizeShareWithPageIndex, these operations identify the user by name,
    // password and code. None is given the user id, which is why this list has no helper for it.
    return {
        {[=](QVHttpClient& c) { c.postCustrecommend(name(), password(), 1, 10, "", code(), "1", "0", "1"); }},
        {[=](QVHttpClient& c) { c.postMyshare(name(), password(), 1, 5, "", code()); }},
        {[=](QVHttpClient& c) { c.postprizeshare(name(), password(), 1, 5, "", code()); }},
        {[](QVHttpClient& c) { c.postBillPrizeShareWithPageIndex(1, 10, 1); }},
        {[=](QVHttpClient& c) { c.postpMyrecommended(name(), password(), 1, 10, "", code()); }},
        {[=](QVHttpClient& c) { c.postpMyrecommendedD(name(), password(), "", code(), "1"); }},
        {[=](QVHttpClient& c) { c.postSubscribereCommended(name(), password(), "", code()); }},
    };
}

std::vector<Sample> roomAndCommentSamples()
{
    const auto stored = [](const QString& k) { return UserDefaults::readUserDefaultObjectValueForKey(k); };
    const auto name = [stored] { return stored(UserDefaultKey::username); };
    const auto password = [stored] { return stored(UserDefaultKey::password); };
    const auto code = [stored] { return stored(UserDefaultKey::usercod); };
    const auto userid = [stored] { return stored(UserDefaultKey::loginData)[QStringLiteral("userid")]; };
    return {
        {[](QVHttpClient& c) {
            // The last argument is a path chosen by the caller, as in the comment list call below
            // and in postMyHousebusWithCurrentpage. The walk still compares the path the server
            // saw with the one in the row the client handed over.
            c.postHouseCommentAddWithHid("1001", "样板间不错，期待开盘。", 1, "newhouse/comment/add");
        }},
        {[](QVHttpClient& c) { c.postHouseCommentListWithHid("1001", 1, 1, 5, "newhouse/comment/list"); }},
        {[=](QVHttpClient& c) { c.postHousetypeListWithUserName(name(), password(), "1001", "", code()); }},
        {[](QVHttpClient& c) { c.postHouseBasicInfoWithHid("1001", 1); }},
        {[](QVHttpClient& c) { c.postHousetypeDetailWithHid("10011", 1); }},
        {[](QVHttpClient& c) { c.postHouseDistributeWithHid("10011"); }},
        {[=](QVHttpClient& c) {
            // The platform string depends on the machine that runs the test. That does no harm,
            // because the walk checks that the keys of a request are present and does not compare
            // their values.
            c.postHousetypeCommentAddWithUserName(name(), password(), "10011", "这个户型很方正。", userid(),
                                                  UIDeviceHardware().platformString(), "", code());
        }},
        {[](QVHttpClient& c) { c.postRoomDetailWithUserName("", "", "1001011011", "", ""); }},
        {[=](QVHttpClient& c) {
            c.postRoomCollectWithUserName(name(), password(), "1001011011", userid(), "", code());
        }},
        {[=](QVHttpClient& c) { c.postHousebusListWithUserName(name(), password(), 1, 5, "", code()); }},
        {[](QVHttpClient& c) { c.postHousebusApplyWithCastid("1", "张伟", "13812345678", "1"); }},
        {[](QVHttpClient& c) { c.postHousebusAddWithUserName("张伟", "13812345678"); }},
        {[=](QVHttpClient& c) { c.postSearchListWithUserName(name(), password(), 1, 1, 5, "", code()); }},
        {[=](QVHttpClient& c) {
            c.postSearchWithUserName(name(), password(), 1, 1, 5, "花园", "0", "", "", "", code());
        }},
        {[=](QVHttpClient& c) { c.postSearch(name(), password(), 1, 5, "", code(), "花园", 1); }},
        {[=](QVHttpClient& c) { c.postMapFinderWithUserName(name(), password(), 1, 0, "", code()); }},
        {[=](QVHttpClient& c) { c.postRadarHouseWithUserName(name(), password(), "武侯", "1", "", "", code()); }},
    };
}

std::vector<Sample> screeningSamples()
{
    // The text given to postUpdateOrderState is a payment result with status 6001 and a memo
    // saying that the user cancelled midway, so the sample reports no completed payment. The
    // entries that take a dictionary spell out their own keys, just as a screen would.
    return {
        {[](QVHttpClient& c) { c.postGetBuildingScreening("0", "", "", 1, 10, "3", "1", "0"); }},
        {[](QVHttpClient& c) { c.postGetHousingDistribution("1001", "1"); }},
        {[](QVHttpClient& c) { c.postGetBuildingDistributionControl("1001"); }},
        {[](QVHttpClient& c) { c.postGetBuildingRoomControl("10011", "100101", "1001011"); }},
        {[](QVHttpClient& c) { c.postBuildingDoorModel("100101", "1", "1001"); }},
        {[](QVHttpClient& c) { c.postAvailablefavs("1", "1001", "1"); }},
        {[](QVHttpClient& c) {
            c.postSubmitOrders(Value::dictionary({{QStringLiteral("id"), QStringLiteral("1001011011")},
                                                  {QStringLiteral("name"), QStringLiteral("张伟")},
                                                  {QStringLiteral("tel"), QStringLiteral("13812345678")},
                                                  {QStringLiteral("paytype"), QStringLiteral("1")}}));
        }},
        {[](QVHttpClient& c) {
            c.postApplyForAsingle(Value::dictionary({{QStringLiteral("id"), QStringLiteral("1")}}));
        }},
        {[](QVHttpClient& c) { c.postUpdateOrderState("resultStatus={6001};memo={用户中途取消};result={}"); }},
        {[](QVHttpClient& c) {
            c.postToSignUp(Value::dictionary({{QStringLiteral("id"), QStringLiteral("1")}}));
        }},
        {[](QVHttpClient& c) {
            // The person recommended is described by "runame" and "rutel", not by the "name" and
            // "tel" used in the order dictionaries; mixing up the two sets would still compile.
            c.postAddRecommendations(Value::dictionary({{QStringLiteral("runame"), QStringLiteral("李娜")},
                                                        {QStringLiteral("rutel"), QStringLiteral("13912345678")},
                                                        {QStringLiteral("area"), QStringLiteral("1")},
                                                        {QStringLiteral("housetype"), QStringLiteral("1")},
                                                        {QStringLiteral("id"), QStringLiteral("1001")}}));
        }},
    };
}

// The application operations first, then the families.
std::vector<Sample> allSamples()
{
    std::vector<Sample> all;
    // The braces hold plain function pointers, so each family must have the same signature: no
    // parameters and a std::vector<Sample> as result. A new family has to be added here, or its
    // samples are never run. The order in this list is the order in which the requests are sent.
    for (auto family : {&appSamples, &accountSamples, &projectSamples, &roomAndCommentSamples, &offerSamples,
                        &recordsSamples, &orderSamples, &contentSamples, &referralSamples, &detailSamples,
                        &screeningSamples, &housekeeperSamples, &bookingSamples}) {
        // The vector returned by family() lives until the loop ends. Its elements are taken by
        // non-const reference so that std::move can hand over the stored functions instead of
        // copying them.
        for (Sample& sample : family())
            all.push_back(std::move(sample));
    }
    return all;
}

}  // namespace

// Every operation of the client, sent to the sample server as the demo user: the request goes to
// its path with its keys, the code and key, the cookie it names; the answer reaches the callback
// its row names, with the status its echo rule gives; matching replies are cached where its
// cache rule says.
class EndpointWalk : public AppTest {};

// One test covers all the samples so that an operation listed in two families can be noticed. An
// ASSERT that fails ends the whole walk, while a failed EXPECT lets it go on with the next sample.
TEST_F(EndpointWalk, EveryOperationReachesItsPathAndItsCallback)
{
    // Sign in for real, so that operations that need a user have one.
    const Value login = server().call("app/v1/user/login",
                                      Value::dictionary({{"username", "demo"},
                                                         {"password", DataTypeManipulation::myThreedMD5("123456")},
                                                         {"websitecode", ""},
                                                         {"i", 123456},
                                                         {"k", ClientKey()}}));
    // The sign-in is made on the server directly, without a client or a delegate. If it fails
    // there is no user id, code or stored data to work with, so the test stops here and shows the
    // server's answer.
    ASSERT_TRUE(login["result"].boolValue()) << login.description().toStdString();
    storeSignedIn("demo", DataTypeManipulation::myThreedMD5("123456"), login["data"]);
    // The code lies beside "data" in the answer, not inside it, so it needs a step of its own. The
    // code() helpers of the samples read it from this key.
    UserDefaults::writeUserDefaultObjectValue(login["usercod"], UserDefaultKey::usercod);

    const auto samples = allSamples();
    std::set<QString> operations;
    for (const Sample& sample : samples) {
        // Clears what the sign-in or the sample before has left in the server's record, since
        // exactly one request is expected further down.
        server().reset();
        // Delegate and client are new for each sample, so reports and rows can't mix between
        // operations. The local pointer keeps the delegate alive until the end of the iteration,
        // however the client holds it.
        auto delegate = std::make_shared<RecordingDelegate>();
        auto client = std::make_shared<RowNotingClient>();
        client->setDelegate(delegate);
        sample.invoke(*client);
        // The row is looked for right after the call, with no pumping in between, so an operation
        // has to reach sendRow() before it returns. Stopping on any other count also protects the
        // front() below.
        ASSERT_EQ(client->rows.size(), 1u) << "the operation hands one row to the builder";
        const QVEndpoint row = client->rows.front();
        // Needs the row, so it can't come any earlier. From here to the end of the iteration each
        // failure message names the operation.
        SCOPED_TRACE(row.operation.toStdString());
        // insert() gives false in second when the name is already in the set. A sample copied into
        // another family would be caught this way, though its exchange is still checked.
        EXPECT_TRUE(operations.insert(row.operation).second) << "listed twice";
        // The answer comes in through the event loop, so the loop has to be pumped until the first
        // report is there. Settling afterwards gives a second, unwanted report the chance to show
        // up before the reports are counted.
        ASSERT_TRUE(kt::pumpUntil([&] { return !delegate->reports.empty(); }));
        EXPECT_TRUE(kt::settle());
        ASSERT_EQ(delegate->reports.size(), 1u);
        const auto& report = delegate->reports.front();
        EXPECT_EQ(report.callback, row.callback);

        const Value requests = server().requests();
        // Checked before at(0) is used. An operation that sent its request twice, or set off
        // another one, would stop the walk here.
        ASSERT_EQ(requests.count(), 1) << "the operation sends one request";
        const Value request = requests.at(0);
        // Row paths carry neither the version prefix nor a leading slash: a row with
        // user/housebus/list has to be seen by the server as /app/v1/user/housebus/list.
        EXPECT_EQ(request["path"].toString(), "/app/v1/" + row.path);
        const Value params = request["params"];
        for (const QVEndpoint::Key& key : row.keys) {
            // A key without a condition must always be sent. One with a condition is asked again
            // here, after the exchange, so the answer has to be the same as when the request was
            // built; if it is false, the key is not looked at.
            if (!key.when || key.when()) {
                EXPECT_TRUE(params.contains(key.name)) << key.name.toStdString();
            }
        }
        // The flag is one bit of a mask and decides over both parameters together: if NoRandomCode
        // is set, "i" and "k" must both be missing, otherwise both must be there.
        const bool withCode = !(row.variants & QVEndpoint::NoRandomCode);
        EXPECT_EQ(params.contains("i"), withCode);
        EXPECT_EQ(params.contains("k"), withCode);
        // Holds in both directions: a row that names a cookie must send the header, and a row
        // without one must not.
        EXPECT_EQ(request["headers"].contains("cookie"), row.cookie.has_value());

        // The sample server echoes every code: the status is true, and the reply goes along.
        if (QVHttpClientDlegate::shapeOf(row.callback) == QVHttpClientDlegate::Shape::ResultOnly) {
            // This shape has no status to check, so the reply itself is all there is.
            EXPECT_TRUE(report.result.isDictionary());
        } else {
            // The status tells that the code came back, not that the server granted the request. A
            // refused sample, such as one asking for an unknown offer, therefore has to report
            // true as well.
            EXPECT_TRUE(report.status);
            EXPECT_TRUE(report.result.isDictionary());
        }
        // The cache key is the full address without the request's parameters. Nothing is put
        // between the two parts, and the row path has no leading slash, so the base address has to
        // end in one.
        const QString url = ApiBaseUrl() + row.path;
        switch (row.cache) {
        case QVEndpoint::Cache::None: break;
        case QVEndpoint::Cache::Always:
        case QVEndpoint::Cache::WhenImplemented:
            // Both rules above are held to the same result: a dictionary stored for this user and
            // address. The user id is taken from the test's own sign-in answer, so the lookup does
            // not depend on what the samples have done to the stored data.
            EXPECT_TRUE(ComUrlDicCoredataService::dicQueryByUserId(login["data"]["userid"], url).isDictionary());
            break;
        case QVEndpoint::Cache::FirstPageWhenImplemented: break;  // depends on the page the sample asks for
        }
    }
    // The set holds distinct names, so a sample listed twice adds nothing to the count. As a lower
    // bound, it needs no change when operations are added.
    EXPECT_GE(operations.size(), 9u);
}
